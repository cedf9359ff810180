#include "Fixture.h"

#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// Twenty syllables, so that the weak-first pick has others to show in between.
const char *const kTwentySyllables = "ba\r\nbo\r\nbi\r\nbu\r\npa\r\npo\r\npi\r\npu\r\nma\r\nmo\r\n"
                                     "mi\r\nmu\r\nfa\r\nfo\r\nfu\r\nda\r\nde\r\ndi\r\ndu\r\nta\r\n";

// The window under 薄弱优先, answered as the learner types.
class TRelearnWindowTest : public TWindowTest
{
protected:
    void Start()
    {
        if (!copied)
            folder.CopyShippedData();
        copied = true;
        folder.Write("py.txt", kTwentySyllables);
        folder.Write("Morvaunt.ini", Ansi("[常规]\r\n选题方式=薄弱优先\r\n"));
        StartWindow();
        ASSERT_TRUE(form->mnuWeakFirst.Checked());
    }
    AnsiString Shown() const { return form->lbl1.Caption(); }
    void Type(const AnsiString &keys) { QTest::keyClicks(Box(), ToUnicode(keys)); }
    // A key that is not the expected one at that place of the code.
    AnsiString WrongKey(size_t at) const
    {
        return AnsiString(1, form->Expected()[at] == 'x' ? 'y' : 'x');
    }
    // Answers the syllable shown right, after a wrong key in slot 0 or 1 (-1: none).
    void Answer(int missAt)
    {
        const AnsiString code = form->Expected();
        if (missAt == 0)
            Type(WrongKey(0));
        else if (missAt == 1)
            Type(code.substr(0, 1) + WrongKey(1));
        Type(code.substr(CharsTyped(), AnsiString::npos));
    }
    size_t CharsTyped() const { return form->edt1.Text().size(); }
    // The syllables shown after the current one is answered (with a miss at missAt), each of the
    // others answered right.
    std::vector<AnsiString> ShownAfter(int missAt, int count)
    {
        Answer(missAt);
        std::vector<AnsiString> shown;
        for (int i = 0; i < count; ++i) {
            shown.push_back(Shown());
            Answer(-1);
        }
        return shown;
    }

    bool copied = false;
};

// The ladder in the window: back after three others, and once answered right, after ten more.
TEST_F(TRelearnWindowTest, ASyllableMissedInTheWindowComesBackAfterThreeOthersThenAfterTenMore)
{
    for (int missAt : {0, 1}) {
        SCOPED_TRACE(missAt == 0 ? "missed in the first slot" : "missed in the second slot");
        Start();
        const AnsiString missed = Shown();
        const int beeps = seam.Beeps;
        const std::vector<AnsiString> next = ShownAfter(missAt, 15);
        EXPECT_EQ(seam.Beeps, beeps + 1) << "one wrong key";
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(next[size_t(i)] == missed, i == 3 || i == 14) << "shown " << i + 1 << " after";
        EXPECT_TRUE(seam.Errors.empty());
        form->Close();
        TearDown();
    }
}

TEST_F(TRelearnWindowTest, ASyllableAnsweredRightDoesNotComeBackSoSoon)
{
    Start();
    const AnsiString answered = Shown();
    for (const AnsiString &shown : ShownAfter(-1, 8))
        EXPECT_NE(shown, answered);
}

} // namespace
