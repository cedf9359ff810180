#include "Fixture.h"
#include "FreqTable.h"
#include "pick/Frequency.h"
#include "toolkit/StringList.h"

#include <QByteArray>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A few lines as Unihan_Readings.txt has them, other fields and comments among them.
const char kUnihanExcerpt[] = "# Unihan_Readings.txt\n"
                              "#\tkHanyuPinlu\n"
                              "U+4E86\tkDefinition\tto finish; particle of completed action\n"
                              "U+4E86\tkHanyuPinlu\tle(30101) liǎo(654) liào(19)\n"
                              "U+5730\tkHanyuPinlu\tdì(8453) de(5637)\n"
                              "U+5F97\tkHanyuPinlu\tde(9640) dé(3120) děi(213)\n"
                              "U+7684\tkHanyuPinlu\tde(75596) dì(157) dí(84)\r\n"
                              "U+7684\tkMandarin\tde\n"
                              "U+7565\tkHanyuPinlu\tlüè(445)\n"
                              "U+7EFF\tkHanyuPinlu\tlǜ(220)\n"
                              "U+55EF\tkHanyuPinlu\tń(48) ňg(48)\n"
                              "U+611B\tkHanyuPinlu\tài(1800)\n"
                              "U+7231\tkHanyuPinlu\tài(1800)\n";

// A line of a table as the tool should give it.
struct TRow
{
    const char *syllable;
    long long weight;
    const char *characters;
};

void ExpectRows(const std::vector<TFreqEntry> &table, const std::vector<TRow> &expected)
{
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Syllable, expected[i].syllable);
        EXPECT_EQ(table[i].Weight, expected[i].weight) << expected[i].syllable;
        EXPECT_EQ(table[i].Characters, expected[i].characters) << expected[i].syllable;
    }
}

struct TToneCase
{
    const char *reading, *plain;
};

TEST(FreqTool, TonesComeOffAndUmlautBecomesV)
{
    const TToneCase cases[] = {
        {"dì", "di"},     {"de", "de"},         {"lǜ", "lv"}, {"lüè", "lve"}, {"nǚ", "nv"},
        {"liǎo", "liao"}, {"zhuàng", "zhuang"}, {"ǒu", "ou"}, {"ér", "er"},   {"jū", "ju"},
    };
    for (const TToneCase &c : cases)
        EXPECT_EQ(ToneFree(c.reading), c.plain) << c.reading;
}

TEST(FreqTool, ExcerptGivesWeightsCharactersAndFloor)
{
    std::istringstream unihan(kUnihanExcerpt);
    const std::vector<std::string> syllables = {"de",  "di",  "le",    "liao", "lv",
                                                "lve", "dei", "zhuai", "ai"};
    const std::vector<TFreqEntry> table = BuildFreqTable(unihan, syllables, 2);
    ASSERT_EQ(table.size(), syllables.size());
    // All counts of listed syllables of simplified characters (愛 is left out): 30101 + 654 + 19 +
    // 8453 + 5637 + 9640 + 3120 + 213 + 75596 + 157 + 84 + 445 + 220 + 1800.
    const long long floor = 136139 / (10 * 9);
    const std::vector<TRow> expected = {
        {"de", 5637 + 9640 + 3120 + 75596, "的得"}, // 得's de and dé are counted together
        {"di", 8453 + 157 + 84, "地的"},
        {"le", 30101, "了"},
        {"liao", floor, ""}, // below the floor too; its one character, 了, is le's
        {"lv", floor, "绿"}, // 220 is below the floor
        {"lve", floor, "略"},
        {"dei", floor, "得"},
        {"zhuai", floor, ""}, // no character: the floor alone
        {"ai", 1800, "爱"},   // not 愛, the traditional form, nor its count
    };
    ExpectRows(table, expected);
}

TEST(FreqTool, TableIsGbkLinesInListOrder)
{
    const std::vector<TFreqEntry> table = {
        {"de", 94000, "的得"}, {"zhuai", 2, ""}, {"ai", 7, "爱😀"}};
    EXPECT_EQ(FormatFreqTable(table),
              "de=94000=" + Gbk("的得") + "\r\nzhuai=2=\r\nai=7=" + Gbk("爱") + "\r\n");
}

