#pragma once

#include "toolkit/Text.h"

#include <optional>
#include <ostream>

// `Morvaunt --stats NAME`: the record of scheme NAME, one line of py.txt after another, with no
// window. Returns the exit code when the command line asks for it, nothing otherwise.
std::optional<int> RunStatsCommand(int argc, char **argv);

// For every line of py.txt beside the executable, in file order, tab-separated in UTF-8: the
// syllable, its answers, its misses, the median ms per syllable (empty when none) and its
// confidence with three decimals. Returns the exit code; errors go to err.
int PrintStats(const AnsiString &scheme, std::ostream &out, std::ostream &err);
