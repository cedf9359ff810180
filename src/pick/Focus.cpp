/*
 * Holds a choice of keys and syllable parts, matches syllables against it and converts it to and
 * from settings text. The constructors go through Set and SetPart, so input in whatever order and
 * with repeats ends in one form: a bit for each slot, and part names sorted without duplicates.
 * Equality and SaveFocus rely on that form when they compare two focuses directly.
 */
#include "pick/Focus.h"

#include "core/Names.h"

#include <algorithm>
#include <bitset>
#include <utility>

TFocus::TFocus(const AnsiString &letters)
{
    for (char c : letters)
        Set(KeySlotOf(c), true);
}

TFocus::TFocus(const AnsiString &letters, const AnsiString &parts) : TFocus(letters)
{
    size_t at = 0;
    while (at < parts.size()) {
        const size_t start = parts.find_first_not_of(" \t", at);
        if (start == AnsiString::npos)
            break;
        // The last word has no blank after it, so npos is cut down to the length, which also ends
        // the loop. In " zh  ch" the words start at 1 and 5, and at becomes 3, then 7, the length.
        at = std::min(parts.find_first_of(" \t", start), parts.size());
        const AnsiString word = parts.substr(start, at - start);
        // Only the shape of a word is tested, not whether the table lists it: "xyz" is accepted
        // and sorts behind the known names.
        const bool letters =
            word.size() <= 6 && std::all_of(word.begin(), word.end(),
                                            [](char c) { return c >= 'a' && c <= 'z'; });
        if (letters || word == NoInitialName())
            SetPart(word, true);
    }
}

namespace {

// The pinyin table's order of the parts; names not in it go after, in byte order.
const char *const kPartOrder[] = {
    "b",  "p",   "m",   "f",    "d",    "t",  "n",  "l",  "g",   "k",  "h",   "j",
    "q",  "x",   "zh",  "ch",   "sh",   "r",  "z",  "c",  "s",   "y",  "w",   "",
    "a",  "o",   "e",   "i",    "u",    "v",  "ai", "ei", "ui",  "ao", "ou",  "iu",
    "ie", "ve",  "ue",  "er",   "an",   "en", "in", "un", "vn",  "ang", "eng", "ing",
    "ong", "ia", "iao", "ian",  "iang", "iong", "ua", "uo", "uai", "uan", "uang",
};

size_t PartRank(const AnsiString &part)
{
    // The name without an initial is not spelled in the table; the "" at index 23 keeps its place,
    // between "w" at 22 and "a" at 24. Inserting an entry before it means changing this number
    // too.
    if (part == NoInitialName())
        return 23;
    const auto found = std::find_if(std::begin(kPartOrder), std::end(kPartOrder),
                                    [&part](const char *p) { return part == p; });
    // A name not found gets the table's length, one past the last rank.
    return size_t(found - std::begin(kPartOrder));
}

} // namespace

AnsiString NoInitialName()
{
    return Ansi("零声母");
}

bool TFocus::HasPart(const AnsiString &part) const
{
    return std::find(FParts.begin(), FParts.end(), part) != FParts.end();
}

void TFocus::SetPart(const AnsiString &part, bool on)
{
    const auto found = std::find(FParts.begin(), FParts.end(), part);
    if (!on) {
        if (found != FParts.end())
            FParts.erase(found);
        return;
    }
    // Since an empty name is refused, HasPart("") is false, and a missing initial has to be looked
    // up as NoInitialName, as Allows does.
    if (found != FParts.end() || part.empty())
        return;
    FParts.push_back(part);
    // Unlisted names share one rank, so the name itself breaks the tie. The order then doesn't
    // depend on the order of the calls, which matters because operator== compares the vectors
    // entry by entry.
    std::sort(FParts.begin(), FParts.end(), [](const AnsiString &a, const AnsiString &b) {
        return std::make_pair(PartRank(a), a) < std::make_pair(PartRank(b), b);
    });
}

AnsiString TFocus::PartNames() const
{
    AnsiString names;
    for (const AnsiString &part : FParts)
        names += (names.empty() ? "" : " ") + part;
    return names;
}

// One match of key, initial or final is enough. An empty focus matches nothing, so callers test
// Empty first, as TCourseFocus::Update does.
bool TFocus::Allows(const AnsiString &initial, const AnsiString &final,
                    const AnsiString &code) const
{
    return AllowsCode(code) || HasPart(initial.empty() ? NoInitialName() : initial) ||
           HasPart(final);
}

void TFocus::Set(int slot, bool on)
{
    // Slots out of range are ignored, which lets the letters constructor pass on KeySlotOf's
    // result unchecked.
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
    AnsiString shown = PartNames();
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

TFocus SavedFocus(const TSettings &settings)
{
    return TFocus(settings.Read(settings::kFocus), settings.Read(settings::kFocusParts));
}

void SaveFocus(TSettings &settings, const TFocus &focus)
{
    // Compared as the focus reads them, so that keys written in another order are not rewritten.
    const TFocus saved = SavedFocus(settings);
    if (saved.Letters() != focus.Letters())
        settings.Keep(settings::kFocus, focus.Letters());
    if (saved.Parts() != focus.Parts())
        settings.Keep(settings::kFocusParts, focus.PartNames());
}

std::vector<int> KeysOfCodes(const std::vector<AnsiString> &codes)
{
    // Going through a bitset drops repeats and sorts: codes "vj" and "ja" give slots 0, 9 and 21.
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
