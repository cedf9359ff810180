// Writes the word table that lies beside py.txt: the words of 2 to 4 Chinese characters and the
// single characters, each reading with its weight, from Rime's simplified pinyin dictionary
// (Debian package rime-data-pinyin-simp, Apache-2.0), the readings kept only where every syllable
// is in the syllable list.
//
// Usage: wordtable <syllable list> <output> < /usr/share/rime-data/pinyin_simp.dict.yaml

#include "WordTable.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s <syllable list> <output> < pinyin_simp.dict.yaml\n",
                     argv[0]);
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "Cannot read %s\n", argv[1]);
        return 1;
    }
    std::set<std::string> syllables;
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            syllables.insert(line);
    }
    TWordTableCounts counts;
    const std::vector<TWordLine> table = BuildWordTable(std::cin, syllables, &counts);
    if (table.empty()) {
        std::fprintf(stderr, "No word of the listed syllables on standard input\n");
        return 1;
    }
    // Written whole to a temporary file first, so that a failed run leaves the old table.
    const std::string temporary = std::string(argv[2]) + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << FormatWordTable(table);
        if (!out.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "Cannot replace %s\n", argv[2]);
        return 1;
    }
    std::fprintf(stderr,
                 "%d lines kept; left out: %d longer than 4 characters, %d with a character that "
                 "is not Chinese or not in GBK, %d with syllables outside the list\n",
                 counts.Kept, counts.TooLong, counts.NotChinese, counts.OtherSyllables);
    return 0;
}
