// One draw of the next syllable in each pick mode, over the 405 shipped syllables and over far
// longer lists, to show that a draw is one pass over the lines.

#include "pick/Picker.h"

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
    // A record with a confidence and a last showing for every line.
    picker.Draw = 5000;
    picker.Weak = [](int line) { return TWeakInfo{(line % 10) / 10.0, (line * 13) % 4990}; };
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
