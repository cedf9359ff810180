#pragma once

#include "pick/Pick.h"

#include <functional>
#include <utility>
#include <vector>

// What the record knows of a syllable for the weak-first pick.
struct TWeakInfo
{
    double Confidence = 0; // 0 to 1
    long long Last = -1;   // the draw number it was last shown at, -1 never
};

// Chooses the next syllable among the answerable lines by the mode, and remembers what it needs
// between draws: the syllable just shown, when each was shown, and the misses to come back to.
class TPicker
{
public:
    TPickMode Mode = TPickMode::Random;
    // For the frequency pick, each answerable line's weight, in the order of the lines given to
    // Pick; empty when there is no frequency table, and the pick is then uniform.
    std::vector<double> Frequency;
    // For the weak-first pick, the record's knowledge of a line of py.txt; unset when there is no
    // record, and every syllable then counts as never seen.
    std::function<TWeakInfo(int line)> Weak;
    // The draw number the next pick gets; a record that counts draws across sessions sets it.
    long long Draw = 0;

    // The index into lines (the answerable lines of py.txt, never empty) of the next syllable.
    int Pick(const std::vector<int> &lines);
    // The syllable shown last got a wrong key.
    void Missed() { FMissed = true; }
    // Each answerable line's weight under the mode, as Pick would draw with it now.
    void Weights(const std::vector<int> &lines, std::vector<double> &weights);
    // The lines are another list now (another scheme): what was known of the old one goes, the
    // mode and the draw numbers stay.
    void Restart()
    {
        TPicker fresh;
        fresh.Mode = Mode;
        fresh.Draw = Draw;
        *this = std::move(fresh);
    }

private:
    int FShown = -1; // index of the syllable shown last, -1 before the first
    bool FMissed = false;
    std::vector<long long> FShownAt; // per index, the draw it was last shown at this session
    TRelearn FRelearn;
    std::vector<double> FWeights, FSums;
};
