#pragma once

#include "core/Names.h"
#include "pick/Focus.h"
#include "pick/Pick.h"
#include "core/Settings.h"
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

TTrainerChoices ReadChoices(const TSettings &settings);
