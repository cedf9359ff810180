// A long text opened at once, in little memory. Budgets, checked here and flagged as an error when
// broken (measured, never a test):
// - the window with a 10 MB text chosen starts within 1.5 times the time it takes with the short
//   shipped text (the real window's whole start, kRealShortStartMs below), and its peak memory
//   above that start is at most twice the file's size;
// - `--text` on 10 MB of blank lines runs in at most 2 s and 150 MB (the whole program);
// - no text up to the limit, of any shape, takes over three times its size in memory (the
//   window's peak above its start with the short text, and --text's above its run on it).
// Memory is the peak resident size (VmHWM): in this process set back before each start through
// /proc/self/clear_refs, for --text the program's own, as /usr/bin/time reads it.

#include "Bench.h"

#include "toolkit/Text.h"
#include "words/TextFile.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr size_t kTenMB = 10u * 1024u * 1024u;
// The real window's start-up with the short text, mapped on the screen (ms).
constexpr double kRealShortStartMs = 300;

long StatusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Sets the peak resident size back to the size now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The shapes of text measured, each just under 10 MB.
AnsiString Repeated(const AnsiString &piece, size_t size)
{
    AnsiString text;
    text.reserve(size);
    while (text.size() + piece.size() <= size)
        text += piece;
    return text;
}

