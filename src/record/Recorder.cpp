/*
 * Turns the drill's events into finished attempts and the session's figures. Shown starts an
 * attempt, Right and Wrong fill it in, and the right second key ends it: the figures are updated,
 * OnAnswer is told, and the attempt moves into the store, which is created then if need be. Event
 * adds up the time between these calls and has to run before an attempt is replaced or ended.
 */
#include "record/Recorder.h"

#include "record/RecordStore.h"
#include "toolkit/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

TRecorder::TRecorder() = default;

TRecorder::~TRecorder() = default;

void TRecorder::Open(const AnsiString &fileName)
{
    // The first name stays until Close clears it; a second Open before that changes nothing.
    if (FFileName.empty())
        FFileName = fileName;
}

TRecordStore *TRecorder::Store()
{
    // The callback holds this, so the store must not outlive the recorder. OnNotice is looked up
    // at each message, so it may be set after the store is opened.
    if (!FStore && !FFileName.empty())
        FStore = std::make_unique<TRecordStore>(FFileName, [this](const AnsiString &message) {
            if (OnNotice)
                OnNotice(message);
        });
    return FStore.get();
}

void TRecorder::Close()
{
    FAttempt.reset();
    FStore.reset();
    FFileName.clear();
}

void TRecorder::Shown(const AnsiString &scheme, const AnsiString &syllable, const AnsiString &code,
                      int hintMode)
{
    const long long now = MonotonicMs();
    // Counted before the new attempt exists: the gap up to now goes to the session, and to an
    // unfinished attempt about to be dropped, but not to the new one.
    Event(now);
    FAttempt.emplace();
    FAttempt->Practice = FPractice;
    FAttempt->CourseStage = FCourseStage;
    FAttempt->Scheme = scheme;
    FAttempt->Syllable = syllable;
    FAttempt->Code = code;
    FAttempt->HintMode = hintMode;
    FAttempt->Away = FAwayNext;
    FAwayNext = false;
    FAttempt->Shown = WallClockMs();
    FShownAt = now;
    FFirstAt = -1;
}

void TRecorder::Right(int slot, bool lit)
{
    if (!FAttempt)
        return;
    const long long now = MonotonicMs();
    Event(now);
    if (slot == 0) {
        // The box gets the first key back after a wrong second key: that is no new answer.
        if (FFirstAt >= 0)
            return;
        FFirstAt = now;
        // Capped at 1 << 30 ms, about 12 days, so that the long long fits an int.
        FAttempt->G1 = int(std::min<long long>(now - FShownAt, 1 << 30));
        FAttempt->Lit1 = lit;
        return;
    }
    if (FFirstAt < 0) { // both keys at once, pasted
        FFirstAt = now;
        FAttempt->G1 = int(std::min<long long>(now - FShownAt, 1 << 30));
        FAttempt->Lit1 = lit;
    }
    // For pasted keys the first key's time was set to now just above, so G2 is 0.
    FAttempt->G2 = int(std::min<long long>(now - FFirstAt, 1 << 30));
    FAttempt->Lit2 = lit;

    ++FAnswers;
    if (!FAttempt->Missed())
        ++FClean;
    if (FAttempt->TimedWhole()) {
        const int time = FAttempt->G1 + FAttempt->G2;
        // Kept sorted on insertion, as SessionStatus picks the median by position.
        FTimes.insert(std::upper_bound(FTimes.begin(), FTimes.end(), time), time);
    }
    // The answer is moved into the store's queue, so it is told first.
    if (OnAnswer)
        OnAnswer(*FAttempt);
    if (TRecordStore *store = Store())
        store->Add(std::move(*FAttempt));
    FAttempt.reset();
}

void TRecorder::Wrong(int slot, char pressed)
{
    // The slot indexes Code below, so one outside it is ignored and no time is counted for it.
    if (!FAttempt || slot < 0 || slot >= int(FAttempt->Code.size()))
        return;
    Event(MonotonicMs());
    FAttempt->Wrong.push_back({slot, FAttempt->Code[slot], pressed});
}

void TRecorder::Away()
{
    if (FAttempt)
        FAttempt->Away = true;
    else
        FAwayNext = true;
}

void TRecorder::Event(long long now)
{
    // The first event has no gap before it and just sets the starting point.
    if (FLastEventAt >= 0) {
        const long long gap = std::min<long long>(std::max(now - FLastEventAt, 0LL), kSessionGapMs);
        FSessionMs += gap;
        // The gap before a syllable is shown belongs to the session, not to the syllable.
        if (FAttempt)
            FAttempt->ActiveMs += int(gap);
    }
    FLastEventAt = now;
}

AnsiString TRecorder::StatusText() const
{
    const AnsiString status = SessionStatus(FAnswers, FClean, FTimes);
    return status.empty() ? status : status + SpeedStatus(FAnswers, FSessionMs);
}

AnsiString SpeedStatus(int answers, long long sessionMs)
{
    const double perMinute = PerMinute(answers, sessionMs);
    if (perMinute < 0)
        return AnsiString();
    char text[40];
    std::snprintf(text, sizeof text, "%ld", std::lround(perMinute));
    return Ansi("，") + text + Ansi(" 字/分");
}

AnsiString SessionStatus(int answers, int clean, const std::vector<int> &sortedTimes)
{
    if (answers == 0)
        return AnsiString();
    char text[100];
    std::snprintf(text, sizeof text, "%d", answers);
    AnsiString status = Ansi("本次答对 ") + text;
    std::snprintf(text, sizeof text, "%d%%", int(std::lround(100.0 * clean / answers)));
    status += Ansi("，一次答对 ") + text;
    if (!sortedTimes.empty()) {
        // An even count has two middle values: 900, 1200, 1600 and 2000 ms give (1200 + 1600) / 2
        // = 1400, shown as 1.4.
        const size_t half = sortedTimes.size() / 2;
        const double median = sortedTimes.size() % 2
                                  ? sortedTimes[half]
                                  : (sortedTimes[half - 1] + sortedTimes[half]) / 2.0;
        std::snprintf(text, sizeof text, "%.1f", median / 1000);
        status += Ansi("，每个音节 ") + text + Ansi(" 秒");
    }
    return status;
}
