#include "Fixture.h"

#include "toolkit/Seam.h"
#include "toolkit/Timer.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

// zhuang, the only syllable, is typed v then l.
const char *const kZhuangScheme = "zh=v\r\nuang=l\r\n两=l\r\n追=v\r\n";

// The window on its timers' clock, as the learner meets the hint's delay.
class THintDelayTest : public TWindowTest
{
protected:
    void Start(const char *mode)
    {
        if (!copied)
            folder.CopyShippedData();
        copied = true;
        folder.Write("py.txt", "zhuang\r\n");
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(kZhuangScheme));
        folder.Write("Morvaunt.ini", Ansi("[常规]\r\n提示方式=") + Ansi(mode) + "\r\n");
        Seam().Clock = [this] { return now; };
        StartWindow();
    }
    void Type(const char *keys) { QTest::keyClicks(Box(), keys); }
    void Wait(long long ms)
    {
        now += ms;
        FireDueTimers();
    }
    // The key lit on the keyboard, -1 for none.
    int Lit() const { return form->KB->FHighlighted; }

    long long now = 1000;
    bool copied = false;
};

TEST_F(THintDelayTest, OnceTheDelayHasLitTheFirstKeyARightFirstKeyLightsTheSecondAtOnce)
{
    Start("延时");
    EXPECT_EQ(Lit(), -1);
    Wait(2000);
    ASSERT_EQ(Lit(), kV);
    Type("v");
    // The hint stays due for the rest of the syllable: no second wait.
    EXPECT_EQ(Lit(), kL);
    EXPECT_FALSE(form->tmrHint.Active());
    EXPECT_EQ(seam.Beeps, 0);
    // The next syllable waits again.
    Type("l");
    EXPECT_EQ(Lit(), -1);
    Wait(2000);
    EXPECT_EQ(Lit(), kV);
}

TEST_F(THintDelayTest, ARightFirstKeyBeforeTheDelayKeepsTheSecondKeyWaiting)
{
    Start("延时");
    Wait(1999);
    Type("v");
    EXPECT_EQ(Lit(), kV) << "only the typed key";
    Wait(1999);
    EXPECT_EQ(Lit(), kV);
    Wait(1);
    EXPECT_EQ(Lit(), kL);
}

TEST_F(THintDelayTest, SwitchingTheModeInTheMiddleOfASyllableKeepsAKeyAlreadyLit)
{
    const struct
    {
        const char *name;
        const char *mode;              // at start
        long long wait;                // before the switch
        TMenuItem TfrmMain::*switchTo; // the mode's menu item
    } rows[] = {
        {"at once, then delayed", "立即", 0, &TfrmMain::mnuDelayed},
        {"at once, then after a miss", "立即", 0, &TfrmMain::mnuAfterMiss},
        {"delayed and lit, then after a miss", "延时", 2000, &TfrmMain::mnuAfterMiss},
        {"delayed and lit, then at once", "延时", 2000, &TfrmMain::mnuAtOnce},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Start(row.mode);
        Wait(row.wait);
        ASSERT_EQ(Lit(), kV);
        ((*form).*row.switchTo).Handle()->trigger();
        EXPECT_EQ(Lit(), kV) << "still lit after the switch";
        Type("v");
        EXPECT_EQ(Lit(), kL) << "and the second key follows at once";
        Wait(60000);
        EXPECT_EQ(Lit(), kL);
        form->Close();
        TearDown();
        folder.Remove("Morvaunt.ini");
    }
}

} // namespace
