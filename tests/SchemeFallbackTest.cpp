#include "Fixture.h"

#include "core/DataLimits.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Files.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

const AnsiString kChosen = Ansi("[常规]\r\n编码方案=自然码\r\n");

class TSchemeFallbackTest : public TWindowTest
{
protected:
    AnsiString SchemeFile(const char *nameUtf8) const
    {
        return folder.Path() + Ansi("双拼方案") + "/" + Ansi(nameUtf8) + ".txt";
    }
    // Types the code of the syllable shown: the drill goes on to the next without a beep.
    void ExpectTheDrillWorks()
    {
        // A failed ASSERT here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(form->KB, nullptr);
        const int beeps = seam.Beeps;
        for (int i = 0; i < 3; ++i) {
            const AnsiString code = form->Expected();
            ASSERT_EQ(code.size(), 2u);
            EXPECT_EQ(code, form->CodeOf(form->lbl1.Caption()));
            QTest::keyClicks(Box(), ToUnicode(code));
            // An empty box shows that the second key completed the syllable and that the next one
            // starts from nothing.
            EXPECT_EQ(form->edt1.Text(), "");
        }
        EXPECT_EQ(seam.Beeps, beeps);
    }
};

TEST_F(TSchemeFallbackTest, ASchemeThatCannotBeUsedGivesWayToTheDefaultAndStaysChosen)
{
    const AnsiString file = SchemeFile("自然码");
    const struct
    {
        const char *name;
        const char *bytes; // the scheme file's; nullptr: none
        bool folder;       // a folder in its place
        AnsiString says;   // a part of the message
        // Opening a pipe for reading normally waits for a writer, so this row would hang if the
        // loader did the same.
        bool pipe = false; // a pipe no one writes into in its place
    } rows[] = {
        {"missing", nullptr, false, Ansi("找不到双拼方案文件“") + file + Ansi("”")},
        {"a folder", nullptr, true, Ansi("无法读取双拼方案文件“") + file + Ansi("”（")},
        {"only ;;", ";;\r\n", false, Ansi("”中能用的行不能为音节表 py.txt 中的任何音节给出两个键的编码")},
        {"only 'a=", "'a=", false, Ansi("”中能用的行不能为音节表 py.txt 中的任何音节给出两个键的编码")},
        {"too large", "", false, Ansi("超过了这类文件 256 KB 的上限")},
        {"a pipe", nullptr, false, Ansi("无法读取双拼方案文件“") + file + Ansi("”（"), true},
    };
    folder.CopyShippedData();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one data folder, so what the row before put at this path goes first, be
        // it a file or, with rmdir, an empty folder.
        folder.Remove("双拼方案/自然码.txt");
        QDir().rmdir(ToUnicode(file));
        // The last branch writes kSchemeLimit + 1 line feeds, one byte past the limit.
        if (row.folder)
            QDir().mkpath(ToUnicode(file));
        else if (row.pipe)
            folder.Fifo("双拼方案/自然码.txt");
        else if (row.bytes && *row.bytes)
            folder.Write("双拼方案/自然码.txt", row.bytes);
        else if (row.bytes)
            folder.Write("双拼方案/自然码.txt", AnsiString(kSchemeLimit + 1, '\n'));
        folder.Write("Morvaunt.ini", kChosen);
        seam.Notices.clear();
        StartWindow();

        EXPECT_TRUE(seam.Errors.empty()) << seam.Errors.front();
        ASSERT_EQ(seam.Notices.size(), 1u);
        const AnsiString &text = seam.Notices[0];
        EXPECT_NE(text.find(file), AnsiString::npos) << text;
        EXPECT_NE(text.find(row.says), AnsiString::npos) << text;
        EXPECT_NE(text.find(Ansi("这次改用“鹤氏双拼”")), AnsiString::npos) << text;
        EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 鹤氏双拼"));
        EXPECT_EQ(form->Trainer.Scheme().Name, Ansi("鹤氏双拼")) << "the record follows the drill";
        ExpectTheDrillWorks();
        form->Close();
        EXPECT_EQ(folder.Settings(), kChosen);
        // Called by hand so that the next row starts a new window; the framework calls it once
        // more after the last row.
        TearDown();
    }
}

