#include "toolkit/Bell.h"
#include "Fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rings a bell whose theme sound answers as told, one answer per try.
struct TBellRun
{
    std::vector<bool> Answers;
    int Tries = 0;
    int XBells = 0;

    void Ring(int times)
    {
        TBell bell(
            [this] {
                const bool played = Answers[size_t(Tries)];
                ++Tries;
                return played;
            },
            [this] { ++XBells; });
        for (int i = 0; i < times; ++i)
            bell.Ring();
    }
};

} // namespace

TEST(Bell, PlaysTheThemeBellWhileItWorksAndKeepsToTheXBellAfterItsFirstFailure)
{
    struct TCase
    {
        std::vector<bool> answers;
        int rings, tries, xBells;
    };
    const TCase cases[] = {
        {{true, true, true}, 3, 3, 0},
        {{false}, 4, 1, 4},
        {{true, true, false}, 6, 3, 4},
    };
    for (const TCase &c : cases) {
        TBellRun run{c.answers};
        run.Ring(c.rings);
        EXPECT_EQ(run.Tries, c.tries);
        EXPECT_EQ(run.XBells, c.xBells);
    }
}

// The sound library is loaded only when a wrong key first needs it, not by starting the window.
class TBellWindowTest : public TWindowTest
{
};

TEST_F(TBellWindowTest, StartingTheWindowLoadsNoSoundLibrary)
{
    folder.CopyShippedData();
    StartWindow();
    ASSERT_TRUE(seam.Errors.empty());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libcanberra"));
    EXPECT_TRUE(mapped.contains("libQt6Widgets")); // the list does name the loaded libraries
}
