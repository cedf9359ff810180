#include "Fixture.h"

#include "toolkit/Seam.h"
#include "toolkit/System.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <set>

namespace {

// A small scheme: each key's label is "<letter>" in Chinese digits would not pass as Chinese, so
// every key gets a real character; L's is 两.
const char *const kScheme = "zh=v\r\nch=i\r\nsh=u\r\niu=q\r\nuang=l\r\ni=i\r\nu=u\r\nao=c\r\n"
                            "两=l\r\n追=v\r\n秋=q\r\n吃=i\r\n书=u\r\n草=c\r\n";

class TDrillTest : public TWindowTest
{
protected:
    void Prepare(const AnsiString &syllables, const char *scheme = kScheme)
    {
        folder.CopyShippedData();
        folder.Write("py.txt", syllables);
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(scheme));
    }

    void Start(const AnsiString &syllables, const char *scheme = kScheme)
    {
        Prepare(syllables, scheme);
        StartWindow();
    }

    void Type(const char *keys) { QTest::keyClicks(Box(), keys); }

    void Paste(const char *text)
    {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        Box()->paste();
    }

    // Whether the highlighted key shows its label: drawing it again without one changes the
    // label's area exactly then.
    bool LabelShown()
    {
        const int key = form->KB->FHighlighted;
        if (key < 0)
            return false;
        const TKeyInfo &info = form->KB->FKeyInfo[key];
        const QRect area(info.Left + 50, info.Top + 2, 24, 18);
        const QImage before = form->img1.Surface()->copy(area);
        form->KB->DrawKey(key, 1, false);
        const bool shown = form->img1.Surface()->copy(area) != before;
        form->KB->DrawKey(key, 1, shown);
        return shown;
    }
};

TEST_F(TDrillTest, SplitsEachSyllableAndLooksItsPartsUp)
{
    // The scheme has no empty part in the first column and one (=e) in the second.
    const char *const plain = "zh=v\r\nsh=u\r\niu=q\r\nuang=l\r\ni=i\r\nng=g\r\nhi=x\r\n";
    const AnsiString withEmpty = AnsiString(plain) + "=e\r\n";
    const struct
    {
        const char *syllable;
        const char *code, *codeWithEmptyPart;
    } rows[] = {
        {"qiu", "qq", "qq"},
        {"zhuang", "vl", "vl"},
        {"shi", "ui", "ui"},
        {"ang", "ag", "ag"},
        {"a", "a", "ae"},
        {"zh", "v", "ve"},
        {"Zhi", "Zx", "Zx"},
        {"ZHI", "Zx", "Zx"},
        {"", "", "e"},
        {"chi", "i", "i"},  // ch is missing: nothing of another syllable comes
                            // in
        {"qxyz", "q", "q"}, // a final the scheme lacks adds nothing
    };
    Start("qiu\r\n", plain);
    for (const auto &row : rows)
        EXPECT_EQ(form->CodeOf(row.syllable), row.code) << "syllable '" << row.syllable << "'";

    folder.Write("双拼方案/鹤氏双拼.txt", withEmpty);
    form->Trainer.UseScheme(LoadUsableScheme(Ansi("鹤氏双拼"), form->Trainer.Syllables()));
    for (const auto &row : rows)
        EXPECT_EQ(form->CodeOf(row.syllable), row.codeWithEmptyPart)
            << "syllable '" << row.syllable << "'";
}

TEST_F(TDrillTest, LookupIgnoresCaseTakesTheFirstMatchAndTheKeyCodeAsStored)
{
    Start("qiu\r\n", "IU=Q\r\niu=w\r\nzh=v\r\nuang=l\r\n");
    // The lines sort "IU=Q" before "iu=w": the first match wins, its code exactly as written.
    EXPECT_EQ(form->CodeOf("qiu"), "qQ");
    EXPECT_EQ(form->CodeOf("zhuang"), "vl");
}