TEST_F(TSchemeFallbackTest, WithoutTheDefaultTheFirstShippedSchemeThatLoadsIsUsed)
{
    folder.CopyShippedData();
    folder.Remove("双拼方案/鹤氏双拼.txt");
    // With the default removed and this one useless, two schemes are out before 智能ABC gets its
    // turn.
    folder.Write("双拼方案/自然码.txt", ";;\r\n");
    StartWindow();
    ASSERT_EQ(seam.Notices.size(), 1u);
    const AnsiString &text = seam.Notices[0];
    EXPECT_NE(text.find(SchemeFile("鹤氏双拼")), AnsiString::npos) << text;
    EXPECT_NE(text.find(Ansi("这次改用“智能ABC”")), AnsiString::npos) << text;
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 智能ABC"));
    ExpectTheDrillWorks();
    // Nothing of the scheme given up is on the keys: 智能ABC's labels only.
    form->Close();
    // The test writes no settings file itself; the one found at the end names the default, not the
    // 智能ABC that was drilled.
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n编码方案=鹤氏双拼\r\n"));
}

TEST_F(TSchemeFallbackTest, SkippedLinesOfTheChosenSchemeAreToldOnceAndTheRestIsDrilled)
{
    folder.CopyShippedData();
    const AnsiString good = ReadFileBytes(SchemeFile("自然码"));
    // The lengths are given because a plain C string would end at the NUL, after "ou=p". Two bad
    // lines come before the shipped ones and two after: with 75 shipped lines at 3 to 77, the bad
    // ones are 1, 2, 78 and 79, as the message below expects. A change in the shipped file's line
    // count changes the last two numbers.
    folder.Write("双拼方案/自然码.txt", AnsiString("abc\r\n'a=\r\n", 10) + good +
                                            AnsiString(";;\r\nou=p\0q\r\n", 12));
    folder.Write("Morvaunt.ini", kChosen);
    StartWindow();
    EXPECT_TRUE(seam.Errors.empty());
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_EQ(seam.Notices[0],
              Ansi("双拼方案文件“") + SchemeFile("自然码") +
                  Ansi("”的第 1、2、78 和 79 行无法使用，已跳过；用 Morvaunt --check 自然码 "
                       "可以看到原因。"));
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 自然码"));
    ExpectTheDrillWorks();
}

TEST_F(TSchemeFallbackTest, WhenNoSchemeLoadsTheWindowSaysSoAndClosesAsUsual)
{
    folder.CopyShippedData();
    QDir schemes(ToUnicode(folder.Path() + Ansi("双拼方案")));
    for (const QString &name : schemes.entryList(QDir::Files))
        schemes.remove(name);
    folder.Write("Morvaunt.ini", kChosen);
    StartWindow();
    ASSERT_EQ(seam.Errors.size(), 1u);
    EXPECT_NE(seam.Errors[0].find(Ansi("找不到双拼方案文件“") + SchemeFile("自然码")),
              AnsiString::npos)
        << seam.Errors[0];
    EXPECT_NE(seam.Errors[0].find(Ansi("无法开始练习")), AnsiString::npos);
    EXPECT_EQ(form->KB, nullptr);
    // With no keyboard picture and no scheme, typing must do nothing, not even beep.
    QTest::keyClicks(Box(), "qq");
    EXPECT_EQ(seam.Beeps, 0);
    form->Close();
    // Still the one error from the start: closing adds no second.
    EXPECT_EQ(seam.Errors.size(), 1u);
    EXPECT_EQ(folder.Settings(), kChosen);
}

} // namespace
