#pragma once

#include "toolkit/IniFile.h"
#include "toolkit/Text.h"

#include <utility>

// The settings file as the program uses it: every choice in its one section, 常规, keyed by the
// names in Names.h. Nothing touches the disk until a value is read or kept.
class TSettings
{
public:
    explicit TSettings(AnsiString fileName,
                       TIniFile::TMissingFolder missingFolder = TIniFile::TMissingFolder::Fail)
        : FFile(std::move(fileName), missingFolder)
    {}
    const AnsiString &FileName() const { return FFile.FileName(); }

    // The value of key, or missing when the file has none.
    AnsiString Read(const char *key, const AnsiString &missing = AnsiString()) const;
    // Keeps a choice: written only when the file means another value, a missing key meaning
    // missing. By default a missing key is always written; a choice never changed from what the
    // file means is never written. Raises as TIniFile::WriteString does.
    void Keep(const char *key, const AnsiString &value, const AnsiString &missing = "\n");

private:
    TIniFile FFile;
};