// Readings where the most counted character of a syllable is the wrong one to show for it.
const char kChoiceExcerpt[] = "U+5730\tkHanyuPinlu\tde(7394) dì(4976)\n"        // 地: read de most
                              "U+7684\tkHanyuPinlu\tde(75596) dì(157) dí(84)\n" // 的
                              "U+7B2C\tkHanyuPinlu\tdì(3200)\n"                 // 第
                              "U+5F97\tkHanyuPinlu\tde(5096) dé(1496) děi(637)\n" // 得
                              "U+884C\tkHanyuPinlu\txíng(2943) háng(218)\n"       // 行
                              "U+822A\tkHanyuPinlu\tháng(180)\n"                  // 航
                              "U+5450\tkHanyuPinlu\tne(2307) nà(13)\n"            // 呐
                              "U+5450\tkMandarin\tnà\n"
                              "U+5462\tkHanyuPinlu\tne(2307) ní(21)\n" // 呢
                              "U+5462\tkMandarin\tne\n"
                              "U+8BF4\tkHanyuPinlu\tshuō(500) shuì(500)\n" // 说: a tie
                              "U+5457\tkHanyuPinlu\tbei(90)\n"             // 呗, level 2
                              "U+676F\tkHanyuPinlu\tbēi(60)\n";            // 杯, level 1

TEST(FreqTool, FirstCharacterReadsItsSyllableMostIsCommonAndStandsForNoOther)
{
    std::istringstream unihan(kChoiceExcerpt);
    const std::vector<std::string> syllables = {"di", "de",   "dei",  "hang", "xing",
                                                "ne", "shuo", "shui", "bei"};
    const std::vector<TFreqEntry> table = BuildFreqTable(unihan, syllables, 8);
    ASSERT_EQ(table.size(), syllables.size());
    const long long floor = (7394 + 4976 + 75596 + 157 + 84 + 3200 + 5096 + 1496 + 637 + 2943 +
                             218 + 180 + 2307 + 2307 + 500 + 500 + 90 + 60) /
                            (10 * 9);
    const std::vector<TRow> expected = {
        {"di", 4976 + 157 + 84 + 3200, "第地的"}, // 地 and 的 are read de most
        {"de", 7394 + 75596 + 5096 + 1496, "的地得"},
        {"dei", floor, "得"},    // none is read dei most: the best there is
        {"hang", floor, "航行"}, // 行 is read xing most
        {"xing", 2943, "行"},
        {"ne", 2307 + 2307, "呢呐"}, // at an equal count, the one whose usual reading is ne
        {"shuo", floor, "说"},       // 说 is read shuo and shui alike: the first takes it
        {"shui", floor, ""},         // and it stands for no second syllable
        {"bei", floor, "杯呗"},      // level 1 before level 2 over the counts
    };
    ExpectRows(table, expected);
}

TEST(FreqTool, CharactersStopAtTheLimit)
{
    std::istringstream unihan(kChoiceExcerpt);
    const std::vector<TFreqEntry> one = BuildFreqTable(unihan, {"di", "de"}, 1);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].Characters, "第");
    EXPECT_EQ(one[1].Characters, "的");
    std::istringstream again(kChoiceExcerpt);
    EXPECT_EQ(BuildFreqTable(again, {"di"}, 0)[0].Characters, "");
}

// The table the program ships, as the window reads it.
TEST(FreqTool, ShippedTableShowsEachSyllableItsOwnCharacter)
{
    TFrequencyTable table;
    AnsiString message;
    ASSERT_TRUE(table.LoadFromFile(MORVAUNT_DATA_DIR "freq.txt", message)) << message;
    const struct
    {
        const char *syllable, *character;
    } cases[] = {{"di", "第"}, {"de", "的"},  {"hang", "航"}, {"xing", "行"},
                 {"ne", "呢"}, {"dei", "得"}, {"shi", "是"}};
    for (const auto &c : cases)
        EXPECT_EQ(ToUnicode(table.FirstCharacter(c.syllable)), QString::fromUtf8(c.character))
            << c.syllable;

    TStringList syllables;
    syllables.LoadFromFile(MORVAUNT_DATA_DIR "py.txt");
    std::map<AnsiString, AnsiString> firstOf;
    int shown = 0;
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString character = table.FirstCharacter(syllables[i]);
        if (character.empty())
            continue;
        ++shown;
        const auto [place, added] = firstOf.emplace(character, syllables[i]);
        EXPECT_TRUE(added) << ToUnicode(character).toStdString() << " stands for " << place->second
                           << " and " << syllables[i];
    }
    EXPECT_GT(shown, 350); // nearly every syllable still shows a character
}

} // namespace
