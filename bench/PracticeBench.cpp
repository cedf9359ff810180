#include "Bench.h"

#include "words/Practice.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// A syllable answered in the practice of the argument (0 音节, 1 词语, 2 文章, the shipped text):
// its two keys, timed together, and what they bring: the next syllable of the word or text, or
// at its end the next word or part of the text, drawn and shown in the row. Per keystroke, half
// of it.
void PracticeKeystrokes(benchmark::State &state)
{
    TProgramFolder folder;
    const auto kind = TPracticeKind(state.range(0));
    if (!folder.Ok() || !folder.Write("Morvaunt.ini", Ansi("[常规]\r\n练习内容=") +
                                                          PracticeKindName(kind) + "\r\n")) {
        state.SkipWithError("cannot write the program folder");
        return;
    }
    TStartedWindow window(state);
    if (!window.Ok())
        return;
    if (window.Form().FPractice.Kind() != kind) {
        state.SkipWithError("the practice was not taken up");
        return;
    }
    const int beeps = Record().Beeps;
    for (auto _ : state) {
        state.PauseTiming();
        window.WaitForRecord();
        const AnsiString code = window.Form().Expected();
        state.ResumeTiming();
        for (const char key : code) {
            QTest::keyClick(window.Box(), key);
            QApplication::processEvents();
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
    if (Record().Beeps != beeps || !window.Box()->text().isEmpty())
        state.SkipWithError("the drill did not take the right answers");
}
BENCHMARK(PracticeKeystrokes)->Arg(0)->Arg(1)->Arg(2);

} // namespace
