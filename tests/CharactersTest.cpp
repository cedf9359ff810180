/*
 * Checks how a syllable's character is shown beside its pinyin or in place of it, by driving the
 * real window. StartOn writes a word list of one syllable, a small scheme and a small character
 * table, so the question, its code and its character are known beforehand. Settings go in through
 * Morvaunt.ini or through the menu actions, and the results are read back from the labels, their
 * rectangles and the settings file. A test may call StartOn repeatedly: the window is torn down
 * between calls, but the folder and its files stay.
 */
#include "Fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <cstring>

namespace {

// The Latin lines give the keys: zhuang is zh on v and uang on l, so its code is vl. The Chinese
// lines give the label of a key, and 两个字 makes the label of L three characters wide.
const char kCharactersScheme[] = "zh=v\r\nch=i\r\nsh=u\r\nuang=l\r\niu=q\r\ne=e\r\ni=i\r\n"
                                 "两个字=l\r\n追=v\r\n秋=q\r\n吃=i\r\n书=u\r\n鹅=e\r\n";
// The last field lists the characters, and the first one is shown: qiu gives 求. The row of shuang
// ends after its second =, so that syllable is in the table but has no character.
const char kCharacterTable[] =
    "de=900=的地\r\nqi=60=起其\r\nqiu=40=求秋\r\nzhuang=9=装状\r\nchuang=9=床创\r\nshuang=9=\r\n";

class TCharactersTest : public TWindowTest
{
protected:
    // A window whose only syllable is the one given.
    void StartOn(const char *syllable, const char *settings = nullptr)
    {
        // Lets a test open one window after another, as the loops below do.
        if (form)
            TearDown();
        // The shipped data goes in once per test and before the writes below, so that the window
        // finds this test's own list, scheme and table.
        if (!copied)
            folder.CopyShippedData();
        copied = true;
        folder.Write("py.txt", AnsiString(syllable) + "\r\n");
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(kCharactersScheme));
        folder.Write("freq.txt", Ansi(kCharacterTable));
        // Without settings an existing Morvaunt.ini stays as it is, with the choices an earlier
        // window of the same test left in it.
        if (settings)
            folder.Write("Morvaunt.ini", Ansi(settings));
        StartWindow();
        form->Handle()->show();
    }

    // Qt gives the geometry in the parent's coordinates, so two results can be compared when the
    // controls share a parent.
    static QRect Bounds(const TControl &control) { return control.Handle()->geometry(); }

    // Stays true across the windows of one test; googletest builds a new fixture for the next
    // test, which starts at false again.
    bool copied = false;
};

TEST_F(TCharactersTest, OffByDefaultWithTheOnlyChoiceBelowItDisabled)
{
    folder.Remove("freq.txt");
    StartOn("qiu");
    // StartOn has just written the table, so it is taken away here, with the window already open.
    // While the choice is off, its absence must bring no notice up to the close.
    folder.Remove("freq.txt");
    const QList<QAction *> items = form->pm1.Handle()->actions();
    const qsizetype at = items.indexOf(form->mnuCharacters.Handle());
    // indexOf gives -1 for an action that is not in the menu, so a value above 0 means present and
    // not the first item.
    ASSERT_GT(at, 0);
    EXPECT_EQ(items.indexOf(form->mnuCharactersOnly.Handle()), at + 1);
    EXPECT_LT(at + 1, items.indexOf(form->N2.Handle()));
    EXPECT_EQ(form->mnuCharacters.Handle()->text(), QStringLiteral("显示汉字(&C)"));
    EXPECT_EQ(form->mnuCharactersOnly.Handle()->text(), QStringLiteral("只看汉字"));
    EXPECT_FALSE(form->mnuCharacters.Checked());
    EXPECT_FALSE(form->mnuCharactersOnly.Checked());
    EXPECT_FALSE(form->mnuCharactersOnly.Enabled());
    EXPECT_FALSE(form->lblCharacter.Visible());
    EXPECT_TRUE(form->lbl1.Visible());
    form->Close();
    // Both keys, 显示汉字 and 只看汉字, contain 汉字, so one search shows that neither was written for
    // choices left untouched.
    EXPECT_EQ(folder.Settings().find(Ansi("汉字")), AnsiString::npos);
    EXPECT_TRUE(seam.Notices.empty());
}

