#pragma once

#include "toolkit/Text.h"

#include <vector>

// How the next syllable is chosen among the answerable lines.
enum class TPickMode {
    Random,    // 随机: each line alike
    WeakFirst, // 薄弱优先: the less sure the learner is of a syllable, the more often
    Frequent,  // 常用优先: by how often its characters occur in running text
    Course,    // 课程: weak first among the keys unlocked so far (Course.h)
};

// Each mode as the menu lists it: its name (the menu's text and the settings file's value), the
// mode the picker draws by, and whether the course narrows the lines it draws from.
struct TPickModeInfo
{
    TPickMode Mode;
    const char *Name;
    TPickMode DrawsAs;
    bool Course;
};
extern const TPickModeInfo kPickModes[4];
const TPickModeInfo &PickModeInfo(TPickMode mode);

// The mode's name as the settings file keeps it and the menu shows it.
AnsiString PickModeName(TPickMode mode);
// Random for a name that is no mode's, and for an empty one.
TPickMode PickModeOf(const AnsiString &name);

// One weighted draw: the running sums of weights in one pass into sums (kept by the caller, so a
// draw allocates nothing), then the index whose share of the total holds unit (0 <= unit < 1).
// Lines of weight 0 are never drawn; -1 when no weight is above 0.
int DrawWeighted(const std::vector<double> &weights, double unit, std::vector<double> &sums);

// The frequency pick's weight of a line: its frequency, and 0 for the syllable just shown when
// there are others to ask.
double FrequentWeight(double frequency, bool justShown, int answerable);

// The weak-first pick's weight W of a seen syllable from the learner's confidence c in it (0 to
// 1) and the draw numbers: last, when it was last shown (-1 never), and draw, the one being made.
// need = max(1 - c, min(0.5, age / (2 N))) and W = 0.15 + 0.85 need, where age is the draws
// since it was shown (a never-shown syllable is as stale as can be) and N the answerable lines.
double WeakWeight(double confidence, long long last, long long draw, int answerable);
// Whether the weak-first pick leaves a syllable out as one of the last shown: the last 10, or
// only the last one when fewer than 20 lines are answerable.
bool ShownRecently(long long last, long long draw, int answerable);
// The weak-first pick's chance p_new of drawing a new line rather than a seen one, from the
// answerable lines, those of them seen and those seen that are weak: 1 when none is seen, 0 when
// all are, else (0.1 + 0.4 * the share of the seen that are not weak) * min(1, new lines / 10).
double NewLineChance(int answerable, int seen, int weak);
// The number of new lines from which on they get the whole of that chance.
constexpr int kNewLinesInFull = 10;

// Missed syllables come back as a ladder: after three other syllables; once answered with no
// wrong key, after 10 more draws, then after 30 more. A miss on the way starts the ladder over;
// the first three misses of a syllable in a session each start one. Lines are the caller's
// numbers (those of py.txt).
class TRelearn
{
public:
    // Draws in between: after a miss, then after each clean answer on the ladder.
    static constexpr int kGaps[] = {3, 10, 30};
    static constexpr int kLadders = 3; // misses of a syllable per session that start a ladder

    // The attempt at line, shown as draw number draw, ended with or without a wrong key.
    void Answered(int line, long long draw, bool missed);
    // Whether any line is due again at draw.
    bool AnyDue(long long draw) const;
    // The line due again at draw among those listed(line) says are asked now, the longest waiting
    // first; -1 when none.
    template <class TListed>
    int Due(long long draw, const TListed &listed) const
    {
        const TItem *best = nullptr;
        for (const TItem &item : FQueue)
            if (item.DueAt <= draw && (!best || item.DueAt < best->DueAt) && listed(item.Line))
                best = &item;
        return best ? best->Line : -1;
    }
    void Clear()
    {
        FQueue.clear();
        FMisses.clear();
    }

private:
    struct TItem
    {
        int Line;
        long long DueAt; // the draw number it comes back at
        int Rung;        // index into kGaps of the wait it is on
    };
    std::vector<TItem> FQueue;
    std::vector<int> FMisses; // by line: the misses of this session
};
