/*
 * Checks the steps that turn a Rime dictionary into the trainer's word table. BuildWordTable
 * reads, filters, merges and sorts the entries, ReadRunningWords parses a jieba word list into a
 * map, AddRunningWords joins the two, and FormatWordTable writes the result as lines. Text stays
 * UTF-8 until that last step, which turns it into GBK. Input comes from string streams and
 * literals, so no test here depends on a file or on another test.
 */
#include "Fixture.h"
#include "WordTable.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A dictionary as Rime writes it: a YAML header, then text, pinyin and weight.
const char kDictionary[] = "# Rime dictionary\n"
                           "# encoding: utf-8\n"
                           "---\n"
                           "name: pinyin_simp\n"
                           "sort: by_weight\n"
                           "...\n"
                           "\n"
                           "行\thang\t3209\n"
                           "行\txing\t35822\n"
                           "银行\tyin hang\t21172\r\n"
                           "# a comment among the lines\n"
                           "略\tlue\t2038\n"
                           "虐待\tnue dai\t300\n"
                           "绿\tlv\t4675\n"
                           "嗯\tng\t31982\n"
                           "嗯\ten\t31982\n"
                           "中华人民共和国\tzhong hua ren min gong he guo\t9000\n"
                           "中华人民\tzhong hua ren min\t800\n"
                           "中国\tzhong\t500\n"
                           "卡拉OK\tka la o k\t100\n"
                           "𠀀\tqiu\t5\n"
                           "〇\tling\t248\n"
                           "长\tzhang\n"
                           "长\tchang\t13911\n";

// Holds "lve" and "nve" but not "lue" or "nue", so 略 and 虐待 survive only if their syllables are
// respelled before the lookup. "ng" is absent, while "qiu" and "zhong" are present so that 𠀀 and
// 中国 have to fail for another reason than an unlisted syllable.
const std::set<std::string> kKnownSyllables = {
    "hang", "xing", "yin", "lve", "nve", "dai", "lv", "en",  "zhong", "hua",   "ren",
    "min",  "gong", "he",  "guo", "ka",  "la",  "o",  "qiu", "ling",  "zhang", "chang"};

TEST(WordTool, UmlautSyllablesAreWrittenWithV)
{
    EXPECT_EQ(OurSyllable("lue"), "lve");
    EXPECT_EQ(OurSyllable("nue"), "nve");
    // Only "lue" and "nue" change: "jue", "xue", "yue" and "que" keep their u, and "lu" must not
    // become "lv".
    for (const char *same : {"lv", "nv", "jue", "xue", "yue", "que", "lu"})
        EXPECT_EQ(OurSyllable(same), same);
}

TEST(WordTool, KeepsShortChineseWordsOfListedSyllablesByWeight)
{
    std::istringstream dictionary(kDictionary);
    TWordTableCounts counts;
    // The result runs from the heaviest entry down, with each reading of 行 and 长 as its own entry.
    // The line 长 zhang has no weight, so it counts as 0 and comes last.
    const std::vector<TWordLine> table = BuildWordTable(dictionary, kKnownSyllables, &counts);
    const std::vector<TWordLine> expected = {
        {"行", "xing", 35822},       {"嗯", "en", 31982},
        {"银行", "yin hang", 21172}, {"长", "chang", 13911},
        {"绿", "lv", 4675},          {"行", "hang", 3209},
        {"略", "lve", 2038},         {"中华人民", "zhong hua ren min", 800},
        {"虐待", "nve dai", 300},    {"〇", "ling", 248},
        {"长", "zhang", 0},
    };
    // Stops the test on a wrong size, since the loop indexes both tables by the same i.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Text, expected[i].Text) << i;
        EXPECT_EQ(table[i].Syllables, expected[i].Syllables) << i;
        EXPECT_EQ(table[i].Weight, expected[i].Weight) << i;
    }
    // Each of the 16 entries is counted once: 11 + 1 + 2 + 2. 卡拉OK also has the unlisted syllable
    // "k", yet it counts as not Chinese.
    EXPECT_EQ(counts.Kept, 11);
    EXPECT_EQ(counts.TooLong, 1);        // 中华人民共和国
    EXPECT_EQ(counts.NotChinese, 2);     // 卡拉OK, and 𠀀, which GBK cannot write
    EXPECT_EQ(counts.OtherSyllables, 2); // 嗯 ng, and 中国 with one syllable for two characters
}

