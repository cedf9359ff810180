// One pick under 课程 after the first, with a year's record: the stage derived from the record,
// the unlocked lines found, and the weak-first draw among them, by the asker the window asks.

#include "core/Scheme.h"
#include "record/Totals.h"
#include "session/Asker.h"
#include "toolkit/StringList.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void CoursePick(benchmark::State &state)
{
    const AnsiString data = MORVAUNT_DATA_DIR;
    TStringList syllables;
    syllables.LoadFromFile(data + "py.txt");
    TScheme scheme = LoadSchemeToDrill(data + Ansi("双拼方案/鹤氏双拼.txt"), Ansi("鹤氏双拼"), syllables);
    const TSchemeTables tables = scheme.Tables();
    const std::vector<int> &answerable = scheme.Answerable;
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
    TAsker asker(syllables, scheme);
    asker.FrequencyFile = data + "freq.txt";
    asker.Choose(TPickMode::Course);
    asker.UseRecord(record);
    asker.Next({}); // the first
    const bool deriveOnly = state.range(1) != 0;
    for (auto _ : state)
        if (deriveOnly)
            benchmark::DoNotOptimize(asker.AskedLines().size());
        else
            benchmark::DoNotOptimize(asker.Next({}).Item.Prompt.size());
    state.counters["stage"] = asker.CourseFocus().CourseState().Stage();
    state.counters["lines"] = double(asker.AskedLines().size());
}

} // namespace

// Arguments: answers in the record, and 1 to time deriving the lines alone.
BENCHMARK(CoursePick)
    ->Args({0, 0})
    ->Args({500000, 0})
    ->Args({500000, 1})
    ->Unit(benchmark::kMicrosecond);
