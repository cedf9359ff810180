#pragma once

#include "record/Attempt.h"
#include "record/RecordReader.h"
#include "toolkit/Text.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;
class QSqlDatabase;
class TConnection;

// The record of answers: one SQLite file, written by a worker thread of its own so that the
// window never waits on the disk. Every answer is a row, and the totals that the statistics show
// are kept beside the rows and updated with each one, in the same transaction (Schema.h). The
// file is read through RecordReader.h.
class TRecordStore
{
public:
    using TFailure = std::function<void(const AnsiString &message)>;

    // Opens the file on the worker thread, creating it if missing. A file that is not a
    // database, not ours, of a newer version, damaged, or cannot be written is left as it is;
    // then, and on any later failed write that will not pass, onFailure gets one message on the
    // UI thread and nothing more is written (answers given up after such a later failure are
    // counted at close). A fault that may pass (another program's lock, a full disk) keeps the
    // answers waiting in memory, tried again after a growing pause and written in order once it
    // clears; onFailure is told once in the session that the record is waiting.
    TRecordStore(const AnsiString &fileName, TFailure onFailure);
    // Finishes the answers queued so far, trying once more where a fault held them back; those
    // still unwritten are lost, and onFailure is told how many, on the calling thread.
    ~TRecordStore();
    TRecordStore(const TRecordStore &) = delete;
    TRecordStore &operator=(const TRecordStore &) = delete;

    // Answers held in memory at most while a fault lasts; those beyond are lost.
    static constexpr size_t kMaxWaiting = 10000;

    // Queues one answer; returns at once.
    void Add(TAttempt attempt);
    // Removes everything recorded under one scheme, in one transaction after the answers queued
    // so far; other schemes keep theirs. Returns when it is done: false, with nothing removed,
    // when the store had failed, is waiting out a fault, or failed now.
    bool Clear(const AnsiString &scheme);
    // Returns when every answer queued so far is written, the store has failed, or it is waiting
    // out a fault.
    void Wait();
    bool Failed() const;

private:
    // An answer to add, or a scheme whose record goes.
    struct TJob
    {
        TAttempt Attempt;
        AnsiString ClearScheme;
    };
    void Run();
    // Writes the job at the head of the queue, or opens the file when it is not open yet.
    void Step(std::unique_ptr<TConnection> &connection, const TJob *job);
    void Tell(const AnsiString &message);
    void Pause(int ms);

    const AnsiString FFileName;
    const TFailure FOnFailure;
    std::unique_ptr<QObject> FContext; // on the UI thread: failures are posted to it
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::deque<TJob> FQueue;
    bool FBusy = true; // opening counts as busy
    bool FStopping = false;
    bool FFailed = false;
    bool FFaulty = false; // the last write met a fault that may pass; the queue waits
    bool FToldWaiting = false;
    bool FShortWait = false; // the connection waits on no lock (the store's thread alone)
    AnsiString FFault; // the last such fault
    int FLost = 0;     // answers given up: beyond kMaxWaiting, unwritten at close, or after the
                       // file failed for good once in use
    bool FInUse = false; // the file was opened for writing
    bool FClearDone = false;
    bool FCleared = false;
    std::thread FThread;
};

// The message the learner sees when the record cannot be used.
AnsiString RecordFailureMessage(const AnsiString &fileName, const AnsiString &reason);

// Where a test takes the place of the store's pauses and of a fault of the disk. Each member left
// as it is means the real thing; the program itself never sets any of them.
struct TRecordSeam
{
    // How long a write waits on another connection's lock before it fails (while no fault holds
    // the answers back).
    int BusyMs = 1000;
    // The pause before the store tries a failed write again; empty: a real one, cut short at
    // close.
    std::function<void(int ms)> Pause;
    // Asked before each write: a reason returned fails it as a passing fault would.
    std::function<AnsiString()> Fault;
    // Given the store's connection before each write, on the store's thread (to set a limit of
    // the file's size, say).
    std::function<void(const QSqlDatabase &db)> BeforeWrite;
};
TRecordSeam &RecordSeam();
