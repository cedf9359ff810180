#pragma once

#include "toolkit/Controls.h"

#include <memory>

class QTimer;

// Milliseconds from a monotonic clock, for measuring how long something took.
long long MonotonicMs();
// Milliseconds since 1970 by the wall clock, for dating a record.
long long WallClockMs();

// A one-shot timer on the UI thread. Starting it again restarts the wait; stopping it, or
// destroying it, means OnTimer will not run for that wait.
class TTimer
{
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    void Start(int ms);
    void Stop();
    bool Active() const;

    TNotifyEvent OnTimer;

private:
    friend void FireDueTimers();
    void Fire();
    std::unique_ptr<QTimer> FTimer;
    long long FDue = -1; // on the seam's clock, when the seam drives the timers; -1 stopped
};

// With the seam's clock set, timers never run by themselves: a test moves its clock and then
// calls this to run every timer whose wait is over.
void FireDueTimers();
