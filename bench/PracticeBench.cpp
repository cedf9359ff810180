#include "Bench.h"

#include "pick/Pick.h"
#include "words/Practice.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

namespace {

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A syllable answered in each practice: 音节, 词语 and 文章 (the shipped text). Its two keys are
// timed together (CPU of the window's thread) with what they bring: the next syllable of the
// word or text, or at its end the next word or part of the text, drawn and shown in the row.
//
// The three take turns in one window, a block of syllables each, the order turning round by
// round, so that a machine that speeds up or slows down does so for all three alike: the ratio
// within a round holds where figures taken seconds apart do not. Each practice is chosen by its
// menu item, and its first prompt shown, before the clock starts. The counters are
// medians over the rounds: CPU per syllable (two keys) in each practice, and the ratios to 音节.
// The argument is the pick mode (TPickMode: 0 随机, the default, 1 薄弱优先, 2 常用优先), which
// draws the words as it draws the syllables.
void PracticeKeystrokes(benchmark::State &state)
{
    constexpr int kBlock = 100;
    // A learner who chose words or a text from the menu has opened it: the hint to open it is gone.
    const TShippedFolder folder;
    const AnsiString mode = PickModeName(TPickMode(state.range(0)));
    if (!folder.Ok() || !folder.Write("Morvaunt.ini", Ansi("[常规]\r\n已打开菜单=1\r\n选题方式=") +
                                                          mode + "\r\n")) {
        state.SkipWithError("cannot write the program folder");
        return;
    }
    const TStartedWindow window(state);
    if (!window.Ok())
        return;
    TPracticePart &practice = window.Form().FPractice;
    const std::array<TMenuItem *, 3> items{&practice.Syllables, &practice.Words, &practice.Text};
    std::array<std::vector<double>, 3> perSyllable;
    std::vector<double> wordRatio, textRatio;
    const int beeps = Record().Beeps;
    int round = 0;
    for (auto _ : state) {
        std::array<double, 3> seconds{};
        for (int turn = 0; turn < 3; ++turn) {
            const int kind = (round + turn) % 3;
            items[size_t(kind)]->OnClick();
            if (window.Form().Trainer.View().Kind != TPracticeKind(kind)) {
                state.SkipWithError("the practice was not taken up");
                return;
            }
            for (int i = 0; i < kBlock; ++i) {
                window.WaitForRecord();
                const AnsiString code = window.Form().Expected();
                const double start = ThreadSeconds();
                for (const char key : code) {
                    QTest::keyClick(window.Box(), key);
                    QApplication::processEvents();
                }
                seconds[size_t(kind)] += ThreadSeconds() - start;
            }
        }
        state.SetIterationTime(seconds[0] + seconds[1] + seconds[2]);
        for (size_t kind = 0; kind < 3; ++kind)
            perSyllable[kind].push_back(seconds[kind] / kBlock * 1e6);
        wordRatio.push_back(seconds[1] / seconds[0]);
        textRatio.push_back(seconds[2] / seconds[0]);
        ++round;
    }
    if (Record().Beeps != beeps || !window.Box()->text().isEmpty()) {
        state.SkipWithError("the drill did not take the right answers");
        return;
    }
    state.counters["音节_us"] = Median(perSyllable[0]);
    state.counters["词语_us"] = Median(perSyllable[1]);
    state.counters["文章_us"] = Median(perSyllable[2]);
    state.counters["词语/音节"] = Median(wordRatio);
    state.counters["文章/音节"] = Median(textRatio);
}
BENCHMARK(PracticeKeystrokes)
    ->Arg(int(TPickMode::Random))
    ->Arg(int(TPickMode::WeakFirst))
    ->Arg(int(TPickMode::Frequent))
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
