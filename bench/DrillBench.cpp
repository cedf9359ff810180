#include "Bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// A keystroke on the answer box, until the keys it redrew are on the window.
void Type(QLineEdit *box, char key)
{
    QTest::keyClick(box, key);
    QApplication::processEvents();
}

void Type(QLineEdit *box, Qt::Key key)
{
    QTest::keyClick(box, key);
    QApplication::processEvents();
}

// A letter that is not the one expected.
char WrongFor(char expected)
{
    return expected == 'a' ? 'b' : 'a';
}

// The right first key of the syllable shown; Backspace returns to the empty box outside the
// timing, so every keystroke starts from the same syllable and state.
void RightFirstKey(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const char first = window.Form().FExpected[0];
    const int beeps = Record().Beeps;
    for (auto _ : state) {
        Type(window.Box(), first);
        state.PauseTiming();
        Type(window.Box(), Qt::Key_Backspace);
        state.ResumeTiming();
    }
    if (Record().Beeps != beeps || KB->FHighlighted != TKB::KeyIndex(AnsiString(1, first)))
        state.SkipWithError("the drill did not take the right first key");
}
BENCHMARK(RightFirstKey);

// A wrong first key: a beep, the box emptied again and the hint shown, which is where the next
// keystroke starts from.
void WrongFirstKey(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const char wrong = WrongFor(window.Form().FExpected[0]);
    Type(window.Box(), wrong); // shows the hint, as in every later round
    const int beeps = Record().Beeps;
    for (auto _ : state)
        Type(window.Box(), wrong);
    if (Record().Beeps - beeps != int(state.iterations()) || !window.Box()->text().isEmpty())
        state.SkipWithError("the drill did not turn the wrong key away");
}
BENCHMARK(WrongFirstKey);

// The right second key: the answer passes and the next syllable is drawn with its first key
// highlighted. Its first key is typed outside the timing.
void RightSecondKey(benchmark::State &state)
{
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const int beeps = Record().Beeps;
    for (auto _ : state) {
        state.PauseTiming();
        const AnsiString code = window.Form().FExpected;
        Type(window.Box(), code[0]);
        state.ResumeTiming();
        Type(window.Box(), code[1]);
    }
    if (Record().Beeps != beeps || !window.Box()->text().isEmpty())
        state.SkipWithError("the drill did not take the right answers");
}
BENCHMARK(RightSecondKey);

// A whole start-up on the shipped data: the window made and shown, the syllable list and the
// scheme loaded, the keyboard drawn, the first syllable drawn and painted. Releasing the window
// afterwards is not timed.
void StartUp(benchmark::State &state)
{
    Record().Errors.clear();
    for (auto _ : state) {
        std::unique_ptr<TfrmMain> form = StartWindow();
        state.PauseTiming();
        const bool started = KB != nullptr;
        ReleaseWindow(form);
        state.ResumeTiming();
        if (!started || !Record().Errors.empty()) {
            state.SkipWithError("the start-up failed");
            break;
        }
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

} // namespace
