#pragma once

#include "core/Scheme.h"
#include "core/Settings.h"
#include "toolkit/Text.h"

#include <bitset>
#include <vector>

// What a learner chose to drill (专项): keys, and parts by name (initials and finals, and
// kNoInitial for the syllables without a consonant initial). A syllable is asked when its code
// uses one of the keys, in either slot, or it has one of the parts.
class TFocus
{
public:
    TFocus() = default;
    // From key letters as the settings file keeps them ("vj;"); bytes that name no key are left
    // out, letters of either case count.
    explicit TFocus(const AnsiString &letters);
    // The same, with parts by name, blank-separated ("zh ch sh"); a word that is no part's name
    // (not made of small letters, nor kNoInitial) is left out.
    TFocus(const AnsiString &letters, const AnsiString &parts);

    bool Empty() const { return FKeys.none() && FParts.empty(); }
    bool Has(int slot) const { return slot >= 0 && slot < kKeyCount && FKeys[size_t(slot)]; }
    void Set(int slot, bool on);
    // The letters in lower case, a to z then ";", as the settings file keeps them: "jv;".
    AnsiString Letters() const;
    // The parts and the keys as the status line shows them: "zh ch sh J V ;".
    AnsiString Shown() const;
    // Whether a code has one of the keys in either slot.
    bool AllowsCode(const AnsiString &code) const;
    // Whether a syllable of that initial ("" for none), final and code is asked.
    bool Allows(const AnsiString &initial, const AnsiString &final, const AnsiString &code) const;

    bool HasPart(const AnsiString &part) const;
    void SetPart(const AnsiString &part, bool on);
    // The parts in the order of the pinyin table: initials, kNoInitial, finals.
    const std::vector<AnsiString> &Parts() const { return FParts; }
    // The parts as the settings file keeps them: "zh ch sh".
    AnsiString PartNames() const;
    bool HasKeys() const { return FKeys.any(); }

    bool operator==(const TFocus &other) const
    {
        return FKeys == other.FKeys && FParts == other.FParts;
    }
    bool operator!=(const TFocus &other) const { return !(*this == other); }

private:
    std::bitset<kKeyCount> FKeys;
    std::vector<AnsiString> FParts;
};

// The name the focus gives the initial of the syllables without a consonant initial.
AnsiString NoInitialName();

// The focus kept in the settings file (keys 专项 and 专项声韵); none when there is neither key nor
// part.
TFocus SavedFocus(const TSettings &settings);
// Keeps the focus, each of its two keys written only when it differs from what the file holds:
// no focus and no key are the same.
void SaveFocus(TSettings &settings, const TFocus &focus);

// The keys a scheme's codes use, as slots in slot order.
std::vector<int> KeysOfCodes(const std::vector<AnsiString> &codes);
