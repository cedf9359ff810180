// Writes the word table that lies beside py.txt: the words of 2 to 4 Chinese characters and the
// single characters, each reading with its weight, from Rime's simplified pinyin dictionary
// (Debian package rime-data-pinyin-simp, Apache-2.0), the readings kept only where every syllable
// is in the syllable list. Given jieba's word list (Debian package python3-jieba, Expat), each line
// adds how often jieba's corpus of running text has the word, and its part of speech.
//
// Usage: wordtable <syllable list> <output> [<jieba dict.txt>]
//            < /usr/share/rime-data/pinyin_simp.dict.yaml

#include "WordTable.h"
#include "ToolFiles.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <utility>

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "Usage: %s <syllable list> <output> [<jieba dict.txt>]"
                     " < pinyin_simp.dict.yaml\n",
                     argv[0]);
        return 2;
    }
    std::vector<std::string> list;
    if (!ReadSyllableList(argv[1], list))
        return 1;
    const std::set<std::string> syllables(list.begin(), list.end());
    TWordTableCounts counts;
    std::vector<TWordLine> table = BuildWordTable(std::cin, syllables, &counts);
    if (argc == 4) {
        std::ifstream jieba(argv[3]);
        const std::map<std::string, TRunningWord> words = ReadRunningWords(jieba);
        if (words.empty()) {
            std::fprintf(stderr, "No word in %s\n", argv[3]);
            return 1;
        }
        table = AddRunningWords(std::move(table), words);
    }
    if (table.empty()) {
        std::fprintf(stderr, "No word of the listed syllables on standard input\n");
        return 1;
    }
    if (!ReplaceFile(argv[2], FormatWordTable(table)))
        return 1;
    std::fprintf(stderr,
                 "%d lines kept; left out: %d longer than 4 characters, %d with a character that "
                 "is not Chinese or not in GBK, %d with syllables outside the list\n",
                 counts.Kept, counts.TooLong, counts.NotChinese, counts.OtherSyllables);
    return 0;
}
