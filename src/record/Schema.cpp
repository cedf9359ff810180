/*
 * Creates, checks and migrates the SQLite record file and writes answers into it. OpenForWriting
 * asks VersionOf what the file is, then builds or upgrades its tables. WriteAnswer inserts an
 * answer's rows and passes it to AddToTotals, which loads the totals it touches, lets AddAnswer
 * change them and writes them back; the migration from version 1 replays old answers through the
 * same path, so both follow one rule. Failures leave as exceptions. WriteAnswer and ClearScheme
 * run several statements and begin no transaction, so the caller must hold one around them.
 */
#include "record/Schema.h"

#include "record/Database.h"
#include "record/Totals.h"

#include <QSqlError>
#include <QStringList>

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Written into meta when a file is created and compared by VersionOf at each opening: with another
// value here, existing files would be refused.
const QString kProgram = QStringLiteral("Morvaunt");

// Run in this order, as an index needs its table. The practice and active columns repeat those
// that AddAnswerColumns adds to older files, so a new file and a migrated one have the same
// columns; change both places together.
const char *const kAnswerTables[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    // hint: 0 lit at once, 1 after a delay, 2 after a wrong key; shown: ms since 1970.
    // practice: 0 syllables, 1 words, 2 text; active: ms of session time.
    "CREATE TABLE attempt (id INTEGER PRIMARY KEY, scheme TEXT NOT NULL, syllable TEXT NOT NULL,"
    " code TEXT NOT NULL, hint INTEGER NOT NULL, shown INTEGER NOT NULL, g1 INTEGER NOT NULL,"
    " g2 INTEGER NOT NULL, lit1 INTEGER NOT NULL, lit2 INTEGER NOT NULL, away INTEGER NOT NULL,"
    " practice INTEGER NOT NULL DEFAULT 0, active INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE wrong (attempt INTEGER NOT NULL REFERENCES attempt (id), slot INTEGER NOT NULL,"
    " expected TEXT NOT NULL, pressed TEXT NOT NULL)",
    "CREATE INDEX attempt_scheme ON attempt (scheme, syllable)",
    "CREATE INDEX wrong_attempt ON wrong (attempt)",
};

// Used for new files and by MigrateFrom1. The primary keys are what lets the INSERT OR REPLACE
// statements in Write overwrite a total instead of adding a second row for it. The active column
// of day is also added by MigrateFrom2 and must stay the same in both.
const char *const kTotalTables[] = {
    "CREATE TABLE scheme (name TEXT PRIMARY KEY, draws INTEGER NOT NULL)",
    // kind: 0 syllable, 1 initial, 2 final, 3 key.
    "CREATE TABLE stat (scheme TEXT NOT NULL, kind INTEGER NOT NULL, item TEXT NOT NULL,"
    " n INTEGER NOT NULL, m INTEGER NOT NULL, e REAL NOT NULL, t REAL NOT NULL,"
    " k INTEGER NOT NULL, last INTEGER NOT NULL, PRIMARY KEY (scheme, kind, item))",
    "CREATE TABLE confusion (scheme TEXT NOT NULL, syllable TEXT NOT NULL,"
    " expected TEXT NOT NULL, pressed TEXT NOT NULL, count INTEGER NOT NULL,"
    " PRIMARY KEY (scheme, syllable, expected, pressed))",
    "CREATE TABLE day (scheme TEXT NOT NULL, day TEXT NOT NULL, attempts INTEGER NOT NULL,"
    " clean INTEGER NOT NULL, timed INTEGER NOT NULL, ms INTEGER NOT NULL,"
    " active INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (scheme, day))",
};

// The highest stage of the course reached per scheme. A table of its own, made where missing
// whatever the version: a file with it stays readable and writable by a program without it.
const char kCourseTable[] =
    "CREATE TABLE IF NOT EXISTS course (scheme TEXT PRIMARY KEY, stage INTEGER NOT NULL)";

// One key as a text of one character; MigrateFrom1 turns it back by taking the first character as
// Latin-1.
QString Key(char c)
{
    return QString(QChar::fromLatin1(c));
}

QString Latin1(const AnsiString &text)
{
    return QString::fromLatin1(text.c_str());
}

