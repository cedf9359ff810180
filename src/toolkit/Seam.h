#pragma once

#include "toolkit/Text.h"

#include <cstdint>
#include <functional>

class QDialog;
class TOpenDialog;

// Where a test takes the place of what the program would otherwise do for real: the modal boxes,
// the file dialog, the beep, the executable's own name, the random source and the clocks. Each
// member left empty means the real thing; the program itself never sets any of them.
struct TToolkitSeam
{
    std::function<void(const AnsiString &message)> ErrorBox;
    std::function<void(const AnsiString &text, const AnsiString &caption, unsigned flags)>
        MessageBox;
    // The button (IDYES or IDNO) that closes a Yes/No box shown through MessageBox above.
    int MessageBoxAnswer = 0;
    // Gets the dialog as the program set it up; sets its FileName and returns true to confirm.
    std::function<bool(TOpenDialog &dialog)> OpenDialog;
    // Gets a dialog of the program's own as the program set it up, in place of running it
    // modally; returns its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog &dialog)> Dialog;
    std::function<void()> Beep;
    // Told each note shown in a window's notice line (NoticeLine.h); the note shows all the same.
    std::function<void(const AnsiString &text)> Notice;
    AnsiString ExeFileName;
    // Returns a number from 0 to n - 1.
    std::function<std::uint32_t(std::uint32_t n)> Random;
    // Milliseconds of a monotonic clock. While set, timers wait on it and run only when the test
    // calls FireDueTimers (Timer.h).
    std::function<long long()> Clock;
    // Milliseconds since 1970 by the wall clock.
    std::function<long long()> WallClock;
};

TToolkitSeam &Seam();
