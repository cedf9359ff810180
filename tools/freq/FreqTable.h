#pragma once

#include <istream>
#include <string>
#include <vector>

// One line of the frequency table: a syllable, how often its characters occur in running text,
// and those characters (UTF-8), the most frequent first.
struct TFreqEntry
{
    std::string Syllable;
    long long Weight = 0;
    std::string Characters;
};

// A pinyin reading without its tone marks, with ü written as v ("lǜ" gives "lv", "lüè" "lve").
std::string ToneFree(const std::string &reading);

// Reads the kHanyuPinlu field of Unihan_Readings.txt (UTF-8 text, one "U+XXXX<tab>field<tab>value"
// a line) and gives, from the simplified characters (those of GB 2312), for each syllable of the
// list in its order, the sum of the counts of its readings and its characters by count, at most
// maxCharacters of them. A syllable with a smaller sum, or with no character at all, gets the
// floor: a tenth of what each syllable would get if the whole count were shared evenly, so that a
// rare syllable is still asked now and then.
std::vector<TFreqEntry>
BuildFreqTable(std::istream &unihan, const std::vector<std::string> &syllables, int maxCharacters);

// The table as the program reads it: GBK text, one "syllable=weight=characters" a line, CRLF.
// Characters that GBK cannot write are left out.
std::string FormatFreqTable(const std::vector<TFreqEntry> &table);
