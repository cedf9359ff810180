/*
 * Checks how file names are split into folder, name and extension, and how whole files are read
 * into an AnsiString. The splitting is pure string work driven by a table, while the reading tests
 * write real files into a QTemporaryDir, which removes them when the test ends. Failed reads go
 * through one helper that turns the exception into its message, so the exact wording is compared
 * as well.
 */
#include "toolkit/Files.h"
#include "Fixture.h"
#include "toolkit/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Gives the message of the EFOpenError that the read throws, or "no error" if the read succeeds.
// An exception of another type is not caught here and fails the calling test.
AnsiString OpenError(const AnsiString &fileName)
{
    try {
        ReadFileBytes(fileName);
    } catch (const EFOpenError &e) {
        return e.Message();
    }
    return "no error";
}

} // namespace

TEST(Files, SplitsFileNames)
{
    struct TCase
    {
        AnsiString fileName;
        AnsiString path;
        AnsiString name;
        AnsiString ini; // ChangeFileExt(fileName, ".ini")
    };
    // 0x95 0x5C is one character whose trail byte is "\".
    const TCase cases[] = {
        {"C:\\Program Files\\Morvaunt\\Morvaunt.exe", "C:\\Program Files\\Morvaunt\\",
         "Morvaunt.exe", "C:\\Program Files\\Morvaunt\\Morvaunt.ini"},
        {"/opt/morvaunt/Morvaunt", "/opt/morvaunt/", "Morvaunt", "/opt/morvaunt/Morvaunt.ini"},
        {"Morvaunt", "", "Morvaunt", "Morvaunt.ini"},
        {"Morvaunt.exe", "", "Morvaunt.exe", "Morvaunt.ini"},
        {"/opt/v1.2/Morvaunt", "/opt/v1.2/", "Morvaunt", "/opt/v1.2/Morvaunt.ini"},
        {"/opt/a.b.c.exe", "/opt/", "a.b.c.exe", "/opt/a.b.c.ini"},
        {"/opt/.hidden", "/opt/", ".hidden", "/opt/.ini"},
        {"/opt/dir/", "/opt/dir/", "", "/opt/dir/.ini"},
        {"a\\b/c.txt", "a\\b/", "c.txt", "a\\b/c.ini"},
        {"/opt/ab\x95\x5C/x.exe", "/opt/ab\x95\x5C/", "x.exe", "/opt/ab\x95\x5C/x.ini"},
        {"C:\\\x95\x5C\\app.exe", "C:\\\x95\x5C\\", "app.exe", "C:\\\x95\x5C\\app.ini"},
        {"/opt/\x95\x5C", "/opt/", "\x95\x5C", "/opt/\x95\x5C.ini"},
        {"\x95\x5Cmorvaunt.exe", "", "\x95\x5Cmorvaunt.exe", "\x95\x5Cmorvaunt.ini"},
        {"\x95\x5C.d\\\x95\x5C", "\x95\x5C.d\\", "\x95\x5C", "\x95\x5C.d\\\x95\x5C.ini"},
        {Ansi("/opt/双拼方案/鹤氏双拼.txt"), Ansi("/opt/双拼方案/"), Ansi("鹤氏双拼.txt"),
         Ansi("/opt/双拼方案/鹤氏双拼.ini")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.fileName);
        // The folder keeps its last separator, so path and name joined give back the input: "a\b/"
        // and "c.txt" make "a\b/c.txt".
        EXPECT_EQ(ExtractFilePath(c.fileName), c.path);
        EXPECT_EQ(ExtractFileName(c.fileName), c.name);
        // Only the last dot of the name counts: "a.b.c.exe" becomes "a.b.c.ini", the dot in the
        // folder "v1.2" is left alone, and a name without a dot gets the extension appended.
        EXPECT_EQ(ChangeFileExt(c.fileName, ".ini"), c.ini);
    }
}

TEST(Files, ReadsEveryByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AnsiString bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // Mixed line ends must come back unchanged, so a read that translates text fails here.
    bytes += "\r\n\n\r";
    const AnsiString fileName = TempName(dir, "鹤氏双拼.txt");
    QFile file(ToUnicode(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    // Closing flushes QFile's buffer; without it the read below could find the file still short.
    file.close();
    EXPECT_EQ(ReadFileBytes(fileName), bytes);

    const AnsiString empty = TempName(dir, "empty.txt");
    QFile emptyFile(ToUnicode(empty));
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();
    EXPECT_EQ(ReadFileBytes(empty), "");
}

TEST(Files, ReadFailureNamesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString missing = TempName(dir, "py.txt");
    EXPECT_EQ(OpenError(missing), Ansi("无法打开文件“") + missing + Ansi("”：文件不存在。"));

    const AnsiString folder = FromUnicode(dir.path());
    const AnsiString message = OpenError(folder);
    EXPECT_EQ(message, Ansi("无法打开文件“") + folder + Ansi("”：这是一个文件夹。"));

    // A pipe no one writes into, and a device that never ends: refused at once, neither waited
    // on nor read.
    const AnsiString pipe = TempName(dir, "key0.bmp");
    // Opening a pipe for reading normally blocks until a writer comes, so a lost check would show
    // as a hanging test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const AnsiString &name : {pipe, AnsiString("/dev/zero")})
        EXPECT_EQ(OpenError(name),
                  Ansi("无法打开文件“") + name + Ansi("”：这不是普通文件（是管道、设备之类）。"));
}

// A limit reads the file up to one byte beyond it, and asks for no more memory than the file
// holds: a limit far beyond any memory still reads a small file.
TEST(Files, ReadsUpToOneByteBeyondTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "key0.bmp");
    QFile file(ToUnicode(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("0123456789", 10), 10);
    file.close();
    const struct
    {
        size_t limit;
        AnsiString read;
    } rows[] = {
        {0, "0"}, {9, "0123456789"}, {10, "0123456789"}, {11, "0123456789"},
        {size_t(1) << 40, "0123456789"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.limit);
        // With limit 9 all ten bytes come back, and that extra byte tells a caller the file is
        // over the limit; limit 10 returns the same ten, which fit.
        EXPECT_EQ(ReadFileBytes(fileName, row.limit), row.read);
    }
}
