#pragma once

#include "main.h"
#include "toolkit/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class QLineEdit;

// What the run would otherwise have shown or sounded; the boxes and the beep stay silent.
struct TBenchRecord
{
    std::vector<AnsiString> Errors;
    int Beeps = 0;
};
TBenchRecord &Record();

// A trainer window started on the shipped data, as at a user's start; the view and the window
// go with it. A start-up that failed ends the benchmark with its error.
class TStartedWindow
{
public:
    explicit TStartedWindow(benchmark::State &state);
    ~TStartedWindow();
    TStartedWindow(const TStartedWindow &) = delete;
    TStartedWindow &operator=(const TStartedWindow &) = delete;

    bool Ok() const { return FOk; }
    TfrmMain &Form() const { return *FForm; }
    QLineEdit *Box() const;

private:
    std::unique_ptr<TfrmMain> FForm;
    bool FOk = false;
};

// Shows a new trainer window, which runs its whole start-up, and lets the first paint happen.
std::unique_ptr<TfrmMain> StartWindow();
// Releases what a start-up made that outlives the window: the view and the settings file.
void ReleaseWindow(std::unique_ptr<TfrmMain> &form);
