/*
 * Hands values to one writing thread through a single slot, FJob, guarded by FMutex. Keep fills
 * the slot and wakes Run, which empties it and writes with the mutex free, so Keep does not wait
 * for a write. The destructor sets FStopping, but Run leaves only once the slot is empty.
 */
#include "words/SettingWriter.h"

#include <exception>
#include <utility>

TSettingWriter::~TSettingWriter()
{
    if (!FThread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
}

void TSettingWriter::Keep(const TSettings &settings, const char *key, const AnsiString &value)
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        // Replaces a job not yet begun, even one for another key. The key is kept as a pointer and
        // must outlive the write.
        FJob = TJob{settings, key, value};
        if (!FThread.joinable())
            FThread = std::thread([this] { Run(); });
    }
    FWake.notify_all();
}

void TSettingWriter::Wait()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FIdle.wait(lock, [this] { return !FJob && !FBusy; });
}

void TSettingWriter::Run()
{
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FWake.wait(lock, [this] { return FJob || FStopping; });
        if (!FJob)
            break;
        TJob job = std::move(*FJob);
        FJob.reset();
        // Set under the same lock that empties the slot, or Wait could return before the write.
        FBusy = true;
        lock.unlock();
        try {
            job.Settings.Keep(job.Key, job.Value);
        } catch (const std::exception &) {
            // Dropped: the window's own write at close tells what fails.
        }
        lock.lock();
        FBusy = false;
        FIdle.notify_all();
    }
}
