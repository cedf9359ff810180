#pragma once

#include "toolkit/Text.h"
#include "words/Words.h"

#include <cstddef>
#include <vector>

// The longest text file read: 10 MB.
constexpr size_t kLongestText = 10u * 1024u * 1024u;

// Reads a text file to practise (UTF-8 or GBK, told as for every data file) as program text,
// holding it once in memory (a UTF-8 file is converted a piece at a time). False, with a message
// for the user that names the file, when it is missing or cannot be read, is longer than
// kLongestText, is not text (UTF-16's byte-order mark, a NUL or another control byte, as in any
// binary file, or more than one byte in a hundred that is neither GBK nor UTF-8), or holds no
// Chinese that table can read.
bool ReadTextFile(const TWordTable &table, const AnsiString &fileName, AnsiString &text,
                  AnsiString &message);
// The same, cut into lines of pieces with table.
bool LoadText(const TWordTable &table, const AnsiString &fileName, std::vector<TTextLine> &lines,
              AnsiString &message);
