#include "FreqTable.h"

#include <QByteArray>
#include <QStringDecoder>

#include <gtest/gtest.h>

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

std::string Gbk(const char *utf8)
{
    QStringEncoder gbk("GBK");
    return QByteArray(gbk.encode(QString::fromUtf8(utf8))).toStdString();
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
    struct TRow
    {
        const char *syllable;
        long long weight;
        const char *characters;
    };
    const TRow expected[] = {
        {"de", 5637 + 9640 + 3120 + 75596, "的得"}, // 得's de and dé are counted together
        {"di", 8453 + 157 + 84, "地的"},
        {"le", 30101, "了"},
        {"liao", floor, "了"}, // 654 + 19 is below the floor too
        {"lv", floor, "绿"},   // 220 is below the floor
        {"lve", floor, "略"},
        {"dei", floor, "得"},
        {"zhuai", floor, ""}, // no character: the floor alone
        {"ai", 1800, "爱"},   // not 愛, the traditional form, nor its count
    };
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Syllable, expected[i].syllable);
        EXPECT_EQ(table[i].Weight, expected[i].weight) << expected[i].syllable;
        EXPECT_EQ(table[i].Characters, expected[i].characters) << expected[i].syllable;
    }
}

TEST(FreqTool, TableIsGbkLinesInListOrder)
{
    const std::vector<TFreqEntry> table = {
        {"de", 94000, "的得"}, {"zhuai", 2, ""}, {"ai", 7, "爱😀"}};
    EXPECT_EQ(FormatFreqTable(table),
              "de=94000=" + Gbk("的得") + "\r\nzhuai=2=\r\nai=7=" + Gbk("爱") + "\r\n");
}

} // namespace
