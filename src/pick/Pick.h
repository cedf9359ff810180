#pragma once

#include "toolkit/IniFile.h"
#include "toolkit/Text.h"

#include <vector>

// How the next syllable is chosen among the answerable lines.
enum class TPickMode {
    Random,    // 随机: each line alike
    WeakFirst, // 薄弱优先: the less sure the learner is of a syllable, the more often
    Frequent,  // 常用优先: by how often its characters occur in running text
    Course,    // 课程: weak first among the keys unlocked so far (Course.h)
};

// The mode's name as the settings file keeps it and the menu shows it.
AnsiString PickModeName(TPickMode mode);
// Random for a name that is no mode's, and for an empty one.
TPickMode PickModeOf(const AnsiString &name);
// The mode kept in the settings file (key 选题方式 of section 常规), and keeping one there.
TPickMode SavedPickMode(const TIniFile &settings);
void SavePickMode(TIniFile &settings, TPickMode mode);

// One weighted draw: the running sums of weights in one pass into sums (kept by the caller, so a
// draw allocates nothing), then the index whose share of the total holds unit (0 <= unit < 1).
// Lines of weight 0 are never drawn; -1 when no weight is above 0.
int DrawWeighted(const std::vector<double> &weights, double unit, std::vector<double> &sums);

// The frequency pick's weight of a line: its frequency, and 0 for the syllable just shown when
// there are others to ask.
double FrequentWeight(double frequency, bool justShown, int answerable);

// The weak-first pick's weight of a syllable from the learner's confidence c in it (0 to 1) and
// the draw numbers: last, when it was last shown (-1 never), and draw, the one being made.
// need = max(1 - c, min(0.5, age / (2 N))) and W = 0.15 + 0.85 need, where age is the draws
// since it was shown (a never-shown syllable is as stale as can be) and N the answerable lines.
double WeakWeight(double confidence, long long last, long long draw, int answerable);
// Whether the weak-first pick leaves a syllable out as one of the last shown: the last 10, or
// only the last one when fewer than 20 lines are answerable.
bool ShownRecently(long long last, long long draw, int answerable);

// Syllables missed come back sooner: after three other syllables, at most twice, and not again
// once answered with no wrong key. Lines are the caller's numbers.
class TRelearn
{
public:
    // The attempt at line, shown as draw number draw, ended with or without a wrong key.
    void Answered(int line, long long draw, bool missed);
    // The line due again at draw (the longest waiting first), or -1.
    int Due(long long draw) const;
    void Clear() { FQueue.clear(); }

private:
    struct TItem
    {
        int Line;
        long long DueAt; // the draw number it comes back at
        int Left;        // comebacks still to make
    };
    std::vector<TItem> FQueue;
};
