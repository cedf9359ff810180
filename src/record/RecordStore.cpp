#include "record/RecordStore.h"

#include "toolkit/Files.h"

#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>

namespace {

// Version 1 kept the answers only; version 2 adds the totals, which a migration rebuilds from
// the answers.
constexpr int kSchemaVersion = 2;
const QString kProgram = QStringLiteral("Morvaunt");

const char *const kAnswerTables[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    // hint: 0 lit at once, 1 after a delay, 2 after a wrong key; shown: ms since 1970.
    "CREATE TABLE attempt (id INTEGER PRIMARY KEY, scheme TEXT NOT NULL, syllable TEXT NOT NULL,"
    " code TEXT NOT NULL, hint INTEGER NOT NULL, shown INTEGER NOT NULL, g1 INTEGER NOT NULL,"
    " g2 INTEGER NOT NULL, lit1 INTEGER NOT NULL, lit2 INTEGER NOT NULL, away INTEGER NOT NULL)",
    "CREATE TABLE wrong (attempt INTEGER NOT NULL REFERENCES attempt (id), slot INTEGER NOT NULL,"
    " expected TEXT NOT NULL, pressed TEXT NOT NULL)",
    "CREATE INDEX attempt_scheme ON attempt (scheme, syllable)",
    "CREATE INDEX wrong_attempt ON wrong (attempt)",
};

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
    " PRIMARY KEY (scheme, day))",
};

// A failed step: its message is what the learner is told.
struct ERecord
{
    AnsiString Reason;
};

AnsiString Reason(const char *utf8, const QSqlError &error = QSqlError())
{
    AnsiString reason = Ansi(utf8);
    if (error.isValid() && !error.text().isEmpty())
        reason += " (" + FromUnicode(error.text()) + ")";
    return reason;
}

// A prepared statement with bound values that throws on failure.
class TStatement
{
public:
    TStatement(const QSqlDatabase &db, const char *sql) : FQuery(db)
    {
        // Rows are read once, in order: none is kept once the next is read.
        FQuery.setForwardOnly(true);
        if (!FQuery.prepare(QString::fromLatin1(sql)))
            throw ERecord{Reason("无法读写学习记录", FQuery.lastError())};
    }
    template <typename... Values> TStatement &Run(const Values &...values)
    {
        int i = 0;
        (FQuery.bindValue(i++, QVariant(values)), ...);
        if (!FQuery.exec())
            throw ERecord{Reason("无法读写学习记录", FQuery.lastError())};
        return *this;
    }
    bool Next() { return FQuery.next(); }
    QVariant Value(int i) const { return FQuery.value(i); }
    QVariant LastId() const { return FQuery.lastInsertId(); }

private:
    QSqlQuery FQuery;
};

void Exec(const QSqlDatabase &db, const char *sql)
{
    TStatement(db, sql).Run();
}

class TTransaction
{
public:
    explicit TTransaction(QSqlDatabase &db) : FDb(db)
    {
        if (!FDb.transaction())
            throw ERecord{Reason("无法写入学习记录", FDb.lastError())};
    }
    ~TTransaction()
    {
        if (!FDone)
            FDb.rollback();
    }
    void Commit()
    {
        if (!FDb.commit())
            throw ERecord{Reason("无法写入学习记录", FDb.lastError())};
        FDone = true;
    }

private:
    QSqlDatabase &FDb;
    bool FDone = false;
};

QString Key(char c)
{
    return QString(QChar::fromLatin1(c));
}

QString Day(long long shown)
{
    return QDateTime::fromMSecsSinceEpoch(shown).date().toString(Qt::ISODate);
}

