#pragma once

#include "app/main.h"
#include "support/ProgramFolder.h"
#include "toolkit/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class QLineEdit;
class QTemporaryDir;

// What the run would otherwise have shown or sounded; the boxes and the beep stay silent.
struct TBenchRecord
{
    std::vector<AnsiString> Errors;
    int Beeps = 0;
};
TBenchRecord &Record();

// A program folder of its own holding the shipped data, some of it replaced by the benchmark: the
// windows started while it lives read their data from it.
class TShippedFolder : public TProgramFolder
{
public:
    TShippedFolder() { FOk = TProgramFolder::Ok() && CopyAllShippedData(); }
    bool Ok() const { return FOk; }

private:
    bool FOk = false;
};
// The default scheme's file name in the program folder.
extern const char *const kSchemeFile;
// The shipped syllable list repeated, line by line, up to count lines.
AnsiString ManySyllables(int count);
// The shipped default scheme followed by made-up part lines on every key, lines in all.
AnsiString LongScheme(int lines);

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
    // A learner answers a syllable a second at most: the last answer is on the disk before the
    // next one, as it would be.
    void WaitForRecord() const;

private:
    std::unique_ptr<TfrmMain> FForm;
    bool FOk = false;
};

// Shows a new trainer window, which runs its whole start-up, and lets the first paint happen.
std::unique_ptr<TfrmMain> StartWindow();
// Releases what a start-up made that outlives the window: the view and the settings file.
void ReleaseWindow(std::unique_ptr<TfrmMain> &form);
