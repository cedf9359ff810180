#include "session/Choices.h"

#include "core/Drill.h"
#include "core/Names.h"

const char *const kDefaultScheme = "鹤氏双拼";

namespace {

const AnsiString kSection = Ansi(settings::kSection);

} // namespace

TTrainerChoices ReadChoices(const TIniFile &settings)
{
    TTrainerChoices choices;
    choices.Scheme = settings.ReadString(kSection, Ansi(settings::kScheme), Ansi(kDefaultScheme));
    choices.HintMode = HintModeNamed(settings.ReadString(kSection, Ansi(settings::kHintMode), ""));
    choices.Pick = SavedPickMode(settings);
    choices.Focus = SavedFocus(settings);
    choices.Characters = settings.ReadString(kSection, Ansi(settings::kCharacters), "") == "1";
    choices.CharactersOnly =
        settings.ReadString(kSection, Ansi(settings::kCharactersOnly), "") == "1";
    return choices;
}

void KeepChoice(TIniFile *settings, const char *key, const AnsiString &value,
                const AnsiString &missing)
{
    if (settings && settings->ReadString(kSection, Ansi(key), missing) != value)
        settings->WriteString(kSection, Ansi(key), value);
}
