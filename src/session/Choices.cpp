/*
 * Reads the saved choices into plain data for the start of a session, changing nothing in the
 * settings.
 */
#include "session/Choices.h"

#include "core/Drill.h"
#include "core/Names.h"

const char *const kDefaultScheme = "鹤氏双拼";

TTrainerChoices ReadChoices(const TSettings &settings)
{
    TTrainerChoices choices;
    choices.Scheme = settings.Read(settings::kScheme, Ansi(kDefaultScheme));
    choices.HintMode = HintModeNamed(settings.Read(settings::kHintMode));
    choices.Pick = PickModeOf(settings.Read(settings::kPickMode));
    choices.Focus = SavedFocus(settings);
    // Only "1" turns a switch on; a missing or different value leaves it off.
    choices.Characters = settings.Read(settings::kCharacters) == "1";
    choices.CharactersOnly = settings.Read(settings::kCharactersOnly) == "1";
    return choices;
}
