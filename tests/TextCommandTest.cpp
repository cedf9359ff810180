/*
 * Drives the --text and --words commands and compares their exit codes, output and messages with
 * what a user should see. The fixture fills a folder with the shipped data and a small word table,
 * calls RunCommandLine inside the test process, and keeps what the last run wrote in out and err.
 * Tests change files in that folder between runs, so the steps within a test depend on their
 * order. The last test starts the built program instead and samples its output for the shipped
 * text.
 */
#include "app/CommandLine.h"
#include "Fixture.h"

#include "toolkit/Text.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

// 行 and 长 have two readings here, and 行 both ends 银行 and begins 行走. Alone it is mostly xing, 300
// to 30, yet 银行 must give hang, so the syllables have to come from the whole word.
const char kTable[] = "中=zhong=100\r\n国=guo=100\r\n中国=zhong guo=50\r\n银=yin=40\r\n"
                      "行=xing=300\r\n行=hang=30\r\n银行=yin hang=200\r\n长=chang=140\r\n"
                      "长=zhang=90\r\n城=cheng=70\r\n长城=chang cheng=20\r\n走=zou=400\r\n"
                      "行走=xing zou=160\r\n";

class TTextCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The table is written after the copy, so words.txt holds kTable even if the shipped data
        // brings a file of that name.
        folder.CopyShippedData();
        folder.Write("words.txt", Ansi(kTable));
    }
    // Runs --text with the text file's name as given (UTF-8) and the scheme's name.
    std::optional<int> Run(const QStringList &arguments)
    {
        std::ostringstream outStream, errStream;
        // The program's own name comes first, as in argv. An empty optional equals no number, so a
        // comparison with 0 or 2 also fails when no exit code comes back.
        const std::optional<int> exit = RunCommandLine(
            QStringList{QStringLiteral("Morvaunt")} + arguments, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return exit;
    }
    std::optional<int> Text(const char *scheme)
    {
        // The path is in the program's own bytes and has to become Unicode first. It must end with
        // a separator, because the file name is appended directly.
        return Run({QStringLiteral("--text"), ToUnicode(folder.Path()) + QStringLiteral("文章.txt"),
                    QString::fromUtf8(scheme)});
    }
    std::string Name(const char *name) const
    {
        // Messages are compared as UTF-8, so the path is converted before it is put into an
        // expected text.
        return ToUnicode(folder.Path()).toStdString() + name;
    }

    TAppFolder folder;
    std::string out, err;
};

TEST_F(TTextCommandTest, EachWordItsSyllablesAndCodes)
{
    folder.Write("文章.txt", Ansi("中国的银行，\r\n\r\n长城 OK\t行走！\r\n"));
    EXPECT_EQ(Text("鹤氏双拼"), 0);
    // The text has a line end after the first comma, then an empty line, and neither gives a row.
    // Text without syllables still keeps both tabs.
    EXPECT_EQ(out, "中国\tzhong guo\tvs go\n"
                   "的\t\t\n" // in no word of this table, nor a character of it
                   "银行\tyin hang\tyb hh\n"
                   "，\t\t\n"
                   "长城\tchang cheng\tih ig\n"
                   " OK \t\t\n" // the tab of the run comes out a blank, so the fields stay three
                   "行走\txing zou\txk zz\n"
                   "！\t\t\n");
    EXPECT_EQ(err, "");
}

TEST_F(TTextCommandTest, UnderAnotherSchemeAndWithoutACode)
{
    // Written without Ansi, so this text reaches the program as UTF-8, while the word table stays
    // in GB18030.
    folder.Write("文章.txt", "行走\n");
    EXPECT_EQ(Text("微软双拼"), 0);
    EXPECT_EQ(out, "行走\txing zou\tx; zb\n");
    // A scheme without ing gives xing no two-key code.
    folder.Write("双拼方案/缺韵母.txt", Ansi("ou=b\r\n"));
    EXPECT_EQ(Text("缺韵母"), 0);
    EXPECT_EQ(out, "行走\txing zou\t?? zb\n");
}

TEST_F(TTextCommandTest, WhatCannotBeReadEndsWithTwoAndItsMessage)
{
    folder.Write("文章.txt", Ansi("银行"));
    EXPECT_EQ(Text("没有这个方案"), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find(Name("双拼方案/没有这个方案.txt")), std::string::npos) << err;

    folder.Write("文章.txt", "no Chinese here\n");
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "文章“" + Name("文章.txt") + "”里没有汉字。\n");

    folder.Remove("文章.txt");
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    EXPECT_EQ(err, "找不到文章“" + Name("文章.txt") + "”。\n");

    folder.Write("文章.txt", Ansi("银行"));
    folder.Write("words.txt", Ansi("银行=yin hang\r\n"));
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    EXPECT_EQ(err, "词库“" + Name("words.txt") + "”第 1 行有误。\n");
    folder.Remove("words.txt");
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    EXPECT_EQ(err, "找不到词库“" + Name("words.txt") + "”。\n");

    // Pipes no one writes into: refused at once, as files that cannot be read.
    folder.Fifo("words.txt");
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    EXPECT_EQ(err, "找不到词库“" + Name("words.txt") + "”。\n");
    // The pipe must go first, or the table would be written to the pipe and not to a regular file.
    folder.Remove("words.txt");
    folder.Write("words.txt", Ansi(kTable));
    folder.Fifo("文章.txt");
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    // For a text, a pipe and a missing file have different messages; for the word table above they
    // share one.
    EXPECT_EQ(err, "读不了文章“" + Name("文章.txt") + "”。\n");
    folder.Remove("文章.txt");
    folder.Write("文章.txt", Ansi("银行"));
    folder.Fifo("双拼方案/鹤氏双拼.txt");
    EXPECT_EQ(Text("鹤氏双拼"), 2);
    EXPECT_NE(err.find("这不是普通文件"), std::string::npos) << err;
}

