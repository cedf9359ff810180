#include "pick/Pick.h"

#include "core/Names.h"

#include <algorithm>
#include <iterator>

// The course draws weak first among the lines it unlocked.
const TPickModeInfo kPickModes[4] = {
    {TPickMode::Random, "随机", TPickMode::Random, false},
    {TPickMode::WeakFirst, "薄弱优先", TPickMode::WeakFirst, false},
    {TPickMode::Frequent, "常用优先", TPickMode::Frequent, false},
    {TPickMode::Course, "课程", TPickMode::WeakFirst, true},
};

const TPickModeInfo &PickModeInfo(TPickMode mode)
{
    for (const TPickModeInfo &info : kPickModes)
        if (info.Mode == mode)
            return info;
    return kPickModes[0];
}

AnsiString PickModeName(TPickMode mode)
{
    return Ansi(PickModeInfo(mode).Name);
}

TPickMode PickModeOf(const AnsiString &name)
{
    for (const TPickModeInfo &info : kPickModes)
        if (name == Ansi(info.Name))
            return info.Mode;
    return TPickMode::Random;
}

int DrawWeighted(const std::vector<double> &weights, double unit, std::vector<double> &sums)
{
    sums.resize(weights.size());
    double total = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sums[i] = total += std::max(0.0, weights[i]);
    if (total <= 0)
        return -1;
    // The first running sum beyond the point; a line of weight 0 repeats the sum before it, so
    // it is never the first beyond.
    const auto found = std::upper_bound(sums.begin(), sums.end(), unit * total);
    if (found == sums.end()) // unit rounding up to 1
        return int(std::find(sums.begin(), sums.end(), total) - sums.begin());
    return int(found - sums.begin());
}

double FrequentWeight(double frequency, bool justShown, int answerable)
{
    return justShown && answerable > 1 ? 0 : frequency;
}

double WeakWeight(double confidence, long long last, long long draw, int answerable)
{
    const double c = std::clamp(confidence, 0.0, 1.0);
    const double stale = last < 0 || answerable <= 0
                             ? 0.5
                             : std::min(0.5, double(draw - last) / (2.0 * double(answerable)));
    return 0.15 + 0.85 * std::max(1 - c, stale);
}

bool ShownRecently(long long last, long long draw, int answerable)
{
    const long long window = answerable < 20 ? 1 : 10;
    return last >= 0 && draw - last <= window;
}

double NewLineChance(int answerable, int seen, int weak)
{
    if (seen <= 0)
        return 1;
    if (seen >= answerable)
        return 0;
    // Few new lines left would each carry the whole share and outrank a syllable missed every
    // time; the share tapers with them.
    const double taper = std::min(1.0, double(answerable - seen) / kNewLinesInFull);
    return (0.1 + 0.4 * double(seen - weak) / seen) * taper;
}

void TRelearn::Answered(int line, long long draw, bool missed)
{
    const auto item = std::find_if(FQueue.begin(), FQueue.end(),
                                   [line](const TItem &i) { return i.Line == line; });
    if (missed) {
        if (line < 0)
            return;
        if (size_t(line) >= FMisses.size())
            FMisses.resize(size_t(line) + 1, 0);
        if (++FMisses[size_t(line)] > kLadders) {
            // Missed again and again this session: its weight brings it back from now on.
            if (item != FQueue.end())
                FQueue.erase(item);
            return;
        }
        const TItem start{line, draw + kGaps[0] + 1, 0};
        if (item == FQueue.end())
            FQueue.push_back(start);
        else
            *item = start;
        return;
    }
    // Any clean showing of a syllable on the ladder is its next rung.
    if (item == FQueue.end())
        return;
    if (++item->Rung >= int(std::size(kGaps)))
        FQueue.erase(item);
    else
        item->DueAt = draw + kGaps[item->Rung] + 1;
}

bool TRelearn::AnyDue(long long draw) const
{
    return std::any_of(FQueue.begin(), FQueue.end(),
                       [draw](const TItem &item) { return item.DueAt <= draw; });
}
