#include "Fixture.h"

#include "pick/WeakTable.h"
#include "record/RecordStore.h"
#include "record/Recorder.h"
#include "app/StatsCommand.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Seam.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// 2026-03-01 12:00 local time, and a day later.
const long long kDay1 = QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch();
const long long kDay2 = kDay1 + 24 * 3600 * 1000;

TAttempt Answer(const char *syllable, const char *code, int g1, int g2,
                std::vector<TWrongKey> wrong = {}, long long shown = kDay1,
                const char *scheme = "鹤氏双拼")
{
    TAttempt a;
    a.Scheme = Ansi(scheme);
    a.Syllable = syllable;
    a.Code = code;
    a.Shown = shown;
    a.G1 = g1;
    a.G2 = g2;
    a.Lit1 = a.Lit2 = true;
    a.Wrong = std::move(wrong);
    return a;
}

// The file's bytes, to show that nothing in it changed.
QByteArray Hash(const AnsiString &fileName)
{
    QFile file(ToUnicode(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs sql against a file through a connection of the test's own.
void Sql(const AnsiString &fileName, const std::vector<const char *> &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "test");
        db.setDatabaseName(ToUnicode(fileName));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const char *sql : statements)
            ASSERT_TRUE(query.exec(QString::fromUtf8(sql))) << sql;
    }
    QSqlDatabase::removeDatabase("test");
}

std::vector<QVariantList> Rows(const AnsiString &fileName, const char *sql)
{
    std::vector<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "test");
        db.setDatabaseName(ToUnicode(fileName));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QString::fromUtf8(sql))) << sql;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.push_back(query.value(i));
            rows.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase("test");
    return rows;
}

struct TStoreRun
{
    std::vector<AnsiString> Messages;
    void Write(const AnsiString &fileName, const std::vector<TAttempt> &answers,
               bool *failed = nullptr)
    {
        TRecordStore store(fileName, [this](const AnsiString &m) { Messages.push_back(m); });
        for (const TAttempt &a : answers)
            store.Add(a);
        store.Wait();
        if (failed)
            *failed = store.Failed();
        QCoreApplication::processEvents();
    }
};

TSchemeRecord ReadBack(const AnsiString &fileName, const char *scheme = "鹤氏双拼")
{
    TSchemeRecord record;
    AnsiString error;
    EXPECT_TRUE(ReadRecord(fileName, Ansi(scheme), record, error)) << error;
    return record;
}

// The same stats of every syllable, initial, final and key in both.
void ExpectSameItems(const TSchemeRecord &actual, const TSchemeRecord &expected)
{
    using TItems = std::map<AnsiString, TStat> TSchemeRecord::*;
    for (const TItems items : {&TSchemeRecord::Syllables, &TSchemeRecord::Initials,
                               &TSchemeRecord::Finals, &TSchemeRecord::Keys}) {
        ASSERT_EQ((actual.*items).size(), (expected.*items).size());
        for (const auto &[item, stat] : expected.*items) {
            const TStat &a = (actual.*items).at(item);
            EXPECT_EQ(std::make_tuple(a.n, a.m, a.e, a.t, a.k, a.last),
                      std::make_tuple(stat.n, stat.m, stat.e, stat.t, stat.k, stat.last))
                << item;
        }
    }
}

class TRecordTest : public testing::Test
{
protected:
    AnsiString File(const char *name = "Morvaunt.db") const { return TempName(FDir, name); }
    QTemporaryDir FDir;
};

TEST_F(TRecordTest, TotalsOfEachSyllablePartKeyConfusionAndDay)
{
    TStoreRun run;
    run.Write(File(), {
                          Answer("zhuang", "vl", 800, 400),
                          Answer("zhuang", "vl", 1000, 600, {{1, 'l', 'k'}}),
                          Answer("qiu", "qq", 500, 13000),           // the learner was away
                          Answer("zhi", "vi", 4000, 300, {}, kDay2), // a long think, capped
                          Answer("ang", "ah", 600, 600, {{0, 'a', 'o'}, {0, 'a', 'e'}}, kDay2),
                          Answer("zhuang", "vl", 100, 100, {}, kDay2, "自然码"),
                      });
    EXPECT_TRUE(run.Messages.empty());
    const TSchemeRecord r = ReadBack(File());
    EXPECT_EQ(r.Draws, 5);

    const TStat zhuang = r.Syllables.at("zhuang");
    EXPECT_EQ(zhuang.n, 2);
    EXPECT_EQ(zhuang.m, 1);
    EXPECT_DOUBLE_EQ(zhuang.e, 0.5);
    EXPECT_EQ(zhuang.k, 1);
    EXPECT_DOUBLE_EQ(zhuang.t, 600); // (800 + 400) / 2, the missed answer left out
    EXPECT_EQ(zhuang.last, 2);

    const TStat qiu = r.Syllables.at("qiu");
    EXPECT_EQ(qiu.n, 1);
    EXPECT_EQ(qiu.m, 0);
    EXPECT_EQ(qiu.k, 0) << "no time from an answer with a gap over 12 s";

    EXPECT_DOUBLE_EQ(r.Syllables.at("zhi").t, (3000 + 300) / 2.0);

    const TStat zh = r.Initials.at("zh");
    EXPECT_EQ(zh.n, 3);
    EXPECT_EQ(zh.m, 0);
    EXPECT_EQ(zh.k, 3);
    EXPECT_DOUBLE_EQ(zh.t, (800 + 1000 + 3000) / 3.0);
    const TStat uang = r.Finals.at("uang");
    EXPECT_EQ(uang.n, 2);
    EXPECT_EQ(uang.m, 1);
    EXPECT_DOUBLE_EQ(uang.t, 400);
    EXPECT_EQ(r.Initials.at("").n, 1) << "ang has no consonant initial";
    EXPECT_EQ(r.Initials.at("").m, 1);
    EXPECT_EQ(r.Finals.at("ang").m, 0);

    EXPECT_EQ(r.Keys.at("v").n, 3);
    EXPECT_EQ(r.Keys.at("l").m, 1);
    EXPECT_EQ(r.Keys.at("q").n, 2) << "both keys of qq";
    EXPECT_EQ(r.Keys.at("a").m, 1);

    ASSERT_EQ(r.Confusions.size(), 3u);
    std::map<std::string, int> confusions;
    for (const TConfusion &c : r.Confusions)
        confusions[c.Syllable + ":" + c.Expected + c.Pressed] = c.Count;
    EXPECT_EQ(confusions,
              (std::map<std::string, int>{{"ang:ae", 1}, {"ang:ao", 1}, {"zhuang:lk", 1}}));

    ASSERT_EQ(r.Days.size(), 2u);
    EXPECT_EQ(r.Days[0].Day, "2026-03-01");
    EXPECT_EQ(r.Days[0].Attempts, 3);
    EXPECT_EQ(r.Days[0].Clean, 2);
    EXPECT_EQ(r.Days[0].Timed, 1);
    EXPECT_EQ(r.Days[0].CleanMs, 1200);
    EXPECT_EQ(r.Days[1].Attempts, 2);
    EXPECT_EQ(r.Days[1].Clean, 1);
    EXPECT_EQ(r.Days[1].CleanMs, 3300);

    // Another scheme's answers stay apart.
    const TSchemeRecord other = ReadBack(File(), "自然码");
    EXPECT_EQ(other.Draws, 1);
    EXPECT_EQ(other.Syllables.size(), 1u);
    EXPECT_EQ(other.Syllables.at("zhuang").m, 0);
    EXPECT_EQ(ReadBack(File(), "智能ABC").Draws, 0);

    std::map<AnsiString, int> medians;
    AnsiString error;
    ASSERT_TRUE(ReadMedianTimes(File(), Ansi("鹤氏双拼"), medians, error));
    EXPECT_EQ(medians, (std::map<AnsiString, int>{{"zhuang", 1400}, {"zhi", 4300}, {"ang", 1200}}));
}