void AddToStat(const QSqlDatabase &db, const QString &scheme, const TOutcome &outcome,
               long long draw)
{
    const QString item = QString::fromLatin1(outcome.Item.c_str());
    TStatement read(db,
                    "SELECT n, m, e, t, k FROM stat WHERE scheme = ? AND kind = ? AND item = ?");
    read.Run(scheme, int(outcome.Kind), item);
    TStat stat;
    if (read.Next()) {
        stat.n = read.Value(0).toInt();
        stat.m = read.Value(1).toInt();
        stat.e = read.Value(2).toDouble();
        stat.t = read.Value(3).toDouble();
        stat.k = read.Value(4).toInt();
    }
    AddOutcome(stat, outcome.Miss, outcome.MsPerKey,
               outcome.Kind == ikSyllable ? kSyllableMemory : kComponentMemory);
    TStatement(db, "INSERT OR REPLACE INTO stat (scheme, kind, item, n, m, e, t, k, last)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Run(scheme, int(outcome.Kind), item, stat.n, stat.m, stat.e, stat.t, stat.k, draw);
}

// Adds one answer to the totals: the scheme's draw count, the syllable, its parts and keys, the
// confusions and the day.
void AddToTotals(const QSqlDatabase &db, const TAttempt &a)
{
    const QString scheme = ToUnicode(a.Scheme);
    const QString syllable = QString::fromLatin1(a.Syllable.c_str());
    TStatement(db, "INSERT INTO scheme (name, draws) VALUES (?, 1)"
                   " ON CONFLICT (name) DO UPDATE SET draws = draws + 1")
        .Run(scheme);
    TStatement draws(db, "SELECT draws FROM scheme WHERE name = ?");
    draws.Run(scheme);
    const long long draw = draws.Next() ? draws.Value(0).toLongLong() : 0;
    for (const TOutcome &outcome : OutcomesOf(a))
        AddToStat(db, scheme, outcome, draw);

    for (const TWrongKey &wrong : a.Wrong)
        TStatement(db, "INSERT INTO confusion (scheme, syllable, expected, pressed, count)"
                       " VALUES (?, ?, ?, ?, 1) ON CONFLICT (scheme, syllable, expected, pressed)"
                       " DO UPDATE SET count = count + 1")
            .Run(scheme, syllable, Key(wrong.Expected), Key(wrong.Pressed));

    const bool clean = !a.Missed();
    const bool timed = clean && a.TimedWhole();
    TStatement(db, "INSERT INTO day (scheme, day, attempts, clean, timed, ms)"
                   " VALUES (?, ?, 1, ?, ?, ?) ON CONFLICT (scheme, day) DO UPDATE SET"
                   " attempts = attempts + 1, clean = clean + excluded.clean,"
                   " timed = timed + excluded.timed, ms = ms + excluded.ms")
        .Run(scheme, Day(a.Shown), int(clean), int(timed),
             timed ? qlonglong(CappedGap(a.G1) + CappedGap(a.G2)) : 0LL);
}

void AddAnswer(const QSqlDatabase &db, const TAttempt &a)
{
    TStatement insert(db, "INSERT INTO attempt (scheme, syllable, code, hint, shown, g1, g2, lit1,"
                          " lit2, away) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Run(ToUnicode(a.Scheme), QString::fromLatin1(a.Syllable.c_str()),
               QString::fromLatin1(a.Code.c_str()), a.HintMode, qlonglong(a.Shown), a.G1, a.G2,
               int(a.Lit1), int(a.Lit2), int(a.Away));
    const qlonglong id = insert.LastId().toLongLong();
    for (const TWrongKey &wrong : a.Wrong)
        TStatement(db, "INSERT INTO wrong (attempt, slot, expected, pressed) VALUES (?, ?, ?, ?)")
            .Run(id, wrong.Slot, Key(wrong.Expected), Key(wrong.Pressed));
    AddToTotals(db, a);
}

void ClearScheme(const QSqlDatabase &db, const AnsiString &name)
{
    const QString scheme = ToUnicode(name);
    TStatement(db, "DELETE FROM wrong WHERE attempt IN (SELECT id FROM attempt WHERE scheme = ?)")
        .Run(scheme);
    TStatement(db, "DELETE FROM attempt WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM stat WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM confusion WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM day WHERE scheme = ?").Run(scheme);
    TStatement(db, "DELETE FROM scheme WHERE name = ?").Run(scheme);
}

// Version 1 to 2: the totals, rebuilt from every answer in the order they were given.
void MigrateFrom1(const QSqlDatabase &db)
{
    for (const char *sql : kTotalTables)
        Exec(db, sql);
    TStatement answers(db, "SELECT id, scheme, syllable, code, hint, shown, g1, g2, lit1, lit2,"
                           " away FROM attempt ORDER BY id");
    answers.Run();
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
        wrongs.Run(answers.Value(0));
        while (wrongs.Next())
            a.Wrong.push_back({wrongs.Value(0).toInt(), wrongs.Value(1).toString()[0].toLatin1(),
                               wrongs.Value(2).toString()[0].toLatin1()});
        AddToTotals(db, a);
    }
}

