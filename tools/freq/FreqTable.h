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
// list in its order, the sum of the counts of its readings and at most maxCharacters of its
// characters. A syllable with a smaller sum, or with no character at all, gets the floor: a tenth
// of what each syllable would get if the whole count were shared evenly, so that a rare syllable is
// still asked now and then.
// The characters come best first: those read as the syllable more than as any other (地 is read de
// more than di), the common ones (GB 2312 level 1) before the others, each group by count. The
// first character, the one the window shows, is never the first of another syllable: a syllable
// no character reads most of all (dei) takes its best one left over, and one whose characters are
// all taken first elsewhere gets none.
std::vector<TFreqEntry>
BuildFreqTable(std::istream &unihan, const std::vector<std::string> &syllables, int maxCharacters);

// The table as the program reads it: GBK text, one "syllable=weight=characters" a line, CRLF.
// Characters that GBK cannot write are left out.
std::string FormatFreqTable(const std::vector<TFreqEntry> &table);
