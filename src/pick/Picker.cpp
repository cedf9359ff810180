#include "pick/Picker.h"

#include "toolkit/System.h"

namespace {

// A number from 0 up to, not including, 1 from the program's random source.
double Unit()
{
    constexpr int kSteps = 1 << 30;
    return Random(kSteps) / double(kSteps);
}

} // namespace

void TPicker::Weights(const std::vector<int> &lines, std::vector<double> &weights)
{
    const int n = int(lines.size());
    weights.assign(lines.size(), 1.0);
    if (Mode == TPickMode::Frequent && Frequency.size() == lines.size()) {
        for (int i = 0; i < n; ++i)
            weights[i] = FrequentWeight(Frequency[i], i == FShown, n);
    } else if (Mode == TPickMode::WeakFirst) {
        FShownAt.resize(lines.size(), -1);
        for (int i = 0; i < n; ++i) {
            const TWeakInfo info = Weak ? Weak(lines[i]) : TWeakInfo();
            // Only this session's last syllables are left out; a new session may start with
            // the one the last ended on.
            weights[i] =
                ShownRecently(FShownAt[i], Draw, n) && n > 1
                    ? 0
                    : WeakWeight(info.Confidence, std::max(info.Last, FShownAt[i]), Draw, n);
        }
    }
}

int TPicker::Pick(const std::vector<int> &lines)
{
    if (FShown >= 0 && Mode == TPickMode::WeakFirst)
        FRelearn.Answered(FShown, Draw - 1, FMissed);
    FMissed = false;
    int index = -1;
    if (Mode == TPickMode::Random ||
        (Mode == TPickMode::Frequent && Frequency.size() != lines.size())) {
        index = Random(int(lines.size()));
    } else {
        if (Mode == TPickMode::WeakFirst)
            index = FRelearn.Due(Draw);
        if (index < 0 || index >= int(lines.size())) {
            Weights(lines, FWeights);
            index = DrawWeighted(FWeights, Unit(), FSums);
        }
        if (index < 0) // every line left out: the fewest lines there can be
            index = Random(int(lines.size()));
    }
    FShownAt.resize(lines.size(), -1);
    FShownAt[index] = Draw;
    FShown = index;
    ++Draw;
    return index;
}