TEST_F(TTextCommandTest, TakesAFileAndASchemeName)
{
    const char *const usage = "只能给一个选项：--codes NAME、--check NAME、--stats NAME、"
                              "--words NAME 或 --text FILE NAME。用 --help 查看用法。\n";
    // Too few values, too many, and a second option among them. No a.txt is written here, so
    // getting the usage message shows that the arguments are judged before the text is looked for.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--text"), QStringLiteral("a.txt")},
          QStringList{QStringLiteral("--text"), QStringLiteral("a.txt"), QStringLiteral("x"),
                      QStringLiteral("y")},
          QStringList{QStringLiteral("--text"), QStringLiteral("a.txt"), QStringLiteral("--codes"),
                      QStringLiteral("x"), QStringLiteral("y")}}) {
        EXPECT_EQ(Run(arguments), 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(err, usage);
    }
    EXPECT_EQ(Run({QStringLiteral("--text")}), 2);
    EXPECT_EQ(Run({QStringLiteral("--help")}), 0);
    EXPECT_NE(out.find("--text <FILE>"), std::string::npos) << out;
}

TEST_F(TTextCommandTest, WordsAreTheMostCommonFirstWithTheirCodes)
{
    // The order follows the figure after the count: 21172, 2238, 1629. By the count itself, 行走
    // with 160 would come before 长城 with 20. The single character 行, the rarer reading of 银行 and
    // 太有 do not come out.
    folder.Write("words.txt", Ansi("行=xing=300=22128=zg\r\n行走=xing zou=160=1629=v\r\n"
                                   "银行=yin hang=200=21172=n\r\n银行=yin xing=3=21172=n\r\n"
                                   "太有=tai you=449=3=d\r\n长城=chang cheng=20=2238=ns\r\n"));
    EXPECT_EQ(Run({QStringLiteral("--words"), QStringLiteral("鹤氏双拼")}), 0);
    EXPECT_EQ(out, "银行\tyin hang\tyb hh\n"
                   "长城\tchang cheng\tih ig\n"
                   "行走\txing zou\txk zz\n");
    EXPECT_EQ(err, "");
    // A word with a syllable the scheme gives no two keys is not asked, so not listed.
    folder.Write("双拼方案/缺韵母.txt", Ansi("ou=b\r\n"));
    EXPECT_EQ(Run({QStringLiteral("--words"), QStringLiteral("缺韵母")}), 0);
    // None of the listed words can be typed with ou alone, and an empty list still ends with 0.
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run({QStringLiteral("--words"), QStringLiteral("没有这个方案")}), 2);
    EXPECT_NE(err.find(Name("双拼方案/没有这个方案.txt")), std::string::npos) << err;
    folder.Remove("words.txt");
    EXPECT_EQ(Run({QStringLiteral("--words"), QStringLiteral("鹤氏双拼")}), 2);
    EXPECT_EQ(err, "找不到词库“" + Name("words.txt") + "”。\n");
    EXPECT_EQ(Run({QStringLiteral("--words")}), 2);
}

// The built program on the shipped table and the shipped short text.
TEST(TextCommandProgram, ReadsTheShippedText)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables the program has no display to open a window on, so the command has
    // to work without one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromUtf8(name));
    // The rows are expected in UTF-8 even under the C locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MORVAUNT_APP_DIR "Morvaunt"),
                  {QStringLiteral("--text"), QStringLiteral(MORVAUNT_APP_DIR "短文.txt"),
                   QStringLiteral("鹤氏双拼")});
    // This is also false if the program could not be started; the exit status and output mean
    // nothing before it has finished.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith("星期六\txing qi liu\txk qi lq\n")) << out.left(80).toStdString();
    // The leading line feed ties each sample to the start of a row. 长 is chang in 长城 but zhang in
    // 长大.
    for (const char *line : {"\n银行\tyin hang\tyb hh\n", "\n长城\tchang cheng\tih ig\n",
                             "\n长大\tzhang da\tvh da\n", "\n，\t\t\n"})
        EXPECT_TRUE(out.contains(line)) << line;
    // The split leaves an empty piece after the last line feed, which is why an empty line passes.
    for (const QByteArray &line : out.split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.count('\t') == 2) << line.toStdString();
}

} // namespace
