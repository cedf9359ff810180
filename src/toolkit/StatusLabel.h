#pragma once

#include "toolkit/Controls.h"

// A one-line label for figures that change while the words around them stay: "本次答对 12，...".
// It takes its size from its caption as TLabel does, and draws the caption as a label draws it,
// but it lays out each digit and each run of words between digits on its own and keeps them: a new
// caption lays out and redraws only the runs that changed or moved.
class TStatusLabel : public TControl
{
public:
    explicit TStatusLabel(TForm &owner);
    AnsiString Caption() const;
    void SetCaption(const AnsiString &caption);
    // Shows caption with its right edge at right and its top at top; hidden while it is empty.
    // Nothing is laid out again when it shows so already.
    void ShowAt(const AnsiString &caption, int right, int top);

private:
    // As set, so that a keystroke that leaves it as it is compares bytes, not a conversion.
    AnsiString FCaption;
};
