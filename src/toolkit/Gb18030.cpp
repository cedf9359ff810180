#include "toolkit/Gb18030.h"

#include "toolkit/Gb18030Tables.h"

#include <algorithm>

namespace Gb18030 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kSubstitute = 0x1A;
// The supplementary planes start at 90 30 81 30.
constexpr std::uint32_t kSupplementaryLinear = LinearOf(0x90, 0x30, 0x81, 0x30);

bool IsLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool IsDigit(unsigned char b)
{
    return b >= 0x30 && b <= 0x39;
}

// The character of a four-byte code, or U+FFFD where it has none.
char32_t FourByteCharacter(std::uint32_t linear)
{
    if (linear >= kSupplementaryLinear)
        return linear - kSupplementaryLinear < 0x100000 ? 0x10000 + (linear - kSupplementaryLinear)
                                                        : kReplacement;
    const TRange *end = kFourByte + kFourByteCount;
    const TRange *after = std::upper_bound(
        kFourByte, end, linear, [](std::uint32_t l, const TRange &range) { return l < range.Linear; });
    if (after == kFourByte)
        return kReplacement;
    const TRange &range = after[-1];
    return linear - range.Linear < range.Count ? range.Character + (linear - range.Linear)
                                               : kReplacement;
}

void AppendFourByte(std::string &bytes, std::uint32_t linear)
{
    char code[4];
    CodeOf(linear, code);
    bytes.append(code, 4);
}

// The four-byte code's number of a character of the Basic Multilingual Plane without a one- or
// two-byte code; every such character has one.
std::uint32_t FourByteLinear(char16_t character)
{
    const TRange *end = kFourByteByCharacter + kFourByteCount;
    const TRange *after = std::upper_bound(
        kFourByteByCharacter, end, character,
        [](char16_t c, const TRange &range) { return c < range.Character; });
    const TRange &range = after[-1];
    return range.Linear + (character - range.Character);
}

} // namespace

QString Decode(std::string_view bytes)
{
    // Each byte gives at most one UTF-16 unit, and four bytes at most two.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const char16_t *const begin = out;
    const auto at = [&bytes](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        if (!IsLead(b) || i + 1 == n) { // 0x80, 0xFF, or a lead byte cut off
            *out++ = kReplacement;
            ++i;
            continue;
        }
        const unsigned char b2 = at(i + 1);
        if (IsDigit(b2)) {
            if (i + 2 == n || (i + 3 == n && IsLead(at(i + 2)))) { // cut off
                *out++ = kReplacement;
                break;
            }
            if (!IsLead(at(i + 2)) || !IsDigit(at(i + 3))) {
                *out++ = kReplacement;
                ++i;
                continue;
            }
            const char32_t c = FourByteCharacter(LinearOf(b, b2, at(i + 2), at(i + 3)));
            if (c >= 0x10000) {
                *out++ = QChar::highSurrogate(c);
                *out++ = QChar::lowSurrogate(c);
            } else {
                *out++ = char16_t(c);
            }
            i += 4;
        } else if (b2 >= 0x40 && b2 != 0x7F && b2 != 0xFF) {
            const char16_t c = kTwoByte[(b - 0x81) * kTrailCount + (b2 - 0x40)];
            *out++ = c != 0 ? c : kReplacement;
            i += 2;
        } else {
            // A byte of 0x7F or less is read again on its own; 0xFF goes with the lead.
            *out++ = kReplacement;
            i += b2 == 0xFF ? 2 : 1;
        }
    }
    text.truncate(out - begin);
    return text;
}

std::string Encode(QStringView text)
{
    std::string bytes;
    bytes.reserve(size_t(text.size()) * 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t full = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            AppendFourByte(bytes, kSupplementaryLinear + (full - 0x10000));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            bytes += kSubstitute;
        } else if (const std::uint16_t code = kFromBmp[c]) {
            bytes += char(code >> 8);
            bytes += char(code & 0xFF);
        } else {
            AppendFourByte(bytes, FourByteLinear(c));
        }
    }
    return bytes;
}

} // namespace Gb18030
