// One pick under 课程 after the first, with a year's record: the stage derived from the record,
// the unlocked lines found, and the weak-first draw among them, as the window makes it.

#include "Scheme.h"
#include "pick/Frequency.h"
#include "pick/Picker.h"
#include "pick/Practice.h"
#include "pick/WeakTable.h"
#include "record/Totals.h"
#include "toolkit/StringList.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void CoursePick(benchmark::State &state)
{
    const AnsiString data = MORVAUNT_DATA_DIR;
    TStringList syllables, lines, parts, partKeys, whole, wholeCodes;
    AnsiString labels[kKeyCount];
    syllables.LoadFromFile(data + "py.txt");
    const TSchemeTables tables{parts, partKeys, whole, wholeCodes, labels};
    LoadSchemeLines(data + Ansi("双拼方案/鹤氏双拼.txt"), lines, tables);
    const std::vector<int> answerable = AnswerableLines(tables, syllables);
    std::vector<AnsiString> codes;
    std::vector<double> frequency;
    TFrequencyTable table;
    AnsiString message;
    table.LoadFromFile(data + "freq.txt", message);
    for (int line : answerable) {
        codes.push_back(SchemeCode(tables, syllables[line]));
        frequency.push_back(table.WeightOf(syllables[line]));
    }
    // A year of answers: the syllables asked in turn, the later ones less often, one in eight
    // with a wrong key; the record counts up to the stage given.
    const int answers = int(state.range(0));
    TSchemeRecord record;
    for (int i = 0; i < answers; ++i) {
        const int line = answerable[size_t((i * 7919L) % long(answerable.size()) *
                                           (i % 3 + 1) / 3)];
        TAttempt a;
        a.Syllable = syllables[line];
        a.Code = SchemeCode(tables, a.Syllable);
        a.G1 = 300 + i % 500;
        a.G2 = 350 + i % 300;
        a.Shown = 1765000000000LL + i * 60000LL;
        if (i % 8 == 0)
            a.Wrong = {{1, a.Code[1], 'x'}};
        AddAnswer(record, a);
    }
    TWeakTable weak;
    weak.Reset(record, syllables, whole);
    TPractice practice;
    practice.Course = true;
    practice.Reset(answerable, codes, frequency);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Weak = [&weak](int line) { return weak.Info(line); };
    picker.Draw = weak.Draws();
    auto pick = [&] {
        practice.Update([&weak](int line) { return CourseKnowledgeOf(weak, line); });
        return picker.Pick(practice.Lines());
    };
    pick(); // the first
    const bool deriveOnly = state.range(1) != 0;
    for (auto _ : state)
        if (deriveOnly)
            benchmark::DoNotOptimize(
                practice.Update([&weak](int line) { return CourseKnowledgeOf(weak, line); }));
        else
            benchmark::DoNotOptimize(pick());
    state.counters["stage"] = practice.CourseState().Stage();
    state.counters["lines"] = double(practice.Lines().size());
}

} // namespace

// Arguments: answers in the record, and 1 to time deriving the lines alone.
BENCHMARK(CoursePick)
    ->Args({0, 0})
    ->Args({500000, 0})
    ->Args({500000, 1})
    ->Unit(benchmark::kMicrosecond);
