#pragma once

#include "core/Paths.h"
#include "core/Scheme.h"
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

// The same for the program's scheme folders: the file is copied into the user's folder, and a file
// of the shipped folder is taken as it is unless the user's folder holds one of its name.
std::optional<AnsiString> AdoptScheme(const AnsiString &chosen, const TPaths &paths);
// Where the dialog opens: the user's scheme folder once it is there, else the shipped one.
AnsiString ChooserFolder(const TPaths &paths);

class TForm;
// The whole choice: the open-file dialog over the scheme folders, the file read (it must give some
// of syllables two keys) and adopted. The scheme to drill, named as kept; nothing when the learner
// cancelled or kept the file that is there. Raises Exception as above.
std::optional<TScheme> ChooseScheme(TForm &owner, const TStringList &syllables);
