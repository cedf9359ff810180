#include "pick/Pick.h"
#include "pick/Frequency.h"
#include "pick/Picker.h"
#include "toolkit/Seam.h"
#include "toolkit/Text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Fixture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <tuple>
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

TEST(Pick, NewLineChanceTable)
{
    const struct
    {
        int answerable, seen, weak;
        double chance;
    } cases[] = {
        {405, 0, 0, 1},   {405, 405, 0, 0},  {405, 405, 405, 0}, {20, 10, 0, 0.5},
        {20, 10, 10, 0.1}, {20, 8, 2, 0.4},  {1, 0, 0, 1},       {12, 1, 1, 0.1},
        // Fewer than 10 new lines: the chance tapers with them.
        {10, 5, 0, 0.25}, {10, 5, 5, 0.05}, {10, 4, 1, 0.24},   {2, 1, 1, 0.01},
        {20, 19, 1, 0.1 * (0.1 + 0.4 * 18 / 19)}, {20, 11, 0, 0.45}, {405, 395, 0, 0.5},
        {405, 396, 0, 0.45},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(NewLineChance(c.answerable, c.seen, c.weak), c.chance, 1e-12)
            << c.answerable << " " << c.seen << " " << c.weak;
}

// The ladder of one syllable as a table of draws: each row is the answer at a draw, and the next
// draw it is due at (none in between), or -1 for never again.
TEST(Relearn, TheLadderAsATableOfDraws)
{
    const struct
    {
        const char *name;
        std::vector<std::tuple<long long, bool, long long>> rows; // draw, missed, next due
    } ladders[] = {
        {"a miss, then clean answers: after 3 others, after 10 more, after 30 more",
         {{0, true, 4}, {4, false, 15}, {15, false, 46}, {46, false, -1}}},
        {"a miss on the way starts it over",
         {{0, true, 4}, {4, false, 15}, {15, true, 19}, {19, false, 30}, {30, false, 61},
          {61, false, -1}}},
        {"a clean showing before it is due is the next rung",
         {{0, true, 4}, {2, false, 13}, {13, false, 44}, {44, false, -1}}},
        {"the first three misses of a session start a ladder, the fourth none",
         {{0, true, 4}, {4, true, 8}, {8, true, 12}, {12, true, -1}, {13, false, -1}}},
        {"a clean answer off the ladder starts nothing", {{0, false, -1}}},
    };
    for (const auto &ladder : ladders) {
        TRelearn relearn;
        const auto all = [](int) { return true; };
        for (const auto &[draw, missed, due] : ladder.rows) {
            relearn.Answered(7, draw, missed);
            const long long until = due < 0 ? draw + 100 : due;
            for (long long d = draw + 1; d < until; ++d)
                ASSERT_EQ(relearn.Due(d, all), -1) << ladder.name << ": at " << d;
            if (due >= 0) {
                EXPECT_TRUE(relearn.AnyDue(due)) << ladder.name;
                EXPECT_EQ(relearn.Due(due, all), 7) << ladder.name << ": at " << due;
            }
        }
    }
}

TEST(Relearn, TheLongestWaitingFirstAmongTheLinesAskedAndANewSessionCountsAgain)
{
    TRelearn relearn;
    relearn.Answered(3, 0, true);
    relearn.Answered(5, 1, true);
    const auto all = [](int) { return true; };
    EXPECT_EQ(relearn.Due(5, all), 3);
    EXPECT_EQ(relearn.Due(5, [](int line) { return line != 3; }), 5); // 3 is not asked now
    EXPECT_EQ(relearn.Due(5, [](int) { return false; }), -1);
    relearn.Answered(3, 5, false);
    EXPECT_EQ(relearn.Due(6, all), 5);

    for (long long draw : {10, 20, 30})
        relearn.Answered(9, draw, true);
    relearn.Answered(9, 40, true); // a fourth miss: no ladder
    EXPECT_EQ(relearn.Due(100, [](int line) { return line == 9; }), -1);
    relearn.Clear();
    relearn.Answered(9, 200, true); // a new session: a ladder again
    EXPECT_EQ(relearn.Due(204, all), 9);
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

TEST(Picker, WeakFirstStartsByFrequencyForANewLearnerApartFromTheLastShown)
{
    TSeededRandom random(2);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    std::vector<double> weights;
    picker.Weights(Lines(30), weights);
    for (double w : weights) // no frequency table: uniform
        EXPECT_NEAR(w, 1.0 / 30, 1e-12);

    std::vector<int> shown;
    for (int i = 0; i < 10; ++i)
        shown.push_back(picker.Pick(Lines(30)));
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 10u);
    picker.Weights(Lines(30), weights);
    for (int i = 0; i < 30; ++i) {
        const bool recent = std::find(shown.begin(), shown.end(), i) != shown.end();
        EXPECT_NEAR(weights[size_t(i)], recent ? 0.0 : 1.0 / 20, 1e-12) << i;
    }

    TPicker few;
    few.Mode = TPickMode::WeakFirst;
    const int last = few.Pick(Lines(19));
    few.Weights(Lines(19), weights);
    for (int i = 0; i < 19; ++i)
        EXPECT_NEAR(weights[size_t(i)], i == last ? 0.0 : 1.0 / 18, 1e-12) << i;
}

// New syllables come in frequency order: with weights that halve from line to line, a new
// learner's first draws are the common lines, each one once.
TEST(Picker, WeakFirstDrawsNewLinesInFrequencyOrder)
{
    TSeededRandom random(5);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    // The lines of py.txt 100 to 139, most frequent first.
    std::vector<int> lines;
    picker.Frequency.assign(140, 0);
    for (int i = 0; i < 40; ++i) {
        lines.push_back(100 + i);
        picker.Frequency[size_t(100 + i)] = std::ldexp(1.0, 40 - i);
    }
    std::set<int> seen; // answered, as the record would tell
    picker.Weak = [&seen](int line) {
        TWeakInfo info;
        info.Seen = seen.count(line) > 0;
        info.Confidence = info.Seen ? 0.9 : 0;
        info.Last = -1;
        return info;
    };
    std::vector<int> first;
    for (int i = 0; i < 6; ++i) {
        const int line = lines[size_t(picker.Pick(lines))];
        first.push_back(line);
        seen.insert(line);
    }
    std::sort(first.begin(), first.end());
    // Six of the seven most frequent: a seen one comes back only with 1 - p_new, and the last
    // shown wait.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 6u);
    EXPECT_LE(first.back(), 106);
}

// The chance of each line at the next draw, worked by hand: p_new = (0.1 + 0.4 * 2 / 3) * 2 / 10
// (two new lines left), new lines by frequency, seen lines by W = 0.15 + 0.85 need.
TEST(Picker, WeakFirstWeightsAreTheChancesAtTheNextDraw)
{
    TSeededRandom random(6);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Draw = 1000;
    picker.Frequency = {0, 0, 0, 3, 1}; // by line: lines 3 and 4 are new
    // Line 0 mastered and shown long ago (need 0.5 from staleness, W 0.575); line 1 weak, c 0.2
    // (W 0.83); line 2 c 0.6, shown 2 draws ago (age 2 / 10: need 0.4, W 0.49).
    const auto known = [](int line) {
        const TWeakInfo infos[] = {{0.9, 10, true, false},
                                   {0.2, 10, true, true},
                                   {0.6, 998, true, false},
                                   {0, -1, false, false},
                                   {0, -1, false, false}};
        return infos[line];
    };
    picker.Weak = known;
    std::vector<double> weights;
    picker.Weights(Lines(5), weights);
    const double pNew = (0.1 + 0.4 * 2 / 3) * 2 / 10, sumW = 0.575 + 0.83 + 0.49;
    const std::vector<double> expected = {(1 - pNew) * 0.575 / sumW, (1 - pNew) * 0.83 / sumW,
                                          (1 - pNew) * 0.49 / sumW, pNew * 3 / 4, pNew / 4};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(weights[i], expected[i], 1e-12) << i;

    // Drawn as often as the chances say: a fresh picker each time, so nothing is left out.
    std::vector<int> drawn(5, 0);
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        TPicker fresh = picker;
        ++drawn[size_t(fresh.Pick(Lines(5)))];
    }
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(drawn[i], draws * expected[i],
                    4 * std::sqrt(draws * expected[i] * (1 - expected[i])))
            << i;

    // All seen: no new line is drawn; none seen: only new ones.
    picker.Weak = [](int) { return TWeakInfo{0.5, 10, true, false}; };
    picker.Weights(Lines(5), weights);
    for (double w : weights)
        EXPECT_NEAR(w, 0.2, 1e-12);
    picker.Weak = nullptr;
    picker.Weights(Lines(5), weights);
    EXPECT_EQ(weights, (std::vector<double>{0, 0, 0, 0.75, 0.25}));

    // New lines that all weigh nothing leave the whole draw to the seen ones.
    picker.Weak = known;
    picker.Frequency = {0, 0, 0, 0, 0};
    picker.Weights(Lines(5), weights);
    const std::vector<double> seenOnly = {0.575 / sumW, 0.83 / sumW, 0.49 / sumW, 0, 0};
    for (size_t i = 0; i < seenOnly.size(); ++i)
        EXPECT_NEAR(weights[i], seenOnly[i], 1e-12) << i;
}