TEST_F(TRecordTest, DayMediansGoByLocalDayFromTheFirstDayAsked)
{
    // Local midnights: the last moment of a day and the first of the next are days apart.
    const long long midnight2 = QDate(2026, 3, 2).startOfDay().toMSecsSinceEpoch();
    const long long midnight3 = QDate(2026, 3, 3).startOfDay().toMSecsSinceEpoch();
    TStoreRun run;
    run.Write(File(), {
                          Answer("ba", "ba", 500, 500, {}, midnight3 + 5000),
                          Answer("ba", "ba", 300, 300, {}, midnight2 - 1),
                          Answer("ba", "ba", 100, 100, {}, midnight2),
                          Answer("ba", "ba", 200, 200, {}, midnight2 + 1000),
                          Answer("ba", "ba", 900, 900, {}, midnight3 - 1),
                          Answer("ba", "ba", 400, 400, {}, midnight3),
                          // Before the first day asked, and one with a gap too long to time.
                          Answer("ba", "ba", 700, 700, {}, kDay1 - 24 * 3600 * 1000),
                          Answer("ba", "ba", 300, kAwayMs + 1, {}, midnight3 + 9000),
                          // Another scheme's.
                          Answer("ba", "ba", 50, 50, {}, midnight2 + 2000, "自然码"),
                      });
    std::map<AnsiString, int> medians;
    AnsiString error;
    ASSERT_TRUE(ReadDayMedians(File(), Ansi("鹤氏双拼"),
                               QDate(2026, 3, 1).startOfDay().toMSecsSinceEpoch(), medians, error))
        << error;
    EXPECT_EQ(medians, (std::map<AnsiString, int>{
                           {"2026-03-01", 600}, {"2026-03-02", 400}, {"2026-03-03", 900}}));
}

TEST_F(TRecordTest, ANewFileUsesWriteAheadLoggingAndAVersion)
{
    TStoreRun run;
    run.Write(File(), {Answer("qiu", "qq", 500, 500)});
    EXPECT_EQ(Rows(File(), "PRAGMA journal_mode")[0][0].toString(), "wal");
    EXPECT_EQ(Rows(File(), "SELECT value FROM meta WHERE key = 'schema'")[0][0].toString(), "3");
    // A second run adds to the same file.
    run.Write(File(), {Answer("qiu", "qq", 500, 500)});
    EXPECT_EQ(ReadBack(File()).Syllables.at("qiu").n, 2);
    EXPECT_TRUE(run.Messages.empty());
}

TEST_F(TRecordTest, AnAnswerIsOnTheDiskWhenItsWriteEnds)
{
    // The files as a kill would leave them: copied while the store is still open.
    TRecordStore store(File(), nullptr);
    store.Add(Answer("qiu", "qq", 500, 500));
    store.Add(Answer("zhuang", "vl", 500, 500, {{0, 'v', 'b'}}));
    store.Wait();
    QDir().mkpath(TempName(FDir, "copy").c_str());
    for (const char *suffix : {"", "-wal"})
        ASSERT_TRUE(
            QFile::copy(ToUnicode(File()) + suffix, ToUnicode(File("copy/Morvaunt.db")) + suffix));
    const TSchemeRecord copy = ReadBack(File("copy/Morvaunt.db"));
    EXPECT_EQ(copy.Draws, 2);
    EXPECT_EQ(copy.Syllables.at("zhuang").m, 1);
}

