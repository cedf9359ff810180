#pragma once

#include "toolkit/Text.h"

#include <ostream>

// Morvaunt --text FILE NAME: the text of FILE cut into words, one line per word, single character
// or run of what is not Chinese, UTF-8: the text, a tab, its syllables separated by blanks, a tab,
// its codes under scheme name separated by blanks ("??" for a syllable the scheme gives no two-key
// code); both fields empty for what is not typed. Gives the exit code: 0, or 2 with the message
// on err when the scheme, the word table or the text cannot be read.
int PrintTextWords(const AnsiString &fileName, const AnsiString &schemeName, std::ostream &out,
                   std::ostream &err);

// Morvaunt --words NAME: the words 词语 draws from under scheme name, the most common first, one a
// line, UTF-8: the word, a tab, its syllables separated by blanks, a tab, their codes. Gives the
// exit code: 0, or 2 with the message on err when the scheme or the word table cannot be read.
int PrintPracticeWords(const AnsiString &schemeName, std::ostream &out, std::ostream &err);
