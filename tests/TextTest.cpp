/*
 * Checks how text passes between Unicode and the program's GB18030 bytes, and what depends on
 * that. The first tests convert characters both ways and feed in broken bytes; the next split file
 * names and load lists from files in folders and encodings beyond GBK. The last two start the
 * window on such a folder and on UTF-8 data, so the same conversions are tried from the files on
 * disk through to the expected keys and the saved settings.
 */
#include "Fixture.h"

#include "toolkit/Files.h"
#include "toolkit/Seam.h"
#include "toolkit/StringList.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the loaded lines into a vector, so that a test can compare a whole file with one
// EXPECT_EQ.
std::vector<AnsiString> FileLines(const AnsiString &fileName)
{
    TStringList list;
    list.LoadFromFile(fileName);
    std::vector<AnsiString> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

} // namespace

// Program text meets Unicode through GB18030: GBK bytes as they are, every other character with
// four bytes of its own, and nothing lost either way.
TEST(Text, EveryCharacterMakesTheRoundTrip)
{
    // Some byte strings are broken before d or b because a hex escape takes in every hex digit
    // that follows: \xAEd would be read as one escape. In Łódź the ó has two bytes in GBK, while Ł
    // and ź need four each.
    const struct
    {
        const char *utf8;
        AnsiString bytes;
    } rows[] = {
        {"鹤氏双拼", "\xBA\xD7\xCA\xCF\xCB\xAB\xC6\xB4"},
        {"ø", "\x81\x30\x8B\x33"},
        {"Łódź", "\x81\x30\x91\x39\xA8\xAE"
                 "d"
                 "\x81\x30\x97\x32"},
        {"한", "\x83\x36\x84\x33"},
        {"😀", "\x94\x39\xFC\x36"},
        {"a\u00ADb", "a\x81\x30\x85\x32"
                     "b"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.utf8);
        const QString unicode = QString::fromUtf8(row.utf8);
        EXPECT_EQ(FromUnicode(unicode), row.bytes);
        EXPECT_EQ(ToUnicode(row.bytes), unicode);
    }
    // Every GBK character keeps its two bytes.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // 0x7F is no trail byte in GBK.
            if (trail == 0x7F)
                continue;
            const AnsiString bytes{char(lead), char(trail)};
            const QString unicode = ToUnicode(bytes);
            // Pairs that stand for no character decode to one replacement character, from which
            // the bytes cannot be recovered, so they are passed over.
            if (unicode != QChar(QChar::ReplacementCharacter)) {
                ASSERT_EQ(FromUnicode(unicode), bytes) << lead << " " << trail;
            }
        }
}

TEST(Text, BytesThatAreNoTextBecomeReplacementCharacters)
{
    const QString r(QChar::ReplacementCharacter);
    // Where a broken sequence stands decides the result. In the fifth row the first 81 30 is
    // followed by a space, so the lead byte is replaced and 30 stays as the digit 0; at the end of
    // the text the same two bytes give a single replacement character.
    const struct
    {
        const char *name;
        AnsiString bytes;
        QString unicode;
    } rows[] = {
        {"a stray lead byte at the end", "ang\x81", "ang" + r},
        {"half of a four-byte character", "ang\x81\x30", "ang" + r},
        {"three of its four bytes", "ang\x81\x30\x81", "ang" + r},
        {"a stray lead byte alone", "\xFE", r},
        {"a character cut off after bytes that are no text", "\x81\x30 \x81\x30", r + "0 " + r},
        {"a whole character", "ang\xB0\xA1", QStringLiteral("ang啊")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToUnicode(row.bytes), row.unicode);
    }
    // So such a text is no longer the text without it.
    EXPECT_NE(AnsiCompareText("ang\x81", "ang"), 0);
    // The list's search has to tell the two texts apart as well, or a damaged entry would be found
    // under the name of a sound one.
    TStringList list;
    list.Add("ang");
    EXPECT_EQ(list.IndexOf("ang\x81"), -1);
}

// No byte of a four-byte character is a separator or a dot, so file names split right around
// them.
TEST(Text, FileNamesBeyondGbkSplitRight)
{
    // Takes each code point up to U+FFFF and then one in 97, which keeps the loop short and still
    // samples the higher planes.
    for (char32_t c = 0x80; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
        // Surrogates are halves of UTF-16 pairs and no characters by themselves.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const AnsiString bytes = FromUnicode(QString::fromUcs4(&c, 1));
        // Two-byte characters are left out, since their trail byte may well be 5C, the code of a
        // backslash.
        if (bytes.size() != 4)
            continue;
        // In a four-byte character the second and fourth bytes are the digits 30 to 39 and the
        // others lie from 81 to FE, so 2E, 2F and 5C cannot occur.
        ASSERT_EQ(bytes.find_first_of("/\\."), AnsiString::npos) << unsigned(c);
        ASSERT_EQ(CharLength(bytes, 0), 4u) << unsigned(c);
    }
    const AnsiString soeren = Ansi("Søren");
    const AnsiString emoji = Ansi("😀");
    // Both slashes separate. A name without a dot gains the extension, and one with a dot loses
    // what follows it. In the last row 5C is the second byte of 95 5C, so a split that looked at
    // single bytes would cut the character in two.
    const struct
    {
        AnsiString fileName, path, name, ini;
    } rows[] = {
        {"/home/" + soeren + "/Morvaunt", "/home/" + soeren + "/", "Morvaunt",
         "/home/" + soeren + "/Morvaunt.ini"},
        {"/x/" + emoji + "\\" + emoji, "/x/" + emoji + "\\", emoji,
         "/x/" + emoji + "\\" + emoji + ".ini"},
        {"/x/" + emoji + "." + emoji, "/x/", emoji + "." + emoji, "/x/" + emoji + ".ini"},
        {"/x/" + Ansi("한글") + "\x95\x5C", "/x/", Ansi("한글") + "\x95\x5C",
         "/x/" + Ansi("한글") + "\x95\x5C.ini"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fileName);
        EXPECT_EQ(ExtractFilePath(row.fileName), row.path);
        EXPECT_EQ(ExtractFileName(row.fileName), row.name);
        EXPECT_EQ(ChangeFileExt(row.fileName, ".ini"), row.ini);
    }
}