TEST_F(TRecordTest, BadFilesAreLeftAsTheyAreAndReportedOnce)
{
    const struct
    {
        const char *name;
        std::function<void(const AnsiString &file)> make;
        const char *reason; // UTF-8, part of the message
    } rows[] = {
        {"not a database", [](const AnsiString &file) { WriteBytes(file, AnsiString(3000, 'x')); },
         "不是学习记录文件"},
        {"someone else's database",
         [](const AnsiString &file) { Sql(file, {"CREATE TABLE notes (text TEXT)"}); },
         "不是本程序的"},
        {"a meta table not of ours",
         [](const AnsiString &file) {
             Sql(file, {"CREATE TABLE meta (key TEXT, value TEXT)",
                        "INSERT INTO meta VALUES ('program', 'Other')"});
         },
         "不是本程序的"},
        {"a newer version",
         [](const AnsiString &file) {
             Sql(file, {"PRAGMA journal_mode = WAL", "CREATE TABLE meta (key TEXT, value TEXT)",
                        "INSERT INTO meta VALUES ('program', 'Morvaunt')",
                        "INSERT INTO meta VALUES ('schema', '4')"});
         },
         "更新版本"},
        {"a read-only file",
         [](const AnsiString &file) {
             TStoreRun().Write(file, {Answer("qiu", "qq", 500, 500)});
             QFile::setPermissions(ToUnicode(file), QFile::ReadOwner | QFile::ReadGroup);
         },
         "只读"},
        {"a read-only folder",
         [](const AnsiString &file) {
             QFile::setPermissions(QFileInfo(ToUnicode(file)).path(),
                                   QFile::ReadOwner | QFile::ExeOwner);
         },
         "文件夹不可写"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("app"));
        const AnsiString file = FromUnicode(dir.filePath("app/Morvaunt.db"));
        row.make(file);
        const QByteArray before = Hash(file);
        const QStringList filesBefore = QDir(dir.filePath("app")).entryList(QDir::Files);

        TStoreRun run;
        bool failed = false;
        run.Write(file, {Answer("qiu", "qq", 500, 500), Answer("qiu", "qq", 500, 500)}, &failed);
        EXPECT_TRUE(failed);
        ASSERT_EQ(run.Messages.size(), 1u);
        EXPECT_NE(run.Messages[0].find(file), AnsiString::npos) << "names the file";
        EXPECT_NE(run.Messages[0].find(Ansi(row.reason)), AnsiString::npos) << run.Messages[0];
        EXPECT_EQ(Hash(file), before);
        EXPECT_EQ(QDir(dir.filePath("app")).entryList(QDir::Files), filesBefore);
        QFile::setPermissions(dir.filePath("app"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(TRecordTest, AnOlderFileGetsItsTotalsRebuiltFromItsAnswers)
{
    // Version 1 kept the answers alone.
    Sql(File("old.db"),
        {"CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
         "INSERT INTO meta VALUES ('program', 'Morvaunt'), ('schema', '1')",
         "CREATE TABLE attempt (id INTEGER PRIMARY KEY, scheme TEXT NOT NULL, syllable TEXT NOT "
         "NULL, code TEXT NOT NULL, hint INTEGER NOT NULL, shown INTEGER NOT NULL, g1 INTEGER NOT "
         "NULL, g2 INTEGER NOT NULL, lit1 INTEGER NOT NULL, lit2 INTEGER NOT NULL, away INTEGER "
         "NOT NULL)",
         "CREATE TABLE wrong (attempt INTEGER NOT NULL REFERENCES attempt (id), slot INTEGER NOT "
         "NULL, expected TEXT NOT NULL, pressed TEXT NOT NULL)",
         "INSERT INTO attempt VALUES (1, '鹤氏双拼', 'zhuang', 'vl', 0, 1772366400000, 800, 400, "
         "1, 1, 0), (2, '鹤氏双拼', 'zhuang', 'vl', 2, 1772366400000, 1000, 600, 0, 1, 0)",
         "INSERT INTO wrong VALUES (2, 1, 'l', 'k')"});
    TStoreRun run;
    run.Write(File("old.db"), {Answer("zhuang", "vl", 500, 500)});
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(Rows(File("old.db"), "SELECT value FROM meta WHERE key = 'schema'")[0][0], "3");

    // The same answers recorded by this version give the same totals.
    run.Write(File("new.db"),
              {Answer("zhuang", "vl", 800, 400), Answer("zhuang", "vl", 1000, 600, {{1, 'l', 'k'}}),
               Answer("zhuang", "vl", 500, 500)});
    const TSchemeRecord migrated = ReadBack(File("old.db")), recorded = ReadBack(File("new.db"));
    EXPECT_EQ(migrated.Draws, 3);
    ExpectSameItems(migrated, recorded);
    EXPECT_EQ(migrated.Confusions.size(), 1u);
    EXPECT_EQ(migrated.Days.size(), 1u);
    EXPECT_EQ(migrated.Days[0].Attempts, 3);
    // Their session time: the gaps, each at most five seconds; the new answer's own is none.
    EXPECT_EQ(migrated.Days[0].ActiveMs, 1200 + 1600);
    EXPECT_EQ(Rows(File("old.db"), "SELECT sum(practice) FROM attempt")[0][0].toInt(), 0);
}

// The highest stage of the course each scheme reached is kept with its record: an answer at a
// lower stage never lowers it, and clearing the scheme's record starts it over.
TEST_F(TRecordTest, TheHighestCourseStageIsKeptPerSchemeAndClearedWithTheRecord)
{
    auto at = [](int stage, const char *scheme = "鹤氏双拼") {
        TAttempt a = Answer("ma", "ma", 500, 500, {}, kDay1, scheme);
        a.CourseStage = stage;
        return a;
    };
    {
        TRecordStore store(File(), nullptr);
        // A file without the course's table, as a program without the course leaves it, is
        // read as no stage reached.
        store.Wait();
        Sql(File(), {"DROP TABLE course"});
    }
    EXPECT_EQ(ReadBack(File()).CourseStage, 0);
    TStoreRun run;
    run.Write(File(), {at(0), at(3), at(7), at(6), at(0), at(2, "微软双拼")});
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(ReadBack(File()).CourseStage, 7);
    EXPECT_EQ(ReadBack(File(), "微软双拼").CourseStage, 2);
    // The record in memory and the weak-first pick's table count it by the same rule.
    TSchemeRecord memory;
    for (const TAttempt &a : {at(3), at(7), at(6)})
        AddAnswer(memory, a);
    EXPECT_EQ(memory.CourseStage, 7);
    TWeakTable weak;
    TStringList syllables;
    syllables.Add("ma");
    weak.Reset(ReadBack(File()), syllables, TStringList());
    EXPECT_EQ(weak.CourseStage(), 7);
    weak.Add(at(8));
    EXPECT_EQ(weak.CourseStage(), 8);

    {
        TRecordStore store(File(), nullptr);
        EXPECT_TRUE(store.Clear(Ansi("鹤氏双拼")));
    }
    EXPECT_EQ(ReadBack(File()).CourseStage, 0);
    EXPECT_EQ(ReadBack(File(), "微软双拼").CourseStage, 2);
    EXPECT_EQ(Rows(File(), "SELECT count(*) FROM course")[0][0].toInt(), 1);
}

// Version 2 kept the totals without the practice of each answer and the days' session time.
TEST_F(TRecordTest, AVersion2FileGetsThePracticeAndTheDaysSessionTimeLosingNothing)
{
    const AnsiString old = File("v2.db");
    // Made by this version, then taken back to version 2's tables and figures.
    TStoreRun().Write(old, {Answer("zhuang", "vl", 800, 400),
                            Answer("zhuang", "vl", 7000, 600, {{1, 'l', 'k'}})});
    Sql(old, {"CREATE TABLE a2 AS SELECT id, scheme, syllable, code, hint, shown, g1, g2, lit1,"
              " lit2, away FROM attempt",
              "DROP TABLE attempt",
              "CREATE TABLE attempt (id INTEGER PRIMARY KEY, scheme TEXT NOT NULL, syllable TEXT"
              " NOT NULL, code TEXT NOT NULL, hint INTEGER NOT NULL, shown INTEGER NOT NULL, g1"
              " INTEGER NOT NULL, g2 INTEGER NOT NULL, lit1 INTEGER NOT NULL, lit2 INTEGER NOT"
              " NULL, away INTEGER NOT NULL)",
              "INSERT INTO attempt SELECT * FROM a2", "DROP TABLE a2",
              "CREATE INDEX attempt_scheme ON attempt (scheme, syllable)",
              "CREATE TABLE d2 AS SELECT scheme, day, attempts, clean, timed, ms FROM day",
              "DROP TABLE day",
              "CREATE TABLE day (scheme TEXT NOT NULL, day TEXT NOT NULL, attempts INTEGER NOT"
              " NULL, clean INTEGER NOT NULL, timed INTEGER NOT NULL, ms INTEGER NOT NULL,"
              " PRIMARY KEY (scheme, day))",
              "INSERT INTO day SELECT * FROM d2", "DROP TABLE d2",
              "UPDATE meta SET value = '2' WHERE key = 'schema'"});
    const TSchemeRecord before = ReadBack(old); // a version 2 file is read as it is
    EXPECT_EQ(before.Days.at(0).ActiveMs, 0);
    EXPECT_EQ(before.Draws, 2);

    TAttempt third = Answer("qiu", "qq", 500, 500);
    third.Practice = 2;
    third.ActiveMs = 1000;
    TStoreRun run;
    run.Write(old, {third});
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(Rows(old, "SELECT value FROM meta WHERE key = 'schema'")[0][0], "3");
    const auto rows = Rows(old, "SELECT syllable, g1, g2, practice, active FROM attempt ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][1].toInt(), 7000);
    // Gaps beyond five seconds count five seconds.
    EXPECT_EQ(rows[0][4].toInt(), 1200);
    EXPECT_EQ(rows[1][4].toInt(), 5600);
    EXPECT_EQ(rows[2][3].toInt(), 2);
    EXPECT_EQ(rows[2][4].toInt(), 1000);
    EXPECT_EQ(Rows(old, "SELECT count(*) FROM wrong")[0][0].toInt(), 1);
    const TSchemeRecord after = ReadBack(old);
    EXPECT_EQ(after.Draws, 3);
    ASSERT_EQ(after.Days.size(), 1u);
    EXPECT_EQ(after.Days[0].Attempts, 3);
    EXPECT_EQ(after.Days[0].ActiveMs, 1200 + 5600 + 1000);
    EXPECT_EQ(after.Days[0].CleanMs, before.Days[0].CleanMs + 1000);
    EXPECT_EQ(after.Syllables.at("zhuang").n, before.Syllables.at("zhuang").n);
    EXPECT_EQ(after.Confusions.size(), 1u);
}

TEST_F(TRecordTest, ADamagedFileIsReportedAndLeftAsItIs)
{
    std::vector<TAttempt> answers;
    for (int i = 0; i < 20; ++i)
        answers.push_back(Answer(i % 2 ? "zhuang" : "qiu", "vl", 500, 500));
    TStoreRun().Write(File(), answers);
    // A valid header, and one page of an index overwritten.
    const int pageSize = Rows(File(), "PRAGMA page_size")[0][0].toInt();
    const int page =
        Rows(File(), "SELECT rootpage FROM sqlite_master WHERE name = 'attempt_scheme'")[0][0]
            .toInt();
    ASSERT_GT(page, 1);
    {
        QFile file(ToUnicode(File()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\xA5')), pageSize);
    }
    const QByteArray before = Hash(File());
    const QStringList filesBefore = QDir(FDir.path()).entryList(QDir::Files);

    TStoreRun run;
    bool failed = false;
    run.Write(File(), {Answer("qiu", "qq", 500, 500)}, &failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(run.Messages.size(), 1u);
    EXPECT_NE(run.Messages[0].find(Ansi("已损坏")), AnsiString::npos) << run.Messages[0];
    EXPECT_NE(run.Messages[0].find(File()), AnsiString::npos);
    EXPECT_EQ(Hash(File()), before);
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), filesBefore);
}

// An index that no longer matches its table passes SQLite's quick check; the file is damaged all
// the same, and is reported and left as it is.
TEST_F(TRecordTest, AnIndexThatNoLongerMatchesItsTableIsDamageToo)
{
    std::vector<TAttempt> answers;
    for (int i = 0; i < 20; ++i)
        answers.push_back(Answer(i % 2 ? "zhuang" : "qiu", "vl", 500, 500));
    TStoreRun().Write(File(), answers);
    Sql(File(), {"PRAGMA writable_schema = ON",
                 "UPDATE sqlite_master SET sql = 'CREATE INDEX attempt_scheme ON attempt"
                 " (scheme, code)' WHERE name = 'attempt_scheme'",
                 "PRAGMA writable_schema = OFF"});
    EXPECT_EQ(Rows(File(), "PRAGMA quick_check")[0][0].toString(), "ok");
    const QByteArray before = Hash(File());
    TStoreRun run;
    bool failed = false;
    run.Write(File(), {Answer("qiu", "qq", 500, 500)}, &failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(run.Messages.size(), 1u);
    EXPECT_NE(run.Messages[0].find(Ansi("已损坏")), AnsiString::npos) << run.Messages[0];
    EXPECT_EQ(Hash(File()), before);
}

// Stands in for the store's pauses: records each, returns at once for the first few, then holds
// the writer until the test lets it go.
class TPauses
{
public:
    explicit TPauses(size_t free) : FFree(free)
    {
        RecordSeam().BusyMs = 0;
        RecordSeam().Pause = [this](int ms) {
            std::unique_lock<std::mutex> lock(FMutex);
            FAsked.push_back(ms);
            FChanged.notify_all();
            FChanged.wait(lock, [this] { return FAsked.size() <= FFree || FGo; });
        };
    }
    ~TPauses()
    {
        Go();
        RecordSeam() = TRecordSeam();
    }
    // Returns once the writer has asked for n pauses.
    std::vector<int> WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [&] { return FAsked.size() >= n; });
        return FAsked;
    }
    void Go()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FGo = true;
        FChanged.notify_all();
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<int> FAsked;
    size_t FFree;
    bool FGo = false;
};

std::vector<QVariantList> RecordedSyllables(const AnsiString &fileName)
{
    return Rows(fileName, "SELECT syllable FROM attempt ORDER BY id");
}

bool Has(const AnsiString &text, const char *utf8)
{
    return text.find(Ansi(utf8)) != AnsiString::npos;
}

TEST_F(TRecordTest, ALockHeldLongIsWaitedOutAndTheAnswersWrittenInOrder)
{
    TStoreRun run;
    run.Write(File(), {Answer("ba", "ba", 500, 500)});
    std::vector<AnsiString> messages;
    {
        // Another program holds the write lock, through SQLite's own locking.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
        other.setDatabaseName(ToUnicode(File()));
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        {
            TPauses pauses(7);
            TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
            store.Add(Answer("qiu", "qq", 500, 500));
            store.Add(Answer("zhuang", "vl", 500, 500));
            // Each pause twice the last, up to 5 s.
            EXPECT_EQ(pauses.WaitFor(8),
                      (std::vector<int>{250, 500, 1000, 2000, 4000, 5000, 5000, 5000}));
            store.Add(Answer("zhi", "vi", 500, 500));
            store.Wait(); // the window is not held up by the wait
            EXPECT_FALSE(store.Failed());
            EXPECT_FALSE(store.Clear(Ansi("鹤氏双拼"))) << "nothing is cleared while answers wait";
            QCoreApplication::processEvents();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(Has(messages[0], "暂时无法写入")) << messages[0];
            EXPECT_NE(messages[0].find(File()), AnsiString::npos);
            EXPECT_FALSE(Has(messages[0], "不会被记录"));
            EXPECT_EQ(RecordedSyllables(File()).size(), 1u);

            ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
            pauses.Go();
        }
    }
    QSqlDatabase::removeDatabase("other");
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1u) << "nothing is lost";
    EXPECT_EQ(RecordedSyllables(File()),
              (std::vector<QVariantList>{{"ba"}, {"qiu"}, {"zhuang"}, {"zhi"}}));
    EXPECT_EQ(ReadBack(File()).Draws, 4);
}

// While answers wait out a fault, a try does not wait on another program's lock (the pauses do
// the waiting), so a close is never held up by one: its last try fails at once and the answers
// left are counted.
TEST_F(TRecordTest, WhileAFaultLastsNoTryWaitsOnALockAndACloseCountsTheRest)
{
    TStoreRun().Write(File(), {Answer("ba", "ba", 500, 500)});
    std::vector<AnsiString> messages;
    std::vector<int> waits;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
        other.setDatabaseName(ToUnicode(File()));
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        {
            TPauses pauses(100);
            RecordSeam().BusyMs = 60000; // a try that waited would hold the test a minute
            int faults = 1;
            RecordSeam().Fault = [&faults] {
                return faults-- > 0 ? Ansi("磁盘已满") : AnsiString();
            };
            std::mutex mutex;
            RecordSeam().BeforeWrite = [&](const QSqlDatabase &db) {
                QSqlQuery busy(db);
                ASSERT_TRUE(busy.exec(QStringLiteral("PRAGMA busy_timeout")) && busy.next());
                std::lock_guard<std::mutex> lock(mutex);
                waits.push_back(busy.value(0).toInt());
            };
            TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
            store.Add(Answer("qiu", "qq", 500, 500));
            pauses.WaitFor(3);
            QCoreApplication::processEvents();
            // The lock outlasts the store: the writer is let on before the close, which would
            // otherwise wait for it while it waits, held at its hundredth pause, for the test.
            pauses.Go();
        }
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits, std::vector<int>(waits.size(), 0));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(Has(messages[0], "暂时无法写入")) << messages[0];
    EXPECT_TRUE(Has(messages[1], "有 1 次答题")) << messages[1];
    EXPECT_EQ(RecordedSyllables(File()).size(), 1u);
}

TEST_F(TRecordTest, AWriteThatFailsOnceIsWrittenOnTheNextTry)
{
    TPauses pauses(100);
    int faults = 1;
    RecordSeam().Fault = [&faults] { return faults-- > 0 ? Ansi("磁盘已满") : AnsiString(); };
    std::vector<AnsiString> messages;
    {
        TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
        store.Add(Answer("qiu", "qq", 500, 500));
        store.Add(Answer("ba", "ba", 500, 500));
        EXPECT_EQ(pauses.WaitFor(1), std::vector<int>{250});
        store.Wait();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Has(messages[0], "暂时无法写入"));
    EXPECT_TRUE(Has(messages[0], "磁盘已满"));
    EXPECT_EQ(RecordedSyllables(File()), (std::vector<QVariantList>{{"qiu"}, {"ba"}}));
    EXPECT_EQ(pauses.WaitFor(1).size(), 1u) << "tried again once";
}

// A full disk, on demand: SQLite's own page limit fails the statement that grows the file; a limit
// of the process's file size fails the log's write at COMMIT, as a full disk does. Either is
// waited out like a lock, and every answer is written in order once there is room again.
TEST_F(TRecordTest, AFullDiskIsWaitedOutAndEveryAnswerWrittenInOrder)
{
    enum TLimit { PageCount, FileSize };
    // A scheme's name long enough that every answer takes a page more.
    const std::string scheme(3000, 'x');
    const auto answer = [&](const char *syllable) {
        return Answer(syllable, "vi", 500, 500, {}, kDay1, scheme.c_str());
    };
    for (const TLimit limit : {PageCount, FileSize}) {
        QFile::remove(ToUnicode(File()));
        TStoreRun().Write(File(), {answer("ba")});
        std::atomic<bool> full{false};
        const QString wal = ToUnicode(File()) + "-wal";
        RecordSeam().BeforeWrite = [&](const QSqlDatabase &db) {
            if (limit != PageCount)
                return;
            QSqlQuery pages(db);
            ASSERT_TRUE(pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA max_page_count = %1")
                                   .arg(full ? pages.value(0).toInt() : 1 << 30));
        };
        const auto fill = [&](bool on) {
            full = on;
            if (limit != FileSize)
                return;
            rlimit size{RLIM_INFINITY, RLIM_INFINITY};
            if (on)
                size.rlim_cur = rlim_t(QFileInfo(wal).size());
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &size), 0);
        };
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails
        std::vector<AnsiString> messages;
        std::vector<QVariantList> expected{{"ba"}};
        {
            TPauses pauses(3);
            TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
            store.Add(answer("qiu"));
            store.Wait();
            expected.push_back({"qiu"});
            fill(true);
            for (int i = 0; i < 10; ++i) {
                store.Add(answer(i % 2 ? "zhi" : "shi"));
                expected.push_back({i % 2 ? "zhi" : "shi"});
            }
            EXPECT_EQ(pauses.WaitFor(4).size(), 4u);
            store.Wait();
            EXPECT_FALSE(store.Failed()) << limit;
            EXPECT_EQ(RecordedSyllables(File()).size(), 2u) << limit;
            fill(false);
            pauses.Go();
            for (int i = 0; i < 10; ++i) {
                store.Add(answer(i % 2 ? "zhuang" : "chuang"));
                expected.push_back({i % 2 ? "zhuang" : "chuang"});
            }
            store.Wait();
            QCoreApplication::processEvents();
        }
        std::signal(SIGXFSZ, oldSignal);
        RecordSeam() = TRecordSeam();
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.size(), 1u) << limit << " nothing is lost";
        EXPECT_TRUE(Has(messages[0], "暂时无法写入")) << messages[0];
        EXPECT_EQ(RecordedSyllables(File()), expected) << limit;
        EXPECT_EQ(ReadBack(File(), scheme.c_str()).Draws, 22) << limit;
    }
}

