#pragma once

#include <string>

class QString;

// Program text: bytes in the ANSI code page (GBK). Lengths and positions count bytes;
// a Chinese character is a lead byte of 0x81 or more followed by a trail byte. Characters GBK
// lacks (in file names, from an input method) take the four bytes GB18030 gives them, a byte of
// 0x81 or more, a digit, a byte of 0x81 or more and a digit, so no byte of them is a separator.
using AnsiString = std::string;

// The program's own Chinese texts are written in UTF-8 in the source; this gives their GBK bytes.
AnsiString Ansi(const char *utf8);

// The edges where program text meets Unicode (widgets, file names), through GB18030: every GBK
// byte sequence stays as it is, and every Unicode character has bytes of its own, so file names
// make the round trip unchanged. Bytes that are no valid text, a cut-off character at the end
// included, decode to replacement characters.
QString ToUnicode(const AnsiString &text);
AnsiString FromUnicode(const QString &text);

// The text of a data file as program text: a file that is valid UTF-8 and holds text beyond ASCII
// (or starts with UTF-8's byte-order mark) is taken as UTF-8 and converted, without the mark;
// anything else is GBK and stays byte for byte.
AnsiString TextOfFile(const AnsiString &bytes);

// True when text[i] is the lead byte of a double-byte character, so text[i + 1] is its trail: a
// byte of 0x81 or more followed by one of 0x40 or more. Anything else is a character of its own,
// so a separator can never hide behind a stray high byte.
inline bool IsLeadByte(const AnsiString &text, size_t i)
{
    return static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x40;
}

// The number of bytes of the character at text[i]: 4 for GB18030's four-byte form, 2 for a lead
// byte with its trail, otherwise 1.
inline size_t CharLength(const AnsiString &text, size_t i)
{
    const auto at = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    const auto digit = [&](size_t k) { return at(k) >= 0x30 && at(k) <= 0x39; };
    if (at(i) >= 0x81 && at(i) <= 0xFE && i + 3 < text.size() && digit(i + 1) &&
        at(i + 2) >= 0x81 && at(i + 2) <= 0xFE && digit(i + 3))
        return 4;
    return IsLeadByte(text, i) ? 2 : 1;
}
