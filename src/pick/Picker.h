#pragma once

#include "pick/Pick.h"

#include <functional>
#include <utility>
#include <vector>

class TFrequencyTable;
class TStringList;

// What the record knows of a syllable for the weak-first pick.
struct TWeakInfo
{
    double Confidence = 0; // 0 to 1
    long long Last = -1;   // the draw number it was last shown at, -1 never
    bool Seen = false;     // answered at least once under the scheme
    bool Weak = false;     // in the weak group (Stats.h)
};

// Chooses the next syllable among the answerable lines by the mode, and remembers what it needs
// between draws: the syllable just shown, when each was shown, and the misses to come back to.
// That memory is kept by line of py.txt, so the lines given to Pick may be another choice of them
// at each draw.
class TPicker
{
public:
    TPickMode Mode = TPickMode::Random;
    // The frequency weight of each line of py.txt, by line number, for the frequency pick and the
    // weak-first pick's new lines; empty when there is no frequency table, and those picks are
    // then uniform.
    std::vector<double> Frequency;
    // For the weak-first pick, the record's knowledge of a line of py.txt; unset when there is no
    // record, and every syllable then counts as never seen.
    std::function<TWeakInfo(int line)> Weak;
    // The draw number the next pick gets; a record that counts draws across sessions sets it.
    long long Draw = 0;

    // Frequency from the table for the lines of syllables (py.txt).
    void SetFrequency(const TFrequencyTable &table, const TStringList &syllables);
    // The index into lines (lines of py.txt that can be answered, never empty) of the next
    // syllable.
    int Pick(const std::vector<int> &lines);
    // The syllable shown last got a wrong key.
    void Missed() { FMissed = true; }
    // Each line's share of the next draw as Pick would draw it now, a relearn ask aside: the
    // weak-first pick's probabilities (summing to 1), the frequency pick's weights, or 1 each.
    void Weights(const std::vector<int> &lines, std::vector<double> &weights);
    // The lines are another list now (another scheme): what was known of the old one goes, the
    // mode, the frequency weights and the draw numbers stay.
    void Restart()
    {
        TPicker fresh;
        fresh.Mode = Mode;
        fresh.Draw = Draw;
        fresh.Frequency = std::move(Frequency);
        *this = std::move(fresh);
    }

private:
    // A running sum of weights and the index into lines of the line that ends it.
    struct TRunning
    {
        double Sum;
        int Index;
    };
    // The weak-first pick's pass over lines: the running sums of the seen lines' weights W and of
    // the new lines' frequency weights, the last shown left out; returns the chance of drawing
    // from the new ones.
    double WeakPass(const std::vector<int> &lines);
    // The index into lines of the line whose share of the running sums holds unit (0 <= unit <
    // 1); -1 when they add to 0.
    static int DrawRunning(const std::vector<TRunning> &sums, double unit);
    // The index into lines of a relearn ask due now, or -1.
    int RelearnDue(const std::vector<int> &lines);
    long long ShownAt(int line) const
    {
        return line >= 0 && size_t(line) < FShownAt.size() ? FShownAt[size_t(line)] : -1;
    }
    double FrequencyOf(int line) const;

    int FShown = -1; // the line of the syllable shown last, -1 before the first
    bool FMissed = false;
    std::vector<long long> FShownAt; // by line, the draw it was last shown at this session
    TRelearn FRelearn;
    std::vector<double> FWeights, FSums;
    std::vector<TRunning> FSeen, FNew;
    std::vector<int> FPlace;          // by line, its index into the lines of the draw ...
    std::vector<long long> FPlacedAt; // ... when placed at that draw number
};
