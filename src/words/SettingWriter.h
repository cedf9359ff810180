#pragma once

#include "core/Settings.h"
#include "toolkit/Text.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Writes a value of the settings file on a thread of its own, so that the window never waits on
// the disk for it. Only the latest value asked is written; one that fails is dropped (the value is
// written again, and told, where the window waits for it).
class TSettingWriter
{
public:
    TSettingWriter() = default;
    // Finishes the write asked last.
    ~TSettingWriter();
    TSettingWriter(const TSettingWriter &) = delete;
    TSettingWriter &operator=(const TSettingWriter &) = delete;

    // Returns at once.
    void Keep(const TSettings &settings, const char *key, const AnsiString &value);
    // Returns when the write asked last is done.
    void Wait();

private:
    struct TJob
    {
        TSettings Settings;
        const char *Key;
        AnsiString Value;
    };
    void Run();

    std::mutex FMutex;
    std::condition_variable FWake, FIdle;
    std::optional<TJob> FJob;
    bool FBusy = false, FStopping = false;
    std::thread FThread; // started at the first write
};