// The window shows what the drill answers: the box and its caret, the hint, the lit key, the
// beeps and the syllable, with the code of "zhuang" (v then l) expected. The drill's own table
// (DrillEngine) has every sequence; these rows are the ones that change each control.
TEST_F(TDrillTest, TheWindowShowsWhatTheDrillAnswers)
{
    enum TStep { TypeKeys, PasteText, Home };
    const struct
    {
        const char *name;
        std::vector<std::pair<TStep, const char *>> steps;
        int beeps;
        const char *box;
        int caret;
        bool hintVisible;
        const char *hint; // UTF-8
        int key;
        bool label;
    } rows[] = {
        {"new syllable", {}, 0, "", 0, false, "", kV, false},
        {"right first key", {{TypeKeys, "v"}}, 0, "v", 1, false, "", kL, true},
        {"wrong first key", {{TypeKeys, "x"}}, 1, "", 0, true, "v", kV, false},
        {"right pair", {{TypeKeys, "vl"}}, 0, "", 0, false, "", kV, false},
        {"wrong second key", {{TypeKeys, "vx"}}, 1, "v", 1, true, "两", kL, true},
        {"both wrong, pasted", {{PasteText, "wx"}}, 2, "", 0, true, "两", kV, false},
        {"letter typed in front of a kept first letter",
         {{TypeKeys, "vx"}, {Home, ""}, {TypeKeys, "w"}},
         3,
         "",
         0,
         true,
         "两",
         kV,
         false},
    };
    Prepare("zhuang\r\n");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        StartWindow();
        for (const auto &[step, text] : row.steps) {
            if (step == TypeKeys)
                Type(text);
            else if (step == PasteText)
                Paste(text);
            else if (step == Home)
                QTest::keyClick(Box(), Qt::Key_Home);
        }
        EXPECT_EQ(seam.Beeps, row.beeps);
        EXPECT_EQ(form->edt1.Text(), row.box);
        EXPECT_EQ(form->edt1.SelStart(), row.caret);
        EXPECT_FALSE(Box()->hasSelectedText());
        EXPECT_EQ(form->lbl2.Visible(), row.hintVisible);
        if (row.hintVisible) {
            EXPECT_EQ(form->lbl2.Caption(), Ansi(row.hint));
        }
        EXPECT_EQ(form->KB->FHighlighted, row.key);
        EXPECT_EQ(LabelShown(), row.label);
        EXPECT_EQ(form->lbl1.Caption(), "zhuang");
        EXPECT_TRUE(seam.Errors.empty());
        TearDown();
        seam.Beeps = 0;
    }
}

// Under a scheme that puts ing on ;, xing is x then ; and the window lights the ; key.
TEST_F(TDrillTest, TheWindowLightsTheSemicolonKey)
{
    Start("xing\r\n", "zh=v\r\ning=;\r\n行=;\r\n下=x\r\n");
    ASSERT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    Type("xk");
    EXPECT_EQ(seam.Beeps, 1);
    EXPECT_EQ(form->edt1.Text(), "x");
    EXPECT_TRUE(form->lbl2.Visible());
    EXPECT_EQ(form->lbl2.Caption(), Ansi("行"));
    EXPECT_EQ(form->KB->FHighlighted, kSemicolonSlot);
    EXPECT_TRUE(LabelShown());
    Type(";");
    EXPECT_EQ(seam.Beeps, 1);
    EXPECT_EQ(form->KB->FHighlighted, 23);
    EXPECT_FALSE(form->lbl2.Visible());
}

TEST_F(TDrillTest, EmptyLabelIsShownAsAnEmptyVisibleHint)
{
    Start("zhuang\r\n", "zh=v\r\nuang=l\r\n追=v\r\n");
    Type("vx");
    EXPECT_EQ(seam.Beeps, 1);
    EXPECT_TRUE(form->lbl2.Visible());
    EXPECT_EQ(form->lbl2.Caption(), "");
    EXPECT_EQ(form->KB->FHighlighted, kL);
}

