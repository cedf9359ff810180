#pragma once

#include "toolkit/Text.h"

#include <unordered_map>

// How often a syllable's characters occur in running Chinese text, and those characters.
struct TFrequency
{
    double Weight = 0;
    AnsiString Characters; // GBK, the most frequent first; may be empty
};

// The frequency table "freq.txt" beside py.txt: one "syllable=weight=characters" a line, GBK.
class TFrequencyTable
{
public:
    // Replaces the table with the file's. A missing file, or one with a line that is not a
    // syllable, a positive whole weight and characters, leaves the table empty and gives the
    // message for the user, naming the file.
    bool LoadFromFile(const AnsiString &fileName, AnsiString &message);
    bool Empty() const { return FTable.empty(); }
    // The syllable's line, or nullptr for a syllable the table lacks.
    const TFrequency *Find(const AnsiString &syllable) const;
    // The weight of a syllable, the smallest of the table for one it lacks.
    double WeightOf(const AnsiString &syllable) const;
    // The syllable's most frequent character; empty when it has none.
    AnsiString FirstCharacter(const AnsiString &syllable) const;

private:
    std::unordered_map<AnsiString, TFrequency> FTable;
    double FSmallest = 0;
};
