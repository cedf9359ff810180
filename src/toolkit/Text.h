#pragma once

#include <string>

class QString;

// Program text: bytes in the ANSI code page (GBK). Lengths and positions count bytes;
// a Chinese character is a lead byte of 0x81 or more followed by a trail byte.
using AnsiString = std::string;

// The program's own Chinese texts are written in UTF-8 in the source; this gives their GBK bytes.
AnsiString Ansi(const char *utf8);

// The edges where program text meets Unicode (widgets, file names). Bytes that are not valid GBK
// decode to replacement characters; characters GBK lacks encode as '?'.
QString ToUnicode(const AnsiString &text);
AnsiString FromUnicode(const QString &text);

// True when text[i] is the lead byte of a double-byte character, so text[i + 1] is its trail: a
// byte of 0x81 or more followed by one of 0x40 or more. Anything else is a character of its own,
// so a separator can never hide behind a stray high byte.
inline bool IsLeadByte(const AnsiString &text, size_t i)
{
    return static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x40;
}
