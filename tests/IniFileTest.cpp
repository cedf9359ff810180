/*
 * Checks TIniFile against real files, each test in a temporary folder of its own. Two tables of
 * cases drive the rules for reading and writing: a row gives the file's bytes before the call and
 * the value or the bytes expected after it. The remaining tests deal with writes that must fail
 * and leave what is there untouched, and with what a successful write has to preserve. File
 * contents are compared byte for byte, so line ends and GBK bytes count.
 */
#include "toolkit/IniFile.h"
#include "Fixture.h"
#include "toolkit/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fallback handed to ReadString. No file content below holds it, so getting it back means the
// key was not found, which an empty value would not tell.
const AnsiString kDefault = "DEFAULT";

// Gives nullopt when the file cannot be opened, so a missing file differs from an empty one. The
// file is opened without text translation, which keeps CR and LF as they are on disk.
std::optional<AnsiString> ReadBytes(const AnsiString &fileName)
{
    QFile file(ToUnicode(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

// Tries to write k in section s and returns the message of the failure. A write that succeeds
// gives "no error", which matches no expected message, so a missing exception fails the
// comparison. Exceptions of other types pass through to the test.
AnsiString WriteError(TIniFile &ini, const AnsiString &value)
{
    try {
        ini.WriteString("s", "k", value);
    } catch (const EIniFileException &e) {
        return e.Message();
    }
    return "no error";
}

// Caps the size of files this process writes, so a write fails like on a full disk, even as root.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        // By default the signal sent on passing the limit ends the process. Ignored, it lets the
        // write call return an error instead, which is what the code under test has to handle.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOldLimit);
        rlimit limit = FOldLimit;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        FSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOldLimit);
        std::signal(SIGXFSZ, FOldHandler);
    }
    bool IsSet() const { return FSet; }

private:
    rlimit FOldLimit{};
    void (*FOldHandler)(int) = nullptr;
    bool FSet = false;
};

} // namespace

