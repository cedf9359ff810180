#pragma once

#include "toolkit/Text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlError;
class QTemporaryDir;

// The record's file through SQLite: statements that throw, transactions, connections.

// A failed step: its reason is what the learner is told. Transient: a fault that may clear by
// itself (a lock held by another program, a full disk), worth trying again.
struct ERecord
{
    AnsiString Reason;
    bool Transient = false;
};

// The reason, with SQLite's own words when there are any, and whether the fault may pass.
ERecord RecordError(const char *utf8, const QSqlError &error);

// A prepared statement with bound values that throws on failure.
class TStatement
{
public:
    TStatement(const QSqlDatabase &db, const char *sql);
    template <typename... Values> TStatement &Run(const Values &...values)
    {
        int i = 0;
        (FQuery.bindValue(i++, QVariant(values)), ...);
        Exec();
        return *this;
    }
    bool Next() { return FQuery.next(); }
    QVariant Value(int i) const { return FQuery.value(i); }
    QVariant LastId() const { return FQuery.lastInsertId(); }

private:
    void Exec();
    QSqlQuery FQuery;
};

void Exec(const QSqlDatabase &db, const char *sql);

class TTransaction
{
public:
    explicit TTransaction(QSqlDatabase &db);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    void Commit();

private:
    QSqlDatabase &FDb;
    bool FDone = false;
};

// A named connection of the calling thread, closed and removed with this object.
class TConnection
{
public:
    // For writing, waiting up to busyMs on another connection's lock.
    TConnection(const AnsiString &fileName, int busyMs);
    // For reading only, leaving the folder as it was found. A file with no write-ahead log beside
    // it (no writer has it open) is opened as unchanging, so that reading needs no write access
    // anywhere; one whose log was left without its shared memory (a writer that crashed) is read
    // from a copy of the two elsewhere, where SQLite makes the shared memory it needs.
    explicit TConnection(const AnsiString &fileName);
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;
    QSqlDatabase Db() const { return QSqlDatabase::database(FName, false); }

private:
    void Open(const QString &name, const QString &options);
    void OpenUnchanging(const QString &name);
    QString FName;
    std::unique_ptr<QTemporaryDir> FCopy;
};
