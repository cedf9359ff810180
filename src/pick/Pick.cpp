#include "pick/Pick.h"

#include "Names.h"

#include <algorithm>

AnsiString PickModeName(TPickMode mode)
{
    switch (mode) {
    case TPickMode::WeakFirst:
        return Ansi("薄弱优先");
    case TPickMode::Frequent:
        return Ansi("常用优先");
    case TPickMode::Course:
        return Ansi("课程");
    case TPickMode::Random:
        break;
    }
    return Ansi("随机");
}

TPickMode PickModeOf(const AnsiString &name)
{
    for (TPickMode mode : {TPickMode::WeakFirst, TPickMode::Frequent, TPickMode::Course})
        if (name == PickModeName(mode))
            return mode;
    return TPickMode::Random;
}

namespace {

const AnsiString kSection = Ansi(settings::kSection);
const AnsiString kPickModeKey = Ansi(settings::kPickMode);

} // namespace

TPickMode SavedPickMode(const TIniFile &settings)
{
    return PickModeOf(settings.ReadString(kSection, kPickModeKey, AnsiString()));
}

void SavePickMode(TIniFile &settings, TPickMode mode)
{
    settings.WriteString(kSection, kPickModeKey, PickModeName(mode));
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

void TRelearn::Answered(int line, long long draw, bool missed)
{
    const auto item = std::find_if(FQueue.begin(), FQueue.end(),
                                   [line](const TItem &i) { return i.Line == line; });
    if (item == FQueue.end()) {
        if (missed)
            FQueue.push_back({line, draw + 4, 2});
        return;
    }
    // Any showing of a syllable waiting to come back is one of its comebacks.
    if (!missed || --item->Left == 0)
        FQueue.erase(item);
    else
        item->DueAt = draw + 4;
}

int TRelearn::Due(long long draw) const
{
    const TItem *best = nullptr;
    for (const TItem &item : FQueue)
        if (item.DueAt <= draw && (!best || item.DueAt < best->DueAt))
            best = &item;
    return best ? best->Line : -1;
}