// A real full disk: a small file system of its own (root may mount one; elsewhere the test is
// skipped), filled up while the record is open, then given room again.
TEST_F(TRecordTest, AFullFileSystemIsWaitedOutAndEveryAnswerWritten)
{
    QTemporaryDir mountPoint;
    const QByteArray point = QFile::encodeName(mountPoint.path());
    if (mount("tmpfs", point.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount a file system here";
    const AnsiString db = FromUnicode(mountPoint.path()) + "/Morvaunt.db";
    const QString filler = mountPoint.filePath(QStringLiteral("filler"));
    std::vector<AnsiString> messages;
    std::vector<QVariantList> expected;
    {
        TPauses pauses(2);
        TRecordStore store(db, [&](const AnsiString &m) { messages.push_back(m); });
        for (const char *syllable : {"ba", "qiu"}) {
            store.Add(Answer(syllable, "qq", 500, 500));
            expected.push_back({syllable});
        }
        store.Wait();
        {
            // Every byte left taken.
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(64 * 1024, 'x');
            while (fill.write(block) > 0) {
            }
            while (fill.write("x", 1) == 1) {
            }
        }
        for (int i = 0; i < 10; ++i) {
            store.Add(Answer(i % 2 ? "zhi" : "shi", "vi", 500, 500));
            expected.push_back({i % 2 ? "zhi" : "shi"});
        }
        pauses.WaitFor(3);
        store.Wait();
        EXPECT_FALSE(store.Failed());
        QFile::remove(filler);
        pauses.Go();
        for (int i = 0; i < 10; ++i) {
            store.Add(Answer(i % 2 ? "zhuang" : "chuang", "vl", 500, 500));
            expected.push_back({i % 2 ? "zhuang" : "chuang"});
        }
        store.Wait();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const std::vector<QVariantList> written = RecordedSyllables(db);
    umount2(point.constData(), MNT_DETACH);
    ASSERT_EQ(messages.size(), 1u) << "nothing is lost";
    EXPECT_TRUE(Has(messages[0], "暂时无法写入")) << messages[0];
    EXPECT_EQ(written, expected);
}

// A fault that can never pass ends the recording of a file in use; the answers given up from then
// on are counted at close.
TEST_F(TRecordTest, AFileThatFailsForGoodInUseCountsTheAnswersLostAtClose)
{
    TStoreRun().Write(File(), {Answer("ba", "ba", 500, 500)});
    std::vector<AnsiString> messages;
    {
        TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
        store.Add(Answer("qiu", "qq", 500, 500));
        store.Wait();
        // Someone else drops a table the store writes into.
        Sql(File(), {"DROP TABLE confusion"});
        for (int i = 0; i < 5; ++i)
            store.Add(Answer("zhi", "vi", 500, 500));
        store.Wait();
        EXPECT_TRUE(store.Failed());
        store.Add(Answer("zhi", "vi", 500, 500));
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(Has(messages[0], "无法使用")) << messages[0];
    EXPECT_TRUE(Has(messages[1], "有 6 次答题")) << messages[1];
}

// Each fault starts the pauses over from the first: a write that went through resets them.
TEST_F(TRecordTest, ThePauseStartsOverAfterAWriteGoesThrough)
{
    TPauses pauses(100);
    int call = 0;
    // The first and the third try fail: each answer once.
    RecordSeam().Fault = [&call] {
        ++call;
        return call == 1 || call == 3 ? Ansi("磁盘已满") : AnsiString();
    };
    {
        TRecordStore store(File(), nullptr);
        store.Add(Answer("qiu", "qq", 500, 500));
        store.Add(Answer("ba", "ba", 500, 500));
        EXPECT_EQ(pauses.WaitFor(2), (std::vector<int>{250, 250}));
    }
    EXPECT_EQ(RecordedSyllables(File()), (std::vector<QVariantList>{{"qiu"}, {"ba"}}));
}

// While a fault lasts, the answers wait up to the limit; the one beyond it is lost and counted,
// the rest are written once the fault is over.
TEST_F(TRecordTest, AnswersWaitUpToTheLimitAndTheOneBeyondIsCounted)
{
    TPauses pauses(0);
    std::atomic<bool> full{true};
    RecordSeam().Fault = [&full] { return full ? Ansi("磁盘已满") : AnsiString(); };
    // Ten thousand answers written without waiting on the disk for each.
    RecordSeam().BeforeWrite = [](const QSqlDatabase &db) {
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    };
    std::vector<AnsiString> messages;
    {
        TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
        for (size_t i = 0; i <= TRecordStore::kMaxWaiting; ++i)
            store.Add(Answer("ba", "ba", 500, 500));
        pauses.WaitFor(1);
        full = false;
        pauses.Go();
        store.Wait();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Rows(File(), "SELECT count(*) FROM attempt")[0][0].toInt(),
              int(TRecordStore::kMaxWaiting));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(Has(messages[1], "有 1 次答题")) << messages[1];
}

TEST_F(TRecordTest, AnswersStillUnwrittenAtCloseAreCountedAsLost)
{
    const struct
    {
        int answers;
        const char *count; // in the message
    } rows[] = {{3, "有 3 次答题"}, {int(TRecordStore::kMaxWaiting) + 2, "有 10002 次答题"}};
    for (const auto &row : rows) {
        TPauses pauses(0);
        RecordSeam().Fault = [] { return Ansi("磁盘已满"); };
        std::vector<AnsiString> messages;
        {
            TRecordStore store(File(), [&](const AnsiString &m) { messages.push_back(m); });
            for (int i = 0; i < row.answers; ++i)
                store.Add(Answer("ba", "ba", 500, 500));
            pauses.WaitFor(1);
            store.Wait();
            QCoreApplication::processEvents();
            pauses.Go();
        }
        ASSERT_EQ(messages.size(), 2u) << row.answers;
        EXPECT_TRUE(Has(messages[0], "暂时无法写入"));
        EXPECT_TRUE(Has(messages[1], row.count)) << messages[1];
        EXPECT_TRUE(Has(messages[1], "磁盘已满"));
        EXPECT_EQ(RecordedSyllables(File()).size(), 0u);
    }
}

// The window records what the learner does, timed by the seam's clock.
class TRecordingWindowTest : public TWindowTest
{
protected:
    // A learner who has opened the menu before: the status line holds this session's figures
    // alone.
    void Start(const char *settings = "[常规]\r\n已打开菜单=1\r\n") // UTF-8
    {
        folder.CopyShippedData();
        folder.Write("py.txt", "zhuang\r\n");
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi("zh=v\r\nuang=l\r\n两=l\r\n追=v\r\n"));
        folder.Write("Morvaunt.ini", Ansi(settings));
        Seam().Clock = [this] { return FNow; };
        Seam().WallClock = [] { return kDay1; };
        StartWindow();
        form->FormFirstPaint();
        QApplication::processEvents(); // shown and given the keys before the learner types
    }
    void Type(long long after, const char *keys)
    {
        FNow += after;
        QTest::keyClicks(Box(), keys);
    }
    AnsiString Db() const { return folder.Path() + "Morvaunt.db"; }
    long long FNow = 0;
};

TEST_F(TRecordingWindowTest, EachAnsweredSyllableIsOneRowWithItsTimesKeysAndLitFlags)
{
    Start("[常规]\r\n提示方式=出错后\r\n已打开菜单=1\r\n");
    EXPECT_FALSE(form->lblStatus.Visible());
    Type(700, "v");
    Type(300, "l"); // clean, nothing lit; the first after start-up, so untimed
    EXPECT_TRUE(form->lblStatus.Visible());
    EXPECT_EQ(form->lblStatus.Caption(), Ansi("本次答对 1，一次答对 100%，60 字/分"));
    Type(900, "x"); // wrong first key: from now on lit
    Type(400, "v");
    Type(500, "k"); // wrong second key
    Type(200, "l");
    EXPECT_EQ(form->lblStatus.Caption(), Ansi("本次答对 2，一次答对 50%，每个音节 2.0 秒，40 字/分"));
    Type(100, "vl");
    // The median of 2,000 and 100 ms.
    EXPECT_EQ(form->lblStatus.Caption(), Ansi("本次答对 3，一次答对 67%，每个音节 1.1 秒，58 字/分"));
    Type(5000, "v"); // left unanswered at close
    form->Close();

    const auto rows = Rows(Db(), "SELECT syllable, code, hint, shown, g1, g2, lit1, lit2, away"
                                 " FROM attempt ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    const QVariantList expected[] = {
        {"zhuang", "vl", 2, kDay1, 700, 300, 0, 0, 1},
        {"zhuang", "vl", 2, kDay1, 1300, 700, 1, 1, 0},
        {"zhuang", "vl", 2, kDay1, 100, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < expected[i].size(); ++c)
            EXPECT_EQ(rows[i][c].toString().toStdString(), expected[i][c].toString().toStdString())
                << i << "," << c;
    EXPECT_EQ(Rows(Db(), "SELECT attempt, slot, expected, pressed FROM wrong ORDER BY rowid"),
              (std::vector<QVariantList>{{2, 0, "v", "x"}, {2, 1, "l", "k"}}));
    EXPECT_TRUE(seam.Messages.empty() && seam.Notices.empty());
}

// Keys with Ctrl, Alt or Meta are recorded as nothing; Tab, the answer asked for, is a miss of
// both keys that names no key confused with the right one.
TEST_F(TRecordingWindowTest, TabIsAMissOfBothKeysAndKeysWithModifiersAreNothing)
{
    Start();
    QTest::keyClick(Box(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(Box(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(Box(), Qt::Key_X, Qt::MetaModifier);
    Type(500, "vl"); // clean
    QTest::keyClick(Box(), Qt::Key_Tab);
    Type(500, "vl"); // asked for
    Type(500, "x");
    Type(500, "vl"); // a real confusion
    form->Close();
    EXPECT_EQ(seam.Beeps, 1);
    EXPECT_EQ(Rows(Db(), "SELECT attempt, slot, expected, pressed FROM wrong ORDER BY rowid"),
              (std::vector<QVariantList>{{2, 0, "v", "\t"}, {2, 1, "l", "\t"}, {3, 0, "v", "x"}}));
    EXPECT_EQ(Rows(Db(), "SELECT syllable, expected, pressed, count FROM confusion"),
              (std::vector<QVariantList>{{"zhuang", "v", "x", 1}}));
    const TSchemeRecord r = ReadBack(Db());
    EXPECT_EQ(r.Syllables.at("zhuang").n, 3);
    EXPECT_EQ(r.Syllables.at("zhuang").m, 2);
    EXPECT_EQ(r.Initials.at("zh").m, 2);
    EXPECT_EQ(r.Finals.at("uang").m, 1) << "Tab misses the final too";
    EXPECT_EQ(r.Keys.at("l").m, 1);
}

// The first attempt after start-up, after the window gets the keys back and after its menu closes
// was not read from the moment it was shown: its time is not used, its misses are.
TEST_F(TRecordingWindowTest, TheFirstAttemptAfterStartUpOrAfterComingBackIsNotTimed)
{
    Start();
    Type(500, "x"); // a wrong key at start-up
    Type(500, "vl");
    Type(500, "vl");
    // Another window takes the keys, a syllable is asked meanwhile (as after a scheme chosen in
    // a dialog), and the window gets the keys back.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    form->FPractice.OnChosen();
    form->Handle()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form->Handle()->isActiveWindow());
    Type(500, "vl");
    Type(500, "vl");
    // The menu opens and closes.
    form->pm1.Handle()->popup(form->Handle()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    form->pm1.Handle()->hide();
    QApplication::processEvents();
    Type(500, "vl");
    Type(500, "vl");
    form->Close();
    EXPECT_EQ(Rows(Db(), "SELECT away FROM attempt ORDER BY id"),
              (std::vector<QVariantList>{{1}, {0}, {1}, {0}, {1}, {0}}));
    const TSchemeRecord r = ReadBack(Db());
    EXPECT_EQ(r.Syllables.at("zhuang").n, 6);
    EXPECT_EQ(r.Syllables.at("zhuang").m, 1); // the miss at start-up counts
    EXPECT_EQ(r.Syllables.at("zhuang").k, 3);
}

TEST_F(TRecordingWindowTest, LeavingTheWindowMakesTheTimeUnusable)
{
    Start();
    Type(500, "vl"); // the first after start-up: untimed
    Type(500, "v");
    form->OnDeactivate();
    Type(500, "l");
    Type(500, "vl");
    form->Close();
    EXPECT_EQ(Rows(Db(), "SELECT away FROM attempt ORDER BY id"),
              (std::vector<QVariantList>{{1}, {1}, {0}}));
    const TSchemeRecord r = ReadBack(Db());
    EXPECT_EQ(r.Syllables.at("zhuang").n, 3);
    EXPECT_EQ(r.Syllables.at("zhuang").k, 1);
}

TEST_F(TRecordingWindowTest, TheFileIsOpenedAtTheFirstAnswer)
{
    Start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(ToUnicode(Db())));
    EXPECT_EQ(form->Trainer.Recorder().OpenStore(), nullptr);
    Type(500, "v");
    EXPECT_EQ(form->Trainer.Recorder().OpenStore(), nullptr);
    Type(500, "l");
    ASSERT_NE(form->Trainer.Recorder().OpenStore(), nullptr);
    form->Close();
    EXPECT_EQ(ReadBack(Db()).Syllables.at("zhuang").n, 1);
}

TEST_F(TRecordingWindowTest, ABadFileIsReportedOnceAndTheDrillGoesOn)
{
    folder.Write("Morvaunt.db", "not a database at all");
    Start();
    // The file is opened at the first answer.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seam.Notices.empty());
    Type(500, "vl");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !seam.Notices.empty(); }, 5000));
    Type(500, "vl");
    QCoreApplication::processEvents();
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_NE(seam.Notices[0].find(Db()), AnsiString::npos);
    // Told in the window, not in a box: the keys typed after it went on to the answer box.
    EXPECT_TRUE(form->lblNotice.Visible());
    EXPECT_EQ(form->lblStatus.Caption(), Ansi("本次答对 2，一次答对 100%，每个音节 0.5 秒，120 字/分"));
    form->Close();
    EXPECT_EQ(Hash(Db()),
              QCryptographicHash::hash("not a database at all", QCryptographicHash::Sha256));
}

// In the window the damaged file is told once and the drill goes on.
TEST_F(TRecordingWindowTest, ADamagedFileIsReportedOnceAndTheDrillGoesOn)
{
    std::vector<TAttempt> answers(20, Answer("zhuang", "vl", 500, 500));
    TStoreRun().Write(Db(), answers);
    const int pageSize = Rows(Db(), "PRAGMA page_size")[0][0].toInt();
    const int page =
        Rows(Db(), "SELECT rootpage FROM sqlite_master WHERE name = 'attempt_shown'")[0][0].toInt();
    {
        QFile file(ToUnicode(Db()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\xA5')), pageSize);
    }
    const QByteArray before = Hash(Db());
    Start();
    Type(500, "vl");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !seam.Notices.empty(); }, 5000));
    Type(500, "vl");
    QCoreApplication::processEvents();
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_NE(seam.Notices[0].find(Ansi("已损坏")), AnsiString::npos);
    EXPECT_EQ(form->lblStatus.Caption(), Ansi("本次答对 2，一次答对 100%，每个音节 0.5 秒，120 字/分"));
    form->Close();
    EXPECT_EQ(Hash(Db()), before);
}

TEST(SessionStatus, Table)
{
    const struct
    {
        int answers, clean;
        std::vector<int> times;
        const char *text;
    } rows[] = {
        {0, 0, {}, ""},
        {1, 0, {}, "本次答对 1，一次答对 0%"},
        {3, 2, {1000, 2000, 9000}, "本次答对 3，一次答对 67%，每个音节 2.0 秒"},
        {4, 4, {1000, 1100, 1300, 9000}, "本次答对 4，一次答对 100%，每个音节 1.2 秒"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SessionStatus(row.answers, row.clean, row.times), Ansi(row.text));
}

// The recorder alone on the seam's clocks: each answer as it ends, and the session's figures.
TEST(Recorder, TheFirstAnswerIsUntimedAndAnyWrongKeyMakesAnAnswerNotClean)
{
    long long now = 0;
    Seam().Clock = [&now] { return now; };
    Seam().WallClock = [] { return kDay1; };
    std::vector<TAttempt> answers;
    {
        TRecorder recorder;
        recorder.OnAnswer = [&answers](const TAttempt &a) { answers.push_back(a); };
        const struct
        {
            const char *syllable, *code;
            int wrongSlot; // -1: none
        } rows[] = {{"qiu", "qq", -1}, {"ba", "ba", 0}, {"zhi", "vi", 1}, {"shi", "ui", -1}};
        for (const auto &row : rows) {
            recorder.Shown(Ansi("鹤氏双拼"), row.syllable, row.code, hmImmediate);
            now += 400;
            if (row.wrongSlot == 0)
                recorder.Wrong(0, 'x');
            recorder.Right(0, true);
            now += 400;
            if (row.wrongSlot == 1)
                recorder.Wrong(1, 'x');
            recorder.Right(1, true);
        }
        // Two of four with no wrong key: the one whose only wrong key was the first counts too.
        EXPECT_NE(recorder.StatusText().find(Ansi("本次答对 4，一次答对 50%")), AnsiString::npos)
            << recorder.StatusText();
    }
    Seam().Clock = nullptr;
    Seam().WallClock = nullptr;
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0].Away) << "the first answer after start-up is not timed";
    EXPECT_FALSE(answers[1].Away);
    EXPECT_TRUE(answers[1].Missed());
    EXPECT_FALSE(answers[3].Away);
}

} // namespace

namespace {

TEST(StatsCommand, PrintsEveryLineOfTheSyllableListInOrder)
{
    TAppFolder folder;
    folder.CopyShippedData();
    folder.Write("py.txt", "zhuang\r\nqiu\r\nang\r\nzhuang\r\n");
    std::ostringstream out, err;
    // No record yet: zeros and empties; under the uniform pick every weight is 1.
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0);
    EXPECT_EQ(out.str(), "zhuang\t0\t0\t\t0.000\t1.000\nqiu\t0\t0\t\t0.000\t1.000\n"
                         "ang\t0\t0\t\t0.000\t1.000\nzhuang\t0\t0\t\t0.000\t1.000\n");
    EXPECT_EQ(err.str(), "");

    TStoreRun().Write(folder.Path() + "Morvaunt.db",
                      {Answer("zhuang", "vl", 800, 400), Answer("qiu", "qq", 13000, 300),
                       Answer("zhuang", "vl", 1000, 600, {{1, 'l', 'k'}}),
                       Answer("zhuang", "vl", 340, 340),
                       Answer("qiu", "qq", 300, 300, {}, kDay1, "自然码")});
    out.str("");
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0);
    // zhuang: e = 1/3, t = (600 + 340) / 2 = 470, so c = 3 * (2/3 * (0.5 + 0.5 (1 - 130/1160))) / 5.
    char zhuang[100];
    std::snprintf(zhuang, sizeof zhuang, "zhuang\t3\t1\t1200\t%.3f\t1.000\n",
                  3 * (2.0 / 3 * (0.5 + 0.5 * (1 - 130.0 / 1160))) / 5);
    EXPECT_EQ(out.str(), std::string(zhuang) +
                             "qiu\t1\t0\t\t0.333\t1.000\n"
                             "ang\t0\t0\t\t0.000\t1.000\n" +
                             zhuang);
    out.str("");
    EXPECT_EQ(PrintStats(Ansi("自然码"), out, err), 0);
    EXPECT_EQ(out.str(), "zhuang\t0\t0\t\t0.000\t1.000\nqiu\t1\t0\t600\t0.333\t1.000\n"
                         "ang\t0\t0\t\t0.000\t1.000\nzhuang\t0\t0\t\t0.000\t1.000\n");
    EXPECT_EQ(err.str(), "");
}

