#pragma once

#include "toolkit/Text.h"

#include <optional>

// The scheme chosen in the open-file dialog: the name to keep, by which the next start finds the
// file in the scheme folder. A ".txt" file from elsewhere is copied into the folder first, after
// asking before it replaces a file of that name; nothing (and no copy) when the user keeps the
// file that is there. A file that cannot serve is refused with a message for the user (raised as
// Exception), and nothing is changed.
// The name a chosen file would be kept under; raises Exception as AdoptScheme does.
AnsiString ChosenSchemeName(const AnsiString &chosen);
std::optional<AnsiString> AdoptScheme(const AnsiString &chosen, const AnsiString &schemeFolder);
