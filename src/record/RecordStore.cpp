#include "record/RecordStore.h"

#include "record/Database.h"
#include "record/Schema.h"

#include <QFileInfo>
#include <QObject>

namespace {

// How long a write waits on another connection's lock before it fails.
constexpr int kBusyMs = 5000;

// Writable by us, and marked writable for someone: a file or folder with no write permission at all
// is taken as read-only even by a user who could write it anyway.
bool Writable(const QFileInfo &info)
{
    return info.isWritable() &&
           (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

void CheckWritable(const AnsiString &fileName)
{
    const QFileInfo file(ToUnicode(fileName));
    // Write-ahead logging keeps two more files beside the database.
    if (!Writable(QFileInfo(file.absolutePath())))
        throw ERecord{Ansi("所在文件夹不可写")};
    if (file.exists() && !Writable(file))
        throw ERecord{Ansi("文件只读")};
}

} // namespace

AnsiString RecordFailureMessage(const AnsiString &fileName, const AnsiString &reason)
{
    return Ansi("学习记录文件“") + fileName + Ansi("”无法使用：") + reason +
           Ansi("。\r\n练习照常进行，但这次的答题不会被记录；文件保持原样。");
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
        connection = std::make_unique<TConnection>(FFileName, kBusyMs);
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
                WriteAnswer(db, job.Attempt);
            else
                ClearScheme(db, job.ClearScheme);
            transaction.Commit();
        } catch (const ERecord &error) {
            fail(error.Reason);
        }
    }
}
