#pragma once

#include "core/Settings.h"
#include "toolkit/Text.h"

// The status line's word on how to open the menu, which nothing in the window shows: said until
// the learner has opened the menu once, in this session or an earlier one, then never again.
class TMenuHint
{
public:
    // Whether an earlier session opened the menu, as the settings file keeps it.
    void Read(const TSettings &settings);
    // The menu opened. The first time the hint goes, and the settings file is written unless it
    // says so already; returns whether the hint went now.
    bool Opened(TSettings *settings);
    // The text for the status line, or empty once the menu has been opened.
    AnsiString Text() const;

private:
    bool FDue = true;
};

// The status line from its parts, each left out when empty.
AnsiString JoinStatus(const AnsiString &text, const AnsiString &part);