QString NewConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("Morvaunt record %1").arg(++count);
}

// A named connection of the calling thread, closed and removed with this object.
class TConnection
{
public:
    TConnection(const AnsiString &fileName, bool readOnly) : FName(NewConnectionName())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(ToUnicode(fileName));
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            throw ERecord{Reason("无法打开", db.lastError())};
    }
    ~TConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(FName, false); }

private:
    QString FName;
};

// The version of an existing file of ours, or 0 for a database without tables; throws for a file
// that is no database or someone else's. Reads only.
int VersionOf(const QSqlDatabase &db)
{
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        throw ERecord{Reason("不是学习记录文件", tables.lastError())};
    std::set<QString> names;
    while (tables.next())
        names.insert(tables.value(0).toString());
    if (names.empty())
        return 0;
    if (!names.count(QStringLiteral("meta")))
        throw ERecord{Reason("不是本程序的学习记录文件")};
    QSqlQuery meta(db);
    meta.prepare(QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    meta.bindValue(0, QStringLiteral("program"));
    if (!meta.exec() || !meta.next() || meta.value(0).toString() != kProgram)
        throw ERecord{Reason("不是本程序的学习记录文件")};
    meta.bindValue(0, QStringLiteral("schema"));
    bool number = false;
    const int version = meta.exec() && meta.next() ? meta.value(0).toString().toInt(&number) : 0;
    if (!number || version < 1)
        throw ERecord{Reason("不是本程序的学习记录文件")};
    if (version > kSchemaVersion)
        throw ERecord{Reason("由更新版本的程序写成，本版本无法使用")};
    return version;
}

// Writable by us, and marked writable for someone: a file or folder with no write permission at all
// is taken as read-only even by a user who could write it anyway.
bool Writable(const QFileInfo &info)
{
    return info.isWritable() &&
           (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

void CheckWritable(const AnsiString &fileName)
{
    if (AnsiString reason; !ForceDirectories(ExtractFilePath(fileName), reason))
        throw ERecord{reason};
    const QFileInfo file(ToUnicode(fileName));
    // Write-ahead logging keeps two more files beside the database.
    if (!Writable(QFileInfo(file.absolutePath())))
        throw ERecord{Reason("所在文件夹不可写")};
    if (file.exists() && !Writable(file))
        throw ERecord{Reason("文件只读")};
}

// Opens the file for writing: creates the tables in a new file, migrates an older one, and
// refuses anything else before writing a byte.
void OpenForWriting(QSqlDatabase db)
{
    const int version = VersionOf(db);
    if (version == 0) {
        Exec(db, "PRAGMA journal_mode = WAL");
        TTransaction transaction(db);
        for (const char *sql : kAnswerTables)
            Exec(db, sql);
        for (const char *sql : kTotalTables)
            Exec(db, sql);
        TStatement meta(db, "INSERT INTO meta (key, value) VALUES (?, ?)");
        meta.Run(QStringLiteral("program"), kProgram);
        meta.Run(QStringLiteral("schema"), QString::number(kSchemaVersion));
        transaction.Commit();
    } else if (version < kSchemaVersion) {
        TTransaction transaction(db);
        MigrateFrom1(db);
        TStatement(db, "UPDATE meta SET value = ? WHERE key = 'schema'")
            .Run(QString::number(kSchemaVersion));
        transaction.Commit();
    }
    // The answers of the last days, for the progress window's chart, are found through this
    // index; a file made before it gets it here.
    Exec(db, "CREATE INDEX IF NOT EXISTS attempt_shown ON attempt (scheme, shown)");
    // Each answer is on the disk when its transaction ends.
    Exec(db, "PRAGMA synchronous = FULL");
}

} // namespace

AnsiString RecordFailureMessage(const AnsiString &fileName, const AnsiString &reason)
{
    return Ansi("学习记录文件“") + fileName + Ansi("”无法使用：") + reason +
           Ansi("。\r\n练习照常进行，但这次的答题不会被记录；文件保持原样。");
}

TStat TSchemeRecord::Find(const std::map<AnsiString, TStat> &items, const AnsiString &item)
{
    const auto found = items.find(item);
    return found == items.end() ? TStat() : found->second;
}

double TSchemeRecord::ConfidenceOf(const AnsiString &syllable) const
{
    AnsiString initial, final;
    SplitSyllable(syllable, initial, final);
    return Confidence(Find(Syllables, syllable), Find(Initials, initial), Find(Finals, final));
}

TRecordStore::TRecordStore(const AnsiString &fileName, TFailure onFailure)
    : FFileName(fileName), FOnFailure(std::move(onFailure)), FContext(std::make_unique<QObject>())
{
    FThread = std::thread([this] { Run(); });
}

TRecordStore::~TRecordStore()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
}

void TRecordStore::Add(TAttempt attempt)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FFailed)
            return;
        FQueue.push_back({std::move(attempt), AnsiString()});
    }
    FWake.notify_one();
}

