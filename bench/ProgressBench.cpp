#include "Bench.h"

#include "progress/Progress.h"
#include "progress/ProgressWindow.h"
#include "record/RecordStore.h"
#include "toolkit/Files.h"
#include "toolkit/Seam.h"
#include "toolkit/System.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kYearAttempts = 500000;
constexpr int kYearDays = 365;
// The year's last day, noon local time: the progress window's today.
const long long kLastDay = QDateTime(QDate(2026, 12, 16), QTime(12, 0)).toMSecsSinceEpoch();

// Counts the paints of a widget.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

bool Exec(QSqlQuery &query, const char *sql)
{
    if (query.exec(QString::fromLatin1(sql)))
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, qPrintable(query.lastError().text()));
    return false;
}

// A year of use by one learner under the form's scheme, in the program's record file: the answer
// rows are inserted in bulk, then the store itself works out every total from them, as it does
// when it upgrades a file that kept answers only.
bool WriteYear(TfrmMain &form, const AnsiString &fileName)
{
    std::vector<std::pair<AnsiString, AnsiString>> lines;
    for (int i = 0; i < form.Trainer.Syllables().Count(); ++i) {
        const AnsiString code = form.CodeOf(form.Trainer.Syllables()[i]);
        if (code.size() == 2)
            lines.push_back({form.Trainer.Syllables()[i], code});
    }
    {
        TRecordStore store(fileName, nullptr); // a new file with the store's own tables
        store.Wait();
        if (store.Failed())
            return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench year");
        db.setDatabaseName(ToUnicode(fileName));
        ok = db.open();
        QSqlQuery query(db);
        ok = ok && db.transaction();
        QSqlQuery attempt(db), wrong(db);
        ok = ok && attempt.prepare(QStringLiteral(
                       "INSERT INTO attempt (id, scheme, syllable, code, hint, shown, g1, g2,"
                       " lit1, lit2, away) VALUES (?, ?, ?, ?, 0, ?, ?, ?, 1, 1, 0)"));
        ok = ok && wrong.prepare(QStringLiteral(
                       "INSERT INTO wrong (attempt, slot, expected, pressed) VALUES (?, ?, ?, ?)"));
        std::mt19937 random(12);
        const QString scheme = ToUnicode(form.Trainer.Scheme().Name);
        const long long start = kLastDay - (kYearDays - 1) * 24LL * 3600 * 1000;
        for (int i = 0; ok && i < kYearAttempts; ++i) {
            const auto &[syllable, code] = lines[random() % lines.size()];
            const long long shown =
                start + (long long)i * (kYearDays - 1) * 24 * 3600 * 1000 / kYearAttempts;
            const int id = i + 1;
            attempt.bindValue(0, id);
            attempt.bindValue(1, scheme);
            attempt.bindValue(2, QString::fromLatin1(syllable.c_str()));
            attempt.bindValue(3, QString::fromLatin1(code.c_str()));
            attempt.bindValue(4, shown);
            attempt.bindValue(5, 300 + int(random() % 1500));
            attempt.bindValue(6, 250 + int(random() % 900));
            ok = attempt.exec();
            // About one answer in ten has a wrong key, in either slot.
            if (ok && random() % 10 == 0) {
                const int slot = int(random() % 2);
                wrong.bindValue(0, id);
                wrong.bindValue(1, slot);
                wrong.bindValue(2, QString(QChar(code[slot])));
                wrong.bindValue(3, QString(QChar('a' + int(random() % 26))));
                ok = wrong.exec();
            }
        }
        for (const char *sql :
             {"DROP TABLE scheme", "DROP TABLE stat", "DROP TABLE confusion", "DROP TABLE day",
              "UPDATE meta SET value = '1' WHERE key = 'schema'"})
            ok = ok && Exec(query, sql);
        ok = ok && db.commit();
        if (!ok)
            std::fprintf(stderr, "cannot write a year: %s\n", qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase("bench year");
    if (!ok)
        return false;
    TRecordStore store(fileName, nullptr); // rebuilds the totals
    store.Wait();
    return !store.Failed();
}

// The year's file, kept beside the benchmark binary once written: the store takes minutes to work
// out the totals of half a million answers.
AnsiString YearFile(TfrmMain &form)
{
    const QString cached = QCoreApplication::applicationDirPath() + "/progress-year.db";
    TSchemeRecord record;
    AnsiString error;
    if (!QFile::exists(cached) ||
        !ReadRecord(FromUnicode(cached), form.Trainer.Scheme().Name, record, error) ||
        record.Draws != kYearAttempts) {
        QFile::remove(cached);
        std::fprintf(stderr, "writing a year of answers to %s once, which takes minutes\n",
                     qPrintable(cached));
        if (!WriteYear(form, FromUnicode(cached)))
            return AnsiString();
    }
    return FromUnicode(cached);
}

// The trainer window over a year of answers, on the year's last day.
class TYearWindow : public TStartedWindow
{
public:
    explicit TYearWindow(benchmark::State &state) : TStartedWindow(state)
    {
        if (!Ok())
            return;
        Seam().WallClock = [] { return kLastDay; };
        static bool copied = false;
        static bool good = false;
        if (!copied) {
            copied = true;
            // The trainer's own store would hold its file open for writing meanwhile.
            Form().Trainer.Recorder().Close();
            const AnsiString year = YearFile(Form());
            const QString fileName = ToUnicode(ChangeFileExt(ExeFileName(), ".db"));
            QFile::remove(fileName);
            good = !year.empty() && QFile::copy(ToUnicode(year), fileName);
            Form().Trainer.Recorder().Open(FromUnicode(fileName));
        }
        if (!good)
            state.SkipWithError("could not write a year of answers");
    }
    ~TYearWindow() { Seam().WallClock = nullptr; }
};

// From the menu's click to the window's first paint: the scheme's totals read, the grid, the keys
// and the groups worked out, the widgets made and painted.
void OpenProgressWindow(benchmark::State &state)
{
    TYearWindow window(state);
    if (!window.Ok())
        return;
    long long draws = 0;
    int paints = 0;
    for (auto _ : state) {
        TPaintCounter counter;
        window.Form().P1Click();
        TProgressWindow *progress = ProgressWindow();
        progress->Grid()->installEventFilter(&counter);
        QApplication::processEvents();
        state.PauseTiming();
        paints = counter.Paints;
        draws = 0;
        for (const auto &row : progress->Progress().Grid.Cells)
            for (const TCell &cell : row)
                draws += cell.Stat.n;
        delete progress;
        state.ResumeTiming();
    }
    if (paints == 0)
        state.SkipWithError("the window was not painted");
    state.counters["answers"] = double(draws);
}
BENCHMARK(OpenProgressWindow)->Unit(benchmark::kMillisecond);

// The part of it that reads the file and works out the numbers.
void ReadProgress(benchmark::State &state)
{
    TYearWindow window(state);
    if (!window.Ok())
        return;
    std::vector<TSyllableCode> syllables;
    for (int i = 0; i < window.Form().Trainer.Syllables().Count(); ++i)
        syllables.push_back(
            {window.Form().Trainer.Syllables()[i], window.Form().CodeOf(window.Form().Trainer.Syllables()[i])});
    const AnsiString fileName = ChangeFileExt(ExeFileName(), ".db");
    for (auto _ : state) {
        TSchemeRecord record;
        AnsiString error;
        if (!ReadRecord(fileName, window.Form().Trainer.Scheme().Name, record, error))
            state.SkipWithError(error.c_str());
        std::map<AnsiString, int> medians, dayMedians;
        if (!ReadMedianTimes(fileName, window.Form().Trainer.Scheme().Name, medians, error) ||
            !ReadDayMedians(fileName, window.Form().Trainer.Scheme().Name,
                            kLastDay - (kChartDays - 1) * 24LL * 3600 * 1000, dayMedians, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(
            BuildProgress(syllables, record, medians, dayMedians, "2026-12-16"));
    }
}
BENCHMARK(ReadProgress)->Unit(benchmark::kMillisecond);

// Showing the chart's page of an open window; the first round loads the chart's library.
void ShowChartPage(benchmark::State &state)
{
    TYearWindow window(state);
    if (!window.Ok())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        window.Form().P1Click();
        TProgressWindow *progress = ProgressWindow();
        QApplication::processEvents();
        state.ResumeTiming();
        progress->Tabs()->setCurrentIndex(2);
        QApplication::processEvents();
        state.PauseTiming();
        if (!progress->Chart())
            state.SkipWithError("no chart");
        delete progress;
        state.ResumeTiming();
    }
}
BENCHMARK(ShowChartPage)->Unit(benchmark::kMillisecond);

} // namespace
