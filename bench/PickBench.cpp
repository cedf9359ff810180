// One draw of the next syllable in each pick mode, over the 405 shipped syllables and over far
// longer lists, to show that a draw is one pass over the lines.

#include "pick/Picker.h"
#include "pick/WeakTable.h"
#include "toolkit/StringList.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

namespace {

void Draw(benchmark::State &state)
{
    const auto mode = static_cast<TPickMode>(state.range(0));
    const int n = int(state.range(1));
    std::vector<int> lines(size_t(n), 0);
    std::iota(lines.begin(), lines.end(), 0);
    TPicker picker;
    picker.Mode = mode;
    for (int i = 0; i < n; ++i)
        picker.Frequency.push_back(1 + (i * 7919) % 90000);
    // A record of every line's syllable and parts, each answered once or twice, for the
    // weak-first pick's confidence.
    TStringList syllables;
    for (int i = 0; i < n; ++i)
        syllables.Add("b" + std::to_string(i % 600) + "x" + std::to_string(i));
    TWeakTable table;
    table.Reset(TSchemeRecord(), syllables, TStringList());
    for (int i = 0; i < n; ++i) {
        TAttempt a;
        a.Syllable = syllables[i];
        a.Code = "bx";
        a.G1 = 300 + i % 700;
        a.G2 = 400;
        if (i % 3 == 0)
            a.Wrong = {{1, 'x', 'c'}};
        for (int k = 0; k < 1 + i % 2; ++k)
            table.Add(a);
    }
    picker.Draw = table.Draws();
    picker.Weak = [&table](int line) { return table.Info(line); };
    for (auto _ : state)
        benchmark::DoNotOptimize(picker.Pick(lines));
    state.SetComplexityN(n);
}

void Modes(benchmark::internal::Benchmark *b)
{
    for (TPickMode mode : {TPickMode::Random, TPickMode::WeakFirst, TPickMode::Frequent})
        for (int n : {405, 4000, 40000, 400000})
            b->Args({int(mode), n});
}

} // namespace

BENCHMARK(Draw)->Apply(Modes)->Unit(benchmark::kMicrosecond);
