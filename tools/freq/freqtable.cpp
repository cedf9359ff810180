// Writes the frequency table that lies beside py.txt: for each syllable of a list, how often its
// characters occur in running text and its most frequent characters, from the kHanyuPinlu field of
// the Unicode Character Database's Unihan readings (Debian package unicode-data).
//
// Usage: bzcat /usr/share/unicode/Unihan_Readings.txt.bz2 | freqtable <syllable list> <output>

#include "FreqTable.h"
#include "ToolFiles.h"

#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: bzcat Unihan_Readings.txt.bz2 | %s <syllable list> <output>\n",
                     argv[0]);
        return 2;
    }
    std::vector<std::string> syllables;
    if (!ReadSyllableList(argv[1], syllables))
        return 1;
    const std::vector<TFreqEntry> table = BuildFreqTable(std::cin, syllables, 8);
    int covered = 0;
    for (const TFreqEntry &entry : table)
        covered += entry.Characters.empty() ? 0 : 1;
    if (covered == 0) {
        std::fprintf(stderr, "No kHanyuPinlu reading of any listed syllable on standard input\n");
        return 1;
    }
    if (!ReplaceFile(argv[2], FormatFreqTable(table)))
        return 1;
    std::fprintf(stderr, "%zu syllables, %d with characters\n", table.size(), covered);
    return 0;
}
