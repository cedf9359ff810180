#include "pick/Pick.h"
#include "pick/Frequency.h"
#include "pick/Picker.h"
#include "toolkit/Seam.h"
#include "toolkit/Text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Fixture.h"

#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace {

// The random source as a fixed-seed generator, for the life of the object.
struct TSeededRandom
{
    explicit TSeededRandom(unsigned seed) : generator(seed)
    {
        Seam().Random = [this](std::uint32_t n) {
            return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(generator);
        };
    }
    ~TSeededRandom() { Seam().Random = nullptr; }
    std::mt19937 generator;
};

std::vector<int> Lines(int n)
{
    std::vector<int> lines(size_t(n), 0);
    std::iota(lines.begin(), lines.end(), 0);
    return lines;
}

TEST(PickMode, NamesAndUnknownNames)
{
    EXPECT_EQ(PickModeName(TPickMode::Random), Ansi("随机"));
    EXPECT_EQ(PickModeName(TPickMode::WeakFirst), Ansi("薄弱优先"));
    EXPECT_EQ(PickModeName(TPickMode::Frequent), Ansi("常用优先"));
    for (TPickMode mode : {TPickMode::Random, TPickMode::WeakFirst, TPickMode::Frequent})
        EXPECT_EQ(PickModeOf(PickModeName(mode)), mode);
    for (const char *other : {"", "random", "常用", " 常用优先", "薄弱优先 "})
        EXPECT_EQ(PickModeOf(Ansi(other)), TPickMode::Random) << other;
}

TEST(Pick, DrawWeightedFindsTheShareThatHoldsThePoint)
{
    const struct
    {
        std::vector<double> weights;
        double unit;
        int index;
    } cases[] = {
        {{1, 0, 3}, 0.0, 0},       {{1, 0, 3}, 0.24, 0}, {{1, 0, 3}, 0.25, 2},
        {{1, 0, 3}, 0.999999, 2},  {{0, 0, 2}, 0.0, 2},  {{2, 2}, 0.5, 1},
        {{2, 2, 0}, 0.9999999, 1}, {{0, 0}, 0.3, -1},    {{}, 0.3, -1},
        {{5, -1, 5}, 0.5, 2}, // a weight below 0 counts as 0
    };
    std::vector<double> sums;
    for (const auto &c : cases)
        EXPECT_EQ(DrawWeighted(c.weights, c.unit, sums), c.index)
            << testing::PrintToString(c.weights) << " at " << c.unit;
}

TEST(Pick, FrequentWeightLeavesOutTheSyllableJustShownWhenThereAreOthers)
{
    EXPECT_EQ(FrequentWeight(900, false, 405), 900);
    EXPECT_EQ(FrequentWeight(900, true, 405), 0);
    EXPECT_EQ(FrequentWeight(900, true, 2), 0);
    EXPECT_EQ(FrequentWeight(900, true, 1), 900);
}

TEST(Pick, WeakWeightToThreeDecimals)
{
    const struct
    {
        double confidence;
        long long last, draw;
        int answerable;
        double weight;
    } cases[] = {
        {0.0, -1, 0, 405, 1.000},    // never seen, no record: the most needed
        {1.0, -1, 50, 405, 0.575},   // sure of it but never shown: as stale as can be
        {1.0, 90, 100, 50, 0.235},   // shown 10 draws ago of 50 lines: need 0.1
        {0.8, 0, 400, 405, 0.570},   // staleness 400 / 810 beats 1 - c = 0.2
        {0.3, 99, 100, 405, 0.745},  // need 0.7
        {1.0, 0, 10000, 405, 0.575}, // staleness stops at 0.5
        {1.0, 99, 100, 405, 0.151},  // mastered and just shown: near the floor of 0.15
        {1.2, 99, 100, 405, 0.151},  // confidence above 1 counts as 1
        {-0.5, 99, 100, 405, 1.000}, // and below 0 as 0
        {0.5, 0, 405, 405, 0.575},   // need 0.5 either way
    };
    for (const auto &c : cases)
        EXPECT_NEAR(WeakWeight(c.confidence, c.last, c.draw, c.answerable), c.weight, 0.0005)
            << c.confidence << " " << c.last << " " << c.draw << " " << c.answerable;
}

