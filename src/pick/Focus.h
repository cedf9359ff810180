#pragma once

#include "Scheme.h"
#include "toolkit/IniFile.h"
#include "toolkit/Text.h"

#include <bitset>
#include <vector>

// The keys a learner chose to drill (专项): only syllables whose code uses one of them, in either
// slot, are asked.
class TFocus
{
public:
    TFocus() = default;
    // From key letters as the settings file keeps them ("vj;"); bytes that name no key are left
    // out, letters of either case count.
    explicit TFocus(const AnsiString &letters);

    bool Empty() const { return FKeys.none(); }
    bool Has(int slot) const { return slot >= 0 && slot < kKeyCount && FKeys[size_t(slot)]; }
    void Set(int slot, bool on);
    // The letters in lower case, a to z then ";", as the settings file keeps them: "jv;".
    AnsiString Letters() const;
    // The keys as the status line shows them: "J V ;".
    AnsiString Shown() const;
    // Whether a code has one of the keys in either slot.
    bool AllowsCode(const AnsiString &code) const;
    bool operator==(const TFocus &other) const { return FKeys == other.FKeys; }
    bool operator!=(const TFocus &other) const { return FKeys != other.FKeys; }

private:
    std::bitset<kKeyCount> FKeys;
};

// The focus kept in the settings file (key 专项 of section 常规); none when there is no key.
TFocus SavedFocus(const TIniFile &settings);
// Keeps the focus, written only when it differs from what the file holds: no focus and no key
// are the same.
void SaveFocus(TIniFile &settings, const TFocus &focus);

// The keys a scheme's codes use, as slots in slot order.
std::vector<int> KeysOfCodes(const std::vector<AnsiString> &codes);
