#pragma once

#include "toolkit/Text.h"

#include <ostream>

// `Morvaunt --stats NAME` (the command line, CommandLine.h): the record of scheme NAME, with no
// window. For every line of py.txt beside the executable, in file order, tab-separated in UTF-8:
// the syllable, its answers, its misses, the median ms per syllable (empty when none), its
// confidence and its pick weight under the saved pick mode (the largest 1, 0 for a syllable the
// scheme gives no two-key code), with three decimals. Returns the exit code; errors go to err. A
// scheme that cannot be read leaves the weights empty and gives 2, as --codes and --check do.
int PrintStats(const AnsiString &scheme, std::ostream &out, std::ostream &err);