TEST(Text, FilesInFoldersNamedBeyondGbkAreFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *folder : {"Søren", "Łódź", "한글", "😀", "soft\u00ADhyphen"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(folder)));
        // The folder was made under its Unicode name but is opened through program bytes, so the
        // file is found only if both lead to the same name.
        const AnsiString fileName = TempName(dir, folder) + "/py.txt";
        WriteBytes(fileName, "qiu\r\n");
        EXPECT_EQ(FileLines(fileName), std::vector<AnsiString>{"qiu"});
    }
}

TEST(Text, DataFilesInUtf8AreConverted)
{
    const AnsiString gbk = Ansi("秋=q\r\n两=l\r\n");
    // A file that is valid UTF-8 throughout is converted and loses its byte-order mark; any other
    // keeps its bytes, mark included. C7 EF after a mark is such a case, because EF cannot
    // continue the character that C7 begins. E7 A7 lacks the third byte of 秋.
    const struct
    {
        const char *name;
        AnsiString bytes;
        std::vector<AnsiString> lines;
    } rows[] = {
        {"UTF-8", "iu=q\r\n\xE7\xA7\x8B=q\r\n", {"iu=q", Ansi("秋=q")}},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFqiu\r\n\xE4\xB8\xA4=l", {"qiu", Ansi("两=l")}},
        {"byte-order mark before ASCII", "\xEF\xBB\xBFqiu\r\nniu\r\n", {"qiu", "niu"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"GBK", gbk, {Ansi("秋=q"), Ansi("两=l")}},
        {"ASCII", "iu=q\r\n", {"iu=q"}},
        {"UTF-8 cut in a character is GBK", "\xE7\xA7", {"\xE7\xA7"}},
        {"GBK after a byte-order mark stays bytes",
         "\xEF\xBB\xBF\xC7\xEF",
         {"\xEF\xBB\xBF\xC7\xEF"}},
        {"overlong UTF-8 is no UTF-8", "\xC0\xAF", {"\xC0\xAF"}},
        {"beyond GBK", "\xED\x95\x9C=h", {Ansi("한=h")}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "scheme.txt");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one file name, so each write has to replace the previous content
        // completely.
        WriteBytes(fileName, row.bytes);
        EXPECT_EQ(FileLines(fileName), row.lines);
    }
}

// The program started from a folder whose name GBK cannot write finds its files and drills.
TEST_F(TWindowTest, StartsFromAFolderNamedBeyondGbk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The closing slash is needed because the names below are appended directly.
    const AnsiString app = TempName(dir, "Søren 한글 😀") + "/";
    // Creates the program's folder along with the scheme folder inside it.
    ASSERT_TRUE(QDir().mkpath(ToUnicode(app + Ansi("双拼方案"))));
    for (const char *name : {"key0.bmp", "key1.bmp", "双拼方案/鹤氏双拼.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(MORVAUNT_DATA_DIR) + QString::fromUtf8(name),
                                ToUnicode(app + Ansi(name))));
    WriteBytes(app + "py.txt", "qiu\r\n");
    // Must be set before StartWindow, as the program's files are looked for beside this name.
    Seam().ExeFileName = app + "Morvaunt";
    StartWindow();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 鹤氏双拼"));
    EXPECT_EQ(form->Expected(), "qq");
    form->Close();
    // Read after Close, by which time the chosen scheme has been saved.
    QFile ini(ToUnicode(app + "Morvaunt.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll().toStdString(), Ansi("[常规]\r\n编码方案=鹤氏双拼\r\n"));
}

// A scheme written in UTF-8 loads with its labels, with no conversion by hand.
TEST_F(TWindowTest, LoadsASchemeWrittenInUtf8)
{
    folder.CopyShippedData();
    // The first two lines make zhuang the keys v and l; the third is a label for the l key. The
    // shipped scheme of this name must be copied first, or the copy would overwrite this one.
    folder.Write("双拼方案/鹤氏双拼.txt", "\xEF\xBB\xBFzh=v\r\nuang=l\r\n\xE4\xB8\xA4=l\r\n");
    folder.Write("py.txt", "\xEF\xBB\xBFzhuang\r\n");
    StartWindow();
    EXPECT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    // A byte-order mark taken for text would spoil the one syllable in the list.
    EXPECT_EQ(form->Trainer.Syllables().Count(), 1);
    EXPECT_EQ(form->Expected(), "vl");
    // Labels count from a as 0, so l is 11.
    EXPECT_EQ(form->Trainer.Scheme().Labels[11], Ansi("两"));
}