TEST_F(TDrillTest, ARightPairMovesOnAndTheSameSyllableRestartsTheGuidance)
{
    Start("zhuang\r\n");
    for (int i = 0; i < 5; ++i) {
        Type("v");
        ASSERT_EQ(form->KB->FHighlighted, kL);
        Type("l");
        EXPECT_EQ(form->lbl1.Caption(), "zhuang");
        EXPECT_EQ(form->edt1.Text(), "");
        EXPECT_EQ(form->KB->FHighlighted, kV);
        EXPECT_FALSE(LabelShown());
    }
    EXPECT_EQ(seam.Beeps, 0);
}

// A code of one character can't come from the drill's own picks any more, but the checks must
// still hold for one: a missing character names no key.
TEST(TDrillShortCode, ACodeShorterThanTwoKeysIsNeverReadPastItsEnd)
{
    TDrill drill;
    const AnsiString labels[kKeyCount];
    drill.SetKeys(labels, false);
    TDrillAnswer answer = drill.Start({{"zhuang", "a"}});
    EXPECT_EQ(answer.LitKey, 0);
    answer = drill.Type("a");
    EXPECT_EQ(answer.LitKey, -1);
    EXPECT_FALSE(answer.HintShown);
    answer = drill.Type("ab");
    EXPECT_EQ(answer.Beeps, 1);
    EXPECT_EQ(answer.Box, "a");
    EXPECT_TRUE(answer.HintShown);
    EXPECT_EQ(answer.Hint, "");
}

TEST_F(TDrillTest, PicksOnlyAmongSyllablesThatCanBeAnsweredEachAlike)
{
    // Unanswerable: a final the scheme lacks, a missing two-letter initial, an empty line, Zhi.
    Start("xyz\r\nzhuang\r\nchang\r\n\r\nqiu\r\nZhi\r\nshu\r\n");
    std::vector<std::uint32_t> asked;
    std::uint32_t next = 0;
    Seam().Random = [&](std::uint32_t n) {
        asked.push_back(n);
        return next++ % n;
    };
    std::vector<AnsiString> shown;
    for (int i = 0; i < 6; ++i) {
        Type(form->Expected().c_str());
        shown.push_back(form->lbl1.Caption());
    }
    EXPECT_EQ(asked, std::vector<std::uint32_t>(6, 3));
    EXPECT_EQ(shown, std::vector<AnsiString>({"zhuang", "qiu", "shu", "zhuang", "qiu", "shu"}));
    EXPECT_EQ(seam.Beeps, 0);
}

TEST_F(TDrillTest, RandomPicksReachEveryAnswerableSyllable)
{
    Start("zhuang\r\nqiu\r\nxyz\r\n");
    std::map<AnsiString, int> seen;
    for (int i = 0; i < 400; ++i) {
        Type(form->Expected().c_str());
        ++seen[form->lbl1.Caption()];
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["zhuang"], 100);
    EXPECT_GT(seen["qiu"], 100);
}

TEST_F(TDrillTest, NoAnswerableSyllableIsReportedByNameAndLeavesTheDrillIdle)
{
    Start("xyz\r\nchang\r\n");
    ASSERT_EQ(seam.Errors.size(), 1u);
    EXPECT_NE(seam.Errors[0].find(Ansi("“鹤氏双拼”")), AnsiString::npos);
    EXPECT_EQ(form->KB->FHighlighted, -1);
    EXPECT_EQ(form->lbl1.Caption(), "qiu");
    Type("xy");
    EXPECT_EQ(seam.Beeps, 0);
    EXPECT_EQ(form->KB->FHighlighted, -1);
    EXPECT_FALSE(form->lbl2.Visible());
}

TEST_F(TDrillTest, EmptySyllableListFailsAtStartUp)
{
    Start("");
    EXPECT_EQ(seam.Errors, std::vector<AnsiString>({Ansi("列表下标越界（0）")}));
    EXPECT_EQ(form->lbl1.Caption(), "qiu");
    EXPECT_EQ(form->KB->FHighlighted, -1);
}

TEST(Random, GivesEveryNumberBelowTheBoundAndZeroForNone)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        Randomize();
        const int r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(1), 0);
}

} // namespace
