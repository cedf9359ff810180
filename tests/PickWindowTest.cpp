/*
 * Runs the training window over a list of three syllables and checks how the question mode, taken
 * from the settings file or the menu, steers which syllable is asked next. A test writes its files
 * with Prepare, sets the random source where the draw matters, and then calls StartWindow. That
 * order counts, because starting the window already draws the first syllable. Answers go in as key
 * clicks, and results are read from the caption, the menu checks, the settings text and the
 * notices gathered by the seam.
 */
#include "Fixture.h"

#include "record/RecordStore.h"
#include "toolkit/Seam.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <random>
#include <string>

namespace {

// Three answerable syllables under a small scheme.
const char kPickScheme[] = "sh=u\r\nch=i\r\niu=q\r\nu=u\r\nao=c\r\n秋=q\r\n书=u\r\n超=c\r\n";
// The order fixes the line numbers, qiu 0, shu 1 and chao 2, so a random source that returns 0
// asks qiu. Under the scheme above they are typed qq, uu and ic.
const char kPickSyllables[] = "qiu\r\nshu\r\nchao\r\n";

class TPickWindowTest : public TWindowTest
{
protected:
    // May be called again for another round in one test. With null settings no Morvaunt.ini is
    // written.
    void Prepare(const char *settings = nullptr)
    {
        // Copying on the first call alone keeps what a test has since written or removed, such as
        // freq.txt, from being undone.
        if (!copied)
            folder.CopyShippedData();
        copied = true;
        folder.Write("py.txt", kPickSyllables);
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(kPickScheme));
        if (settings)
            folder.Write("Morvaunt.ini", Ansi(settings));
    }

    // Answers the syllable shown and gives the next one.
    AnsiString Answer()
    {
        // The last right key moves the window on, so the caption read afterwards is already the
        // next syllable.
        QTest::keyClicks(Box(), form->Expected().c_str());
        return form->lbl1.Caption();
    }

    // Call it before StartWindow if the first draw is to be seeded too. The generator is a member
    // because the lambda goes on using it after this returns.
    void SeedRandom(unsigned seed)
    {
        generator.seed(seed);
        Seam().Random = [this](std::uint32_t n) {
            // The bounds are inclusive, so n = 3 gives 0 to 2. An n of 0 would wrap to the largest
            // value.
            return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(generator);
        };
    }

    bool HasPickModeKey() const
    {
        return folder.Settings().find(Ansi("选题方式")) != AnsiString::npos;
    }

    std::mt19937 generator;
    bool copied = false;
};

