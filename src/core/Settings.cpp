/*
 * Reads and writes values of one section, comparing first so that a value the file already means
 * causes no write.
 */
#include "core/Settings.h"

namespace {

const AnsiString kSection = Ansi("常规");

} // namespace

AnsiString TSettings::Read(const char *key, const AnsiString &missing) const
{
    return FFile.ReadString(kSection, Ansi(key), missing);
}

void TSettings::Keep(const char *key, const AnsiString &value, const AnsiString &missing)
{
    if (Read(key, missing) != value)
        FFile.WriteString(kSection, Ansi(key), value);
}
