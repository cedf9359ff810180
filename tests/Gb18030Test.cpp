// The program's GB18030 converter against Qt's own (ICU's), over every code and character and
// over byte sequences that are no text.

#include "toolkit/Gb18030.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr auto kFlags = QStringConverter::Flag::Stateless;

std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes)
        hex += std::string{' ', digits[b >> 4], digits[b & 15]};
    return hex;
}

// Qt's reading of the bytes. It holds back a character cut off at the end, where ours gives one
// U+FFFD for it: the bytes are cut off exactly when a byte that no character holds (0x01) would
// change how they read.
QString QtDecode(const std::string &bytes)
{
    QStringDecoder decoder("GB18030", kFlags);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    const std::string ended = bytes + '\x01';
    const QString endedText = decoder.decode(QByteArrayView(ended.data(), qsizetype(ended.size())));
    if (endedText != text + QChar(1))
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

std::string QtEncode(const QString &text)
{
    QStringEncoder encoder("GB18030", kFlags);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Reads the bytes as Qt does; true when they read alike, and otherwise says where.
::testing::AssertionResult ReadsAsQt(const std::string &bytes)
{
    const QString ours = Gb18030::Decode(bytes);
    const QString qt = QtDecode(bytes);
    if (ours == qt)
        return ::testing::AssertionSuccess();
    const auto units = [](const QString &text) {
        std::string listed;
        for (QChar c : text)
            listed += " " + QString::number(c.unicode(), 16).toStdString();
        return listed;
    };
    return ::testing::AssertionFailure()
           << "bytes" << Hex(bytes) << " read as" << units(ours) << ", Qt reads" << units(qt);
}

} // namespace

TEST(Gb18030, EveryOneAndTwoByteSequenceReadsAsQtReadsIt)
{
    for (int first = 0; first < 256; ++first) {
        ASSERT_TRUE(ReadsAsQt(std::string(1, char(first))));
        for (int second = 0; second < 256; ++second) {
            const std::string code{char(first), char(second)};
            ASSERT_TRUE(ReadsAsQt(code));
            ASSERT_TRUE(ReadsAsQt("a" + code + "b"));
        }
    }
}

// Four-byte codes end where they end, so each row of codes reads as one text.
TEST(Gb18030, EveryFourByteCodeReadsAsQtReadsIt)
{
    for (int b1 = 0x81; b1 <= 0xFE; ++b1)
        for (int b2 = 0x30; b2 <= 0x39; ++b2) {
            std::string row;
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4)
                    row += std::string{char(b1), char(b2), char(b3), char(b4)};
            if (Gb18030::Decode(row) == QtDecode(row))
                continue;
            for (size_t i = 0; i < row.size(); i += 4)
                ASSERT_TRUE(ReadsAsQt(row.substr(i, 4)));
            FAIL() << "the row" << Hex(row.substr(0, 2)) << " reads apart from Qt";
        }
}

TEST(Gb18030, EveryCharacterWritesAsQtWritesItAndReadsBack)
{
    for (char32_t first = 0; first <= 0x10FFFF; first += 0x1000) {
        QString block;
        for (char32_t c = first; c < first + 0x1000; ++c)
            if (c < 0xD800 || c > 0xDFFF)
                block += QString::fromUcs4(&c, 1);
        const std::string bytes = Gb18030::Encode(block);
        if (bytes != QtEncode(block)) {
            for (char32_t c = first; c < first + 0x1000; ++c) {
                const QString one = QString::fromUcs4(&c, 1);
                ASSERT_EQ(Hex(Gb18030::Encode(one)), Hex(QtEncode(one))) << std::hex << unsigned(c);
            }
        }
        ASSERT_EQ(Gb18030::Decode(bytes), block) << std::hex << unsigned(first);
    }
}

// A surrogate without its pair writes as Qt writes it, one 0x1A, also where Qt would hold a
// high surrogate back at the end for a pair that never comes.
TEST(Gb18030, AnUnpairedSurrogateWritesAsOneSubstitute)
{
    const QChar high(0xD83D), low(0xDE00);
    const QString rows[] = {
        QString(high),
        QString(low),
        QString("a") + high + "b",
        QString("a") + low + high + "b",
        QString(high) + high + low,
        QString("a") + high,
    };
    for (const QString &row : rows) {
        const QString ended = row + "!";
        const std::string qt = QtEncode(ended);
        EXPECT_EQ(Hex(Gb18030::Encode(row) + "!"), Hex(qt)) << row.size();
    }
    EXPECT_EQ(Gb18030::Encode(QString(high)), "\x1A");
}

// Bytes that are no text: cut off, a lead byte before a byte that does not continue it, four-byte
// codes without a character, each byte of each kind that matters in every place up to four bytes,
// and random runs of them.
TEST(Gb18030, BytesThatAreNoTextReadAsQtReadsThem)
{
    const unsigned char kinds[] = {0x00, 0x20, 0x2F, 0x30, 0x35, 0x39, 0x3A, 0x3F, 0x40, 0x7E, 0x7F,
                                   0x80, 0x81, 0x84, 0x85, 0x8F, 0x90, 0xA1, 0xA2, 0xE3, 0xE4, 0xFE,
                                   0xFF};
    for (unsigned char a : kinds)
        for (unsigned char b : kinds)
            for (unsigned char c : kinds) {
                const std::string three{char(a), char(b), char(c)};
                ASSERT_TRUE(ReadsAsQt(three));
                for (unsigned char d : kinds) {
                    const std::string four = three + char(d);
                    ASSERT_TRUE(ReadsAsQt(four));
                    ASSERT_TRUE(ReadsAsQt("x" + four + "y"));
                }
            }
    std::mt19937 random(20261216);
    for (int n = 0; n < 100000; ++n) {
        std::string bytes(random() % 12, '\0');
        for (char &byte : bytes)
            byte = char(random() % 2 ? kinds[random() % sizeof kinds] : random() % 256);
        ASSERT_TRUE(ReadsAsQt(bytes));
    }
}