TEST(Pick, ShownRecentlyMeansTheLastTenOrTheLastOne)
{
    const struct
    {
        long long last, draw;
        int answerable;
        bool recent;
    } cases[] = {
        {-1, 5, 405, false}, {99, 100, 405, true}, {90, 100, 405, true}, {89, 100, 405, false},
        {99, 100, 19, true}, {98, 100, 19, false}, {90, 100, 20, true},  {89, 100, 20, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShownRecently(c.last, c.draw, c.answerable), c.recent)
            << c.last << " " << c.draw << " " << c.answerable;
}

TEST(Relearn, AMissComesBackAfterThreeOthersAtMostTwice)
{
    TRelearn relearn;
    relearn.Answered(7, 0, true);
    for (long long draw : {1, 2, 3})
        EXPECT_EQ(relearn.Due(draw), -1) << draw;
    EXPECT_EQ(relearn.Due(4), 7);
    relearn.Answered(7, 4, true); // missed again: once more
    for (long long draw : {5, 6, 7})
        EXPECT_EQ(relearn.Due(draw), -1) << draw;
    EXPECT_EQ(relearn.Due(8), 7);
    relearn.Answered(7, 8, true); // the second comeback was the last
    EXPECT_EQ(relearn.Due(12), -1);
    EXPECT_EQ(relearn.Due(1000), -1);
}

TEST(Relearn, ACleanAnswerEndsItAndTheLongestWaitingComesFirst)
{
    TRelearn relearn;
    relearn.Answered(3, 0, false); // clean: nothing to come back to
    EXPECT_EQ(relearn.Due(100), -1);
    relearn.Answered(3, 0, true);
    relearn.Answered(5, 1, true);
    EXPECT_EQ(relearn.Due(5), 3);
    relearn.Answered(3, 5, false);
    EXPECT_EQ(relearn.Due(6), 5);
    relearn.Answered(5, 6, false);
    EXPECT_EQ(relearn.Due(1000), -1);
}

TEST(Picker, RandomAsksTheSourceOnceForAnyOfTheLines)
{
    std::vector<std::uint32_t> asked;
    Seam().Random = [&](std::uint32_t n) {
        asked.push_back(n);
        return n - 1;
    };
    TPicker picker;
    EXPECT_EQ(picker.Pick(Lines(7)), 6);
    EXPECT_EQ(picker.Pick(Lines(7)), 6); // the same twice is allowed, as it always was
    EXPECT_EQ(asked, std::vector<std::uint32_t>({7, 7}));
    std::vector<double> weights;
    picker.Weights(Lines(7), weights);
    EXPECT_EQ(weights, std::vector<double>(7, 1.0));
    Seam().Random = nullptr;
}

TEST(Picker, FrequentDrawsByWeightAndNeverTheSameTwiceInARow)
{
    TSeededRandom random(1);
    TPicker picker;
    picker.Mode = TPickMode::Frequent;
    picker.Frequency = {8, 1, 1};
    int previous = -1, repeats = 0, first = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const int index = picker.Pick(Lines(3));
        repeats += index == previous;
        first += index == 0;
        previous = index;
    }
    EXPECT_EQ(repeats, 0);
    // With no repeat, 0 is followed by 1 or 2, and each of those by 0 eight times in nine: in the
    // long run 0 takes 16 / 34 of the draws rather than 8 / 10.
    EXPECT_NEAR(first / double(draws), 16.0 / 34, 0.01);
}

TEST(Picker, FrequentWithoutATableIsUniform)
{
    std::vector<std::uint32_t> asked;
    Seam().Random = [&](std::uint32_t n) {
        asked.push_back(n);
        return 0;
    };
    TPicker picker;
    picker.Mode = TPickMode::Frequent;
    EXPECT_EQ(picker.Pick(Lines(5)), 0);
    EXPECT_EQ(picker.Pick(Lines(5)), 0);
    EXPECT_EQ(asked, std::vector<std::uint32_t>({5, 5}));
    Seam().Random = nullptr;
}

TEST(Picker, WeakFirstStartsUniformForANewLearnerApartFromTheLastShown)
{
    TSeededRandom random(2);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    std::vector<double> weights;
    picker.Weights(Lines(30), weights);
    EXPECT_EQ(weights, std::vector<double>(30, 1.0));

    std::vector<int> shown;
    for (int i = 0; i < 10; ++i)
        shown.push_back(picker.Pick(Lines(30)));
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 10u);
    picker.Weights(Lines(30), weights);
    for (int i = 0; i < 30; ++i) {
        const bool recent = std::find(shown.begin(), shown.end(), i) != shown.end();
        EXPECT_EQ(weights[size_t(i)], recent ? 0.0 : 1.0) << i;
    }

    TPicker few;
    few.Mode = TPickMode::WeakFirst;
    const int last = few.Pick(Lines(19));
    few.Weights(Lines(19), weights);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(weights[size_t(i)], i == last ? 0.0 : 1.0) << i;
}

TEST(Picker, WeakFirstBringsAMissBackAfterThreeOthersAtMostTwice)
{
    TSeededRandom random(3);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    const int missed = picker.Pick(Lines(30));
    for (int comeback = 0; comeback < 2; ++comeback) {
        picker.Missed();
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(picker.Pick(Lines(30)), missed) << comeback << " " << i;
        EXPECT_EQ(picker.Pick(Lines(30)), missed) << comeback;
    }
    picker.Missed();
    for (int i = 0; i < 10; ++i) // no third comeback, and it is one of the last ten
        EXPECT_NE(picker.Pick(Lines(30)), missed) << i;
}

