#include "record/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSqlError>
#include <QUrl>

#include <atomic>

namespace {

// SQLite's primary result codes (the low byte of an extended one) of faults that may pass: a lock,
// a shortage of memory or disk space, an error of the disk or of the file system's locking. The
// others (a damaged file, someone else's, a read-only one, no driver) stay as they are.
constexpr int kBusy = 5, kLocked = 6, kNoMemory = 7, kIoError = 10, kFull = 13, kProtocol = 15;

QString NewConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("Morvaunt record %1").arg(++count);
}

} // namespace

ERecord RecordError(const char *utf8, const QSqlError &error)
{
    ERecord failure{Ansi(utf8), false};
    if (!error.isValid())
        return failure;
    if (!error.text().isEmpty())
        failure.Reason += " (" + FromUnicode(error.text()) + ")";
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    failure.Transient = number && (code == kBusy || code == kLocked || code == kNoMemory ||
                                   code == kIoError || code == kFull || code == kProtocol);
    return failure;
}

TStatement::TStatement(const QSqlDatabase &db, const char *sql) : FQuery(db)
{
    // Rows are read once, in order: none is kept once the next is read.
    FQuery.setForwardOnly(true);
    if (!FQuery.prepare(QString::fromLatin1(sql)))
        throw RecordError("无法读写学习记录", FQuery.lastError());
}

void TStatement::Exec()
{
    if (!FQuery.exec())
        throw RecordError("无法读写学习记录", FQuery.lastError());
}

void Exec(const QSqlDatabase &db, const char *sql)
{
    TStatement(db, sql).Run();
}

// Begun and ended by statements of our own: the driver's own calls report a failed COMMIT without
// SQLite's code, and a full disk shows just there, in write-ahead logging.
TTransaction::TTransaction(QSqlDatabase &db) : FDb(db)
{
    Exec(FDb, "BEGIN");
}

TTransaction::~TTransaction()
{
    // SQLite may have rolled back by itself already after a failure: that is no fault here.
    if (!FDone)
        QSqlQuery(FDb).exec(QStringLiteral("ROLLBACK"));
}

void TTransaction::Commit()
{
    Exec(FDb, "COMMIT");
    FDone = true;
}

TConnection::TConnection(const AnsiString &fileName, int busyMs) : FName(NewConnectionName())
{
    Open(ToUnicode(fileName), QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
}

TConnection::TConnection(const AnsiString &fileName) : FName(NewConnectionName())
{
    const QString name = ToUnicode(fileName);
    const QString log = name + QStringLiteral("-wal");
    // A writer keeps its log and its shared memory beside the file while it is open, and removes
    // them at its close: with both there it is read as it is, which makes neither. Without the
    // log there is nothing but the file to read, whatever shared memory a crash left.
    const bool hasLog = QFileInfo::exists(log);
    if (hasLog && QFileInfo::exists(name + QStringLiteral("-shm"))) {
        Open(name, QStringLiteral("QSQLITE_OPEN_READONLY"));
        return;
    }
    if (!hasLog) {
        OpenUnchanging(name);
        return;
    }
    // A log alone holds answers the file lacks, and SQLite reads it only through shared memory it
    // would make beside the file and leave there.
    FCopy = std::make_unique<QTemporaryDir>();
    const QString copy = FCopy->filePath(QStringLiteral("Morvaunt.db"));
    if (!FCopy->isValid() || !QFile::copy(name, copy) ||
        !QFile::copy(log, copy + QStringLiteral("-wal")))
        throw ERecord{Ansi("无法复制它的日志以读取")};
    Open(copy, QStringLiteral("QSQLITE_OPEN_READONLY"));
}

void TConnection::OpenUnchanging(const QString &name)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath());
    url.setQuery(QStringLiteral("immutable=1"));
    Open(url.toString(QUrl::FullyEncoded),
         QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
}

void TConnection::Open(const QString &name, const QString &options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    db.setDatabaseName(name);
    db.setConnectOptions(options);
    if (!db.open())
        throw RecordError("无法打开", db.lastError());
}

TConnection::~TConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(FName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FName);
}