// The ladder through the picker, as a table of draws, for a learner who answers everything else
// right: the missed line comes back at draws 4, 15 and 46 and not in between.
// A syllable missed every time comes up more often than any one never asked, however few new
// lines are left: 20 lines, line 0 always missed, the other seen ones known well.
TEST(Picker, WeakFirstPutsAMissedSyllableAboveEachNewOneWhenFewAreLeft)
{
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Draw = 1000;
    for (int fresh = 1; fresh <= 12; ++fresh) {
        picker.Weak = [fresh](int line) {
            if (line == 0)
                return TWeakInfo{0, 900, true, true};
            return line < 20 - fresh ? TWeakInfo{0.9, 900, true, false} : TWeakInfo{};
        };
        std::vector<double> weights;
        picker.Weights(Lines(20), weights);
        for (int line = 20 - fresh; line < 20; ++line)
            EXPECT_GT(weights[0], weights[size_t(line)]) << fresh << " new lines, line " << line;
    }
}

TEST(Picker, WeakFirstBringsAMissBackUpTheLadder)
{
    TSeededRandom random(3);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    const std::vector<int> lines = Lines(2000); // so that a random draw of it is unlikely
    const int missed = picker.Pick(lines);
    picker.Missed();
    std::vector<long long> back;
    for (long long draw = 1; draw < 80; ++draw)
        if (picker.Pick(lines) == missed)
            back.push_back(draw);
    EXPECT_EQ(back, (std::vector<long long>{4, 15, 46}));
}

