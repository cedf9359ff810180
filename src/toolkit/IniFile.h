#pragma once

#include "toolkit/Text.h"

#include <utility>

// A profile (INI) text file in GBK. Sections and keys match with letter case ignored. Nothing
// touches the disk until a value is read or written.
class TIniFile
{
public:
    // What a write does where the file's folder is missing.
    enum class TMissingFolder { Fail, Create };

    explicit TIniFile(AnsiString fileName, TMissingFolder missingFolder = TMissingFolder::Fail)
        : FFileName(std::move(fileName)), FMissingFolder(missingFolder)
    {}
    const AnsiString &FileName() const { return FFileName; }

    // The value after "=", without blanks at either end and without one pair of enclosing quotes,
    // at most 2047 bytes. A missing file, section or key gives defaultValue; an empty value stays
    // empty.
    AnsiString ReadString(const AnsiString &section, const AnsiString &key,
                          const AnsiString &defaultValue) const;
    // Creates the file, appends the section or the key, or replaces the key's line in place; every
    // other line stays byte for byte. A value with blanks at either end or quotes around it is
    // written in double quotes, so it reads back the same; a line break is refused. The file is
    // replaced whole through a temporary file beside it, so a failed write leaves the old one
    // intact; where the folder takes no new file, the file is written in place. A missing folder is
    // created first where the file was opened so. Raises EIniFileException, and Exception for a
    // value longer than 2047 bytes, before touching the file.
    void WriteString(const AnsiString &section, const AnsiString &key, const AnsiString &value);

private:
    AnsiString FFileName;
    TMissingFolder FMissingFolder;
};