// A known record: the answers in order are the draws 1 to 13.
std::vector<TAttempt> KnownRecord()
{
    return {Answer("zhi", "vi", 300, 300),
            Answer("zhi", "vi", 340, 280),
            Answer("zhi", "vi", 320, 300),
            Answer("ba", "ba", 400, 300),
            Answer("tang", "th", 500, 500),
            Answer("bo", "bo", 600, 400, {{1, 'o', 'p'}}),
            Answer("ba", "ba", 340, 340),
            Answer("zhang", "vh", 700, 600),
            Answer("tang", "th", 13000, 300), // away: its time tells nothing
            Answer("bo", "bo", 500, 500),
            Answer("ba", "ba", 300, 200),
            Answer("zhang", "vh", 800, 400, {{0, 'v', 'b'}}),
            Answer("tang", "th", 400, 400)};
}

TEST(StatsCommand, LastColumnIsThePickWeightUnderTheSavedMode)
{
    TAppFolder folder;
    folder.CopyShippedData();
    folder.Write("py.txt", "ba\r\nbo\r\ntang\r\nzhang\r\nzhi\r\nbang\r\nqiu\r\nang\r\nxyz\r\n");
    // Syllables it lacks weigh as its lightest, 100.
    folder.Write("freq.txt", Ansi("ba=400=八\r\ntang=100=汤\r\nzhi=800=之\r\nbang=300=帮\r\n"));
    // The known record, then five fluent answers of an, so that the syllables without a consonant
    // initial have a known initial: draws 1 to 18.
    std::vector<TAttempt> answers = KnownRecord();
    for (int i = 0; i < 5; ++i)
        answers.push_back(Answer("an", "an", 400, 400));
    TStoreRun().Write(folder.Path() + "Morvaunt.db", answers);

    // Worked by hand, c_raw = (1 - e)(0.5 + 0.5 sp), sp = 1 - (t - 340) / 1160:
    // ba: n 3, e 0, t 313 (sp 1): c_raw 1; b has n 5 but a only 3, so no prior: c = 3 / 5 = 0.600.
    // bo: n 2, e 0.5, t 500 (sp 0.862): c_raw 0.466; o has n 2: c = 0.931 / 4 = 0.233, weak.
    // tang: n 3, e 0, t 450 (the away answer untimed; sp 0.905): c_raw 0.953, t n 3: c 0.572.
    // zhang: n 2, e 0.5, t 650: c_raw 0.433; zh (n 5, c_raw 0.991) and ang (n 5, c_raw 0.963)
    // lend 0.977: c = (0.866 + 1.954) / 4 = 0.646.
    // zhi: n 3, fluent: c_raw 1, i has n 3: c = 0.600.
    // bang: never answered, b and ang lend (1 + 0.963) / 2: c = 0.952.
    // qiu: never answered, q unknown: 0. ang: never answered, and given whole ('ang=ah): though
    // its parts, "" and ang, have n 5 each it borrows nothing: 0 (it would be 0.958).
    // Eight answerable lines (xyz has no code) at draw 18; seen: ba, bo, tang, zhang, zhi, of them
    // bo weak, and three lines new, so p_new = (0.1 + 0.4 * 4 / 5) * 3 / 10 = 0.126.
    // Seen, W = 0.15 + 0.85 max(1 - c, min(0.5, age / 16)), age = 18 - the draw it was shown at:
    // ba (age 8) 0.575, bo (age 9) 0.802, tang (age 6) 0.514, zhang (age 7) 0.522,
    // zhi (age 16) 0.575; sum 2.988; each (1 - 0.126) W / 2.988: bo 0.2346 the largest.
    // New, by frequency: bang 300, qiu 100, ang 100; each 0.126 f / 500: bang 0.0756.
    // Scaled by bo's 0.2346: ba 0.717, bo 1, tang 0.641, zhang 0.651, zhi 0.717, bang 0.322,
    // qiu 0.107, ang 0.107: the weak bo above every new syllable.
    const struct
    {
        const char *Settings; // UTF-8
        std::vector<const char *> Weights;
    } cases[] = {
        {"", {"1.000", "1.000", "1.000", "1.000", "1.000", "1.000", "1.000", "1.000", "0.000"}},
        {"[常规]\r\n选题方式=随机\r\n",
         {"1.000", "1.000", "1.000", "1.000", "1.000", "1.000", "1.000", "1.000", "0.000"}},
        {"[常规]\r\n选题方式=薄弱优先\r\n",
         {"0.717", "1.000", "0.641", "0.651", "0.717", "0.322", "0.107", "0.107", "0.000"}},
        {"[常规]\r\n选题方式=常用优先\r\n",
         {"0.500", "0.125", "0.125", "0.125", "1.000", "0.375", "0.125", "0.125", "0.000"}},
    };
    const std::vector<std::string> confidences = {"0.600", "0.233", "0.572", "0.646", "0.600",
                                                  "0.952", "0.000", "0.000", "0.000"};
    for (const auto &c : cases) {
        folder.Write("Morvaunt.ini", Ansi(c.Settings));
        std::ostringstream out, err;
        EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0) << c.Settings;
        EXPECT_EQ(err.str(), "") << c.Settings;
        std::istringstream lines(out.str());
        std::string line;
        std::vector<std::string> weights, cs;
        while (std::getline(lines, line)) {
            // The columns stay as they were: six, the confidence fifth and the weight last.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
            weights.push_back(line.substr(line.rfind('\t') + 1));
            const size_t end = line.rfind('\t');
            cs.push_back(line.substr(line.rfind('\t', end - 1) + 1, end - line.rfind('\t', end - 1) - 1));
        }
        EXPECT_EQ(weights, std::vector<std::string>(c.Weights.begin(), c.Weights.end()))
            << c.Settings;
        EXPECT_EQ(cs, confidences) << c.Settings;
    }

    // Without its table the frequency pick is uniform, and says why.
    folder.Remove("freq.txt");
    std::ostringstream out, err;
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0);
    EXPECT_NE(out.str().find("qiu\t0\t0\t\t0.000\t1.000\n"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("freq.txt"), std::string::npos);
}

