#pragma once

#include "core/Names.h"
#include "core/Scheme.h"
#include "toolkit/Text.h"

#include <vector>

// A wrong key: in which slot of the code (0 first, 1 second), the key expected and the one pressed.
struct TWrongKey
{
    int Slot = 0;
    char Expected = 0;
    char Pressed = 0;
};

// One syllable from when it was shown until its right pair.
struct TAttempt
{
    AnsiString Scheme;
    AnsiString Syllable;
    AnsiString Code; // the two keys
    int HintMode = hmImmediate;
    long long Shown = 0; // wall clock, ms since 1970
    int G1 = 0;          // ms from showing to the right first key
    int G2 = 0;          // ms from the right first key to the right second key
    bool Lit1 = false;   // the key was lit when the right key of the slot was pressed
    bool Lit2 = false;
    bool Away = false; // the window lost the keys meanwhile
    int Practice = 0;  // TPracticeKind: 0 syllables, 1 words, 2 text
    // ms of session time the attempt adds: its gaps between shown, keys and right pair, each
    // counted at most kSessionGapMs.
    int ActiveMs = 0;
    // The course's stage it was asked at; 0 outside the course. The record keeps the highest.
    int CourseStage = 0;
    std::vector<TWrongKey> Wrong;

    bool Missed(int slot) const;
    bool Missed() const { return Missed(0) || Missed(1); }
    // Whether the time of a slot tells anything: no wrong key in it, the learner stayed, and
    // neither gap is so long that they were plainly elsewhere.
    bool Timed(int slot) const;
    // Whether the whole time of the syllable tells anything: the learner stayed throughout.
    bool TimedWhole() const;
};

// Gaps above this mean the learner was away; each gap counts at most kGapCapMs in averages.
constexpr int kAwayMs = 12000;
constexpr int kGapCapMs = 3000;

int CappedGap(int ms);

// Per-minute figures count at most this much of any gap between two things the learner does.
constexpr int kSessionGapMs = 5000;
// Syllables per minute: right answers over session time; -1 without session time.
double PerMinute(long long answers, long long sessionMs);

// What one answer adds to the totals of one item: the syllable, its initial, its final, or a key
// of its code (in lower case).
enum TItemKind { ikSyllable = 0, ikInitial = 1, ikFinal = 2, ikKey = 3 };
struct TOutcome
{
    TItemKind Kind;
    AnsiString Item;
    bool Miss;
    double MsPerKey; // the mean gap per key, capped; negative when the time tells nothing
};
// The outcomes of an answer, one per item it counts for.
std::vector<TOutcome> OutcomesOf(const TAttempt &a);