TEST(WordTool, SameWordAndReadingTwiceCountsOnce)
{
    // The weights of the repeated line add up, 100 + 20 = 120.
    std::istringstream dictionary("...\n银行\tyin hang\t100\n银行\tyin hang\t20\n行\thang\t50\n");
    const std::vector<TWordLine> table = BuildWordTable(dictionary, kKnownSyllables);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].Text, "银行");
    EXPECT_EQ(table[0].Weight, 120);
}

TEST(WordTool, NothingBeforeTheEndOfTheHeaderIsRead)
{
    // "---" opens the header and only "..." ends it, so this otherwise valid entry is still header
    // text.
    std::istringstream dictionary("行\txing\t5\n---\n");
    EXPECT_TRUE(BuildWordTable(dictionary, kKnownSyllables).empty());
}

TEST(WordTool, TableIsGbkLines)
{
    const std::vector<TWordLine> table = {{"银行", "yin hang", 21172}, {"〇", "ling", 0}};
    EXPECT_EQ(FormatWordTable(table),
              Gbk("银行") + "=yin hang=21172\r\n" + Gbk("〇") + "=ling=0\r\n");
}

TEST(WordTool, RunningWordsGiveFrequencyAndTag)
{
    // jieba's dict.txt: word, frequency, part of speech; a line without a tag, and broken ones.
    std::istringstream list("银行 21172 n\n太有 3 d\n行 22128 zg\n长 40281\n"
                            "坏 x n\n\n好累 3 v\r\n");
    const std::map<std::string, TRunningWord> words = ReadRunningWords(list);
    // Five words remain of seven lines: the empty one and the one whose frequency is "x" are
    // skipped.
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words.at("银行").Frequency, 21172);
    EXPECT_EQ(words.at("银行").Tag, "n");
    EXPECT_EQ(words.at("长").Tag, "");
    EXPECT_EQ(words.at("好累").Tag, "v");
    EXPECT_EQ(words.count("坏"), 0u);
}

TEST(WordTool, EveryLineKeepsItsReadingAndTakesTheListsFrequency)
{
    const std::map<std::string, TRunningWord> words = {
        {"银行", {21172, "n"}}, {"太有", {3, "d"}}, {"行", {22128, "zg"}}};
    // Frequency decides the order before weight: 给个 weighs 500 against 449 for 太有, but comes last
    // with frequency 0 against 3. The two readings of 行 share 22128, and the heavier is expected
    // first.
    const std::vector<TWordLine> table = AddRunningWords(
        {{"太有", "tai you", 449}, {"行", "xing", 35822}, {"银行", "yin hang", 21172},
         {"行", "hang", 3209}, {"给个", "gei ge", 500}},
        words);
    ASSERT_EQ(table.size(), 5u);
    const struct
    {
        const char *text, *syllables;
        long long weight, frequency;
        const char *tag;
    } expected[] = {
        {"行", "xing", 35822, 22128, "zg"}, {"行", "hang", 3209, 22128, "zg"},
        {"银行", "yin hang", 21172, 21172, "n"}, {"太有", "tai you", 449, 3, "d"},
        {"给个", "gei ge", 500, 0, ""}, // the list lacks it
    };
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Text, expected[i].text) << i;
        EXPECT_EQ(table[i].Syllables, expected[i].syllables) << i;
        EXPECT_EQ(table[i].Weight, expected[i].weight) << i;
        EXPECT_EQ(table[i].Frequency, expected[i].frequency) << i;
        EXPECT_EQ(table[i].Tag, expected[i].tag) << i;
    }
    // A word the list lacks still gets both extra fields, "=0=" with an empty tag, because the
    // table's loader refuses a line with a frequency but no tag field.
    std::vector<TWordLine> one = {table[0], table[4]};
    EXPECT_EQ(FormatWordTable(one),
              Gbk("行") + "=xing=35822=22128=zg\r\n" + Gbk("给个") + "=gei ge=500=0=\r\n");
}

} // namespace
