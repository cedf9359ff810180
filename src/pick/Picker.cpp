#include "pick/Picker.h"

#include "pick/Frequency.h"
#include "toolkit/StringList.h"
#include "toolkit/System.h"

#include <algorithm>

namespace {

// A number from 0 up to, not including, 1 from the program's random source.
double Unit()
{
    constexpr int kSteps = 1 << 30;
    return Random(kSteps) / double(kSteps);
}

} // namespace

void TPicker::SetFrequency(const TFrequencyTable &table, const TStringList &syllables)
{
    Frequency.clear();
    for (int i = 0; i < syllables.Count(); ++i)
        Frequency.push_back(table.WeightOf(syllables[i]));
}

double TPicker::FrequencyOf(int line) const
{
    if (Frequency.empty())
        return 1;
    return line >= 0 && size_t(line) < Frequency.size() ? std::max(0.0, Frequency[size_t(line)])
                                                         : 0;
}

double TPicker::WeakPass(const std::vector<int> &lines)
{
    const int n = int(lines.size());
    FSeen.clear();
    FNew.clear();
    int seen = 0, weak = 0;
    double seenTotal = 0, newTotal = 0;
    for (int i = 0; i < n; ++i) {
        const int line = lines[size_t(i)];
        const TWeakInfo info = Weak ? Weak(line) : TWeakInfo();
        const long long shownAt = ShownAt(line);
        seen += int(info.Seen);
        weak += int(info.Seen && info.Weak);
        // Only this session's last syllables are left out; a new session may start with the one
        // the last ended on.
        if (n > 1 && ShownRecently(shownAt, Draw, n))
            continue;
        if (info.Seen) {
            seenTotal += WeakWeight(info.Confidence, std::max(info.Last, shownAt), Draw, n);
            FSeen.push_back({seenTotal, i});
        } else {
            newTotal += FrequencyOf(line);
            FNew.push_back({newTotal, i});
        }
    }
    // With one kind all left out, the draw is of the other.
    if (newTotal <= 0)
        return 0;
    if (seenTotal <= 0)
        return 1;
    return NewLineChance(n, seen, weak);
}

int TPicker::DrawRunning(const std::vector<TRunning> &sums, double unit)
{
    if (sums.empty() || sums.back().Sum <= 0)
        return -1;
    const double total = sums.back().Sum;
    // The first running sum beyond the point; a line of weight 0 repeats the sum before it, so
    // it is never the first beyond.
    auto found = std::upper_bound(sums.begin(), sums.end(), unit * total,
                                  [](double point, const TRunning &r) { return point < r.Sum; });
    if (found == sums.end()) // unit rounding up to 1
        found = std::find_if(sums.begin(), sums.end(),
                             [total](const TRunning &r) { return r.Sum >= total; });
    return found->Index;
}

int TPicker::RelearnDue(const std::vector<int> &lines)
{
    if (!FRelearn.AnyDue(Draw))
        return -1;
    // Which of the lines waiting are asked now, and where they stand in lines.
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = lines[i];
        if (line < 0)
            continue;
        if (size_t(line) >= FPlace.size()) {
            FPlace.resize(size_t(line) + 1, -1);
            FPlacedAt.resize(size_t(line) + 1, -1);
        }
        FPlace[size_t(line)] = int(i);
        FPlacedAt[size_t(line)] = Draw;
    }
    const int due = FRelearn.Due(Draw, [this](int line) {
        return size_t(line) < FPlacedAt.size() && FPlacedAt[size_t(line)] == Draw;
    });
    return due < 0 ? -1 : FPlace[size_t(due)];
}

void TPicker::Weights(const std::vector<int> &lines, std::vector<double> &weights)
{
    const int n = int(lines.size());
    weights.assign(lines.size(), Mode == TPickMode::WeakFirst ? 0.0 : 1.0);
    if (Mode == TPickMode::Frequent && !Frequency.empty()) {
        for (int i = 0; i < n; ++i) {
            const int line = lines[size_t(i)];
            weights[size_t(i)] = FrequentWeight(FrequencyOf(line), line == FShown, n);
        }
    } else if (Mode == TPickMode::WeakFirst) {
        const double pNew = WeakPass(lines);
        for (const auto &[sums, share] : {std::pair(&FNew, pNew), std::pair(&FSeen, 1 - pNew)}) {
            double before = 0;
            for (const TRunning &r : *sums) {
                if (share > 0 && sums->back().Sum > 0)
                    weights[size_t(r.Index)] = share * (r.Sum - before) / sums->back().Sum;
                before = r.Sum;
            }
        }
    }
}

int TPicker::Pick(const std::vector<int> &lines)
{
    if (FShown >= 0 && Mode == TPickMode::WeakFirst)
        FRelearn.Answered(FShown, Draw - 1, FMissed);
    FMissed = false;
    const int n = int(lines.size());
    int index = -1;
    if (Mode == TPickMode::Random || (Mode == TPickMode::Frequent && Frequency.empty())) {
        index = Random(n);
    } else if (Mode == TPickMode::Frequent) {
        Weights(lines, FWeights);
        index = DrawWeighted(FWeights, Unit(), FSums);
    } else {
        // A relearn ask comes before the last shown are left out.
        index = RelearnDue(lines);
        if (index < 0) {
            const double pNew = WeakPass(lines);
            // One random number: its part below p_new draws a new line, the rest a seen one.
            const double unit = Unit();
            index = unit < pNew ? DrawRunning(FNew, unit / pNew)
                                : DrawRunning(FSeen, (unit - pNew) / (1 - pNew));
        }
    }
    if (index < 0) // every line left out: the fewest lines there can be
        index = Random(n);
    const int line = lines[size_t(index)];
    if (line >= 0) {
        if (size_t(line) >= FShownAt.size())
            FShownAt.resize(size_t(line) + 1, -1);
        FShownAt[size_t(line)] = Draw;
    }
    FShown = line;
    ++Draw;
    return index;
}
