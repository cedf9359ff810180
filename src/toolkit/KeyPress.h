#pragma once

#include "toolkit/Text.h"

// A key pressed in an edit box, before the box takes it.
struct TKeyPress
{
    // The key as printed on it: a capital letter, a digit or a punctuation mark ("P", ";"), '\t'
    // for Tab with or without Shift; 0 for any other key.
    char Key = 0;
    AnsiString Text; // what the key types, as program text; empty when it types nothing
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Meta = false; // the Windows or Super key
};

// What an edit box does with a key pressed: takes it as ever, drops it, or types Text instead.
struct TKeyUse
{
    enum TAction { Usual, Drop, Type };
    TAction Action = Usual;
    AnsiString Text;
};
