#pragma once

#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <vector>

// A scheme read as the command line reads it, without the window: the same loader and the same
// derivation of codes as the drill. Both raise EFOpenError when the scheme file or "py.txt"
// cannot be read, or the name is not a file name of the scheme folder.

// The code of each of syllables under scheme name, at the same index: empty where that is not two
// keys. A scheme the loader stops on raises its error.
std::vector<AnsiString> CodesOf(const AnsiString &name, const TStringList &syllables);

// Each line of "py.txt" in file order, a tab, and its code under scheme name: empty where that is
// not two keys. Fills out, emptied first. A scheme the loader stops on raises its error.
void SchemeCodes(const AnsiString &name, TStringList &out);

// What scheme name gets wrong, for the person writing it: lines not understood (with their line
// numbers), syllables of "py.txt" without a two-key code, syllables sharing one code, keys with
// parts but no label, and a last line that sums up. Fills out, emptied first. True when every
// syllable has a two-key code.
bool CheckScheme(const AnsiString &name, TStringList &out);
