#include "pick/Focus.h"

#include "Names.h"

#include <bitset>

TFocus::TFocus(const AnsiString &letters)
{
    for (char c : letters)
        Set(KeySlotOf(c), true);
}

void TFocus::Set(int slot, bool on)
{
    if (slot >= 0 && slot < kKeyCount)
        FKeys[size_t(slot)] = on;
}

AnsiString TFocus::Letters() const
{
    AnsiString letters;
    for (int slot = 0; slot < kKeyCount; ++slot)
        if (Has(slot))
            letters += slot == kSemicolonSlot ? ';' : char('a' + slot);
    return letters;
}

AnsiString TFocus::Shown() const
{
    AnsiString shown;
    for (int slot = 0; slot < kKeyCount; ++slot)
        if (Has(slot)) {
            if (!shown.empty())
                shown += ' ';
            shown += KeyLetter(slot);
        }
    return shown;
}

bool TFocus::AllowsCode(const AnsiString &code) const
{
    for (char c : code)
        if (Has(KeySlotOf(c)))
            return true;
    return false;
}

namespace {

const AnsiString kSection = Ansi(settings::kSection);
const AnsiString kFocusKey = Ansi(settings::kFocus);

} // namespace

TFocus SavedFocus(const TIniFile &settings)
{
    return TFocus(settings.ReadString(kSection, kFocusKey, AnsiString()));
}

void SaveFocus(TIniFile &settings, const TFocus &focus)
{
    if (SavedFocus(settings) != focus)
        settings.WriteString(kSection, kFocusKey, focus.Letters());
}

std::vector<int> KeysOfCodes(const std::vector<AnsiString> &codes)
{
    std::bitset<kKeyCount> used;
    for (const AnsiString &code : codes)
        for (char c : code)
            if (KeySlotOf(c) >= 0)
                used[size_t(KeySlotOf(c))] = true;
    std::vector<int> keys;
    for (int slot = 0; slot < kKeyCount; ++slot)
        if (used[size_t(slot)])
            keys.push_back(slot);
    return keys;
}
