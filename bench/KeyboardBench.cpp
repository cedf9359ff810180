#include "Bench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The next key of a walk that visits all 26 keys, far apart on the keyboard.
int NextKey(int key)
{
    return (key + 7) % 26;
}

// One highlight move as the answer checking makes it, on the picture's surface. The repaint it
// asks for runs outside the timing.
void HighlightMove(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    int key = 0;
    for (auto _ : state) {
        KB->Unhighlight();
        KB->DrawKey(key, 1, true);
        state.PauseTiming();
        QApplication::processEvents();
        key = NextKey(key);
        state.ResumeTiming();
    }
}
BENCHMARK(HighlightMove);

// The same move until the picture control has copied the two keys to the window.
void HighlightMoveShown(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    int key = 0;
    for (auto _ : state) {
        KB->Unhighlight();
        KB->DrawKey(key, 1, true);
        QApplication::processEvents();
        key = NextKey(key);
    }
}
BENCHMARK(HighlightMoveShown);

// The whole keyboard, as the view's constructor draws it once.
void DrawAll(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    for (auto _ : state) {
        KB->DrawAll();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(DrawAll);

} // namespace
