#pragma once

#include <QString>

#include <string>
#include <string_view>

// GB18030 as Qt's own converter reads and writes it, from tables made of that converter at build
// time: the tables take a few pages of the program, where opening Qt's converter brings a
// megabyte of its library and data into memory.
namespace Gb18030 {

// Bytes that are no text take U+FFFD: a byte that leads nothing, a code without a character,
// and a lead byte whose next bytes do not continue it (those are read again on their own). A
// character cut off at the end takes one U+FFFD.
QString Decode(std::string_view bytes);

// A surrogate without its pair takes the byte 0x1A.
std::string Encode(QStringView text);

} // namespace Gb18030
