#include "app/About.h"

#include "core/Names.h"

AnsiString ProgramVersion()
{
    return MORVAUNT_VERSION;
}

AnsiString AboutText()
{
    // The first line is the name the program has always shown; the version a learner reports is
    // the one in the second.
    return kVersion + AnsiString("\r\n") + Ansi("版本 ") + ProgramVersion() +
           Ansi("：看音节，按出它的两个键，练熟双拼方案的键位。");
}
