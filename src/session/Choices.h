#pragma once

#include "core/Names.h"
#include "pick/Focus.h"
#include "pick/Pick.h"
#include "toolkit/IniFile.h"
#include "toolkit/Text.h"

// What the learner chose, as the settings file keeps it (section 常规), for the start of a session.
struct TTrainerChoices
{
    AnsiString Scheme;
    int HintMode = 0; // THintMode
    TPickMode Pick = TPickMode::Random;
    TFocus Focus;
    bool Characters = false, CharactersOnly = false;
};

// The default scheme, drilled until the learner chooses another.
extern const char *const kDefaultScheme;

TTrainerChoices ReadChoices(const TIniFile &settings);
// Keeps a choice: written only when the file holds another value, a missing key read as missing
// (by default a value no line holds, so that a missing key is always written). A choice never
// changed from what the file means is never written.
void KeepChoice(TIniFile *settings, const char *key, const AnsiString &value,
                const AnsiString &missing = "\n");
