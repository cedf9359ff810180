#include "Bench.h"

#include "record/RecordStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// With argument 0 the shipped data; otherwise a scheme of that many lines (LongScheme).
std::unique_ptr<TShippedFolder> DataFor(benchmark::State &state)
{
    if (state.range(0) == 0)
        return nullptr;
    auto folder = std::make_unique<TShippedFolder>();
    if (!folder->Ok() || !folder->Write(kSchemeFile, LongScheme(int(state.range(0)))))
        state.SkipWithError("cannot write the scheme");
    return folder;
}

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

// The timed keystroke of RightSecondKey, a function of its own so that a profiler can count it
// alone (valgrind --tool=callgrind --toggle-collect='*TimedKey*').
[[gnu::noinline]] void TimedKey(QLineEdit *box, char key)
{
    Type(box, key);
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
    const auto data = DataFor(state);
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const char first = window.Form().Expected()[0];
    const int beeps = Record().Beeps;
    for (auto _ : state) {
        Type(window.Box(), first);
        state.PauseTiming();
        Type(window.Box(), Qt::Key_Backspace);
        state.ResumeTiming();
    }
    if (Record().Beeps != beeps || window.Form().KB->FHighlighted != KeySlotOf(first))
        state.SkipWithError("the drill did not take the right first key");
}
BENCHMARK(RightFirstKey)->Arg(0)->Arg(50000);

// A wrong first key: a beep, the box emptied again and the hint shown, which is where the next
// keystroke starts from.
void WrongFirstKey(benchmark::State &state)
{
    const auto data = DataFor(state);
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const char wrong = WrongFor(window.Form().Expected()[0]);
    Type(window.Box(), wrong); // shows the hint, as in every later round
    const int beeps = Record().Beeps;
    for (auto _ : state)
        Type(window.Box(), wrong);
    if (Record().Beeps - beeps != int(state.iterations()) || !window.Box()->text().isEmpty())
        state.SkipWithError("the drill did not turn the wrong key away");
}
BENCHMARK(WrongFirstKey)->Arg(0)->Arg(50000);

// The right second key: the answer passes and the next syllable is drawn with its first key
// highlighted. Its first key is typed outside the timing. Unrecorded, the record is closed: the
// difference is what writing the answers costs the keystroke.
void AnswerRight(benchmark::State &state, bool recorded)
{
    const auto data = DataFor(state);
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    if (!recorded)
        window.Form().Trainer.Recorder().Close();
    const int beeps = Record().Beeps;
    for (auto _ : state) {
        state.PauseTiming();
        window.WaitForRecord();
        const AnsiString code = window.Form().Expected();
        Type(window.Box(), code[0]);
        state.ResumeTiming();
        TimedKey(window.Box(), code[1]);
    }
    if (Record().Beeps != beeps || !window.Box()->text().isEmpty())
        state.SkipWithError("the drill did not take the right answers");
    if (recorded && (!window.Form().Trainer.Recorder().Store() || window.Form().Trainer.Recorder().Store()->Failed()))
        state.SkipWithError("the answers were not recorded");
}

void RightSecondKey(benchmark::State &state)
{
    AnswerRight(state, true);
}
BENCHMARK(RightSecondKey)->Arg(0)->Arg(50000);

void RightSecondKeyUnrecorded(benchmark::State &state)
{
    AnswerRight(state, false);
}
BENCHMARK(RightSecondKeyUnrecorded)->Arg(0);

// A wrong second key after a right first one: a beep, the first key left in the box and the
// label hint shown. The box returns to the right first key outside the timing.
void WrongSecondKey(benchmark::State &state)
{
    const auto data = DataFor(state);
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    const AnsiString code = window.Form().Expected();
    const int beeps = Record().Beeps;
    for (auto _ : state) {
        state.PauseTiming();
        window.Box()->clear();
        QApplication::processEvents();
        Type(window.Box(), code[0]);
        state.ResumeTiming();
        Type(window.Box(), WrongFor(code[1]));
    }
    if (Record().Beeps - beeps != int(state.iterations()) ||
        window.Box()->text() != QString(QChar(code[0])) || window.Form().Expected() != code)
        state.SkipWithError("the drill did not turn the wrong second key away");
}
BENCHMARK(WrongSecondKey)->Arg(0)->Arg(50000);

} // namespace
