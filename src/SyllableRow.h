#pragma once

#include "session/View.h"
#include "toolkit/Controls.h"

// The top of the trainer window under syllable practice: the syllable, its character beside it or
// in its place, and the hint right of both; under a word or a text the hint goes under the row.
class TSyllableRow
{
public:
    // The window's labels, which outlive the row.
    TSyllableRow(TLabel &syllable, TLabel &character, TLabel &hint)
        : FSyllable(syllable), FCharacter(character), FHint(hint)
    {
    }
    void Show(const TView &view);

private:
    TLabel &FSyllable, &FCharacter, &FHint;
    // What the labels show.
    int FPrompt = 0;
    bool FRow = false;
    AnsiString FText, FCharacterText;
    bool FCharacterOnly = false;
};
