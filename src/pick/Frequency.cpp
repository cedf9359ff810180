/*
 * Loads a table of syllables with weights and characters and answers lookups in it. Loading is all
 * or nothing: lines collect in a local map that replaces the member only once the whole file has
 * passed, so a failure leaves the table empty and the smallest weight 0.
 */
#include "pick/Frequency.h"

#include "core/DataLimits.h"
#include "core/simString.h"
#include "toolkit/Exceptions.h"
#include "toolkit/StringList.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsSyllable(const AnsiString &text)
{
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A whole number from 1 up, digits only.
bool ParseWeight(const AnsiString &text, double &weight)
{
    // Up to 15 digits a double holds each whole number exactly.
    if (text.empty() || text.size() > 15 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    weight = std::strtod(text.c_str(), nullptr);
    return weight >= 1;
}

// Chinese characters only, each a lead and a trail byte.
bool AreCharacters(const AnsiString &text)
{
    // Empty text passes, so a syllable may have a weight but no characters.
    for (size_t i = 0; i < text.size(); i += 2)
        if (!IsLeadByte(text, i))
            return false;
    return true;
}

} // namespace

bool TFrequencyTable::LoadFromFile(const AnsiString &fileName, AnsiString &message)
{
    FTable.clear();
    FSmallest = 0;
    TStringList lines, fields;
    try {
        lines.SetText(TextOfFile(ReadDataFile(fileName, kFrequencyLimit)));
    } catch (const EFOpenError &) {
        message = Ansi("找不到字频表“") + fileName + Ansi("”：常用优先按随机选题，也不显示汉字。");
        return false;
    } catch (const Exception &e) { // too large to be one
        message = e.Message() + Ansi("常用优先按随机选题，也不显示汉字。");
        return false;
    }
    std::unordered_map<AnsiString, TFrequency> table;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].empty())
            continue;
        SplitByChar(lines[i] + "=", '=', fields);
        TFrequency entry;
        // The field count is tested first, as the later tests read fields 1 and 2. A repeated
        // syllable rejects the whole file.
        if (fields.Count() != 3 || !IsSyllable(fields[0]) ||
            !ParseWeight(fields[1], entry.Weight) || !AreCharacters(fields[2]) ||
            table.count(fields[0])) {
            // Blank lines are skipped but still counted, so the number matches the file, starting
            // at 1.
            message = Ansi("字频表“") + fileName + Ansi("”第 ") + std::to_string(i + 1) +
                      Ansi(" 行有误：常用优先按随机选题，也不显示汉字。");
            return false;
        }
        entry.Characters = fields[2];
        table.emplace(fields[0], entry);
    }
    if (table.empty()) {
        message = Ansi("字频表“") + fileName + Ansi("”是空的：常用优先按随机选题，也不显示汉字。");
        return false;
    }
    FTable = std::move(table);
    // Needs a table that isn't empty, which the check above ensures, because the iterator is
    // dereferenced.
    FSmallest = std::min_element(FTable.begin(), FTable.end(), [](const auto &a, const auto &b) {
                    return a.second.Weight < b.second.Weight;
                })->second.Weight;
    return true;
}

const TFrequency *TFrequencyTable::Find(const AnsiString &syllable) const
{
    const auto found = FTable.find(syllable);
    return found == FTable.end() ? nullptr : &found->second;
}

double TFrequencyTable::WeightOf(const AnsiString &syllable) const
{
    const TFrequency *entry = Find(syllable);
    // With weights 5, 40 and 300 loaded, a missing syllable weighs 5.
    return entry ? entry->Weight : FSmallest;
}

AnsiString TFrequencyTable::FirstCharacter(const AnsiString &syllable) const
{
    const TFrequency *entry = Find(syllable);
    // One GBK character takes two bytes.
    return entry && entry->Characters.size() >= 2 ? entry->Characters.substr(0, 2) : AnsiString();
}
