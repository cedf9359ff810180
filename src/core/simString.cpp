/*
 * Classifies a text by testing its first two bytes against inclusive ranges, and cuts a text into
 * fields at a separator.
 */
#include "core/simString.h"

namespace {

bool StartsWithPair(const AnsiString &text, unsigned char leadLow, unsigned char leadHigh,
                    unsigned char trailLow, unsigned char trailHigh)
{
    if (text.size() < 2)
        return false;
    // Unsigned matters: where plain char is signed, 0xB0 would be negative and fall below each
    // bound.
    const unsigned char lead = text[0];
    const unsigned char trail = text[1];
    return lead >= leadLow && lead <= leadHigh && trail >= trailLow && trail <= trailHigh;
}

} // namespace

bool InGBKRegion2(const AnsiString &text)
{
    return StartsWithPair(text, 0xB0, 0xF7, 0xA1, 0xFE);
}

bool InGBKRegion3(const AnsiString &text)
{
    return StartsWithPair(text, 0x81, 0xA0, 0x40, 0xFE);
}

bool InGBKRegion4(const AnsiString &text)
{
    return StartsWithPair(text, 0xAA, 0xFE, 0x40, 0xA0);
}

bool StartsWithHanzi(const AnsiString &text)
{
    return InGBKRegion2(text) || InGBKRegion3(text) || InGBKRegion4(text);
}

void SplitByChar(AnsiString text, char separator, TStringList &list)
{
    list.Clear();
    size_t start = 0, at;
    while ((at = text.find(separator, start)) != AnsiString::npos) {
        list.Add(text.substr(start, at - start));
        start = at + 1;
    }
    // Only text after the last separator is left: "a,,b" gives "a", "" and "b", while "a," ends
    // with start equal to the size and adds nothing.
    if (start < text.size())
        list.Add(text.substr(start));
}