bool TRecordStore::Clear(const AnsiString &scheme)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FFailed)
            return false;
        FQueue.push_back({TAttempt(), scheme});
    }
    FWake.notify_one();
    Wait();
    return !Failed();
}

void TRecordStore::Wait()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FIdle.wait(lock, [this] { return FQueue.empty() && !FBusy; });
}

bool TRecordStore::Failed() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FFailed;
}

void TRecordStore::Run()
{
    const auto fail = [this](const AnsiString &reason) {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FFailed = true;
            FQueue.clear();
        }
        const AnsiString message = RecordFailureMessage(FFileName, reason);
        if (FOnFailure)
            QMetaObject::invokeMethod(
                FContext.get(), [this, message] { FOnFailure(message); }, Qt::QueuedConnection);
    };
    std::unique_ptr<TConnection> connection;
    try {
        CheckWritable(FFileName);
        connection = std::make_unique<TConnection>(FFileName, false);
        OpenForWriting(connection->Db());
    } catch (const ERecord &error) {
        fail(error.Reason);
    }
    for (;;) {
        TJob job;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FBusy = false;
            FIdle.notify_all();
            FWake.wait(lock, [this] { return !FQueue.empty() || FStopping; });
            if (FQueue.empty())
                break;
            job = std::move(FQueue.front());
            FQueue.pop_front();
            FBusy = true;
        }
        try {
            QSqlDatabase db = connection->Db();
            TTransaction transaction(db);
            if (job.ClearScheme.empty())
                AddAnswer(db, job.Attempt);
            else
                ClearScheme(db, job.ClearScheme);
            transaction.Commit();
        } catch (const ERecord &error) {
            fail(error.Reason);
        }
    }
}

namespace {

// Runs read on a read-only connection to an existing file of ours; a missing file is read as
// empty. False, with the message for the learner, when the file cannot be read.
bool ReadFile(const AnsiString &fileName, AnsiString &error,
              const std::function<void(const QSqlDatabase &db)> &read)
{
    try {
        if (!QFileInfo::exists(ToUnicode(fileName)))
            return true;
        const TConnection connection(fileName, true);
        if (VersionOf(connection.Db()) < kSchemaVersion)
            throw ERecord{Reason("版本较旧，须先由程序打开一次以升级")};
        read(connection.Db());
        return true;
    } catch (const ERecord &failure) {
        error = RecordFailureMessage(fileName, failure.Reason);
        return false;
    }
}

// The middle of each list of times, or the mean of the middle two; the lists are sorted on the
// way.
void MediansOf(std::map<AnsiString, std::vector<int>> &times, std::map<AnsiString, int> &medians)
{
    for (auto &[item, list] : times) {
        std::sort(list.begin(), list.end());
        const size_t half = list.size() / 2;
        medians[item] = list.size() % 2 ? list[half] : (list[half - 1] + list[half]) / 2;
    }
}

} // namespace

