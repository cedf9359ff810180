#pragma once

#include "record/Attempt.h"
#include "record/Stats.h"
#include "toolkit/Text.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

// How often one key was pressed for another in one syllable.
struct TConfusion
{
    AnsiString Syllable;
    char Expected = 0;
    char Pressed = 0;
    int Count = 0;
};

// One day's answers under one scheme.
struct TDayFigures
{
    AnsiString Day; // yyyy-mm-dd, local time
    int Attempts = 0;
    int Clean = 0;         // answered with no wrong key
    int Timed = 0;         // of them, with usable timing
    long long CleanMs = 0; // their whole time, each gap counted at most kGapCapMs
};

// What the record knows of one scheme, read from its stored totals (never from every answer).
struct TSchemeRecord
{
    std::map<AnsiString, TStat> Syllables;
    std::map<AnsiString, TStat> Initials; // "" for syllables without a consonant initial
    std::map<AnsiString, TStat> Finals;
    std::map<AnsiString, TStat> Keys; // "a" to "z", by the key expected
    std::vector<TConfusion> Confusions;
    std::vector<TDayFigures> Days; // oldest first
    long long Draws = 0;           // answers recorded under the scheme

    // What is known of an item; a zero stat when nothing is.
    static TStat Find(const std::map<AnsiString, TStat> &items, const AnsiString &item);
    double ConfidenceOf(const AnsiString &syllable) const;
};

// The record of answers: one SQLite file, written by a worker thread of its own so that the
// window never waits on the disk. Every answer is a row, and the totals that the statistics show
// are kept beside the rows and updated with each one, in the same transaction.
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

    // Reads one scheme's totals. A missing file is an empty record; a file that cannot be read
    // gives false and a message. Opens the file read-only and changes nothing.
    static bool Read(const AnsiString &fileName, const AnsiString &scheme, TSchemeRecord &record,
                     AnsiString &error);
    // The median whole time in ms of each syllable's answers with usable timing. Reads every
    // answer of the scheme, so it is for the command line, not for the window.
    static bool ReadMedianTimes(const AnsiString &fileName, const AnsiString &scheme,
                                std::map<AnsiString, int> &medians, AnsiString &error);
    // The median whole time in ms of the answers with usable timing of each day (yyyy-mm-dd,
    // local time) from since on, in ms since 1970. Reads only those days' answers.
    static bool ReadDayMedians(const AnsiString &fileName, const AnsiString &scheme,
                               long long since, std::map<AnsiString, int> &medians,
                               AnsiString &error);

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
