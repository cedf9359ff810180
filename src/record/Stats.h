#pragma once

// The numbers kept about a learner, as plain data and plain functions: how often a syllable or one
// of its parts was missed lately, how fast it is typed, and how sure the learner is of it.

// What is known of one syllable or one component (an initial, a final or a key) under one scheme.
struct TStat
{
    int n = 0;           // attempts with a usable outcome
    int m = 0;           // of them, attempts with a wrong key
    double e = 0;        // recency-weighted miss rate, 0 to 1
    double t = 0;        // recency-weighted mean milliseconds per key of clean, timed attempts
    long long last = -1; // the draw number when last shown; -1 never
    int k = 0;           // clean attempts whose time went into t
};

// How many of the last outcomes an average mostly remembers: a syllable changes its standing
// quickly, a component (shared by many syllables) slowly.
constexpr int kSyllableMemory = 5;
constexpr int kComponentMemory = 20;

// Fluent typing is 340 ms per key or less (1), stuck is 1,500 ms or more (0), linear between.
double Speed(double msPerKey);

// What is known of an item alone: (1 - e) * (0.5 + 0.5 * speed), so that a wrong key weighs more
// than a slow one (always right but stuck is 0.5, always wrong is 0); 0 for a never-seen item.
double RawConfidence(const TStat &stat);

// Confidence c in [0, 1] of a syllable, the one figure the pick, the progress window and --stats
// show: its own record, and while that is thin, the mean of its initial's and final's raw
// confidence once both parts have been answered at least five times. A syllable the scheme gives
// whole (whole) is an item of its own and borrows nothing from its parts.
double Confidence(const TStat &syllable, const TStat &initial, const TStat &final, bool whole);

// Adds one outcome: a miss or not, and the mean gap per key of a clean attempt (negative when its
// timing is unusable). memory is kSyllableMemory or kComponentMemory.
void AddOutcome(TStat &stat, bool miss, double msPerKey, int memory);

enum class TGroup { Unseen, Weak, Learning, Mastered };
TGroup GroupOf(const TStat &syllable, double confidence);
