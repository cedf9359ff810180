#pragma once

#include <cstdint>

// The tables of the GB18030 converter, made at build time by tools/gb18030 from the converter of
// the Qt the program is built with, so that text reads and writes exactly as Qt's own would.
namespace Gb18030 {

constexpr int kTrailCount = 0xFF - 0x40; // trail bytes 0x40 to 0xFE, 0x7F among them

// A four-byte code (81-FE, 30-39, 81-FE, 30-39) has a number, counting from 81 30 81 30.
constexpr std::uint32_t LinearOf(unsigned char b1, unsigned char b2, unsigned char b3,
                                 unsigned char b4)
{
    return (b1 - 0x81) * 12600u + (b2 - 0x30) * 1260u + (b3 - 0x81) * 10u + (b4 - 0x30);
}

// The four bytes of the code with that number.
inline void CodeOf(std::uint32_t linear, char code[4])
{
    code[0] = char(0x81 + linear / 12600);
    code[1] = char(0x30 + linear / 1260 % 10);
    code[2] = char(0x81 + linear / 10 % 126);
    code[3] = char(0x30 + linear % 10);
}

// The character of each two-byte code, by (lead - 0x81) * kTrailCount + (trail - 0x40); 0 where
// the code has none (and for the trail 0x7F, which is no trail).
extern const char16_t kTwoByte[(0xFF - 0x81) * kTrailCount];

// The two-byte code (lead * 256 + trail) of each character of the Basic Multilingual Plane; 0
// where it has none.
extern const std::uint16_t kFromBmp[0x10000];

// The four-byte codes of the Basic Multilingual Plane run in ranges that number consecutive
// characters. The ranges come in the order of their codes' numbers, and again in the order of
// their characters, which differs in a few places.
struct TRange
{
    std::uint32_t Linear;    // the number of the range's first code
    std::uint16_t Character; // the range's first character
    std::uint16_t Count;
};
extern const TRange kFourByte[];
extern const TRange kFourByteByCharacter[];
extern const int kFourByteCount;

} // namespace Gb18030
