#pragma once

#include "toolkit/Text.h"

// The program's version as the package and the man page carry it (CMake's project version).
AnsiString ProgramVersion();
// The About box's text: the name line, then the version and what the program is for.
AnsiString AboutText();
