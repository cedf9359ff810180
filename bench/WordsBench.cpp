// The word table loaded as the program loads it (at most 30 ms), and texts read and cut into
// words, from a file, at growing lengths up to 1 MB (under half a second; the time grows with the
// length).

#include "toolkit/Files.h"
#include "toolkit/Text.h"
#include "words/TextFile.h"
#include "words/Words.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void LoadWordTable(benchmark::State &state)
{
    for (auto _ : state) {
        TWordTable table;
        AnsiString message;
        if (!table.LoadFromFile(MORVAUNT_DATA_DIR "words.txt", message)) {
            state.SkipWithError(message.c_str());
            break;
        }
        benchmark::DoNotOptimize(table.Entries().data());
    }
}
BENCHMARK(LoadWordTable)->Unit(benchmark::kMillisecond);

// A text of the shipped short text repeated up to state.range(0) bytes, in GBK (as it ships) or
// in UTF-8 (state.range(1)), read from a file and cut into words.
void ReadTextFile(benchmark::State &state)
{
    TWordTable table;
    AnsiString message;
    const AnsiString shipped = ReadFileBytes(Ansi(MORVAUNT_DATA_DIR "短文.txt"));
    if (!table.LoadFromFile(MORVAUNT_DATA_DIR "words.txt", message) || shipped.empty()) {
        state.SkipWithError("no shipped data");
        return;
    }
    const AnsiString piece = state.range(1) ? ToUnicode(shipped).toUtf8().toStdString() : shipped;
    AnsiString text;
    while (text.size() + piece.size() <= size_t(state.range(0)))
        text += piece;
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("text.txt"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0) {
        state.SkipWithError("cannot write the text");
        return;
    }
    file.close();
    for (auto _ : state) {
        std::vector<TTextLine> lines;
        if (!LoadText(table, FromUnicode(name), lines, message)) {
            state.SkipWithError(message.c_str());
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(ReadTextFile)
    ->ArgsProduct({{1 << 16, 1 << 18, 1 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
