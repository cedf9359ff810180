#include "Bench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The next key of a walk that visits all 26 keys, far apart on the keyboard.
int NextKey(int key)
{
    return (key + 7) % 26;
}

// One highlight move as the answer checking makes it, on the picture's surface. With argument 0
// the repaint it asks for runs outside the timing; with 1 it is timed too, until the picture
// control has copied the two keys to the window.
void HighlightMove(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const bool withRepaint = state.range(0) != 0;
    int key = 0;
    for (auto _ : state) {
        window.Form().KB->Unhighlight();
        window.Form().KB->DrawKey(key, 1, true);
        if (!withRepaint)
            state.PauseTiming();
        QApplication::processEvents();
        key = NextKey(key);
        if (!withRepaint)
            state.ResumeTiming();
    }
}
BENCHMARK(HighlightMove)->Arg(0)->Arg(1);

// The whole keyboard, as the view's constructor draws it once.
void DrawAll(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    for (auto _ : state) {
        window.Form().KB->DrawAll();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(DrawAll);

} // namespace