TEST_F(TPickWindowTest, MenuOffersFourExclusiveModesWithRandomChecked)
{
    Prepare();
    StartWindow();
    const QList<QAction *> items = form->pm1.Handle()->actions();
    // indexOf gives -1 for a missing action, so the assertion below also proves that the item is
    // in the menu.
    const qsizetype at = items.indexOf(form->mnuPick.Handle());
    ASSERT_GT(at, 0);
    EXPECT_LT(at, items.indexOf(form->N2.Handle()));
    EXPECT_EQ(form->mnuPick.Handle()->text(), QStringLiteral("选题方式(&D)"));
    ASSERT_NE(form->mnuPick.Handle()->menu(), nullptr);
    const QList<QAction *> modes = form->mnuPick.Handle()->menu()->actions();
    ASSERT_EQ(modes.size(), 4);
    const char *const captions[] = {"随机", "薄弱优先", "常用优先", "课程"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(modes[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_TRUE(modes[i]->isCheckable());
    }
    EXPECT_TRUE(form->mnuRandom.Checked());
    EXPECT_FALSE(form->mnuWeakFirst.Checked());
    EXPECT_FALSE(form->mnuFrequent.Checked());
    EXPECT_FALSE(form->mnuCourse.Checked());

    form->mnuFrequent.Handle()->trigger();
    EXPECT_TRUE(form->mnuFrequent.Checked());
    EXPECT_FALSE(form->mnuRandom.Checked());
    form->mnuFrequent.Handle()->trigger(); // choosing it again keeps it
    EXPECT_TRUE(form->mnuFrequent.Checked());
}

TEST_F(TPickWindowTest, ModeIsWrittenAtOnceAndOnlyWhenChanged)
{
    Prepare();
    StartWindow();
    Answer();
    form->mnuRandom.Handle()->trigger(); // the mode it already has
    EXPECT_EQ(folder.Settings(), "<missing>");
    form->mnuWeakFirst.Handle()->trigger();
    EXPECT_NE(folder.Settings().find(Ansi("[常规]\r\n选题方式=薄弱优先\r\n")), AnsiString::npos);
    form->mnuRandom.Handle()->trigger();
    EXPECT_NE(folder.Settings().find(Ansi("选题方式=随机\r\n")), AnsiString::npos);
    EXPECT_TRUE(seam.Errors.empty());
}

TEST_F(TPickWindowTest, UntouchedModeLeavesTheSettingsAsTheyWere)
{
    Prepare();
    StartWindow();
    for (int i = 0; i < 5; ++i)
        Answer();
    form->Close();
    EXPECT_FALSE(HasPickModeKey());
    EXPECT_TRUE(seam.Notices.empty()); // nor is the frequency table read
}

TEST_F(TPickWindowTest, SavedModeIsCheckedAndAnUnknownOneMeansRandom)
{
    const struct
    {
        const char *value;
        // A pointer to member, since the table is built before the window starts and is applied to
        // the current form in each round.
        TMenuItem TfrmMain::*item;
    } cases[] = {
        {"薄弱优先", &TfrmMain::mnuWeakFirst}, {"常用优先", &TfrmMain::mnuFrequent}, {"随机", &TfrmMain::mnuRandom},
        {"abc", &TfrmMain::mnuRandom},      {"", &TfrmMain::mnuRandom},
    };
    for (const auto &c : cases) {
        Prepare((std::string("[常规]\r\n选题方式=") + c.value + "\r\n").c_str());
        StartWindow();
        EXPECT_TRUE(((*form).*c.item).Checked()) << c.value;
        // Ends this round's window so that the next one reads the new settings. The framework
        // calls TearDown once more after the test, so it must bear being repeated.
        TearDown();
    }
}

TEST_F(TPickWindowTest, FrequentAsksCommonSyllablesOftenAndNeverTwiceInARow)
{
    Prepare("[常规]\r\n选题方式=常用优先\r\n");
    folder.Write("freq.txt", "qiu=1000=\r\nshu=1=\r\n"); // chao, missing, gets the smallest
    SeedRandom(5);
    StartWindow();
    AnsiString previous = form->lbl1.Caption();
    int qiu = 0;
    const int answers = 600;
    for (int i = 0; i < answers; ++i) {
        const AnsiString shown = Answer();
        EXPECT_NE(shown, previous) << i;
        qiu += shown == "qiu";
        previous = shown;
    }
    // Without repeats qiu can fill at most every other draw, and after another syllable it follows
    // with 1000 / 1001. About 300 of 600 are expected, and the bound is 288.
    EXPECT_GT(qiu, answers * 0.48); // every other one at least, nearly
    EXPECT_TRUE(seam.Notices.empty());
    EXPECT_EQ(seam.Beeps, 0);
}

TEST_F(TPickWindowTest, WeakFirstDrawsFromTheRecordFromTheFirstSyllable)
{
    // With the same random point, 0.6 of the way: uniform over the three lines that is shu;
    // from a record where qiu and shu were answered well five times each and chao was then
    // missed twice, the weights are 0.575, 0.575 and 1, and it is chao.
    for (bool recorded : {false, true}) {
        Prepare("[常规]\r\n选题方式=薄弱优先\r\n");
        // Clears the record left by the round before, so the unrecorded case starts with no
        // answers.
        folder.Remove("Morvaunt.db");
        if (recorded) {
            // Scoped to this block so that the store is destroyed before the window starts on the
            // same folder.
            TRecordStore store(folder.Path() + "Morvaunt.db", [](const AnsiString &) {});
            for (int i = 0; i < 12; ++i) {
                TAttempt a;
                a.Scheme = Ansi("鹤氏双拼");
                // Attempts 0 to 9 alternate qiu and shu, and 10 and 11 are chao, which makes chao
                // both the weak one and the last shown.
                a.Syllable = i >= 10 ? "chao" : i % 2 ? "shu" : "qiu";
                a.Code = i >= 10 ? "ic" : i % 2 ? "uu" : "qq";
                a.G1 = a.G2 = 300;
                if (i >= 10)
                    a.Wrong = {{1, 'c', 'x'}};
                store.Add(a);
            }
        }
        // With n = 3 this is 1.8, cut to 1, which is shu. On the recorded weights the point is 0.6
        // * 2.15 = 1.29, past the 1.15 of qiu and shu together, so it falls to chao.
        Seam().Random = [](std::uint32_t n) { return std::uint32_t(n * 0.6); };
        StartWindow();
        EXPECT_EQ(form->lbl1.Caption(), recorded ? "chao" : "shu");
        EXPECT_TRUE(seam.Notices.empty());
        TearDown();
    }
}

TEST_F(TPickWindowTest, WeakFirstCountsEachAnswerOfTheSessionAtOnce)
{
    // The syllable answered (after a wrong second key) was shown at draw 0 and now counts as
    // shown then; the other lines are still never shown.
    Prepare("[常规]\r\n选题方式=薄弱优先\r\n");
    folder.Remove("Morvaunt.db");
    StartWindow();
    form->FormFirstPaint();
    const AnsiString shown = form->lbl1.Caption();
    const AnsiString code = form->Expected();
    QTest::keyClick(Box(), code[0]);
    // Picks a key that is sure to differ from the one wanted.
    QTest::keyClick(Box(), code[1] == 'a' ? 'b' : 'a');
    QTest::keyClick(Box(), code[1]);
    // The wrong key and its correction belong to one answer, so one draw is counted, not two.
    EXPECT_EQ(form->Trainer.Asker().Weak().Draws(), 1);
    const char *lines[] = {"qiu", "shu", "chao"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->Trainer.Asker().Weak().Info(i).Last, shown == lines[i] ? 0 : -1) << lines[i];
}

TEST_F(TPickWindowTest, MissingOrBrokenTableFallsBackToRandomWithOneMessage)
{
    // No table, a broken one, and a pipe no one writes into.
    for (const char *table : {static_cast<const char *>(nullptr), "qiu=many=\r\n", "|"}) {
        Prepare("[常规]\r\n选题方式=常用优先\r\n");
        // The null test must come first, as a std::string cannot be built from a null pointer.
        if (table && std::string(table) == "|")
            folder.Fifo("freq.txt");
        else if (table)
            folder.Write("freq.txt", table);
        else
            folder.Remove("freq.txt");
        std::vector<std::uint32_t> asked;
        Seam().Random = [&](std::uint32_t n) {
            asked.push_back(n);
            return 0;
        };
        StartWindow();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Answer(), "qiu"); // uniform, repeats and all
        // One draw at the start and one after each of four answers, all over three lines: five
        // calls with n = 3.
        EXPECT_EQ(asked, std::vector<std::uint32_t>(5, 3));
        ASSERT_EQ(seam.Notices.size(), 1u);
        EXPECT_NE(seam.Notices[0].find(folder.Path() + "freq.txt"), AnsiString::npos);
        EXPECT_TRUE(seam.Errors.empty());
        // The seam outlives the round, and a notice left here would make the next count 2.
        seam.Notices.clear();
        TearDown();
    }
}

TEST_F(TPickWindowTest, SwitchingToFrequentReadsTheTableThen)
{
    Prepare();
    folder.Write("freq.txt", "qiu=1=\r\nshu=1000=\r\nchao=1=\r\n");
    SeedRandom(6);
    StartWindow();
    form->mnuFrequent.Handle()->trigger();
    int shu = 0;
    for (int i = 0; i < 200; ++i)
        shu += Answer() == "shu";
    // Shu can take about every other draw, near 100 of 200, while a uniform choice would give
    // about 67.
    EXPECT_GT(shu, 95);
    EXPECT_TRUE(seam.Notices.empty());
}

} // namespace