TEST_F(TCharactersTest, ChoicesShowTheCharacterAndAreWrittenAtOnce)
{
    StartOn("qiu");
    // trigger() runs the command before it returns, so the labels and the settings file can be
    // read on the next lines without closing the window.
    form->mnuCharacters.Handle()->trigger();
    EXPECT_TRUE(form->mnuCharactersOnly.Enabled());
    EXPECT_TRUE(form->lblCharacter.Visible());
    EXPECT_EQ(form->lblCharacter.Caption(), Ansi("求"));
    EXPECT_TRUE(form->lbl1.Visible());
    EXPECT_NE(folder.Settings().find(Ansi("显示汉字=1\r\n")), AnsiString::npos);
    // A choice is written when it is made: the second key is absent until its own item is
    // triggered.
    EXPECT_EQ(folder.Settings().find(Ansi("只看汉字")), AnsiString::npos);

    form->mnuCharactersOnly.Handle()->trigger();
    EXPECT_FALSE(form->lbl1.Visible());
    EXPECT_TRUE(form->lblCharacter.Visible());
    EXPECT_EQ(form->lblCharacter.Handle()->x(), 24);
    EXPECT_NE(folder.Settings().find(Ansi("只看汉字=1\r\n")), AnsiString::npos);

    form->mnuCharacters.Handle()->trigger(); // off: the pinyin alone, whatever the choice below
    EXPECT_FALSE(form->mnuCharactersOnly.Enabled());
    EXPECT_TRUE(form->lbl1.Visible());
    EXPECT_FALSE(form->lblCharacter.Visible());
    EXPECT_NE(folder.Settings().find(Ansi("显示汉字=0\r\n")), AnsiString::npos);
    // Turning the characters off disables the choice below but leaves its stored 1 alone.
    EXPECT_NE(folder.Settings().find(Ansi("只看汉字=1\r\n")), AnsiString::npos);

    QTest::keyClicks(Box(), form->Expected().c_str()); // the drill goes on as ever
    EXPECT_EQ(seam.Beeps, 0);
    EXPECT_TRUE(seam.Notices.empty());
}

TEST_F(TCharactersTest, SyllableCharacterAndHintNeverOverlapAtAnyLength)
{
    const char *settings[] = {"[常规]\r\n显示汉字=1\r\n", "[常规]\r\n显示汉字=1\r\n只看汉字=1\r\n",
                              nullptr};
    for (const char *s : settings) {
        for (const char *syllable : {"de", "qiu", "zhuang", "chuang", "shuang"}) {
            // The case with everything off needs a settings file with a bare section. With nullptr
            // here, the file of the previous round, which has both choices on, would stay in
            // force.
            StartOn(syllable, s ? s : "[常规]\r\n");
            // One answer for the status line, then a right first key and a wrong second one: the
            // hint shows the widest thing it can, the second key's label.
            QTest::keyClicks(Box(), form->Expected().c_str());
            // The list has one syllable, so the same question follows the answer. For zhuang the
            // keys typed are v, l for the answer, then v and x.
            QTest::keyClick(Box(), form->Expected()[0]);
            // The second key has to be wrong whatever the code is, hence y where x would be right.
            QTest::keyClick(Box(), form->Expected()[1] == 'x' ? 'y' : 'x');
            ASSERT_TRUE(form->lbl2.Visible()) << syllable;
            std::vector<QRect> shown;
            for (const TControl *control : {static_cast<const TControl *>(&form->lbl1),
                                            static_cast<const TControl *>(&form->lblCharacter),
                                            static_cast<const TControl *>(&form->lbl2),
                                            static_cast<const TControl *>(&form->lblStatus)})
                if (control->Visible())
                    shown.push_back(Bounds(*control));
            // Its row in the table lists no character, so the pinyin must stand in even under
            // 只看汉字.
            const bool hasCharacter = AnsiString(syllable) != "shuang";
            // The test of on comes first because strstr must not be given a null pointer.
            const bool on = s != nullptr, only = on && std::strstr(s, "只看") != nullptr;
            // One for the hint, one for the pinyin unless the character replaces it, one for the
            // character. With both choices on, qiu gives 1 + 0 + 1 = 2 and shuang 1 + 1 + 0 = 2;
            // with the first alone, qiu gives 3. The status line is added in the comparison below.
            const size_t expected =
                1 + (!on || !hasCharacter || !only ? 1 : 0) + (on && hasCharacter ? 1 : 0);
            EXPECT_TRUE(form->lblStatus.Visible()) << syllable;
            EXPECT_EQ(shown.size(), expected + 1) << syllable << " " << (s ? s : "off");
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_LE(shown[i].right(), form->Handle()->width()) << syllable;
                EXPECT_LE(shown[i].bottom(), Bounds(form->edt1).top()) << syllable;
                // A visible label without width could keep clear of the others while showing
                // nothing, so the overlap check alone would not do.
                EXPECT_GT(shown[i].width(), 0) << syllable;
                // Starting at i + 1 compares each pair once: four labels make six pairs.
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i].intersects(shown[j]))
                        << syllable << " " << i << " " << j << " " << (s ? s : "off");
            }
        }
    }
}