TEST(Picker, WeakFirstLeavesOutOnlyThisSessionsLastButAgesFromTheRecord)
{
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Draw = 100;
    // Every syllable known well; line 0 was the last one shown before this session, line 1 long
    // before, the rest never.
    picker.Weak = [](int line) { return TWeakInfo{1.0, line == 0 ? 99 : line == 1 ? 40 : -1}; };
    std::vector<double> weights;
    picker.Weights(Lines(30), weights);
    EXPECT_NEAR(weights[0], 0.15 + 0.85 / 60, 1e-9); // shown one draw ago: hardly stale
    EXPECT_NEAR(weights[1], 0.575, 1e-9);            // 60 draws ago: as stale as can be
    EXPECT_NEAR(weights[2], 0.575, 1e-9);
}

TEST(Picker, WeakFirstDrawsAWeakSyllableAsOftenAsItsWeightSays)
{
    TSeededRandom random(4);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Draw = 1000;
    // Line 5 is weak; the others are well known and were shown long ago.
    picker.Weak = [](int line) { return TWeakInfo{line == 5 ? 0.1 : 0.95, 900}; };
    std::vector<double> weights;
    double expected = 0, variance = 0;
    int drawn = 0;
    for (int i = 0; i < 20000; ++i) {
        picker.Weights(Lines(40), weights);
        const double p = weights[5] / std::accumulate(weights.begin(), weights.end(), 0.0);
        expected += p;
        variance += p * (1 - p);
        drawn += picker.Pick(Lines(40)) == 5;
    }
    EXPECT_GT(expected, 1.4 * 20000 / 40); // well above its uniform share
    EXPECT_NEAR(drawn, expected, 4 * std::sqrt(variance));
}

TEST(FrequencyTable, ShippedTableCoversEveryLineOfPyTxtWithDeFirst)
{
    TFrequencyTable table;
    AnsiString message;
    ASSERT_TRUE(table.LoadFromFile(MORVAUNT_DATA_DIR "freq.txt", message)) << message;
    TStringList syllables;
    syllables.LoadFromFile(MORVAUNT_DATA_DIR "py.txt");
    ASSERT_GT(syllables.Count(), 390);
    for (int i = 0; i < syllables.Count(); ++i)
        EXPECT_NE(table.Find(syllables[i]), nullptr) << syllables[i];
    EXPECT_EQ(table.FirstCharacter("de"), Ansi("的"));
    EXPECT_EQ(table.FirstCharacter("shi"), Ansi("是"));
    EXPECT_GT(table.WeightOf("de"), 100 * table.WeightOf("zhuai"));
    EXPECT_EQ(table.FirstCharacter("zhuai"), ""); // no common character
}

TEST(FrequencyTable, ReadsLinesAndRefusesABrokenFileWhole)
{
    QTemporaryDir dir;
    const AnsiString name = TempName(dir, "freq.txt");
    TFrequencyTable table;
    AnsiString message;

    EXPECT_FALSE(table.LoadFromFile(name, message));
    EXPECT_NE(message.find(name), AnsiString::npos);

    WriteBytes(name, "de=900=" + Ansi("的地") + "\r\nzhuai=3=\r\n\r\nqiu=40=" + Ansi("求秋"));
    ASSERT_TRUE(table.LoadFromFile(name, message));
    EXPECT_EQ(table.WeightOf("de"), 900);
    EXPECT_EQ(table.FirstCharacter("de"), Ansi("的"));
    EXPECT_EQ(table.FirstCharacter("qiu"), Ansi("求"));
    EXPECT_EQ(table.FirstCharacter("zhuai"), "");
    EXPECT_EQ(table.WeightOf("xyz"), 3); // a syllable the table lacks gets its smallest weight
    EXPECT_EQ(table.FirstCharacter("xyz"), "");

    const char *broken[] = {
        "de=900", "de=0=",     "de=-5=",         "de=9x=",   "De=9=",      "de=9=abc",
        "=9=",    "de=9=\xb5", "de=1=\r\nde=2=", "de=1=x=y", "zhuangg=1=",
    };
    for (const char *bytes : broken) {
        message.clear();
        WriteBytes(name, AnsiString("qiu=40=\r\n") + bytes + "\r\n");
        EXPECT_FALSE(table.LoadFromFile(name, message)) << bytes;
        EXPECT_TRUE(table.Empty()) << bytes;
        EXPECT_NE(message.find(name), AnsiString::npos) << bytes;
    }
    WriteBytes(name, "");
    EXPECT_FALSE(table.LoadFromFile(name, message));
}

} // namespace
