#include "Fixture.h"

#include "toolkit/Seam.h"
#include "toolkit/Timer.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

// zhuang is typed v then l; qiu q then q.
const char *const kHintScheme = "zh=v\r\niu=q\r\nuang=l\r\n两=l\r\n追=v\r\n秋=q\r\n";

class THintModeTest : public TWindowTest
{
protected:
    // Starts the window with the hint mode as the settings file gives it (nullptr: no line).
    void Start(const char *mode, const char *syllables = "zhuang\r\n")
    {
        if (!FCopied)
            folder.CopyShippedData();
        FCopied = true;
        folder.Remove("Morvaunt.ini");
        folder.Write("py.txt", syllables);
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(kHintScheme));
        if (mode)
            folder.Write("Morvaunt.ini", Ansi("[常规]\r\n提示方式=") + Ansi(mode) + "\r\n");
        Seam().Clock = [this] { return FNow; };
        StartWindow();
    }
    void Type(const char *keys) { QTest::keyClicks(Box(), keys); }
    void Wait(long long ms)
    {
        FNow += ms;
        FireDueTimers();
    }
    // The highlighted key and whether its label is drawn, read from the keyboard's pixels.
    std::pair<int, bool> Lit()
    {
        const int key = form->KB->FHighlighted;
        if (key < 0)
            return {key, false};
        const TKeyInfo &info = form->KB->FKeyInfo[key];
        const QRect area(info.Left + 50, info.Top + 2, 24, 18);
        const QImage before = form->img1.Surface()->copy(area);
        form->KB->DrawKey(key, 1, false);
        const bool label = form->img1.Surface()->copy(area) != before;
        form->KB->DrawKey(key, 1, label);
        return {key, label};
    }

    long long FNow = 1000;
    bool FCopied = false;
};

using TLit = std::pair<int, bool>;
const TLit kNone{-1, false};

// What is lit at each step of a syllable in the window, in each mode as the settings file gives it,
// with the window's own timer (the drill's table of modes is the engine's test).
TEST_F(THintModeTest, Sequences)
{
    enum TStep { Keys, Delay };
    const struct
    {
        const char *name;
        const char *mode; // nullptr: nothing in the settings file
        std::vector<std::pair<TStep, const char *>> steps;
        TLit lit;
        int beeps;
    } rows[] = {
        {"default: first key at once", nullptr, {}, {kV, false}, 0},
        {"default: second key after the first", nullptr, {{Keys, "v"}}, {kL, true}, 0},
        {"unknown value means at once", "随便", {}, {kV, false}, 0},
        {"at once", "立即", {}, {kV, false}, 0},
        {"delayed: nothing before the delay", "延时", {{Delay, "1999"}}, kNone, 0},
        {"delayed: first key after 2 s", "延时", {{Delay, "2000"}}, {kV, false}, 0},
        {"delayed: typed key stays lit after a right first key",
         "延时",
         {{Delay, "1500"}, {Keys, "v"}, {Delay, "1999"}},
         {kV, false},
         0},
        {"delayed: a key restarts the wait for the second key",
         "延时",
         {{Delay, "1500"}, {Keys, "v"}, {Delay, "2000"}},
         {kL, true},
         0},
        {"delayed: the next syllable starts unlit",
         "延时",
         {{Keys, "x"}, {Keys, "vl"}, {Delay, "1999"}},
         kNone,
         1},
        {"delayed: no timer of a syllable that is gone",
         "延时",
         {{Delay, "1500"}, {Keys, "vl"}, {Delay, "1000"}},
         kNone,
         0},
        {"delayed: the next syllable's own delay",
         "延时",
         {{Delay, "1500"}, {Keys, "vl"}, {Delay, "2000"}},
         {kV, false},
         0},
        {"after a miss: nothing at first", "出错后", {{Delay, "60000"}}, kNone, 0},
        {"after a miss: typed key stays lit",
         "出错后",
         {{Keys, "v"}, {Delay, "60000"}},
         {kV, false},
         0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Start(row.mode);
        for (const auto &[step, text] : row.steps) {
            if (step == Keys)
                Type(text);
            else
                Wait(std::stoll(text));
        }
        EXPECT_EQ(Lit(), row.lit);
        EXPECT_EQ(seam.Beeps, row.beeps);
        EXPECT_TRUE(seam.Errors.empty());
        form->Close();
        TearDown();
        seam.Beeps = 0;
    }
}

TEST_F(THintModeTest, ChoosingAModeSavesItAtOnceAndTheNextStartUsesIt)
{
    Start(nullptr);
    EXPECT_TRUE(form->mnuAtOnce.Checked());
    form->mnuAfterMiss.Handle()->trigger();
    EXPECT_TRUE(form->mnuAfterMiss.Checked());
    EXPECT_FALSE(form->mnuAtOnce.Checked());
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n提示方式=出错后\r\n"));
    // The lit key stays for this syllable; the next starts unlit.
    EXPECT_EQ(Lit(), TLit(kV, false));
    Type("vl");
    EXPECT_EQ(Lit(), kNone);
    form->Close();
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n提示方式=出错后\r\n编码方案=鹤氏双拼\r\n"));
    TearDown();

    Seam().Clock = [this] { return FNow; };
    StartWindow();
    EXPECT_TRUE(form->mnuAfterMiss.Checked());
    EXPECT_EQ(Lit(), kNone);
    // Back to at once: the key is lit without waiting.
    form->mnuAtOnce.Handle()->trigger();
    EXPECT_EQ(Lit(), TLit(kV, false));
    form->mnuDelayed.Handle()->trigger();
    Type("vl");
    EXPECT_EQ(Lit(), kNone);
    Wait(2000);
    EXPECT_EQ(Lit(), TLit(kV, false));
}

TEST_F(THintModeTest, TheTimerStopsWithTheWindow)
{
    Start("延时");
    Type("v");
    form->Close();
    EXPECT_FALSE(form->tmrHint.Active());
    Wait(5000);
    EXPECT_TRUE(seam.Errors.empty());
}

// Without the seam's clock the timer is Qt's own: it really fires.
TEST(Timer, RunsOnTheMessageLoopAndStops)
{
    TTimer timer;
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    timer.Start(1);
    EXPECT_TRUE(timer.Active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 5000));
    EXPECT_FALSE(timer.Active());
    timer.Start(1);
    timer.Stop();
    QTest::qWait(20);
    EXPECT_EQ(fired, 1);
}

} // namespace
