/*
 * Checks that oversized data files and settings values are refused with an exact message, and that
 * a refusal changes nothing. Each test builds its input in a temporary folder at the limit or one
 * byte over it, so an off-by-one in a comparison shows. The readers throw, and their message is
 * caught as text; the frequency table returns false and fills in a message instead; the window
 * collects its errors in the fixture's seam.
 */
#include "Fixture.h"

#include "core/DataLimits.h"
#include "pick/Frequency.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/IniFile.h"

#include <QFile>

namespace {

// The message of what f raises, or "<none>".
template <typename F> AnsiString Raised(F f)
{
    // Only Exception and types derived from it are turned into text; anything else thrown escapes
    // and fails the calling test.
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return "<none>";
}

TEST(DataLimits, AFileAtItsLimitIsReadAndOneByteMoreIsRefusedUnread)
{
    QTemporaryDir dir;
    const AnsiString name = TempName(dir, "data.txt");
    const size_t limit = 1000;
    WriteBytes(name, AnsiString(limit, 'a'));
    EXPECT_EQ(Raised([&] { CheckDataFileSize(name, limit); }), "<none>");
    EXPECT_EQ(ReadDataFile(name, limit), AnsiString(limit, 'a'));
    WriteBytes(name, AnsiString(limit + 1, 'a'));
    const AnsiString message = Raised([&] { ReadDataFile(name, limit); });
    // The size is in bytes here because 1001 bytes and the limit of 1000 both round up to 1 KB,
    // which would read as a file no larger than its limit.
    EXPECT_EQ(message, Ansi("文件“") + name +
                           Ansi("”有 1001 字节，超过了这类文件 1 KB 的上限，不是本程序的数据文件，"
                                "没有读取。"));
    // A missing file is left to the reader to report.
    EXPECT_EQ(Raised([&] { CheckDataFileSize(TempName(dir, "none"), limit); }), "<none>");
    EXPECT_EQ(Raised([&] { ReadDataFile(TempName(dir, "none"), limit); })
                  .rfind(Ansi("无法打开文件“"), 0),
              0u);
}

// Sizes in KB below a megabyte, in MB from one on; a size that would read as its limit is given in
// bytes.
TEST(DataLimits, SizesReadAsAReaderTakesThem)
{
    // Sizes round up, and the unit is picked from the bytes before rounding: 1048575 bytes is
    // under a megabyte, so it reads 1024 KB, while 1048577 is just past one and reads 2 MB.
    const struct
    {
        unsigned long long size;
        size_t limit;
        const char *sizes; // the file's, then the limit's
    } rows[] = {
        {1024 * 1024, 1000, "有 1 MB，超过了这类文件 1 KB"},
        {1024 * 1024 - 1, 1000, "有 1024 KB，超过了这类文件 1 KB"},
        {1024 * 1024 + 1, kSyllableListLimit, "有 2 MB，超过了这类文件 1 MB"},
        {3 * 1024 * 1024, 2 * 1024 * 1024, "有 3 MB，超过了这类文件 2 MB"},
        {300 * 1024, 256 * 1024, "有 300 KB，超过了这类文件 256 KB"},
    };
    for (const auto &row : rows)
        EXPECT_NE(TooLargeMessage("f", row.size, row.limit).find(Ansi(row.sizes)), AnsiString::npos)
            << TooLargeMessage("f", row.size, row.limit);
}

TEST_F(TWindowTest, ADataFileOverItsLimitIsRefusedAtStartUpWithAMessage)
{
    const struct
    {
        const char *file;
        size_t limit;
    } rows[] = {{"py.txt", kSyllableListLimit}, {"key0.bmp", kKeyFaceLimit},
                {"key1.bmp", kKeyFaceLimit}};
    folder.CopyShippedData();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        const QString file = ToUnicode(folder.Path() + row.file);
        // The shipped file is moved aside so that each round has exactly one bad file, and the
        // single error expected must be about it.
        ASSERT_TRUE(QFile::rename(file, file + ".shipped"));
        folder.Write(row.file, AnsiString(row.limit + 1, '\n'));
        StartWindow();
        ASSERT_EQ(seam.Errors.size(), 1u);
        EXPECT_NE(seam.Errors[0].find(Ansi("“") + folder.Path() + row.file + Ansi("”有 ")),
                  AnsiString::npos)
            << seam.Errors[0];
        EXPECT_NE(seam.Errors[0].find(Ansi("的上限")), AnsiString::npos);
        EXPECT_EQ(form->KB, nullptr);
        form->Close();
        // Called by hand to end this round's window before the next StartWindow; the framework
        // calls it once more after the test.
        TearDown();
        seam.Errors.clear();
        // The oversized file has to go first, since QFile::rename does not replace an existing
        // file.
        folder.Remove(row.file);
        ASSERT_TRUE(QFile::rename(file + ".shipped", file));
    }
}

TEST(DataLimits, AFrequencyTableOverItsLimitIsToldAndNotUsed)
{
    QTemporaryDir dir;
    const AnsiString name = TempName(dir, "freq.txt");
    AnsiString bytes = "a=1=" + Ansi("啊") + "\r\n";
    // Pads one valid entry with newlines, so that only the length differs between the refused
    // table and the one accepted below, a single newline shorter.
    bytes.resize(kFrequencyLimit + 1, '\n');
    WriteBytes(name, bytes);
    TFrequencyTable table;
    AnsiString message;
    EXPECT_FALSE(table.LoadFromFile(name, message));
    EXPECT_TRUE(table.Empty());
    EXPECT_NE(message.find(Ansi("“") + name + Ansi("”有 ")), AnsiString::npos) << message;
    EXPECT_NE(message.find(Ansi("常用优先按随机选题")), AnsiString::npos) << message;
    bytes.resize(kFrequencyLimit);
    WriteBytes(name, bytes);
    EXPECT_TRUE(table.LoadFromFile(name, message)) << message;
}

TEST(IniFileValueLimit, AValueOf2048BytesIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const AnsiString name = TempName(dir, "Morvaunt.ini");
    TIniFile file(name);
    // 2047 bytes is the most that reads back whole.
    file.WriteString("S", "k", AnsiString(2047, 'x'));
    EXPECT_EQ(file.ReadString("S", "k", ""), AnsiString(2047, 'x'));
    const AnsiString before = ReadFileBytes(name);
    for (const AnsiString &value : {AnsiString(2048, 'y'), AnsiString(5000, 'y')}) {
        const AnsiString message = Raised([&] { file.WriteString("S", "k", value); });
        EXPECT_EQ(message, Ansi("设置“k”的值有 ") + std::to_string(value.size()) +
                               Ansi(" 字节，超过了 2047 字节的上限，没有写入“") + name +
                               Ansi("”。"));
        EXPECT_EQ(ReadFileBytes(name), before);
        const AnsiString other = TempName(dir, "new.ini");
        // The temporary TIniFile is destroyed before the check below, so a file written by its
        // destructor would be noticed too.
        EXPECT_NE(Raised([&] { TIniFile(other).WriteString("S", "k", value); }), "<none>");
        EXPECT_FALSE(QFile::exists(ToUnicode(other)));
    }
}

} // namespace
