/*
 * Tests the program's command line from argument list to exit code, standard output and standard
 * error. Most tests call RunCommandLine in process through a fixture: they first put a syllable
 * list and a scheme file into its folder, then compare what the two string streams caught. An
 * empty exit code means the arguments are left to the window; 0 is success, 1 a scheme in which
 * --check finds faults, 2 wrong use or a file that cannot be read. The last test starts the built
 * program itself, to cover what an in-process call cannot: the environment, the process's exit
 * code and the bytes that reach a pipe.
 */
#include "app/CommandLine.h"
#include "Fixture.h"

#include "toolkit/Text.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

// What one command line did.
struct TRun
{
    // Empty when RunCommandLine declines the arguments, which is different from 0, a command that
    // ran and succeeded.
    std::optional<int> Exit;
    std::string Out, Err; // UTF-8 as written
};

// The scheme below types these four syllables as qq, vl, ah and x;.
const char *const kSyllables = "qiu\r\nzhuang\r\nang\r\nxing\r\n";

// A scheme with no faults for kSyllables. zhuang is zh=v and uang=l, so vl; xing is x and ing=;,
// so x;; ang comes whole from the line with the apostrophe. The last four lines label the keys Q,
// L, ; and V, which carry those parts: --check reports a key that has a part but no label, so
// dropping one would make this scheme fail.
AnsiString GoodScheme()
{
    return Ansi("zh=v\r\niu=q\r\nuang=l\r\ning=;\r\n'ang=ah\r\n秋=q\r\n两=l\r\n行=;\r\n追=v\r\n");
}

} // namespace

// googletest builds a new fixture object for each test, so a test has to write the py.txt and
// schemes it relies on itself.
class TCommandLineTest : public testing::Test
{
protected:
    // Runs the program's command line with the arguments (UTF-8) after the program's name.
    TRun Run(const QStringList &arguments)
    {
        // String streams stand in for the process's own output, so a test can tell what went to
        // Out from what went to Err.
        std::ostringstream out, err;
        TRun run;
        run.Exit = RunCommandLine(QStringList{QStringLiteral("Morvaunt")} + arguments, out, err);
        run.Out = out.str();
        run.Err = err.str();
        return run;
    }

    // The name is UTF-8 and becomes the file name, without its extension, that --codes and --check
    // are given. The bytes go in as they are, so they must already be in the encoding of scheme
    // files, which is why callers pass Chinese text through Ansi.
    void Scheme(const char *nameUtf8, const AnsiString &bytes)
    {
        folder.Write((std::string("双拼方案/") + nameUtf8 + ".txt").c_str(), bytes);
    }

    TAppFolder folder;
};