TEST(StatsCommand, ABadRecordOrAMissingListIsAnErrorNamingTheFile)
{
    TAppFolder folder;
    std::ostringstream out, err;
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 1);
    EXPECT_NE(err.str().find("py.txt"), std::string::npos);
    folder.Write("py.txt", "qiu\r\n");
    folder.Write("Morvaunt.db", "not a database");
    err.str("");
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 1);
    EXPECT_NE(err.str().find((folder.Path() + "Morvaunt.db")), std::string::npos);
    EXPECT_EQ(out.str(), "");

    // Without the scheme the record is still shown, with no weights, and the end is that of
    // --codes and --check for a scheme that cannot be read.
    folder.Remove("Morvaunt.db");
    err.str("");
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 2);
    EXPECT_EQ(out.str(), "qiu\t0\t0\t\t0.000\t\n");
    EXPECT_NE(err.str().find("鹤氏双拼.txt"), std::string::npos) << err.str();
}

// The file's totals are those of the one rule applied in memory, item by item.
TEST_F(TRecordTest, TheStoreKeepsTheTotalsByTheRuleOfAnAnswer)
{
    std::vector<TAttempt> answers = KnownRecord();
    answers.push_back(Answer("zhang", "vh", 800, 400, {{0, 'v', 'b'}}, kDay2));
    TStoreRun().Write(File(), answers);
    TSchemeRecord expected;
    for (const TAttempt &a : answers)
        AddAnswer(expected, a);
    const TSchemeRecord stored = ReadBack(File());
    EXPECT_EQ(stored.Draws, expected.Draws);
    ExpectSameItems(stored, expected);
    std::map<std::string, int> storedConfusions, expectedConfusions;
    for (const TConfusion &c : stored.Confusions)
        storedConfusions[c.Syllable + ":" + c.Expected + c.Pressed] = c.Count;
    for (const TConfusion &c : expected.Confusions)
        expectedConfusions[c.Syllable + ":" + c.Expected + c.Pressed] = c.Count;
    EXPECT_EQ(storedConfusions, expectedConfusions);
    EXPECT_EQ(storedConfusions.at("zhang:vb"), 2);
    ASSERT_EQ(stored.Days.size(), expected.Days.size());
    for (size_t i = 0; i < stored.Days.size(); ++i) {
        const TDayFigures &s = stored.Days[i], &e = expected.Days[i];
        EXPECT_EQ(std::make_tuple(s.Day, s.Attempts, s.Clean, s.Timed, s.CleanMs),
                  std::make_tuple(e.Day, e.Attempts, e.Clean, e.Timed, e.CleanMs));
    }
}

