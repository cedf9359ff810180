#pragma once

#include "toolkit/StringList.h"
#include "toolkit/Text.h"

// Whether a text begins with a Chinese character of one GBK region, by its first two bytes. The
// ranges are taken whole: a trail byte of 0x7F passes regions 3 and 4.
bool InGBKRegion2(const AnsiString &text); // B0-F7, A1-FE: the characters of GB 2312
bool InGBKRegion3(const AnsiString &text); // 81-A0, 40-FE
bool InGBKRegion4(const AnsiString &text); // AA-FE, 40-A0
bool StartsWithHanzi(const AnsiString &text);

// Cuts text into list at every separator: each separator ends a field, a leading one gives an
// empty first field, a trailing one no empty last field, and an empty text no field at all.
void SplitByChar(AnsiString text, char separator, TStringList &list);