TEST_F(TCharactersTest, SyllableWithoutACharacterShowsThePinyinAlone)
{
    // Both choices are on and stay ticked, yet the pinyin is shown: a question must not be left
    // blank for want of a character.
    StartOn("shuang", "[常规]\r\n显示汉字=1\r\n只看汉字=1\r\n");
    EXPECT_TRUE(form->mnuCharacters.Checked());
    EXPECT_TRUE(form->mnuCharactersOnly.Checked());
    EXPECT_TRUE(form->lbl1.Visible());
    EXPECT_EQ(form->lbl1.Caption(), "shuang");
    EXPECT_FALSE(form->lblCharacter.Visible());
}

TEST_F(TCharactersTest, MissingTableShowsNothingWithOneMessage)
{
    // Set up by hand because StartOn would write the table this test needs to be absent.
    folder.CopyShippedData();
    copied = true;
    folder.Write("py.txt", "qiu\r\nzhuang\r\n");
    folder.Write("双拼方案/鹤氏双拼.txt", Ansi(kCharactersScheme));
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n显示汉字=1\r\n只看汉字=1\r\n"));
    folder.Remove("freq.txt");
    StartWindow();
    // Five answers bring up question after question without a character, and the notice must still
    // be given once, not once a question.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(form->lbl1.Visible());
        EXPECT_FALSE(form->lblCharacter.Visible());
        QTest::keyClicks(Box(), form->Expected().c_str());
    }
    ASSERT_EQ(seam.Notices.size(), 1u);
    // It is a notice with the full path, not an error: the drill goes on without the table.
    EXPECT_NE(seam.Notices[0].find(folder.Path() + "freq.txt"), AnsiString::npos);
    EXPECT_TRUE(seam.Errors.empty());
}

} // namespace

namespace {

// Under 只看汉字 the answer asked for with Tab gives the pinyin too, clear of the character.
TEST_F(TCharactersTest, TheAnswerGivesThePinyinUnderCharactersOnly)
{
    StartOn("zhuang", "[常规]\r\n显示汉字=1\r\n只看汉字=1\r\n");
    ASSERT_FALSE(form->lbl1.Visible());
    ASSERT_TRUE(form->lblCharacter.Visible());
    QTest::keyClick(Box(), Qt::Key_Tab);
    EXPECT_TRUE(form->lbl2.Visible());
    // The keys are named in capitals although the scheme file gives them as v and l.
    EXPECT_EQ(form->lbl2.Caption(), Ansi("zhuang：zh → V，uang → L"));
    EXPECT_FALSE(Bounds(form->lbl2).intersects(Bounds(form->lblCharacter)));
    EXPECT_LE(Bounds(form->lbl2).right(), form->Handle()->width());
}

// A wrong second key: the key's label is its scheme's mnemonic character (吃 on I), which beside
// the syllable's own character reads as the character asked. With the characters shown the hint
// names the final and its key; without them it is the label, as ever.
TEST_F(TCharactersTest, AWrongSecondKeyNamesTheFinalAndItsKeyWhenCharactersAreShown)
{
    const struct
    {
        const char *settings, *hint;
    } rows[] = {
        {"[常规]\r\n显示汉字=1\r\n", "i → I"},
        {"[常规]\r\n显示汉字=1\r\n只看汉字=1\r\n", "i → I"},
        {"[常规]\r\n", "吃"},
    };
    // StartOn replaces the settings file for each row, so the last row, a bare section, really has
    // both choices off.
    for (const auto &row : rows) {
        StartOn("qi", row.settings);
        // q has no line in the scheme and stands for itself, and i=i gives the final; this makes
        // the u typed below a wrong second key.
        ASSERT_EQ(form->Expected(), "qi");
        QTest::keyClick(Box(), 'q');
        QTest::keyClick(Box(), 'u');
        EXPECT_TRUE(form->lbl2.Visible()) << row.settings;
        EXPECT_EQ(form->lbl2.Caption(), Ansi(row.hint)) << row.settings;
        // A wrong second key leaves the right first one in the box, so just the second has to be
        // typed again.
        EXPECT_EQ(Box()->text(), QStringLiteral("q"));
    }
}

} // namespace
