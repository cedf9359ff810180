// Writes the frequency table that lies beside py.txt: for each syllable of a list, how often its
// characters occur in running text and its most frequent characters, from the kHanyuPinlu field of
// the Unicode Character Database's Unihan readings (Debian package unicode-data).
//
// Usage: bzcat /usr/share/unicode/Unihan_Readings.txt.bz2 | freqtable <syllable list> <output>

#include "FreqTable.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: bzcat Unihan_Readings.txt.bz2 | %s <syllable list> <output>\n",
                     argv[0]);
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "Cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> syllables;
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            syllables.push_back(line);
    }
    const std::vector<TFreqEntry> table = BuildFreqTable(std::cin, syllables, 8);
    int covered = 0;
    for (const TFreqEntry &entry : table)
        covered += entry.Characters.empty() ? 0 : 1;
    if (covered == 0) {
        std::fprintf(stderr, "No kHanyuPinlu reading of any listed syllable on standard input\n");
        return 1;
    }
    // Written whole to a temporary file first, so that a failed run leaves the old table.
    const std::string temporary = std::string(argv[2]) + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << FormatFreqTable(table);
        if (!out.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "Cannot replace %s\n", argv[2]);
        return 1;
    }
    std::fprintf(stderr, "%zu syllables, %d with characters\n", table.size(), covered);
    return 0;
}