TEST_F(TCommandLineTest, WithoutOptionsOfItsOwnTheWindowStarts)
{
    // No arguments at all, or only options that Qt itself understands, must leave both streams
    // untouched.
    for (const QStringList &arguments :
         {QStringList{}, QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")},
          QStringList{QStringLiteral("-reverse")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_FALSE(WantsCommandLine(QStringList{QStringLiteral("Morvaunt")} + arguments));
        const TRun run = Run(arguments);
        EXPECT_FALSE(run.Exit.has_value());
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
    }
}

TEST_F(TCommandLineTest, HelpAndVersion)
{
    // The usage is searched for its options rather than compared whole, so its wording and layout
    // can change without breaking this test.
    for (const char *option : {"--help", "-h", "--help-all"}) {
        const TRun help = Run({QString::fromUtf8(option)});
        EXPECT_EQ(help.Exit, 0);
        EXPECT_NE(help.Out.find("--codes <NAME>"), std::string::npos) << help.Out;
        EXPECT_NE(help.Out.find("--check <NAME>"), std::string::npos) << help.Out;
        EXPECT_NE(help.Out.find("--stats <NAME>"), std::string::npos) << help.Out;
        EXPECT_NE(help.Out.find("--version"), std::string::npos) << help.Out;
        EXPECT_EQ(help.Err, "");
    }
    for (const char *option : {"--version", "-v"}) {
        const TRun version = Run({QString::fromUtf8(option)});
        EXPECT_EQ(version.Exit, 0);
        // Compared whole, unlike the help: a new version string has to be changed here too.
        EXPECT_EQ(version.Out, "Morvaunt 0.1 20090412\n");
    }
}

TEST_F(TCommandLineTest, CodesListEverySyllableWithItsCodeAsTheDrillDerivesIt)
{
    folder.Write("py.txt", kSyllables);
    Scheme("我的方案", GoodScheme());
    const TRun run = Run({QStringLiteral("--codes"), QStringLiteral("我的方案")});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Out, "qiu\tqq\nzhuang\tvl\nang\tah\nxing\tx;\n");
    EXPECT_EQ(run.Err, "");

    // Without ing the scheme gives xing only "x": no two-key code, so nothing after the tab.
    Scheme("缺韵母", Ansi("zh=v\r\niu=q\r\nuang=l\r\n'ang=ah\r\n"));
    // A syllable without a code is no failure for --codes: it still exits with 0 and keeps the
    // syllable's line, so the output has one line for each syllable of the list.
    const TRun missing = Run({QStringLiteral("--codes"), QStringLiteral("缺韵母")});
    EXPECT_EQ(missing.Exit, 0);
    EXPECT_EQ(missing.Out, "qiu\tqq\nzhuang\tvl\nang\tah\nxing\t\n");
}

TEST_F(TCommandLineTest, CheckOfAGoodScheme)
{
    folder.Write("py.txt", kSyllables);
    Scheme("好", GoodScheme());
    const TRun run = Run({QStringLiteral("--check"), QStringLiteral("好")});
    EXPECT_EQ(run.Exit, 0);
    // The closing count is the entire output, so this also proves that no line, conflict or label
    // was complained of.
    EXPECT_EQ(run.Out, "py.txt 的 4 个音节都有两个键的编码。\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(TCommandLineTest, CheckNamesWhatTheSchemeGetsWrong)
{
    // These eight syllables are chosen to collide: qiu with qing, xing with xiong and lo with luo
    // get the same code once their finals share a key.
    folder.Write("py.txt", "qiu\r\nqing\r\nzhuang\r\nang\r\nxing\r\nlo\r\nluo\r\nxiong\r\n");
    // The expected text fixes the order of the report: faulty lines by number, syllables without a
    // code, shared codes, keys without a label, then the count. In the first case o=o and uo=o
    // make both lo and luo "lo", and with no iong line xiong gets only "x". The third case has a
    // code for all eight syllables and still exits with 1, so a missing code is not the only fault
    // that counts.
    const struct
    {
        const char *name;
        AnsiString scheme;
        int exit;
        const char *out;
    } cases[] = {
        {"a missing final",
         Ansi("zh=v\r\niu=q\r\ning=k\r\nuang=l\r\n'ang=ah\r\no=o\r\nuo=o\r\n秋=q\r\n两=l\r\n"
              "行=k\r\n追=v\r\n说=o\r\n"),
         1,
         "音节 xiong 没有两个键的编码（只得到“x”）。\n"
         "音节 lo 和 luo 的编码都是 lo。\n"
         "py.txt 的 8 个音节中有 1 个没有两个键的编码。\n"},
        {"a whole syllable given twice, in two letter cases",
         Ansi("zh=v\r\niu=q\r\ning=k\r\nuang=l\r\n'ang=ah\r\no=o\r\nuo=o\r\n秋=q\r\n两=l\r\n"
              "行=k\r\n追=v\r\n说=o\r\n'ANG=ag\r\n"),
         1,
         "第 13 行“'ANG=ag”：音节 ANG 已由第 5 行给出整个编码，练习只用其中一行。\n"
         "音节 xiong 没有两个键的编码（只得到“x”）。\n"
         "音节 lo 和 luo 的编码都是 lo。\n"
         "py.txt 的 8 个音节中有 1 个没有两个键的编码。\n"},
        {"a conflict of three, a key without a label, a line with no key",
         Ansi("zh=v\r\niu=q\r\ning=q\r\nong=q\r\nuang=l\r\nabc\r\n'ang=ah\r\no=o\r\nuo=p\r\n"
              "iong=q\r\n秋=q\r\n追=v\r\n说=o\r\n"),
         1,
         "第 6 行“abc”：没有“=”后的键，这一行不用。\n"
         "音节 qiu 和 qing 的编码都是 qq。\n"
         "音节 xing 和 xiong 的编码都是 xq。\n"
         "键 L 上有 uang，却没有标签。\n"
         "键 P 上有 uo，却没有标签。\n"
         "py.txt 的 8 个音节都有两个键的编码。\n"},
        {"lines that are not understood",
         Ansi("zh=v\r\niu=q\r\ning=;\r\nuang=l\r\n'ang=a1\r\n'ang=ah\r\n'=ah\r\no=o\r\nuo=O\r\n"
              "iong=s\r\n秋=q\r\n两=[\r\n行=;\r\n追=v\r\n说=o\r\n松=s\r\n两=l\r\n"),
         1,
         "第 5 行“'ang=a1”：整音节行要写成 '音节=两个键，例如 'ang=ah，这一行不用。\n"
         "第 7 行“'=ah”：整音节行要写成 '音节=两个键，例如 'ang=ah，这一行不用。\n"
         "第 9 行“uo=O”：键“O”应是一个小写字母或 ;。\n"
         "第 12 行“两=[”：标签的键“[”不是键盘上的键（字母或 ;），这一行不用。\n"
         "py.txt 的 8 个音节都有两个键的编码。\n"},
    };
    // The same scheme name is rewritten each time round, so a run must read the file afresh to
    // give the expected text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Scheme("检查", c.scheme);
        const TRun run = Run({QStringLiteral("--check"), QStringLiteral("检查")});
        EXPECT_EQ(run.Exit, c.exit);
        EXPECT_EQ(run.Out, c.out);
        EXPECT_EQ(run.Err, "");
    }
}

TEST_F(TCommandLineTest, ASchemeThatCannotBeReadGivesItsErrorAndExit2)
{
    folder.Write("py.txt", kSyllables);
    Scheme("坏", "iu=q\r\nabc\r\n");

    // The directory name is appended directly, so the folder's path has to end in a separator. The
    // messages are expected to quote this full path.
    const QString scheme =
        QString::fromUtf8(ToUnicode(folder.Path()).toUtf8()) + QStringLiteral("双拼方案/");
    // "../py" would lead to the py.txt written above, a file that exists, so its error shows that
    // the name is refused and not merely not found.
    const struct
    {
        const char *option, *name;
        QString fileName;
    } cases[] = {
        {"--codes", "没有", scheme + QStringLiteral("没有.txt")},
        {"--check", "没有", scheme + QStringLiteral("没有.txt")},
        {"--check", "../py", scheme + QStringLiteral("../py.txt")},
        {"--codes", "a\\b", scheme + QStringLiteral("a\\b.txt")},
        {"--check", "管道", scheme + QStringLiteral("管道.txt")},
    };
    // A pipe no one writes into is refused, not waited on.
    folder.Fifo("双拼方案/管道.txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.name);
        const TRun run = Run({QString::fromUtf8(c.option), QString::fromUtf8(c.name)});
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Out, "");
        const std::string start = "无法打开文件“" + c.fileName.toStdString() + "”：";
        // rfind with position 0 can match only at the very start, so it gives 0 for a message that
        // begins with this text and npos for one that does not.
        EXPECT_EQ(run.Err.rfind(start, 0), 0u) << run.Err;
        // One byte more than the start would be just the line's end, so a longer message must
        // carry a reason.
        EXPECT_GT(run.Err.size(), start.size() + 1) << "no reason given";
    }

    // The syllable list is read only once the scheme is found, and its absence reported alike.
    folder.Remove("py.txt");
    // The scheme exists here, so the error can only be about the list.
    const TRun noList = Run({QStringLiteral("--check"), QStringLiteral("坏")});
    EXPECT_EQ(noList.Exit, 2);
    EXPECT_NE(noList.Err.find("py.txt”："), std::string::npos) << noList.Err;
    // The syllable list gets the same treatment as a scheme: a pipe in its place is reported as
    // not a regular file, and the run returns instead of blocking on it.
    folder.Fifo("py.txt");
    const TRun pipeList = Run({QStringLiteral("--check"), QStringLiteral("坏")});
    EXPECT_EQ(pipeList.Exit, 2);
    EXPECT_NE(pipeList.Err.find("py.txt”：这不是普通文件"), std::string::npos) << pipeList.Err;
}

TEST_F(TCommandLineTest, WrongUseGivesExit2AndSaysSo)
{
    folder.Write("py.txt", kSyllables);
    Scheme("好", GoodScheme());
    // A missing name, two commands at once, an unknown option, a surplus argument and a repeated
    // option all fail alike. The scheme 好 is present and good, so the exit code of 2 comes from
    // the arguments and not from a file.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--codes")},
          QStringList{QStringLiteral("--codes"), QStringLiteral("好"), QStringLiteral("--check"),
                      QStringLiteral("好")},
          QStringList{QStringLiteral("--codes"), QStringLiteral("好"), QStringLiteral("--bogus")},
          QStringList{QStringLiteral("--stats"), QStringLiteral("好"), QStringLiteral("--check"),
                      QStringLiteral("好")},
          QStringList{QStringLiteral("--stats")},
          QStringList{QStringLiteral("--check"), QStringLiteral("好"), QStringLiteral("多余")},
          // One option once: the parser alone would take the last of two.
          QStringList{QStringLiteral("--codes"), QStringLiteral("好"), QStringLiteral("--codes"),
                      QStringLiteral("好")},
          QStringList{QStringLiteral("--stats"), QStringLiteral("a"), QStringLiteral("--stats"),
                      QStringLiteral("好")},
          QStringList{QStringLiteral("--text"), QStringLiteral("a.txt"), QStringLiteral("--text"),
                      QStringLiteral("b.txt"), QStringLiteral("好")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const TRun run = Run(arguments);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(run.Err.empty());
    }
}

TEST_F(TCommandLineTest, LinesTheLoaderCannotUseAreSkippedNamedAndMakeCheckFail)
{
    folder.Write("py.txt", kSyllables);
    const AnsiString good = GoodScheme(); // nine lines, every syllable typed
    const struct
    {
        const char *name;
        // The row with the NUL byte gives its length, 5, because a plain C string would end before
        // the NUL and leave an ordinary "ou=p".
        AnsiString line; // line 10
        const char *fault;
        // False for lines that load but have no effect, which only --check reports.
        bool skipped; // by the loader, so --codes tells of it too
    } rows[] = {
        {"no key", "abc", "没有“=”后的键，这一行不用", true},
        {"a whole syllable without keys", "'a=", "没有“=”后的键，这一行不用", true},
        {"two semicolons", ";;", "没有“=”后的键，这一行不用", true},
        {"a part on no key", "ou=[", "键“[”不是键盘上的一个键（字母或 ;），这一行不用", true},
        {"a part on two keys", "ou=qq", "键“qq”不是键盘上的一个键（字母或 ;），这一行不用", true},
        {"a label on no key", Ansi("说=1"), "标签的键“1”不是键盘上的键（字母或 ;），这一行不用",
         true},
        {"a whole syllable of three keys", "'a=oaa",
         "整音节行要写成 '音节=两个键，例如 'ang=ah，这一行不用", true},
        {"a NUL byte", AnsiString("ou=p\0", 5),
         "含有 NUL 字节（0x00），方案文件里不会有它，这一行不用", true},
        {"a second whole-syllable line", "'ang=ai", "音节 ang 已由第 5 行给出整个编码，练习只用其中一行",
         false},
        {"a whole syllable py.txt does not have", "''a=oa", "py.txt 中没有音节“'a”，这一行不起作用",
         false},
        {"the ; key as a syllable", "';=ab", "py.txt 中没有音节“;”，这一行不起作用", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Scheme("行", good + row.line + "\r\n");
        const TRun check = Run({QStringLiteral("--check"), QStringLiteral("行")});
        EXPECT_EQ(check.Exit, 1);
        // The report shows a NUL byte as a backslash and a zero, so the expected text for that row
        // differs from the line in the file.
        const AnsiString printed =
            row.line.find('\0') == AnsiString::npos ? row.line : AnsiString("ou=p\\0");
        // The pieces are joined in the scheme's encoding, which row.line already has, and
        // converted to UTF-8 once at the end.
        EXPECT_EQ(check.Out, ToUnicode(Ansi("第 10 行“") + printed + Ansi("”：") + Ansi(row.fault) +
                                       Ansi("。\npy.txt 的 4 个音节都有两个键的编码。\n"))
                                 .toStdString());

        // --codes prints what loads, and names a skipped line apart from it.
        const TRun codes = Run({QStringLiteral("--codes"), QStringLiteral("行")});
        EXPECT_EQ(codes.Exit, 0);
        EXPECT_EQ(codes.Out, "qiu\tqq\nzhuang\tvl\nang\tah\nxing\tx;\n");
        if (row.skipped)
            EXPECT_NE(codes.Err.find("的第 10 行无法使用，已跳过"), std::string::npos) << codes.Err;
        else
            EXPECT_EQ(codes.Err, "");
    }
}

TEST_F(TCommandLineTest, UnknownOptionsAndOptionsWithoutTheirNameGiveTheUsageAndExit2)
{
    folder.Write("py.txt", kSyllables);
    Scheme("好", GoodScheme());
    // The message names an option as it was typed, with one dash or two, but without a value:
    // -bogus=3 is reported as -bogus. Several unknown options share one message, and offscreen is
    // taken as the value of -platform, not as a mistake.
    const struct
    {
        QStringList arguments;
        const char *message; // its first line
    } rows[] = {
        {{QStringLiteral("--bogus")}, "未知的选项：--bogus。"},
        {{QStringLiteral("-x")}, "未知的选项：-x。"},
        {{QStringLiteral("-bogus=3")}, "未知的选项：-bogus。"},
        {{QStringLiteral("--bogus"), QStringLiteral("--other")}, "未知的选项：--bogus、--other。"},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
         "未知的选项：--bogus。"},
        {{QStringLiteral("--codes"), QStringLiteral("好"), QStringLiteral("--bogus")},
         "未知的选项：--bogus。"},
        {{QStringLiteral("--codes")}, "选项 --codes 后面缺少方案名 NAME。"},
        {{QStringLiteral("--check")}, "选项 --check 后面缺少方案名 NAME。"},
        {{QStringLiteral("-stats")}, "选项 -stats 后面缺少方案名 NAME。"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        // An argument list with a mistake must still be claimed for the command line; otherwise
        // the window would start and the message would never be given.
        EXPECT_TRUE(WantsCommandLine(QStringList{QStringLiteral("Morvaunt")} + row.arguments))
            << "no window";
        const TRun run = Run(row.arguments);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Out, "");
        // The message comes first, then an empty line, then the usage, all on standard error.
        EXPECT_EQ(run.Err.rfind(std::string(row.message) + "\n\n", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find("--codes <NAME>"), std::string::npos) << "the usage follows";
    }
    // Qt's own options, with their values, still go to the window.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("-style"), QStringLiteral("fusion")},
          QStringList{QStringLiteral("-style=fusion"), QStringLiteral("-reverse")},
          QStringList{QStringLiteral("-qwindowgeometry"), QStringLiteral("100x100+0+0")},
          QStringList{QStringLiteral("-display"), QStringLiteral(":1")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_FALSE(WantsCommandLine(QStringList{QStringLiteral("Morvaunt")} + arguments));
        EXPECT_FALSE(Run(arguments).Exit.has_value());
    }
}

// The built program, as a user runs it: no display, a locale that is not UTF-8, the shipped data.
TEST(CommandLineProgram, RunsWithoutADisplayAndWritesUtf8)
{
    // A copy of the current environment, so that whatever else the program needs to start is kept.
    // LC_ALL overrides the other locale variables, which makes the locale C whatever the machine
    // uses.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromUtf8(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    // Waits up to a minute; a program that does not start or finish in that time fails the check.
    // A crash gives -1, which cannot be mistaken for one of the exit codes 0, 1 and 2. The check
    // has to be an EXPECT, since googletest's ASSERT macros return without a value and this lambda
    // returns an int.
    const auto run = [&](const QStringList &arguments, QByteArray &out) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(MORVAUNT_APP_DIR "Morvaunt"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QByteArray out;
    EXPECT_EQ(run({QStringLiteral("--codes"), QStringLiteral("微软双拼")}, out), 0);
    EXPECT_TRUE(out.startsWith("a\toa\nai\tol\nan\toj\n")) << out.left(40).toStdString();
    EXPECT_TRUE(out.contains("\nxing\tx;\n"));
    // One line for each syllable of the shipped list; --check must give the same number below.
    // Adding a syllable to that list means changing both.
    EXPECT_EQ(out.count('\n'), 405);

    EXPECT_EQ(run({QStringLiteral("--check"), QStringLiteral("微软双拼")}, out), 0);
    // hasError tells of the text decoded so far, so the output has to be decoded before it is
    // asked.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(out);
    EXPECT_FALSE(utf8.hasError());
    // Only the end is compared, so this does not forbid other lines before the count.
    EXPECT_TRUE(text.endsWith(QStringLiteral("py.txt 的 405 个音节都有两个键的编码。\n")))
        << out.toStdString();
    EXPECT_EQ(run({QStringLiteral("--check"), QStringLiteral("没有这个方案")}, out), 2);
    // An option it does not know ends it at once: no window is tried without a display.
    EXPECT_EQ(run({QStringLiteral("--bogus")}, out), 2);
    // Each call of run replaces out, so this is the output of the --bogus run alone.
    EXPECT_EQ(out, "");
}