// While alive, this thread's file access is that of an ordinary user, so that a folder without
// write permission is one for root too (root passes over permissions otherwise).
class TOrdinaryUser
{
public:
    TOrdinaryUser()
    {
        if (geteuid() == 0)
            setfsuid(65534);
    }
    ~TOrdinaryUser()
    {
        if (geteuid() == 0)
            setfsuid(0);
    }
};

void SetPermissions(const QString &path, QFile::Permissions permissions)
{
    ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
}

constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kEnterable =
    kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// The record and a refused file in folders nobody may write: both are read (or refused) without
// a write, and no file is left beside them.
TEST(RecordReaders, ReadAFolderNobodyMayWriteAndLeaveNoFileBehind)
{
    TAppFolder folder;
    folder.CopyShippedData();
    folder.Write("py.txt", "qiu\r\nba\r\n");
    const AnsiString db = folder.Path() + "Morvaunt.db";
    TStoreRun().Write(db, {Answer("qiu", "qq", 500, 500), Answer("qiu", "qq", 700, 500)});
    QTemporaryDir other;
    const AnsiString newer = TempName(other, "Morvaunt.db");
    Sql(newer, {"PRAGMA journal_mode = WAL", "CREATE TABLE meta (key TEXT, value TEXT)",
                "INSERT INTO meta VALUES ('program', 'Morvaunt')",
                "INSERT INTO meta VALUES ('schema', '4')"});
    const QString app = QFileInfo(ToUnicode(db)).path();
    const QStringList appFiles = QDir(app).entryList(QDir::Files | QDir::Hidden);
    const QStringList otherFiles = QDir(other.path()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray dbBefore = Hash(db), newerBefore = Hash(newer);
    {
        // Where the folder may be written, reading leaves nothing behind either.
        TSchemeRecord record;
        AnsiString error;
        EXPECT_TRUE(ReadRecord(db, Ansi("鹤氏双拼"), record, error)) << error;
        EXPECT_FALSE(ReadRecord(newer, Ansi("鹤氏双拼"), record, error));
        EXPECT_EQ(QDir(app).entryList(QDir::Files | QDir::Hidden), appFiles);
        EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden), otherFiles);
    }
    for (const QString &dir : {app, other.path()}) {
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            SetPermissions(dir + "/" + name, kReadable);
        SetPermissions(dir, kEnterable);
    }
    {
        TOrdinaryUser user;
        // The folder is really closed to writing.
        QFile probe(app + "/probe");
        EXPECT_FALSE(probe.open(QIODevice::WriteOnly));

        TSchemeRecord record;
        AnsiString error;
        EXPECT_TRUE(ReadRecord(db, Ansi("鹤氏双拼"), record, error)) << error;
        EXPECT_EQ(record.Syllables["qiu"].n, 2);
        std::ostringstream out, err;
        EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0) << err.str();
        EXPECT_EQ(out.str().substr(0, 15), "qiu\t2\t0\t1100\t0.") << out.str();
        EXPECT_EQ(err.str(), "");

        EXPECT_FALSE(ReadRecord(newer, Ansi("鹤氏双拼"), record, error));
        EXPECT_NE(error.find(Ansi("更新版本")), AnsiString::npos) << error;
        EXPECT_NE(error.find(newer), AnsiString::npos) << error;
        // Said as a reader would: nothing of a drill going on.
        EXPECT_EQ(error.find(Ansi("练习")), AnsiString::npos) << error;
    }
    EXPECT_EQ(QDir(app).entryList(QDir::Files | QDir::Hidden), appFiles);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden), otherFiles);
    EXPECT_EQ(Hash(db), dbBefore);
    EXPECT_EQ(Hash(newer), newerBefore);
    for (const QString &dir : {app, other.path()})
        SetPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What a crash leaves beside the record, the log without its shared memory or the shared memory
