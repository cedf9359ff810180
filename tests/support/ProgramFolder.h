#pragma once

#include "toolkit/Text.h"

#include <QTemporaryDir>

// A program folder of its own, for a test or a benchmark: while it lives the executable's name
// points into it, so the program reads its data and writes its settings and record there. Each
// step returns whether it worked.
class TProgramFolder
{
public:
    TProgramFolder();
    ~TProgramFolder();
    TProgramFolder(const TProgramFolder &) = delete;
    TProgramFolder &operator=(const TProgramFolder &) = delete;

    bool Ok() const { return FDir.isValid(); }
    // The folder as program text, ending in a separator.
    AnsiString Path() const;
    // name is UTF-8 (it may name the scheme folder); bytes are written as they are, the folders on
    // the way made.
    bool Write(const char *name, const AnsiString &bytes) const;
    bool Remove(const char *name) const;
    // Puts a named pipe in the file's place, which no one writes into.
    bool Fifo(const char *name) const;
    // "py.txt", "freq.txt", the scheme folder and both key faces, as they ship.
    bool CopyShippedData() const;
    // Every file of the data folder, as the program's folder has them when installed.
    bool CopyAllShippedData() const;
    // The settings file's bytes, or "<missing>".
    AnsiString Settings() const;

private:
    QTemporaryDir FDir;
    AnsiString FPreviousExe;
};

// A file of the shipped data as it is; empty when it cannot be read.
AnsiString ShippedFile(const char *name);
