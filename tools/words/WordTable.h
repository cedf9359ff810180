#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

// One line of the word table: a word of 2 to 4 Chinese characters, or a single character, with
// one of its readings and how often the dictionary gives it.
struct TWordLine
{
    std::string Text;      // UTF-8
    std::string Syllables; // our syllables, separated by blanks ("yin hang")
    long long Weight = 0;
    long long Frequency = -1; // in running text, from the word list; -1: not given
    std::string Tag = {};     // the word list's part of speech ("v", "ad"); may be empty
};

// A reading of the dictionary's as our syllable: the dictionary writes lüe and nüe as lue and nue,
// where our list (like the dictionary's own lv and nv) writes ü as v.
std::string OurSyllable(const std::string &syllable);

// What BuildWordTable left out, and why.
struct TWordTableCounts
{
    int Kept = 0;
    int TooLong = 0;        // more than 4 characters
    int NotChinese = 0;     // a character that is no Chinese character GBK writes in two bytes
    int OtherSyllables = 0; // a syllable outside the list, or not one a character
};

// Reads a Rime dictionary (pinyin_simp.dict.yaml: a YAML header up to a line "...", then
// "text<TAB>pinyin<TAB>weight" lines, the weight optional) and keeps the words of 2 to 4 Chinese
// characters and the single characters, each with every reading whose syllables are all in
// syllables, as our syllables. Lines are ordered by weight, the largest first, then by text and
// reading.
std::vector<TWordLine> BuildWordTable(std::istream &dictionary,
                                      const std::set<std::string> &syllables,
                                      TWordTableCounts *counts = nullptr);

// A word of jieba's list (dict.txt: "word frequency tag" a line): how often it occurs in a corpus
// of running text, and its part of speech.
struct TRunningWord
{
    long long Frequency = 0;
    std::string Tag;
};
std::map<std::string, TRunningWord> ReadRunningWords(std::istream &list);

// table with each line's frequency and tag from words (0 and none for a text the list lacks), the
// most frequent first, then as in table. The program practises only words the list counts often
// and cuts texts by these frequencies; an input-method dictionary also holds phrases no one writes
// as words (太有, 将向), which the list lacks or counts a few times.
std::vector<TWordLine> AddRunningWords(std::vector<TWordLine> table,
                                       const std::map<std::string, TRunningWord> &words);

// The table as the program reads it: GBK text, one "text=syllables=weight" a line, CRLF; a line
// with a frequency adds "=frequency=tag".
std::string FormatWordTable(const std::vector<TWordLine> &table);
