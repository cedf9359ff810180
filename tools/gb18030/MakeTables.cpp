// Writes the tables of the program's GB18030 converter (src/toolkit/Gb18030Tables.h) as C++,
// read off Qt's own GB18030 converter: every two-byte code, every character of the Basic
// Multilingual Plane, and every four-byte code of that plane.
// usage: morvaunt_gb18030_tables OUTPUT.cpp

#include "toolkit/Gb18030Tables.h"

#include <QByteArray>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One decoder and one encoder serve every code in turn, so no state may carry over from one call
// to the next.
constexpr auto kFlags = QStringConverter::Flag::Stateless;
// Each lead byte has 10 * 126 * 10 = 12600 codes: second byte 30 to 39, third 81 to FE, fourth 30
// to 39.
constexpr int kBmpFourByteCount = 4 * 12600; // the codes led by 81 to 84

QByteArray FourByte(int linear)
{
    char code[4];
    Gb18030::CodeOf(std::uint32_t(linear), code);
    return QByteArray(code, 4);
}

// Reads four bytes without checking the size, so code must hold at least four.
int LinearOf(const QByteArray &code)
{
    const auto at = [&code](int k) { return static_cast<unsigned char>(code[k]); };
    return int(Gb18030::LinearOf(at(0), at(1), at(2), at(3)));
}

// A range as it is gathered; written out as Gb18030::TRange.
struct TRange
{
    int Linear;
    int Character;
    int Count;
};

// Returns the exit status, so that main can report and leave in one statement; value is printed in
// hexadecimal.
int Fail(const char *what, int value)
{
    std::fprintf(stderr, "morvaunt_gb18030_tables: %s (%#x)\n", what, value);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvaunt_gb18030_tables OUTPUT.cpp\n");
        return 2;
    }
    QStringDecoder decoder("GB18030", kFlags);
    QStringEncoder encoder("GB18030", kFlags);
    if (!decoder.isValid() || !encoder.isValid())
        return Fail("this Qt cannot convert GB18030 (Qt without ICU)", 0);
    // The decoder also answers U+FFFD for codes that stand for nothing. Knowing the one code that
    // really means U+FFFD lets the four-byte loop keep it and drop the others.
    const int replacementLinear = LinearOf(encoder.encode(QString(QChar(0xFFFD))));

    // One row of kTrailCount slots for each lead byte, with 0 for a code without a character. B0
    // A1 (啊, U+554A) lands in row 0x2F at column 0x61.
    std::vector<int> twoByte((0xFF - 0x81) * Gb18030::kTrailCount, 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // 7F is no trail byte, but its column stays in the row as 0, so that the index remains
            // a plain trail - 0x40.
            if (trail == 0x7F)
                continue;
            const char code[] = {char(lead), char(trail)};
            const QString unicode = decoder.decode(QByteArrayView(code, 2));
            if (unicode.size() != 1 || unicode[0].isSurrogate())
                return Fail("a two-byte code outside one UTF-16 unit", lead * 256 + trail);
            if (unicode[0] != QChar(0xFFFD))
                twoByte[(lead - 0x81) * Gb18030::kTrailCount + trail - 0x40] = unicode[0].unicode();
        }

    std::vector<TRange> ranges;
    for (int linear = 0; linear < kBmpFourByteCount; ++linear) {
        const QString unicode = decoder.decode(FourByte(linear));
        if (unicode.size() != 1 || unicode[0].isSurrogate())
            return Fail("a four-byte code outside one UTF-16 unit", linear);
        const int character = unicode[0].unicode();
        // A skipped code leaves a gap in the linear numbers, which also ends the current range.
        if (character == 0xFFFD && linear != replacementLinear)
            continue;
        TRange *last = ranges.empty() ? nullptr : &ranges.back();
        // A range grows only while code and character both advance by one. Linear 0 to 35 give
        // U+0080 to U+00A3; 36 gives U+00A5, because U+00A4 has a two-byte code, so a new range
        // starts there.
        if (last && last->Linear + last->Count == linear && last->Character + last->Count == character)
            ++last->Count;
        else
            ranges.push_back({linear, character, 1});
    }

    // Stays 0 for surrogates, for characters that are their own single byte, and for those with a
    // four-byte code, which the ranges cover.
    std::vector<int> fromBmp(0x10000, 0);
    for (int character = 0; character < 0x10000; ++character) {
        if (QChar::isSurrogate(char32_t(character)))
            continue;
        const QByteArray code = encoder.encode(QString(QChar(character)));
        if (code.size() == 1 && static_cast<unsigned char>(code[0]) == character)
            continue;
        if (code.size() == 2) {
            fromBmp[character] = static_cast<unsigned char>(code[0]) * 256 + static_cast<unsigned char>(code[1]);
            continue;
        }
        // A four-byte code must be the one the ranges give back.
        bool found = false;
        // Codes of any other length, an empty one included, leave found false and stop the run, as
        // does a four-byte code that no range maps back to this same character.
        if (code.size() == 4) {
            const int linear = LinearOf(code);
            for (const TRange &range : ranges)
                found = found || (linear >= range.Linear && linear < range.Linear + range.Count &&
                                  character == range.Character + linear - range.Linear);
        }
        if (!found)
            return Fail("a character whose code the tables cannot give", character);
    }

    // QSaveFile replaces the target only on commit, so a run that fails before then leaves an
    // earlier output untouched.
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail("cannot write the output file", 0);
    QByteArray text = "// Made by tools/gb18030 (morvaunt_gb18030_tables) at build time. Not to be edited.\n"
                      "#include \"toolkit/Gb18030Tables.h\"\n\nnamespace Gb18030 {\n\n";
    const auto list = [&text](const char *head, const std::vector<int> &values) {
        text += head;
        for (size_t i = 0; i < values.size(); ++i)
            text += QByteArray::number(values[i], 16).prepend("0x") + (i % 16 == 15 ? ",\n" : ",");
        text += "};\n\n";
    };
    list("const char16_t kTwoByte[(0xFF - 0x81) * kTrailCount] = {\n", twoByte);
    list("const std::uint16_t kFromBmp[0x10000] = {\n", fromBmp);
    // The values go out in the order linear, character, count, which the fields of Gb18030::TRange
    // must match.
    const auto rangeList = [&text](const char *head, const std::vector<TRange> &values) {
        text += head;
        for (const TRange &range : values)
            text += "{" + QByteArray::number(range.Linear) + ", 0x" +
                    QByteArray::number(range.Character, 16) + ", " + QByteArray::number(range.Count) +
                    "},\n";
        text += "};\n\n";
    };
    rangeList("const TRange kFourByte[] = {\n", ranges);
    // Sorted only after kFourByte is written, since that table keeps the order of linear codes in
    // which the ranges were gathered. The second holds the same ranges by character, so one count
    // serves both.
    std::sort(ranges.begin(), ranges.end(),
              [](const TRange &a, const TRange &b) { return a.Character < b.Character; });
    rangeList("const TRange kFourByteByCharacter[] = {\n", ranges);
    text += "const int kFourByteCount = " + QByteArray::number(qsizetype(ranges.size())) +
            ";\n\n} // namespace Gb18030\n";
    if (out.write(text) != text.size() || !out.commit())
        return Fail("cannot write the output file", 0);
    return 0;
}
