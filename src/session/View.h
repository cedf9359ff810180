#pragma once

#include "core/Drill.h"
#include "core/Scheme.h"
#include "toolkit/KeyPress.h"
#include "toolkit/Text.h"
#include "words/Practice.h"

#include <bitset>
#include <vector>

// What the trainer window shows, as the trainer left it after an event. The window compares it
// with what it shows and changes only what differs; the fields under "this event" say what
// happened in the event itself.
struct TView
{
    // What is asked: under syllables the syllable (and its character), else the row of a word or a
    // part of a text with the cell being typed.
    TPracticeKind Kind = TPracticeKind::Syllables;
    int PromptId = 0; // another prompt, another number
    AnsiString Syllable;
    AnsiString Character;      // the syllable's character when characters are shown; "" none
    bool CharacterOnly = false; // the character stands alone, without the pinyin
    std::vector<TPromptCell> Cells;
    int CurrentCell = -1;
    AnsiString Note; // said with the row, as when a text starts over

    // The drill's end state.
    AnsiString Box;
    int Caret = 0;
    AnsiString Hint; // kept while hidden
    bool HintShown = false;
    bool CapsLock = false;
    int LitKey = -1; // the key lit, with its label or not, and one lit beside it
    bool LitLabel = false;
    int AlsoLit = -1;

    AnsiString Status; // the status line
    std::bitset<kKeyCount> Dimmed, Outlined;
    int SchemeId = 0; // another scheme, another number: the picture is laid out again

    // This event.
    bool BoxChanged = false; // the box is set to Box, with the caret at Caret
    int Beeps = 0;
    TTimerStep Timer = TTimerStep::Keep;
    TKeyUse Use;
};
