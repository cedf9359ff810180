#pragma once

#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <vector>

// A scheme read as the command line reads it, without the window: the same loader and the same
// derivation of codes as the drill. Both raise EFOpenError when the scheme file or "py.txt"
// cannot be read, or the name is not a file name of the scheme folder.

// The code of each of syllables under scheme name, at the same index: empty where that is not two
// keys. The numbers of the lines the loader skipped go into skipped when given, and the syllables
// the scheme gives whole (its lines starting with ') into whole when given.
std::vector<AnsiString> CodesOf(const AnsiString &name, const TStringList &syllables,
                                std::vector<int> *skipped = nullptr,
                                TStringList *whole = nullptr);

// Each line of "py.txt" in file order, a tab, and its code under scheme name: empty where that is
// not two keys. Fills out, emptied first; skipped as for CodesOf.
void SchemeCodes(const AnsiString &name, TStringList &out, std::vector<int> *skipped = nullptr);

// What scheme name gets wrong, for the person writing it: lines not understood or skipped, whole-
// syllable lines that repeat a syllable or give one py.txt does not have (each with its line
// number), syllables of "py.txt" without a two-key code, syllables sharing one code, keys with
// parts but no label, and a last line that sums up. Fills out, emptied first. True when every
// syllable has a two-key code and no line is named.
bool CheckScheme(const AnsiString &name, TStringList &out);