// The picker keeps its memory by line of py.txt: the caller may give another choice of lines at
// each draw, and a relearn ask waits while its line is not among them.
TEST(Picker, WeakFirstRemembersLinesNotPlacesInTheList)
{
    TSeededRandom random(7);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    std::vector<int> lines;
    for (int line = 200; line < 260; ++line)
        lines.push_back(line);
    const int missed = lines[size_t(picker.Pick(lines))];
    picker.Missed();
    std::vector<int> shown;
    for (int draw = 1; draw <= 6; ++draw) {
        // Each draw another order, and at draws 4 and 5 without the missed line.
        std::vector<int> now = lines;
        std::rotate(now.begin(), now.begin() + draw * 7, now.end());
        if (draw == 4 || draw == 5)
            now.erase(std::find(now.begin(), now.end(), missed));
        shown.push_back(now[size_t(picker.Pick(now))]);
        if (draw <= 5) {
            EXPECT_NE(shown.back(), missed) << draw;
        }
        // A line shown is left out by its number, wherever it stands next time.
        std::vector<double> weights;
        picker.Weights(lines, weights);
        const auto at = std::find(lines.begin(), lines.end(), shown.back()) - lines.begin();
        EXPECT_EQ(weights[size_t(at)], 0.0) << draw;
    }
    EXPECT_EQ(shown.back(), missed); // due at 4, asked once it is listed again
}

TEST(Picker, WeakFirstLeavesOutOnlyThisSessionsLastButAgesFromTheRecord)
{
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Draw = 100;
    // Every syllable seen and known well; line 0 was the last one shown before this session,
    // line 1 long before, the rest never.
    picker.Weak = [](int line) {
        return TWeakInfo{1.0, line == 0 ? 99 : line == 1 ? 40 : -1, true, false};
    };
    std::vector<double> weights;
    picker.Weights(Lines(30), weights);
    // All seen: every chance is W over the sum of W.
    const double sum = 0.15 + 0.85 / 60 + 29 * 0.575;
    EXPECT_NEAR(weights[0], (0.15 + 0.85 / 60) / sum, 1e-9); // shown one draw ago: hardly stale
    EXPECT_NEAR(weights[1], 0.575 / sum, 1e-9);              // 60 draws ago: as stale as can be
    EXPECT_NEAR(weights[2], 0.575 / sum, 1e-9);
}

TEST(Picker, WeakFirstDrawsAWeakSyllableAsOftenAsItsWeightSays)
{
    TSeededRandom random(4);
    TPicker picker;
    picker.Mode = TPickMode::WeakFirst;
    picker.Draw = 1000;
    // Line 5 is weak; the others are well known and were shown long ago.
    picker.Weak = [](int line) { return TWeakInfo{line == 5 ? 0.1 : 0.95, 900, true, line == 5}; };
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
