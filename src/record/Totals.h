#pragma once

#include "record/Attempt.h"
#include "record/Stats.h"
#include "toolkit/Text.h"

#include <map>
#include <vector>

// How often one key was pressed for another in one syllable.
struct TConfusion
{
    AnsiString Syllable;
    char Expected = 0;
    char Pressed = 0;
    int Count = 0;
};

// One day's answers under one scheme.
struct TDayFigures
{
    AnsiString Day; // yyyy-mm-dd, local time
    int Attempts = 0;
    int Clean = 0;         // answered with no wrong key
    int Timed = 0;         // of them, with usable timing
    long long CleanMs = 0; // their whole time, each gap counted at most kGapCapMs
    long long ActiveMs = 0; // session time of all answers, each gap counted at most kSessionGapMs
};

// What the record knows of one scheme, read from its stored totals (never from every answer).
struct TSchemeRecord
{
    std::map<AnsiString, TStat> Syllables;
    std::map<AnsiString, TStat> Initials; // "" for syllables without a consonant initial
    std::map<AnsiString, TStat> Finals;
    std::map<AnsiString, TStat> Keys; // "a" to "z", by the key expected
    std::vector<TConfusion> Confusions;
    std::vector<TDayFigures> Days; // oldest first
    long long Draws = 0;           // answers recorded under the scheme
    int CourseStage = 0;           // the highest stage of the course reached, 0 none

    // What is known of an item; a zero stat when nothing is.
    static TStat Find(const std::map<AnsiString, TStat> &items, const AnsiString &item);
    // Confidence (Stats.h) of a syllable; whole when the scheme gives it whole.
    double ConfidenceOf(const AnsiString &syllable, bool whole) const;
};

// Where the totals of one scheme are kept (the record's file, the weak-first pick's table): the
// place of each total an answer adds to, or null for a total not kept there.
class TTotals
{
public:
    virtual ~TTotals() = default;
    // The scheme's answers so far; the k-th answer is draw k.
    virtual long long &Draws() = 0;
    virtual TStat *Stat(TItemKind kind, const AnsiString &item) = 0;
    virtual int *Confusion(const AnsiString &syllable, char expected, char pressed) = 0;
    // The figures of the local day of shown (ms since 1970).
    virtual TDayFigures *Day(long long shown) = 0;
    // The highest stage of the course reached.
    virtual int *CourseStage() = 0;
};

// The one rule of what an answer adds: one draw, an outcome for the syllable, its initial, its
// final and each key of its code (each marked shown at this draw), one for each confusion, and
// the day's figures; the course's stage, when higher than the one reached before.
void AddAnswer(TTotals &totals, const TAttempt &answer);

// The same, into totals held in memory.
void AddAnswer(TSchemeRecord &record, const TAttempt &answer);

// The local day of a time in ms since 1970, yyyy-mm-dd.
AnsiString DayOf(long long ms);
