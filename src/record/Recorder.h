#pragma once

#include "record/Attempt.h"
#include "toolkit/Text.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TRecordStore;

// What the window tells the record of answers, at a few points of the drill, and the figures of
// this session it shows. Times come from the toolkit's monotonic clock.
class TRecorder
{
public:
    TRecorder();
    ~TRecorder();
    TRecorder(const TRecorder &) = delete;
    TRecorder &operator=(const TRecorder &) = delete;

    // Names the file the answers go to. The store (and with it the database library) is opened
    // at its first use, the first answer or Store(): a session that answers nothing loads none of
    // it. A file that cannot be used is told once through OnNotice then, and the drill goes on
    // unrecorded.
    void Open(const AnsiString &fileName);
    // Finishes the writes queued so far; the syllable on the screen is not recorded.
    void Close();
    // The store, opened now if it is not yet; null before Open and after Close.
    TRecordStore *Store();
    // The store if it is open, without opening it.
    TRecordStore *OpenStore() const { return FStore.get(); }

    // A syllable is shown: a new attempt starts (an unfinished one is dropped).
    void Shown(const AnsiString &scheme, const AnsiString &syllable, const AnsiString &code,
               int hintMode);
    // The right key of a slot (0 or 1); lit tells whether it was lit when pressed. The right
    // second key ends the attempt.
    void Right(int slot, bool lit);
    void Wrong(int slot, char pressed);
    // The learner was elsewhere (the window lost the keys or got them back, a menu or a box
    // closed): the time of the attempt on the screen says nothing, or with none on the screen,
    // that of the next one shown. Its misses count all the same.
    void Away();
    // The practice the attempts shown from now on come from (TAttempt::Practice).
    void SetPractice(int practice) { FPractice = practice; }
    // The course's stage the attempts shown from now on are asked at (TAttempt::CourseStage).
    void SetCourseStage(int stage) { FCourseStage = stage; }

    // What the learner is to be told of the record: it cannot be used, or cannot be written for a
    // while. May come between events, from the store's retries.
    std::function<void(const AnsiString &message)> OnNotice;
    // Called with each answer as it ends, whether or not it can be stored.
    std::function<void(const TAttempt &answer)> OnAnswer;

    // "" before the first answer of the session.
    AnsiString StatusText() const;
    // This session's time so far: the gaps between syllables shown and keys, each counted at most
    // kSessionGapMs.
    long long SessionMs() const { return FSessionMs; }

private:
    AnsiString FFileName;
    std::unique_ptr<TRecordStore> FStore;
    std::optional<TAttempt> FAttempt;
    bool FAwayNext = true; // the first attempt after start-up was not read from its showing
    long long FShownAt = 0; // monotonic ms
    long long FFirstAt = -1;
    int FAnswers = 0;
    int FClean = 0;
    std::vector<int> FTimes; // whole times with usable timing, sorted
    int FPractice = 0;
    int FCourseStage = 0;
    long long FLastEventAt = -1; // monotonic ms of the last syllable shown or key
    long long FSessionMs = 0;
    // Counts the gap since the last event, capped, into the session and the attempt.
    void Event(long long now);
};

// The status line: answers, the share with no wrong key, the median time per syllable.
AnsiString SessionStatus(int answers, int clean, const std::vector<int> &sortedTimes);
// The status line's speed: "，N 字/分" from the right answers and the session time; "" before
// any session time.
AnsiString SpeedStatus(int answers, long long sessionMs);
