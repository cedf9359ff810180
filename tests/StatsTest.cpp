#include "record/Stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TStat Averages(int n, double e, double t)
{
    TStat s;
    s.n = n;
    s.e = e;
    s.t = t;
    return s;
}

TEST(StatsTest, SpeedIsLinearBetweenFluentAndStuck)
{
    const struct
    {
        double ms, speed;
    } rows[] = {{0, 1}, {340, 1}, {920, 0.5}, {1210, 0.25}, {1500, 0}, {3000, 0}};
    for (const auto &row : rows)
        EXPECT_NEAR(Speed(row.ms), row.speed, 1e-12) << row.ms;
}

// c_raw = (1 - e) * (0.5 + 0.5 * sp); c = (n * c_raw + 2 * c_prior) / (n + 2), the prior the mean
// of the parts' raw confidence once both have n >= 5, and none for a syllable given whole.
TEST(StatsTest, ConfidenceTable)
{
    const TStat none;
    const TStat knownPart = Averages(5, 0, 340);   // raw 1
    const TStat halfPart = Averages(20, 0.5, 340); // raw 0.5 * 1 = 0.5
    const TStat thinPart = Averages(4, 0, 340);    // fewer than five answers: lends nothing
    const struct
    {
        const char *name;
        TStat syllable, initial, final;
        bool whole;
        double c;
    } rows[] = {
        {"never seen, parts unknown", none, none, none, false, 0},
        {"never seen, parts known", none, knownPart, knownPart, false, 1},
        {"never seen, one part thin", none, knownPart, thinPart, false, 0},
        {"never seen, parts half and whole", none, halfPart, knownPart, false, 0.75},
        {"one fluent answer, no prior", Averages(1, 0, 340), none, none, false, 1.0 / 3},
        {"eight fluent answers, no prior", Averages(8, 0, 340), none, none, false, 0.8},
        {"one missed answer, parts known", Averages(1, 1, 0), knownPart, knownPart, false, 2.0 / 3},
        // raw (1 - 0.5) * (0.5 + 0.5 * 0.5) = 0.375; 2 * 0.375 / 4
        {"slow and half missed", Averages(2, 0.5, 920), none, none, false, 0.1875},
        // raw 0.5: always right but stuck is learning, not weak
        {"stuck, parts known", Averages(2, 0, 1500), knownPart, knownPart, false, 0.75},
        {"stuck, many answers", Averages(18, 0, 1500), none, none, false, 0.45},
        // a miss every time is 0, however fast
        {"always missed, fast", Averages(18, 1, 340), none, none, false, 0},
        {"given whole, never seen, parts known", none, knownPart, knownPart, true, 0},
        {"given whole, two fluent answers", Averages(2, 0, 340), knownPart, knownPart, true, 0.5},
    };
    for (const auto &row : rows)
        EXPECT_NEAR(Confidence(row.syllable, row.initial, row.final, row.whole), row.c, 1e-12)
            << row.name;
}

TEST(StatsTest, AveragesAreAPlainMeanFirstThenForget)
{
    // A syllable missed, then answered cleanly seven times at 500 ms a key.
    TStat s;
    AddOutcome(s, true, -1, kSyllableMemory);
    EXPECT_EQ(s.n, 1);
    EXPECT_EQ(s.m, 1);
    EXPECT_EQ(s.e, 1);
    EXPECT_EQ(s.k, 0);
    const std::vector<double> expectedE = {0.5, 1.0 / 3, 0.25, 0.2, 0.16, 0.128};
    for (double e : expectedE) {
        AddOutcome(s, false, 500, kSyllableMemory);
        EXPECT_NEAR(s.e, e, 1e-12) << s.n;
    }
    EXPECT_EQ(s.m, 1);
    EXPECT_EQ(s.k, 6);
    EXPECT_NEAR(s.t, 500, 1e-9);
    // Then a slow one moves the time by a fifth of the difference.
    AddOutcome(s, false, 1000, kSyllableMemory);
    EXPECT_NEAR(s.t, 600, 1e-9);
    // A clean answer without usable timing counts for the miss rate only.
    AddOutcome(s, false, -1, kSyllableMemory);
    EXPECT_EQ(s.n, 9);
    EXPECT_EQ(s.k, 7);
    EXPECT_NEAR(s.t, 600, 1e-9);
}

TEST(StatsTest, ComponentsRememberLonger)
{
    TStat syllable, component;
    for (int i = 0; i < 20; ++i) {
        AddOutcome(syllable, true, -1, kSyllableMemory);
        AddOutcome(component, true, -1, kComponentMemory);
    }
    AddOutcome(syllable, false, 400, kSyllableMemory);
    AddOutcome(component, false, 400, kComponentMemory);
    EXPECT_NEAR(syllable.e, 0.8, 1e-12);
    EXPECT_NEAR(component.e, 0.95, 1e-12);
}

TEST(StatsTest, GroupTable)
{
    const struct
    {
        int n;
        double c;
        TGroup group;
    } rows[] = {
        {0, 0.9, TGroup::Unseen},    {3, 0.8, TGroup::Mastered}, {2, 0.9, TGroup::Learning},
        {5, 0.79, TGroup::Learning}, {5, 0.4, TGroup::Learning}, {5, 0.39, TGroup::Weak},
        {1, 0.0, TGroup::Weak},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GroupOf(Averages(row.n, 0, 0), row.c), row.group) << row.n << " " << row.c;
}

} // namespace