TEST(IniFile, ReadsByTheProfileRules)
{
    struct TCase
    {
        const char *name;
        std::optional<AnsiString> content; // nullopt: no file
        AnsiString section;
        AnsiString key;
        AnsiString expected;
    };
    // The lengths surround the cut at 2047 bytes. The character below takes two bytes: after 2046
    // letters it would end at byte 2048, so it is dropped whole, while after 2045 it ends at 2047
    // and stays, and only the x behind it is lost.
    const AnsiString a2045(2045, 'a'), a2046(2046, 'a'), a2047(2047, 'a'), a2048(2048, 'a');
    const AnsiString zhong = Ansi("中");
    // In the trail byte rows a two-byte character ends in a byte that looks like ASCII. B0 41 and
    // B0 61 differ only as A and a do, yet are different characters, so ignoring case must not
    // join them; 5D after 95 is half a character and not the closing bracket. For quotes, one
    // matching outer pair comes off: ""v"" reads as "v" with one pair left.
    const TCase cases[] = {
        {"missing file", std::nullopt, "s", "k", kDefault},
        {"empty file", "", "s", "k", kDefault},
        {"missing section", "[t]\r\nk=1\r\n", "s", "k", kDefault},
        {"missing key", "[s]\r\nj=1\r\n", "s", "k", kDefault},
        {"key in another section", "[s]\r\nj=1\r\n[t]\r\nk=1\r\n", "s", "k", kDefault},
        {"key before any section", "k=0\r\n[t]\r\nk=1\r\n", "s", "k", kDefault},
        {"keys before any section are skipped", "k=0\r\n[s]\r\nk=1\r\n", "s", "k", "1"},
        {"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"empty value", "[s]\r\nk=\r\n", "s", "k", ""},
        {"blank value", "[s]\r\nk= \t \r\n", "s", "k", ""},
        {"blanks stripped", "[s]\r\n \tk \t= \t v a l \t \r\n", "s", "k", "v a l"},
        {"double quotes", "[s]\r\nk= \"v\" \r\n", "s", "k", "v"},
        {"single quotes", "[s]\r\nk='v'\r\n", "s", "k", "v"},
        {"empty quotes", "[s]\r\nk=\"\"\r\n", "s", "k", ""},
        {"blanks inside quotes kept", "[s]\r\nk=\" v \"\r\n", "s", "k", " v "},
        {"only one pair of quotes", "[s]\r\nk=\"\"v\"\"\r\n", "s", "k", "\"v\""},
        {"mismatched quotes kept", "[s]\r\nk=\"v'\r\n", "s", "k", "\"v'"},
        {"opening quote only", "[s]\r\nk=\"v\r\n", "s", "k", "\"v"},
        {"a lone quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"value holding =", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        {"section and key ignore case", "[SeCtIoN]\r\nKeY=v\r\n", "section", "kEy", "v"},
        {"section name trimmed, blanks before [", " \t[ s \t]\r\nk=v\r\n", "s", "k", "v"},
        {"text after ] ignored", "[s] ; note\r\nk=v\r\n", "s", "k", "v"},
        {"comment lines are no keys", "; k=x\r\n[s]\r\n;k=x\r\nk=v\r\n", "s", "k", "v"},
        {"Chinese", Ansi("[常规]\r\n编码方案 = 鹤氏双拼\r\n"), Ansi("常规"), Ansi("编码方案"),
         Ansi("鹤氏双拼")},
        {"trail bytes A and a are different keys", "[s]\r\n\xB0\x41=upper\r\n", "s", "\xB0\x61",
         kDefault},
        {"the key with trail byte a", "[s]\r\n\xB0\x41=upper\r\n\xB0\x61=lower\r\n", "s",
         "\xB0\x61", "lower"},
        {"trail bytes A and a are different sections", "[\xB0\x41]\r\nk=v\r\n", "\xB0\x61", "k",
         kDefault},
        {"] as a trail byte", "[\x95\x5D]\r\nk=v\r\n", "\x95\x5D", "k", "v"},
        {"] as a trail byte is no section end", "[\x95\x5D]\r\nk=v\r\n", "\x95", "k", kDefault},
        {"2047 bytes kept", "[s]\r\nk=" + a2047 + "\r\n", "s", "k", a2047},
        {"cut at 2047 bytes", "[s]\r\nk=" + a2048 + "\r\n", "s", "k", a2047},
        {"cut drops a split character", "[s]\r\nk=" + a2046 + zhong + "\r\n", "s", "k", a2046},
        {"cut keeps a whole character", "[s]\r\nk=" + a2045 + zhong + "x\r\n", "s", "k",
         a2045 + zhong},
        {"quotes stripped before the cut", "[s]\r\nk=\"" + a2047 + "\"\r\n", "s", "k", a2047},
        {"first of two sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n", "s", "k", "1"},
        {"first of two keys", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        {"LF line ends", "[a]\nk=0\n[s]\nk=v\n", "s", "k", "v"},
        {"CR line ends", "[a]\rk=0\r[s]\rk=v\r", "s", "k", "v"},
        {"no final line end", "[s]\r\nk=v", "s", "k", "v"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a file, so a row with nullopt does not read what the row before
        // it left.
        QFile::remove(ToUnicode(fileName));
        if (c.content)
            WriteBytes(fileName, *c.content);
        EXPECT_EQ(TIniFile(fileName).ReadString(c.section, c.key, kDefault), c.expected);
    }
}

TEST(IniFile, WritesByTheProfileRules)
{
    struct TCase
    {
        const char *name;
        std::optional<AnsiString> before; // nullopt: no file
        AnsiString section;
        AnsiString key;
        AnsiString value;
        AnsiString after;
    };
    // A replaced line is written anew as key=value in the caller's spelling, without the old
    // blanks and quotes, but with its own line end. A new key goes after the section's last line
    // that is not blank: with a=1, an empty line and then [t], k=v lands before the empty line.
    // Added lines end in CR LF even in an LF file, and a last line without an end gets one before
    // anything is appended.
    const TCase cases[] = {
        {"new file", std::nullopt, Ansi("常规"), Ansi("编码方案"), Ansi("鹤氏双拼"),
         Ansi("[常规]") + "\r\n" + Ansi("编码方案=鹤氏双拼") + "\r\n"},
        {"empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"key replaced in place, the rest kept",
         "; top\r\nk=0\r\n[a]\r\nx=1\r\n\r\n[s]\r\n  K = \"old\" \r\nz=2\r\n[b]\r\n  y = 3 \r\n",
         "s", "k", "new",
         "; top\r\nk=0\r\n[a]\r\nx=1\r\n\r\n[s]\r\nk=new\r\nz=2\r\n[b]\r\n  y = 3 \r\n"},
        {"Chinese value replaced", Ansi("[常规]\r\n编码方案=鹤氏双拼\r\n"), Ansi("常规"),
         Ansi("编码方案"), Ansi("自然码"), Ansi("[常规]\r\n编码方案=自然码\r\n")},
        {"LF line end kept", "[s]\nk=old\nz=1\n", "s", "k", "new", "[s]\nk=new\nz=1\n"},
        {"CR line end kept", "[s]\rk=old\rz=1\r", "s", "k", "new", "[s]\rk=new\rz=1\r"},
        {"last line replaced without line end", "[s]\r\nk=old", "s", "k", "new", "[s]\r\nk=new"},
        {"written bare", "[s]\r\nk='quoted'\r\n", "s", "k", "plain", "[s]\r\nk=plain\r\n"},
        {"written unchanged", "[s]\r\nk=old\r\n", "s", "k", "'x' y", "[s]\r\nk='x' y\r\n"},
        {"empty value", "[s]\r\nk=old\r\n", "s", "k", "", "[s]\r\nk=\r\n"},
        {"key and section matched ignoring case", "[S]\r\nK=old\r\n", "s", "k", "new",
         "[S]\r\nk=new\r\n"},
        {"first of two sections", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "v",
         "[s]\r\nk=v\r\n[s]\r\nk=2\r\n"},
        {"key appended before the next section", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "k", "v",
         "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
        {"key appended to a bare section", "[s]\r\n[t]\r\n", "s", "k", "v",
         "[s]\r\nk=v\r\n[t]\r\n"},
        {"key appended after the last line", "[s]\r\na=1", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n"},
        {"key appended to a section header alone", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"trail bytes A and a are different keys", "[s]\r\n\xB0\x41=1\r\n", "s", "\xB0\x61", "2",
         "[s]\r\n\xB0\x41=1\r\n\xB0\x61=2\r\n"},
        {"section appended", "[t]\r\nb=2\r\n", "s", "k", "v", "[t]\r\nb=2\r\n[s]\r\nk=v\r\n"},
        {"section appended after a last line without end", "[t]\r\nb=2", "s", "k", "v",
         "[t]\r\nb=2\r\n[s]\r\nk=v\r\n"},
        {"section appended to an LF file", "[t]\nb=2\n", "s", "k", "v", "[t]\nb=2\n[s]\r\nk=v\r\n"},
        {"keys before any section are no section's", "k=0\r\n", "s", "k", "v",
         "k=0\r\n[s]\r\nk=v\r\n"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ToUnicode(fileName));
        if (c.before)
            WriteBytes(fileName, *c.before);
        TIniFile ini(fileName);
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ReadBytes(fileName), c.after);
        // The object that wrote reads the value back, so it must not answer with what the file
        // held before.
        EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.value);
    }
    // After all rows the folder holds this one file, so no write has left a helper file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Morvaunt.ini"});
}

TEST(IniFile, TouchesNothingUntilUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    TIniFile ini(fileName);
    EXPECT_EQ(ini.FileName(), fileName);
    EXPECT_EQ(ini.ReadString("s", "k", kDefault), kDefault);
    // Neither creating the object nor reading through it may create the file.
    EXPECT_FALSE(QFileInfo::exists(ToUnicode(fileName)));
}

TEST(IniFile, WriteIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One parent is a regular file, the other does not exist: no one, root included, can create a
    // file below either.
    const AnsiString plain = TempName(dir, "plain");
    WriteBytes(plain, "keep");
    for (const AnsiString &fileName :
         {plain + "/Morvaunt.ini", TempName(dir, "gone/Morvaunt.ini")}) {
        SCOPED_TRACE(fileName);
        TIniFile ini(fileName);
        // The message has to name the full path, between Chinese quotation marks.
        EXPECT_EQ(WriteError(ini, "v"), Ansi("无法写入文件“") + fileName + Ansi("”。"));
    }
    EXPECT_EQ(ReadBytes(plain), AnsiString("keep"));
    // A write does not create the missing parent folder either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
}

TEST(IniFile, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    const AnsiString old = "[t]\r\nb=2\r\n";
    WriteBytes(fileName, old);
    TIniFile ini(fileName);
    {
        // The new content no longer fits, as on a full disk; the data reaches the disk only when
        // the file is closed.
        TFileSizeLimit limit(old.size());
        // The old content is 10 bytes and the new one would be 20, so a limit of 10 stops the
        // write partway. If the limit could not be set, the write would go through and the check
        // below would say nothing about a full disk.
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(WriteError(ini, "v"), Ansi("无法写入文件“") + fileName + Ansi("”。"));
    }
    EXPECT_EQ(ReadBytes(fileName), old);
    // Hidden files are listed too, so a partly written temporary file with a leading dot would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Morvaunt.ini"});
    // With the limit gone the same write succeeds, so the limit was what stopped it.
    ini.WriteString("s", "k", "v");
    EXPECT_EQ(ReadBytes(fileName), old + "[s]\r\nk=v\r\n");
}

TEST(IniFile, UnreadableFileIsNotOverwritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A folder in the file's place: root cannot read it either.
    const AnsiString folder = TempName(dir, "folder.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    // The file inside shows afterwards that the folder was neither emptied nor replaced.
    WriteBytes(folder + "/inside", "keep");
    TIniFile folderIni(folder);
    EXPECT_EQ(folderIni.ReadString("s", "k", kDefault), kDefault);
    EXPECT_EQ(WriteError(folderIni, "v"), Ansi("无法写入文件“") + folder + Ansi("”。"));
    EXPECT_TRUE(QFileInfo(ToUnicode(folder)).isDir());
    EXPECT_EQ(ReadBytes(folder + "/inside"), AnsiString("keep"));

    // A socket cannot be opened for reading, yet a rename would replace it: only the check before
    // writing keeps it.
    const AnsiString socketName = TempName(dir, "socket.ini");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must be shorter than the array, not just equal to it: copy adds no terminator, so
    // the zero after the name comes from the initialised address.
    ASSERT_LT(socketName.size(), sizeof(address.sun_path));
    socketName.copy(address.sun_path, socketName.size());
    // Binding is what creates the socket file on disk.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    TIniFile socketIni(socketName);
    EXPECT_EQ(socketIni.ReadString("s", "k", kDefault), kDefault);
    EXPECT_EQ(WriteError(socketIni, "v"), Ansi("无法写入文件“") + socketName + Ansi("”。"));
    // The word struct is needed because stat is also the name of a function.
    struct stat status
    {
    };
    // lstat looks at the entry itself, so this sees what now stands under the name without
    // following a link.
    ASSERT_EQ(lstat(socketName.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    close(fd);

    // A pipe no one writes into is neither waited on nor replaced.
    const AnsiString pipeName = TempName(dir, "pipe.ini");
    ASSERT_EQ(mkfifo(pipeName.c_str(), 0644), 0);
    // A plain open for reading waits until someone opens the pipe for writing, and nobody does
    // here. If the class came to wait, this test would hang instead of reporting a failed check.
    TIniFile pipeIni(pipeName);
    EXPECT_EQ(pipeIni.ReadString("s", "k", kDefault), kDefault);
    EXPECT_EQ(WriteError(pipeIni, "v"), Ansi("无法写入文件“") + pipeName + Ansi("”。"));
    ASSERT_EQ(lstat(pipeName.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(IniFile, WriteKeepsThePermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    WriteBytes(fileName, "[s]\r\nk=old\r\n");
    // Set by chmod, which the umask does not touch. Under the common umask of 022 a newly created
    // file would get at most 0644, so a replacement that did not copy the mode would show.
    ASSERT_EQ(chmod(fileName.c_str(), 0640), 0);
    TIniFile(fileName).WriteString("s", "k", "new");
    struct stat status
    {
    };
    ASSERT_EQ(stat(fileName.c_str(), &status), 0);
    // The mask removes the file type bits, which st_mode also carries, and keeps the permission
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(fileName), AnsiString("[s]\r\nk=new\r\n"));
}

// What is written reads back the same, whatever blanks and quotes the value has.
TEST(IniFile, ValuesReadBackAsWritten)
{
    // Quotes are added only where reading would otherwise change the value: a blank at either end,
    // or a matching pair around the whole. So "x" is written as ""x"" and reading takes one pair
    // off again. 'x' y begins with a quote but does not end with one, and a lone quote has no
    // partner, so both are written bare.
    const struct
    {
        AnsiString value;
        AnsiString line; // as written
    } rows[] = {
        {" x", "k=\" x\""},
        {"x ", "k=\"x \""},
        {"\tx", "k=\"\tx\""},
        {" ", "k=\" \""},
        {"\"x\"", "k=\"\"x\"\""},
        {"'x'", "k=\"'x'\""},
        {"\"", "k=\""},
        {"\"x", "k=\"x"},
        {"'x' y", "k='x' y"},
        {"a b", "k=a b"},
        {Ansi(" 我的方案"), "k=\"" + Ansi(" 我的方案") + "\""},
        {"", "k="},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        QFile::remove(ToUnicode(fileName));
        TIniFile ini(fileName);
        ini.WriteString("s", "k", row.value);
        EXPECT_EQ(ReadBytes(fileName), "[s]\r\n" + row.line + "\r\n");
        EXPECT_EQ(ini.ReadString("s", "k", kDefault), row.value);
    }
}

TEST(IniFile, LineBreaksAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "Morvaunt.ini");
    const AnsiString old = "[s]\r\nk=old\r\n";
    WriteBytes(fileName, old);
    TIniFile ini(fileName);
    // Written as it is, the first value would end the line and open a section t; the other two
    // would split the line at a single LF or CR. The file is compared after each refusal, so none
    // may leave a trace.
    for (const char *value : {"a\r\n[t]", "a\nb", "a\rb"}) {
        EXPECT_EQ(WriteError(ini, value), Ansi("无法写入文件“") + fileName + Ansi("”。"));
        EXPECT_EQ(ReadBytes(fileName), old);
    }
}

// Where the file may be written but its folder takes no new file, the file is written in place.
// Root may write anywhere, so the write runs in a child process as another user.
TEST(IniFile, WritesInPlaceWhereTheFolderIsReadOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString folder = TempName(dir, "app");
    ASSERT_TRUE(QDir().mkdir(ToUnicode(folder)));
    const AnsiString fileName = folder + "/Morvaunt.ini";
    WriteBytes(fileName, "[s]\r\nk=old\r\n");
    // The file is open to every user, while the folder's 0555 below forbids creating or renaming
    // entries in it. Only writing into the existing file can then succeed.
    ASSERT_EQ(chmod(fileName.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // QTemporaryDir makes its folder for the owner alone. Without this the other user could not
    // reach the file inside it at all.
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0755), 0);

    // Giving up root cannot be undone, so it happens in a child and the parent keeps its rights
    // for the checks and the cleaning up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since after setuid the process would no longer be allowed to
        // change it. Without root nothing needs to change: the folder's mode already binds the
        // user. Status 2 tells a failed switch from a failed write, which is 1.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        try {
            TIniFile(fileName).WriteString("s", "k", "new");
        } catch (...) {
            // _exit ends the child without running destructors or exit handlers, so it neither
            // deletes the parent's temporary folder nor goes on to run the remaining tests.
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Made writable again before the checks that may leave the test, because otherwise a user
    // other than root could not delete the file when the temporary folder is removed.
    chmod(folder.c_str(), 0755);
    // The exit status below means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(fileName), AnsiString("[s]\r\nk=new\r\n"));
    EXPECT_EQ(QDir(ToUnicode(folder)).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Morvaunt.ini"});
}
