#pragma once

#include <QStringList>

#include <optional>
#include <ostream>

// The program's command line. Options of its own run without a window or a display and end the
// program; without them (Qt's own options aside) the window starts as usual.

// Runs the mode arguments ask for (arguments[0] is the program), writing UTF-8 to out and err,
// and gives the exit code; nothing when they ask for the window. Needs a QCoreApplication.
std::optional<int> RunCommandLine(const QStringList &arguments, std::ostream &out,
                                  std::ostream &err);

// Whether arguments name an option of the program's own, so a command-line mode is asked for.
bool WantsCommandLine(const QStringList &arguments);
