#include "Bench.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Whole start-ups: the window made and shown, the syllable list and the scheme loaded, the
// keyboard drawn, the first syllable drawn and painted. Releasing the window afterwards is not
// timed. With expectedError empty the start-up must succeed; otherwise it must fail with an error
// that begins so.
void StartUps(benchmark::State &state, const AnsiString &expectedError = AnsiString())
{
    for (auto _ : state) {
        Record().Errors.clear();
        std::unique_ptr<TfrmMain> form = StartWindow();
        state.PauseTiming();
        const bool started = form->KB != nullptr;
        ReleaseWindow(form);
        state.ResumeTiming();
        const bool asExpected =
            expectedError.empty()
                ? started && Record().Errors.empty()
                : Record().Errors.size() == 1 &&
                      Record().Errors.front().compare(0, expectedError.size(), expectedError) == 0;
        if (!asExpected) {
            state.SkipWithError(Record().Errors.empty() ? "the start-up went otherwise"
                                                        : Record().Errors.front().c_str());
            break;
        }
    }
}

// On the shipped data.
void StartUp(benchmark::State &state)
{
    StartUps(state);
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

// With the shipped syllables repeated up to the argument's number of lines.
void StartUpSyllables(benchmark::State &state)
{
    const TShippedFolder data;
    if (!data.Ok() || !data.Write("py.txt", ManySyllables(int(state.range(0)))))
        return state.SkipWithError("cannot write the syllables");
    StartUps(state);
}
BENCHMARK(StartUpSyllables)->Arg(4000)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond);

// With a scheme of the argument's number of lines.
void StartUpSchemeLines(benchmark::State &state)
{
    const TShippedFolder data;
    if (!data.Ok() || !data.Write(kSchemeFile, LongScheme(int(state.range(0)))))
        return state.SkipWithError("cannot write the scheme");
    StartUps(state);
}
BENCHMARK(StartUpSchemeLines)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A scheme that is one line of 1 MB of "=": it loads, and then gives no syllable a code, which is
// the one error the start-up shows.
void StartUpOneLineScheme(benchmark::State &state)
{
    const TShippedFolder data;
    if (!data.Ok() || !data.Write(kSchemeFile, AnsiString(1 << 20, '=')))
        return state.SkipWithError("cannot write the scheme");
    StartUps(state, Ansi("双拼方案“"));
}
BENCHMARK(StartUpOneLineScheme)->Unit(benchmark::kMillisecond);

} // namespace