// without its log, is read as it stands (the log's answers too) and the folder left as found.
TEST(RecordReaders, ReadWhatACrashLeftAndLeaveTheFolderAsFound)
{
    QTemporaryDir written, crashed;
    const AnsiString db = TempName(written, "Morvaunt.db");
    TStoreRun().Write(db, {Answer("qiu", "qq", 500, 500)});
    const AnsiString copy = TempName(crashed, "Morvaunt.db");
    const AnsiString clean = TempName(crashed, "clean.db"); // closed, with nothing beside it
    ASSERT_TRUE(QFile::copy(ToUnicode(db), ToUnicode(clean)));
    {
        // A writer that is killed: its last answers in the log alone, the files as it left them.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
        writer.setDatabaseName(ToUnicode(db));
        ASSERT_TRUE(writer.open());
        QSqlQuery query(writer);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE scheme SET draws = 7")));
        for (const char *end : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(ToUnicode(db) + end, ToUnicode(copy) + end)) << end;
        writer.close();
    }
    QSqlDatabase::removeDatabase("writer");
    const struct
    {
        const char *name;
        const char *left; // beside the file
        long long draws;
    } rows[] = {{"the log alone", "-wal", 7}, {"the shared memory alone", "-shm", 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const AnsiString file = TempName(dir, "Morvaunt.db");
        // Without the log, the file holds all there is.
        ASSERT_TRUE(QFile::copy(ToUnicode(row.draws == 1 ? clean : copy), ToUnicode(file)));
        ASSERT_TRUE(QFile::copy(ToUnicode(copy) + row.left, ToUnicode(file) + row.left));
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        TSchemeRecord record;
        AnsiString error;
        EXPECT_TRUE(ReadRecord(file, Ansi("鹤氏双拼"), record, error)) << error;
        EXPECT_EQ(record.Draws, row.draws);
        std::map<AnsiString, int> medians;
        EXPECT_TRUE(ReadMedianTimes(file, Ansi("鹤氏双拼"), medians, error)) << error;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

// An empty file is an empty record: read as one, and --stats says what it is.
TEST(StatsCommand, AnEmptyRecordFileIsSaidToBeEmpty)
{
    TAppFolder folder;
    folder.CopyShippedData();
    folder.Write("py.txt", "qiu\r\n");
    folder.Write("Morvaunt.db", "");
    std::ostringstream out, err;
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0);
    EXPECT_EQ(out.str(), "qiu\t0\t0\t\t0.000\t1.000\n");
    EXPECT_EQ(err.str(), "学习记录文件“" + ToUnicode(folder.Path()).toStdString() +
                             "Morvaunt.db”是空的，还没有记录任何答题。\n");
    EXPECT_EQ(folder.Settings(), "<missing>");
}

// What the weak-first pick counts in memory during a session is what the store counts on disk.
TEST_F(TRecordTest, WeakTableCountsAnAnswerAsTheStoreDoes)
{
    std::vector<TAttempt> answers = KnownRecord();
    TAttempt away = Answer("ba", "BA", 200, 300);
    away.Away = true;
    answers.push_back(away);
    answers.push_back(Answer("qiu", "qq", 300, 300)); // of no line: counts as a draw only
    TStoreRun().Write(File(), answers);
    TStringList lines;
    for (const char *syllable : {"ba", "bo", "tang", "zhang", "zhi", "bang", "xyz", "ba"})
        lines.Add(syllable);

    TWeakTable stored, counted;
    stored.Reset(ReadBack(File()), lines, TStringList());
    counted.Reset(TSchemeRecord(), lines, TStringList());
    for (const TAttempt &a : answers)
        counted.Add(a);
    EXPECT_EQ(counted.Draws(), 15);
    EXPECT_EQ(stored.Draws(), 15);
    for (int line = 0; line < lines.Count(); ++line) {
        EXPECT_DOUBLE_EQ(counted.Info(line).Confidence, stored.Info(line).Confidence) << line;
        EXPECT_EQ(counted.Info(line).Last, stored.Info(line).Last) << line;
        EXPECT_EQ(counted.Info(line).Seen, stored.Info(line).Seen) << line;
        EXPECT_EQ(counted.Info(line).Weak, stored.Info(line).Weak) << line;
    }
    EXPECT_EQ(stored.Info(0).Last, 13);        // ba, answered 14th, was shown at draw 13
    EXPECT_EQ(stored.Info(5).Last, -1);        // bang, never
    EXPECT_GT(stored.Info(5).Confidence, 0.9); // borrowed from b and ang
}

} // namespace