// One scheme's totals in the file: each total an answer touches is read once, changed in memory
// by AddAnswer's rule, and written back by Write.
class TStoredTotals : public TTotals
{
public:
    // A scheme without rows starts at 0 draws and stage 0. The course table must exist by now, or
    // the second query has nothing to read; OpenForWriting makes it before migrating and before
    // any answer is written.
    TStoredTotals(const QSqlDatabase &db, const AnsiString &scheme)
        : FDb(db), FScheme(ToUnicode(scheme))
    {
        TStatement draws(FDb, "SELECT draws FROM scheme WHERE name = ?");
        draws.Run(FScheme);
        FDraws = draws.Next() ? draws.Value(0).toLongLong() : 0;
        TStatement stage(FDb, "SELECT stage FROM course WHERE scheme = ?");
        stage.Run(FScheme);
        // The stage is kept twice, so that Write can tell whether it was changed.
        FCourseStage = FStoredStage = stage.Next() ? stage.Value(0).toInt() : 0;
    }
    long long &Draws() override { return FDraws; }
    TStat *Stat(TItemKind kind, const AnsiString &item) override
    {
        // A new entry starts as an empty TStat and stays so if the file has no row for it. A
        // second request for the same item finds the entry and does not read again, which would
        // undo changes made in memory. The returned pointer stays valid while others are added, as
        // a std::map does not move its elements. The number of the kind is stored in the file, so
        // the order of TItemKind must not change.
        const auto [found, added] = FStats.try_emplace({int(kind), item});
        if (added) {
            TStatement read(FDb, "SELECT n, m, e, t, k, last FROM stat WHERE scheme = ?"
                                 " AND kind = ? AND item = ?");
            read.Run(FScheme, int(kind), Latin1(item));
            if (read.Next())
                found->second = StatOf(read, 0);
        }
        return &found->second;
    }
    int *Confusion(const AnsiString &syllable, char expected, char pressed) override
    {
        // Works as Stat does, with a count of 0 where this pair of keys has not been recorded for
        // the syllable.
        const auto [found, added] = FConfusions.try_emplace({syllable, expected, pressed}, 0);
        if (added) {
            TStatement read(FDb, "SELECT count FROM confusion WHERE scheme = ? AND syllable = ?"
                                 " AND expected = ? AND pressed = ?");
            read.Run(FScheme, Latin1(syllable), Key(expected), Key(pressed));
            if (read.Next())
                found->second = read.Value(0).toInt();
        }
        return &found->second;
    }
    TDayFigures *Day(long long shown) override
    {
        // The time of the answer becomes the text of its day, which is both the key in memory and
        // the one in the table, so answers of one day share one entry.
        const AnsiString day = DayOf(shown);
        const auto [found, added] = FDays.try_emplace(day);
        if (added) {
            TDayFigures &figures = found->second;
            figures.Day = day;
            TStatement read(FDb, "SELECT attempts, clean, timed, ms, active FROM day"
                                 " WHERE scheme = ? AND day = ?");
            read.Run(FScheme, Latin1(day));
            if (read.Next()) {
                figures.Attempts = read.Value(0).toInt();
                figures.Clean = read.Value(1).toInt();
                figures.Timed = read.Value(2).toInt();
                figures.CleanMs = read.Value(3).toLongLong();
                figures.ActiveMs = read.Value(4).toLongLong();
            }
        }
        return &found->second;
    }
    int *CourseStage() override { return &FCourseStage; }
    // Puts back what was loaded, changed or not. INSERT OR REPLACE replaces the whole row, so a
    // column added to one of these tables must be listed here too, or it falls back to its default
    // at the next answer.
    void Write()
    {
        // Written on a change alone, so a scheme whose stage stays 0 gets no row in course.
        if (FCourseStage != FStoredStage)
            TStatement(FDb, "INSERT OR REPLACE INTO course (scheme, stage) VALUES (?, ?)")
                .Run(FScheme, FCourseStage);
        TStatement(FDb, "INSERT OR REPLACE INTO scheme (name, draws) VALUES (?, ?)")
            .Run(FScheme, qlonglong(FDraws));
        TStatement stat(FDb, "INSERT OR REPLACE INTO stat (scheme, kind, item, n, m, e, t, k, last)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto &[place, s] : FStats)
            stat.Run(FScheme, place.first, Latin1(place.second), s.n, s.m, s.e, s.t, s.k,
                     qlonglong(s.last));
        TStatement confusion(FDb, "INSERT OR REPLACE INTO confusion (scheme, syllable, expected,"
                                  " pressed, count) VALUES (?, ?, ?, ?, ?)");
        for (const auto &[place, count] : FConfusions)
            confusion.Run(FScheme, Latin1(std::get<0>(place)), Key(std::get<1>(place)),
                          Key(std::get<2>(place)), count);
        TStatement day(FDb, "INSERT OR REPLACE INTO day (scheme, day, attempts, clean, timed, ms,"
                            " active) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto &[name, d] : FDays)
            day.Run(FScheme, Latin1(name), d.Attempts, d.Clean, d.Timed, qlonglong(d.CleanMs),
                    qlonglong(d.ActiveMs));
    }

private:
    // A reference, not a copy: the connection object passed in must live as long as the totals do.
    const QSqlDatabase &FDb;
    const QString FScheme;
    long long FDraws = 0;
    int FCourseStage = 0, FStoredStage = 0;
    std::map<std::pair<int, AnsiString>, TStat> FStats;
    std::map<std::tuple<AnsiString, char, char>, int> FConfusions;
    std::map<AnsiString, TDayFigures> FDays;
};

// The totals are loaded afresh for each answer and dropped after it. Nothing is kept between
// answers, so a cleared scheme or a transaction rolled back leaves no stale figures in memory.
void AddToTotals(const QSqlDatabase &db, const TAttempt &a)
{
    TStoredTotals totals(db, a.Scheme);
    AddAnswer(totals, a);
    totals.Write();
}

// The answers of versions 1 and 2 come from syllable practice; their session time is their two
// gaps, each counted at most kSessionGapMs, as the drill showed the next syllable at once.
void AddAnswerColumns(const QSqlDatabase &db)
{
    // SQLite adds a NOT NULL column to a table only with a default that is not null; the rows
    // already there take that default, here 0 for syllable practice.
    Exec(db, "ALTER TABLE attempt ADD COLUMN practice INTEGER NOT NULL DEFAULT 0");
    Exec(db, "ALTER TABLE attempt ADD COLUMN active INTEGER NOT NULL DEFAULT 0");
    // With two arguments SQLite's min picks the smaller value within a row and is no aggregate.
    // Gaps of 400 and 300 ms, both below the cap, give an active time of 700.
    TStatement(db, "UPDATE attempt SET active = min(g1, ?) + min(g2, ?)")
        .Run(kSessionGapMs, kSessionGapMs);
}

// Version 2 to 3: each day's session time, summed from its answers.
void MigrateFrom2(const QSqlDatabase &db)
{
    // Has to come first, as the sums below read the active column that it fills.
    AddAnswerColumns(db);
    Exec(db, "ALTER TABLE day ADD COLUMN active INTEGER NOT NULL DEFAULT 0");
    // Summed here and not in SQL, because DayOf decides which day an answer belongs to, and the
    // keys must match those that Day writes. A new entry starts at 0.
    std::map<std::pair<QString, AnsiString>, long long> days;
    TStatement answers(db, "SELECT scheme, shown, active FROM attempt");
    answers.Run();
    while (answers.Next())
        days[{answers.Value(0).toString(), DayOf(answers.Value(1).toLongLong())}] +=
            answers.Value(2).toLongLong();
    // Changes existing rows only: a sum whose day has no row in the table is dropped.
    TStatement update(db, "UPDATE day SET active = ? WHERE scheme = ? AND day = ?");
    for (const auto &[day, ms] : days)
        update.Run(qlonglong(ms), day.first, Latin1(day.second));
}

// Version 1 to 3: the totals, rebuilt from every answer in the order they were given.
void MigrateFrom1(const QSqlDatabase &db)
{
    AddAnswerColumns(db);
    for (const char *sql : kTotalTables)
        Exec(db, sql);
    // The order matters: the averages in the totals forget old values, so the same answers in
    // another order give other figures. The practice and active columns exist because
    // AddAnswerColumns ran above.
    TStatement answers(db, "SELECT id, scheme, syllable, code, hint, shown, g1, g2, lit1, lit2,"
                           " away, practice, active FROM attempt ORDER BY id");
    answers.Run();
    // Prepared once and run again for each answer. Ordering by rowid gives the wrong keys back in
    // the order in which WriteAnswer inserts them.
    TStatement wrongs(db, "SELECT slot, expected, pressed FROM wrong WHERE attempt = ?"
                          " ORDER BY rowid");
    while (answers.Next()) {
        TAttempt a;
        a.Scheme = FromUnicode(answers.Value(1).toString());
        a.Syllable = answers.Value(2).toString().toStdString();
        a.Code = answers.Value(3).toString().toStdString();
        a.HintMode = answers.Value(4).toInt();
        a.Shown = answers.Value(5).toLongLong();
        a.G1 = answers.Value(6).toInt();
        a.G2 = answers.Value(7).toInt();
        a.Lit1 = answers.Value(8).toBool();
        a.Lit2 = answers.Value(9).toBool();
        a.Away = answers.Value(10).toBool();
        a.Practice = answers.Value(11).toInt();
        a.ActiveMs = answers.Value(12).toInt();
        wrongs.Run(answers.Value(0));
        while (wrongs.Next())
            a.Wrong.push_back({wrongs.Value(0).toInt(), wrongs.Value(1).toString()[0].toLatin1(),
                               wrongs.Value(2).toString()[0].toLatin1()});
        AddToTotals(db, a);
    }
}

// SQLite's check of every page of the file and of every index against its table (which its quick
// check leaves out): a damaged file is not written into. It runs on the store's thread at the
// first answer, never while the window starts.
void CheckIntact(const QSqlDatabase &db)
{
    // The argument 1 stops the check at the first problem, as one is enough to refuse the file. An
    // intact file gives a single row with the text ok; a check that cannot run, or gives no row,
    // counts as damage too.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check(1)")))
        throw RecordError("文件已损坏", check.lastError());
    const QString result = check.next() ? check.value(0).toString() : QString();
    if (result != QLatin1String("ok"))
        throw ERecord{Ansi("文件已损坏") + " (" + FromUnicode(result) + ")"};
}

ERecord NotOurs()
{
    return ERecord{Ansi("不是本程序的学习记录文件")};
}

} // namespace

// Tells three cases apart: no tables at all (0), a file of ours (its version), and anything else
// (an exception). SQLite looks at a file's content at the first access, not on opening, so a file
// that is no database fails at this first query.
int VersionOf(const QSqlDatabase &db)
{
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        throw RecordError("不是学习记录文件", tables.lastError());
    std::set<QString> names;
    while (tables.next())
        names.insert(tables.value(0).toString());
    if (names.empty())
        return 0;
    if (!names.count(QStringLiteral("meta")))
        throw NotOurs();
    QSqlQuery meta(db);
    meta.prepare(QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    meta.bindValue(0, QStringLiteral("program"));
    // The order of the conditions matters: a value can be read only after the query has run and
    // moved to its first row.
    if (!meta.exec() || !meta.next() || meta.value(0).toString() != kProgram)
        throw NotOurs();
    meta.bindValue(0, QStringLiteral("schema"));
    bool number = false;
    // The version is stored as text. With no row, number stays false, and toInt sets it to false
    // for text that is no number, so both end in NotOurs below, as does a version under 1.
    const int version = meta.exec() && meta.next() ? meta.value(0).toString().toInt(&number) : 0;
    if (!number || version < 1)
        throw NotOurs();
    if (version > kSchemaVersion)
        throw ERecord{Ansi("由更新版本的程序写成，本版本无法使用")};
    return version;
}

void OpenForWriting(QSqlDatabase db)
{
    // VersionOf and CheckIntact only read, and both come before the first statement that writes,
    // so a refused file keeps its content. A new file has nothing to check.
    const int version = VersionOf(db);
    if (version > 0)
        CheckIntact(db);
    if (version == 0) {
        // Outside the transaction, because SQLite cannot switch to WAL within one. The mode is
        // stored in the file, so setting it at creation is enough; with it, readers can go on
        // while an answer is being written.
        Exec(db, "PRAGMA journal_mode = WAL");
        // The tables and the meta rows are committed together. Tables without the meta rows would
        // be refused by VersionOf at the next opening.
        TTransaction transaction(db);
        for (const char *sql : kAnswerTables)
            Exec(db, sql);
        for (const char *sql : kTotalTables)
            Exec(db, sql);
        Exec(db, kCourseTable);
        TStatement meta(db, "INSERT INTO meta (key, value) VALUES (?, ?)");
        meta.Run(QStringLiteral("program"), kProgram);
        meta.Run(QStringLiteral("schema"), QString::number(kSchemaVersion));
        transaction.Commit();
    } else if (version < kSchemaVersion) {
        // The new version number is committed with the changes it stands for. If it were written
        // apart, an interruption could leave a file whose number does not match its columns, and
        // the next opening would migrate it wrongly or not at all.
        TTransaction transaction(db);
        Exec(db, kCourseTable); // the totals rebuilt below read it
        if (version == 1)
            MigrateFrom1(db);
        else
            MigrateFrom2(db);
        TStatement(db, "UPDATE meta SET value = ? WHERE key = 'schema'")
            .Run(QString::number(kSchemaVersion));
        transaction.Commit();
    }
    // The answers of the last days, for the progress window's chart, are found through this
    // index; a file made before it gets it here.
    Exec(db, "CREATE INDEX IF NOT EXISTS attempt_shown ON attempt (scheme, shown)");
    // A file already at the current version went through neither branch above and may lack this
    // table; for the others this does nothing.
    Exec(db, kCourseTable);
    // Each answer is on the disk when its transaction ends.
    Exec(db, "PRAGMA synchronous = FULL");
}

// The caller's transaction keeps the answer, its wrong keys and the totals together. CourseStage
// has no column in attempt, so it is not stored with the answer's row.
void WriteAnswer(const QSqlDatabase &db, const TAttempt &a)
{
    TStatement insert(db, "INSERT INTO attempt (scheme, syllable, code, hint, shown, g1, g2, lit1,"
                          " lit2, away, practice, active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                          " ?)");
    insert.Run(ToUnicode(a.Scheme), Latin1(a.Syllable), Latin1(a.Code), a.HintMode,
               qlonglong(a.Shown), a.G1, a.G2, int(a.Lit1), int(a.Lit2), int(a.Away), a.Practice,
               a.ActiveMs);
    // Taken before the next insert, as the rows in wrong point to their answer through it.
    const qlonglong id = insert.LastId().toLongLong();
    for (const TWrongKey &wrong : a.Wrong)
        TStatement(db, "INSERT INTO wrong (attempt, slot, expected, pressed) VALUES (?, ?, ?, ?)")
            .Run(id, wrong.Slot, Key(wrong.Expected), Key(wrong.Pressed));
    AddToTotals(db, a);
}

// The columns must come in the order n, m, e, t, k, last, starting at first; a query that uses
// this has to select them so, as the one in Stat does.
TStat StatOf(const TStatement &row, int first)
{
    TStat stat;
    stat.n = row.Value(first).toInt();
    stat.m = row.Value(first + 1).toInt();
    stat.e = row.Value(first + 2).toDouble();
    stat.t = row.Value(first + 3).toDouble();
    stat.k = row.Value(first + 4).toInt();
    stat.last = row.Value(first + 5).toLongLong();
    return stat;
}

void ClearScheme(const QSqlDatabase &db, const AnsiString &name)
{
    const QString scheme = ToUnicode(name);
    // The wrong keys go first: they carry no scheme and are found through their answers, so once
    // those were deleted nothing would lead to them.
    TStatement(db, "DELETE FROM wrong WHERE attempt IN (SELECT id FROM attempt WHERE scheme = ?)")
        .Run(scheme);
    TStatement(db, "DELETE FROM attempt WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM stat WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM confusion WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM day WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM scheme WHERE name = ?").Run(scheme);
    TStatement(db, "DELETE FROM course WHERE scheme = ?").Run(scheme);
}

bool HasCourseTable(const QSqlDatabase &db)
{
    // Looks for the table itself, as the version does not tell: the table was added without
    // raising it, so a file of version 3 may be without one.
    TStatement found(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'course'");
    found.Run();
    return found.Next();
}
