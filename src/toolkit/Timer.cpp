/*
 * Runs one-shot timers from one of two sources: a QTimer or, when the seam's clock is set, the
 * shared Waiting list that FireDueTimers checks. Start picks the source; both end in Fire, which
 * clears the wait before OnTimer runs.
 */
#include "toolkit/Timer.h"

#include "toolkit/Application.h"
#include "toolkit/Seam.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The timers waiting on the seam's clock.
std::vector<TTimer *> &Waiting()
{
    static std::vector<TTimer *> timers;
    return timers;
}

void Unwait(TTimer *timer)
{
    auto &timers = Waiting();
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}

} // namespace

long long MonotonicMs()
{
    if (Seam().Clock)
        return Seam().Clock();
    // Counts from the first call, so only the difference between two readings means anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

long long WallClockMs()
{
    if (Seam().WallClock)
        return Seam().WallClock();
    return QDateTime::currentMSecsSinceEpoch();
}

TTimer::TTimer() : FTimer(std::make_unique<QTimer>())
{
    FTimer->setSingleShot(true);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Fire(); });
}

TTimer::~TTimer()
{
    // Otherwise FireDueTimers would follow a pointer to a destroyed timer.
    Unwait(this);
}

void TTimer::Start(int ms)
{
    Stop();
    if (Seam().Clock) {
        // With the clock at 1000, Start(500) is due at 1500.
        FDue = Seam().Clock() + ms;
        Waiting().push_back(this);
    } else {
        FTimer->start(ms);
    }
}

void TTimer::Stop()
{
    FTimer->stop();
    FDue = -1;
    Unwait(this);
}

bool TTimer::Active() const
{
    return FTimer->isActive() || FDue >= 0;
}

void TTimer::Fire()
{
    // Cleared before the handler runs, so a Start made inside OnTimer keeps its new wait.
    FDue = -1;
    Unwait(this);
    Dispatch(OnTimer);
}

void FireDueTimers()
{
    if (!Seam().Clock)
        return;
    const long long now = Seam().Clock();
    // A handler may start or stop timers, so take one due timer at a time.
    for (;;) {
        // Searched afresh each round because Fire changes the list. Due timers run in the order
        // they were started, not the order they fell due.
        const auto &timers = Waiting();
        const auto due = std::find_if(timers.begin(), timers.end(),
                                      [now](const TTimer *timer) { return timer->FDue <= now; });
        if (due == timers.end())
            return;
        (*due)->Fire();
    }
}
