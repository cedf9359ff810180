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

// The record of answers: one SQLite file, written by a worker thread of its own so that the
// window never waits on the disk. Every answer is a row, and the totals that the statistics show
// are kept beside the rows and updated with each one, in the same transaction (Schema.h). The
// file is read through RecordReader.h.
class TRecordStore
{
public:
    using TFailure = std::function<void(const AnsiString &message)>;

    // Opens the file on the worker thread, creating it if missing. A file that is not a
    // database, not ours, of a newer version, or cannot be written is left as it is; then, and
    // on any later failed write, onFailure gets one message on the UI thread and nothing more is
    // written.
    TRecordStore(const AnsiString &fileName, TFailure onFailure);
    // Finishes the answers queued so far.
    ~TRecordStore();
    TRecordStore(const TRecordStore &) = delete;
    TRecordStore &operator=(const TRecordStore &) = delete;

    // Queues one answer; returns at once.
    void Add(TAttempt attempt);
    // Removes everything recorded under one scheme, in one transaction after the answers queued
    // so far; other schemes keep theirs. Returns when it is done: false when the store had failed
    // or failed now.
    bool Clear(const AnsiString &scheme);
    // Returns when every answer queued so far is written (or the store has failed).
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
    std::thread FThread;
};

// The message the learner sees when the record cannot be used.
AnsiString RecordFailureMessage(const AnsiString &fileName, const AnsiString &reason);
