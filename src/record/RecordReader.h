#pragma once

#include "record/Totals.h"
#include "toolkit/Text.h"

#include <map>

// Reading the record's file, for the progress window, the weak-first pick and the command line.
// Each opens the file read-only and changes nothing; a missing file is an empty record, and so is a
// file without tables (an empty one), which gives true with a note saying so in error; a file
// that cannot be read gives false and a message naming it.

// One scheme's totals.
bool ReadRecord(const AnsiString &fileName, const AnsiString &scheme, TSchemeRecord &record,
                AnsiString &error);
// The median whole time in ms of each syllable's answers with usable timing. Reads every answer
// of the scheme, so it is for the command line, not for the window.
bool ReadMedianTimes(const AnsiString &fileName, const AnsiString &scheme,
                     std::map<AnsiString, int> &medians, AnsiString &error);
// The median whole time in ms of the answers with usable timing of each day (yyyy-mm-dd, local
// time) from since on, in ms since 1970. Reads only those days' answers.
bool ReadDayMedians(const AnsiString &fileName, const AnsiString &scheme, long long since,
                    std::map<AnsiString, int> &medians, AnsiString &error);
