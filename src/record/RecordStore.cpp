#include "record/RecordStore.h"

#include "record/Database.h"
#include "record/Schema.h"
#include "toolkit/Files.h"

#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The pause before a failed write is tried again: doubled each time up to the last.
constexpr int kFirstPauseMs = 250;
constexpr int kLastPauseMs = 5000;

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
        throw ERecord{Ansi("所在文件夹不可写")};
    // A pipe would hold SQLite's first read until someone writes into it.
    if (file.exists() && !file.isFile())
        throw ERecord{Ansi("不是普通文件")};
    if (file.exists() && !Writable(file))
        throw ERecord{Ansi("文件只读")};
}

} // namespace

TRecordSeam &RecordSeam()
{
    static TRecordSeam seam;
    return seam;
}

AnsiString RecordWaitingMessage(const AnsiString &fileName, const AnsiString &reason)
{
    return Ansi("学习记录文件“") + fileName + Ansi("”暂时无法写入：") + reason +
           Ansi("。\r\n练习照常进行，答题先留在内存中，等文件可以写入时按顺序补写。");
}

AnsiString RecordLostMessage(const AnsiString &fileName, const AnsiString &reason, int lost)
{
    char count[32];
    std::snprintf(count, sizeof count, "%d", lost);
    return Ansi("学习记录文件“") + fileName + Ansi("”一直无法写入：") + reason + Ansi("。\r\n有 ") +
           count + Ansi(" 次答题没能记录下来。");
}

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
    if (FLost > 0 && FOnFailure)
        FOnFailure(RecordLostMessage(FFileName, FFault, FLost));
}

void TRecordStore::Add(TAttempt attempt)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FFailed) {
            FLost += int(FInUse);
            return;
        }
        if (FQueue.size() >= kMaxWaiting) {
            ++FLost;
            return;
        }
        FQueue.push_back({std::move(attempt), AnsiString()});
    }
    FWake.notify_one();
}

bool TRecordStore::Clear(const AnsiString &scheme)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FFailed || FFaulty)
            return false;
        FClearDone = false;
        FQueue.push_back({TAttempt(), scheme});
    }
    FWake.notify_one();
    std::unique_lock<std::mutex> lock(FMutex);
    FIdle.wait(lock, [this] { return FClearDone || FFailed || FFaulty; });
    if (FClearDone)
        return FCleared;
    // Held up behind answers that wait: the record stays as it is.
    FQueue.erase(std::remove_if(FQueue.begin() + 1, FQueue.end(),
                                [](const TJob &job) { return !job.ClearScheme.empty(); }),
                 FQueue.end());
    return false;
}

void TRecordStore::Wait()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FIdle.wait(lock, [this] { return (FQueue.empty() && !FBusy) || FFailed || FFaulty; });
}

bool TRecordStore::Failed() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FFailed;
}

void TRecordStore::Tell(const AnsiString &message)
{
    if (FOnFailure)
        QMetaObject::invokeMethod(
            FContext.get(), [this, message] { FOnFailure(message); }, Qt::QueuedConnection);
}

void TRecordStore::Pause(int ms)
{
    if (RecordSeam().Pause) {
        RecordSeam().Pause(ms);
        return;
    }
    std::unique_lock<std::mutex> lock(FMutex);
    FWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FStopping; });
}

void TRecordStore::Step(std::unique_ptr<TConnection> &connection, const TJob *job)
{
    if (!connection) {
        CheckWritable(FFileName);
        auto opened = std::make_unique<TConnection>(FFileName, RecordSeam().BusyMs);
        OpenForWriting(opened->Db());
        connection = std::move(opened);
        std::lock_guard<std::mutex> lock(FMutex);
        FInUse = true;
        return;
    }
    if (RecordSeam().Fault) {
        const AnsiString fault = RecordSeam().Fault();
        if (!fault.empty())
            throw ERecord{fault, true};
    }
    QSqlDatabase db = connection->Db();
    // While a fault holds the answers back, a try does not wait on a lock: the pauses between
    // tries do the waiting, and a close is not held up by a wait within one.
    bool faulty = false;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        faulty = FFaulty;
    }
    if (faulty != FShortWait) {
        const std::string busy =
            "PRAGMA busy_timeout = " + std::to_string(faulty ? 0 : RecordSeam().BusyMs);
        Exec(db, busy.c_str());
        FShortWait = faulty;
    }
    if (RecordSeam().BeforeWrite)
        RecordSeam().BeforeWrite(db);
    TTransaction transaction(db);
    if (job->ClearScheme.empty())
        WriteAnswer(db, job->Attempt);
    else
        ClearScheme(db, job->ClearScheme);
    transaction.Commit();
}

void TRecordStore::Run()
{
    std::unique_ptr<TConnection> connection;
    int pause = kFirstPauseMs;
    for (;;) {
        std::optional<TJob> job;
        bool stopping = false;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            if (FFailed) {
                FBusy = false;
                FIdle.notify_all();
                break;
            }
            if (connection) {
                if (FQueue.empty()) {
                    FBusy = false;
                    FIdle.notify_all();
                }
                FWake.wait(lock, [this] { return !FQueue.empty() || FStopping; });
                if (FQueue.empty())
                    break;
                FBusy = true;
                // Taken off the queue only once it is written.
                job = FQueue.front();
            }
            stopping = FStopping;
        }
        try {
            Step(connection, job ? &*job : nullptr);
            std::lock_guard<std::mutex> lock(FMutex);
            FFaulty = false;
            if (job) {
                FQueue.pop_front();
                if (!job->ClearScheme.empty()) {
                    FClearDone = true;
                    FCleared = true;
                    FIdle.notify_all();
                }
            }
            pause = kFirstPauseMs;
        } catch (const ERecord &error) {
            if (!error.Transient) {
                connection.reset();
                std::lock_guard<std::mutex> lock(FMutex);
                // Told before anyone waiting on the store is let go.
                Tell(RecordFailureMessage(FFileName, error.Reason));
                FFailed = true;
                // Answers of a file in use are counted at close, as those a passing fault holds.
                if (FInUse) {
                    FFault = error.Reason;
                    for (const TJob &waiting : FQueue)
                        FLost += int(waiting.ClearScheme.empty());
                }
                FQueue.clear();
                FIdle.notify_all();
                break;
            }
            {
                std::lock_guard<std::mutex> lock(FMutex);
                if (job && !job->ClearScheme.empty()) {
                    // A clear is asked for while the learner waits: it is not tried again.
                    FQueue.pop_front();
                    FClearDone = true;
                    FCleared = false;
                    FIdle.notify_all();
                    continue;
                }
                FFault = error.Reason;
                // A try that failed after the close was asked for was the last: what is still
                // unwritten is lost.
                if (stopping || FStopping) {
                    for (const TJob &waiting : FQueue)
                        FLost += int(waiting.ClearScheme.empty());
                    FQueue.clear();
                    break;
                }
                // Told before anyone waiting on the store is let go.
                if (!FToldWaiting)
                    Tell(RecordWaitingMessage(FFileName, error.Reason));
                FToldWaiting = true;
                FFaulty = true;
                FIdle.notify_all();
            }
            Pause(pause);
            pause = std::min(pause * 2, kLastPauseMs);
        }
    }
}