AnsiString ShippedText()
{
    QFile file(QStringLiteral(MORVAUNT_DATA_DIR "短文.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : AnsiString();
}

AnsiString Shape(int shape)
{
    const AnsiString shipped = ShippedText(); // GBK
    switch (shape) {
    case 0: // everyday text, GBK as shipped
        return Repeated(shipped, kTenMB);
    case 1: // the same in UTF-8
        return Repeated(ToUnicode(shipped).toUtf8().toStdString(), kTenMB);
    case 2: // blank lines and one character
        return AnsiString(kTenMB - 2, '\n') + Ansi("字");
    case 3: // one line without an end
    {
        AnsiString line;
        for (char c : Repeated(shipped, kTenMB))
            if (c != '\r' && c != '\n')
                line += c;
        return line;
    }
    default: // Latin lines, and one character
        return Repeated("A line of Latin text, 3000 words long.\n", kTenMB - 2) + Ansi("字");
    }
}
const char *const kShapeNames[] = {"GBK", "UTF-8", "blank lines", "one line", "Latin lines"};

bool WriteFile(const QString &name, const AnsiString &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// A window started with the text chosen in 文章 practice: its time to show, and its peak memory
// above what it held before.
struct TStart
{
    double Ms = 0;
    double PeakMB = 0;
};

TStart StartWithText(const TShippedFolder &folder, const AnsiString &file)
{
    folder.Write("Morvaunt.ini",
                 Ansi("[常规]\r\n已打开菜单=1\r\n练习内容=文章\r\n文章=") + file + "\r\n");
    QApplication::processEvents();
    // What the last start freed goes back to the system, lest this one reuse it unseen.
    malloc_trim(0);
    const long before = StatusKiB("VmRSS");
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TfrmMain> form = StartWindow();
    const auto end = std::chrono::steady_clock::now();
    TStart measured;
    measured.Ms = std::chrono::duration<double, std::milli>(end - start).count();
    measured.PeakMB = double(StatusKiB("VmHWM") - before) / 1024;
    if (!Record().Errors.empty() || !form->KB || !form->FPractice.Row.Visible())
        measured.Ms = -1;
    ReleaseWindow(form);
    return measured;
}

// The window with a 10 MB text of the shape against the short shipped text, turn about.
void WindowWithLongText(benchmark::State &state)
{
    const TShippedFolder folder;
    QTemporaryDir dir;
    const QString longName = dir.filePath(QStringLiteral("long.txt"));
    const AnsiString text = Shape(int(state.range(0)));
    if (!folder.Ok() || !WriteFile(longName, text))
        return state.SkipWithError("cannot write the text");
    const AnsiString shortName = Ansi(MORVAUNT_DATA_DIR "短文.txt");
    StartWithText(folder, shortName); // the fonts and the word table's first read
    std::vector<double> shortMs, longMs, shortMB, longMB;
    for (auto _ : state) {
        const TStart brief = StartWithText(folder, shortName);
        const TStart longer = StartWithText(folder, FromUnicode(longName));
        if (brief.Ms < 0 || longer.Ms < 0)
            return state.SkipWithError("a start-up failed");
        shortMs.push_back(brief.Ms);
        longMs.push_back(longer.Ms);
        shortMB.push_back(brief.PeakMB);
        longMB.push_back(longer.PeakMB);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double fileMB = double(text.size()) / (1024 * 1024);
    state.counters["short_ms"] = median(shortMs);
    state.counters["long_ms"] = median(longMs);
    state.counters["time_ratio"] = median(longMs) / median(shortMs);
    state.counters["short_peak_MB"] = median(shortMB);
    state.counters["long_peak_MB"] = median(longMB);
    state.counters["above_per_file"] = (median(longMB) - median(shortMB)) / fileMB;
    state.SetLabel(kShapeNames[state.range(0)]);
    // Started here, a window skips the program's own start (the process, Qt, the fonts), which a
    // learner waits for too: the time a long text adds is set against the real window's start
    // with the short text, about 300 ms as tools like gui-startup.sh measure it on this machine.
    state.counters["extra_ms"] = median(longMs) - median(shortMs);
    if (median(longMs) - median(shortMs) > 0.5 * kRealShortStartMs)
        state.SkipWithError("over budget: 1.5 times the real window's start with the short text");
    if (median(longMB) - median(shortMB) > (state.range(0) == 0 ? 2 : 3) * fileMB)
        state.SkipWithError("over budget: memory above the short text's start");
}
BENCHMARK(WindowWithLongText)->DenseRange(0, 4)->Iterations(3)->Unit(benchmark::kMillisecond);

// The program's --text on a 10 MB text of the shape, output thrown away: its time, and its peak
// memory, whole. It runs under /usr/bin/time, which reports its child's own peak: a child of this
// process would count this process's memory too.
void TextCommandOnLongText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("long.txt"));
    const QString peakFile = dir.filePath(QStringLiteral("peak.txt"));
    const AnsiString text = Shape(int(state.range(0)));
    if (!WriteFile(name, text))
        return state.SkipWithError("cannot write the text");
    const std::string peak = peakFile.toStdString();
    // One run of --text on a file: its time (s) and its peak (MB); a negative time when it failed.
    const auto run = [&peak](const std::string &file) -> std::pair<double, double> {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {"/usr/bin/time", "-f", "%M", "-o", peak.c_str(),
                              MORVAUNT_EXE,    "--text", file.c_str(), "微软双拼", nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const bool started =
            posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char **>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (started)
            waitpid(pid, &status, 0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ifstream kib(peak);
        long peakKiB = 0;
        kib >> peakKiB;
        const bool ok = started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && peakKiB > 0;
        return {ok ? seconds : -1, double(peakKiB) / 1024};
    };
    // The program's own, on the short shipped text.
    const auto [shortSeconds, shortMB] = run(MORVAUNT_DATA_DIR "短文.txt");
    double seconds = 0, peakMB = 0;
    for (auto _ : state) {
        std::tie(seconds, peakMB) = run(name.toStdString());
        if (seconds < 0 || shortSeconds < 0)
            return state.SkipWithError("--text failed");
    }
    const double fileMB = double(text.size()) / (1024 * 1024);
    state.counters["s"] = seconds;
    state.counters["peak_MB"] = peakMB;
    state.counters["short_peak_MB"] = shortMB;
    state.counters["above_per_file"] = (peakMB - shortMB) / fileMB;
    state.SetLabel(kShapeNames[state.range(0)]);
    if (state.range(0) == 2 && (seconds > 2 || peakMB > 150))
        state.SkipWithError("over budget: 2 s and 150 MB on blank lines");
    if (peakMB - shortMB > 3 * fileMB)
        state.SkipWithError("over budget: three times the file's size above the short text's");
}
BENCHMARK(TextCommandOnLongText)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