bool TRecordStore::Read(const AnsiString &fileName, const AnsiString &scheme, TSchemeRecord &record,
                        AnsiString &error)
{
    record = TSchemeRecord();
    const bool read = ReadFile(fileName, error, [&](const QSqlDatabase &db) {
        const QString name = ToUnicode(scheme);
        TStatement draws(db, "SELECT draws FROM scheme WHERE name = ?");
        draws.Run(name);
        record.Draws = draws.Next() ? draws.Value(0).toLongLong() : 0;
        TStatement stats(db, "SELECT kind, item, n, m, e, t, k, last FROM stat WHERE scheme = ?");
        stats.Run(name);
        while (stats.Next()) {
            TStat stat;
            stat.n = stats.Value(2).toInt();
            stat.m = stats.Value(3).toInt();
            stat.e = stats.Value(4).toDouble();
            stat.t = stats.Value(5).toDouble();
            stat.k = stats.Value(6).toInt();
            stat.last = stats.Value(7).toLongLong();
            std::map<AnsiString, TStat> *items[] = {&record.Syllables, &record.Initials,
                                                    &record.Finals, &record.Keys};
            const int kind = stats.Value(0).toInt();
            if (kind >= 0 && kind < 4)
                (*items[kind])[stats.Value(1).toString().toStdString()] = stat;
        }
        TStatement confusions(db, "SELECT syllable, expected, pressed, count FROM confusion"
                                  " WHERE scheme = ? ORDER BY syllable, count DESC");
        confusions.Run(name);
        while (confusions.Next())
            record.Confusions.push_back({confusions.Value(0).toString().toStdString(),
                                         confusions.Value(1).toString()[0].toLatin1(),
                                         confusions.Value(2).toString()[0].toLatin1(),
                                         confusions.Value(3).toInt()});
        TStatement days(db, "SELECT day, attempts, clean, timed, ms FROM day WHERE scheme = ?"
                            " ORDER BY day");
        days.Run(name);
        while (days.Next())
            record.Days.push_back({days.Value(0).toString().toStdString(), days.Value(1).toInt(),
                                   days.Value(2).toInt(), days.Value(3).toInt(),
                                   days.Value(4).toLongLong()});
    });
    if (!read)
        record = TSchemeRecord();
    return read;
}

bool TRecordStore::ReadMedianTimes(const AnsiString &fileName, const AnsiString &scheme,
                                   std::map<AnsiString, int> &medians, AnsiString &error)
{
    medians.clear();
    return ReadFile(fileName, error, [&](const QSqlDatabase &db) {
        TStatement answers(db, "SELECT syllable, g1 + g2 FROM attempt WHERE scheme = ?"
                               " AND away = 0 AND g1 <= ? AND g2 <= ?");
        answers.Run(ToUnicode(scheme), kAwayMs, kAwayMs);
        std::map<AnsiString, std::vector<int>> times;
        while (answers.Next())
            times[answers.Value(0).toString().toStdString()].push_back(answers.Value(1).toInt());
        MediansOf(times, medians);
    });
}

bool TRecordStore::ReadDayMedians(const AnsiString &fileName, const AnsiString &scheme,
                                  long long since, std::map<AnsiString, int> &medians,
                                  AnsiString &error)
{
    medians.clear();
    return ReadFile(fileName, error, [&](const QSqlDatabase &db) {
        TStatement answers(db, "SELECT shown, g1 + g2 FROM attempt WHERE scheme = ? AND shown >= ?"
                               " AND away = 0 AND g1 <= ? AND g2 <= ?");
        answers.Run(ToUnicode(scheme), qlonglong(since), kAwayMs, kAwayMs);
        // The answers come in the index's order, by time: the local day and its bounds are
        // worked out once per day, not once per answer.
        std::map<AnsiString, std::vector<int>> times;
        std::vector<int> *list = nullptr;
        long long dayStart = 0, dayEnd = 0;
        while (answers.Next()) {
            const long long shown = answers.Value(0).toLongLong();
            if (!list || shown < dayStart || shown >= dayEnd) {
                const QDate date = QDateTime::fromMSecsSinceEpoch(shown).date();
                dayStart = date.startOfDay().toMSecsSinceEpoch();
                dayEnd = date.addDays(1).startOfDay().toMSecsSinceEpoch();
                list = &times[date.toString(Qt::ISODate).toStdString()];
            }
            list->push_back(answers.Value(1).toInt());
        }
        MediansOf(times, medians);
    });
}
