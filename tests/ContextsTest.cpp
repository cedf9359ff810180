#include "toolkit/Text.h"
#include "words/Contexts.h"
#include "words/Words.h"

#include <QString>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One row a rule of the context table, on the shipped word table: a line, a character or word of
// it standing alone, and the reading its context gives it.
struct TContextCase
{
    const char *line, *text, *reading;
};

const TContextCase kCases[] = {
    {"借的钱明天就还。", "还", "huan"},
    {"到期了要记得还书", "还", "huan"},
    {"她一直没还我那本书", "还", "huan"},
    {"他得了第一名", "得", "de"},
    {"你得早点睡", "得", "dei"},
    {"明天就得交作业", "得", "dei"},
    {"他轻轻地关上门", "地", "de"},
    {"她高兴地跳了起来", "地", "de"},
    {"孩子们在操场上大声地喊", "地", "de"},
    {"树上长出了新叶", "长", "zhang"},
    {"那本书找着了吗", "着", "zhao"},
    {"我够不着上面的书", "着", "zhao"},
    {"这个箱子我拿得了。", "了", "liao"},
    {"这么多菜你吃得了吗", "了", "liao"},
    {"请看第三行", "行", "hang"},
    {"这个箱子很重", "重", "zhong"},
    {"请你重说一遍", "重", "chong"},
    {"我们看到了初升的朝阳", "朝阳", "zhao yang"},
    {"他下个月调往上海", "调", "diao"},
    {"我中午睡了一觉", "觉", "jiao"},
    {"出门前系上围巾", "系", "ji"},
    {"今天比昨天暖和", "暖和", "nuan huo"},
    {"他总是为别人着想", "着想", "zhuo xiang"},
    {"飞机安全着陆了", "着陆", "zhuo lu"},
    {"冬天的被子太薄", "薄", "bao"},
};

class TContextsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AnsiString message;
        ASSERT_TRUE(table.LoadFromFile(MORVAUNT_DATA_DIR "words.txt", message)) << message;
    }
    TWordTable table;
};

TEST_F(TContextsTest, EachRuleReadsItsRow)
{
    std::set<int> used;
    for (const TContextCase &c : kCases) {
        const TTextLine line = ReadLine(table, Ansi(c.line));
        bool found = false;
        for (size_t i = 0; i < line.Pieces.size(); ++i) {
            if (line.TextOf(line.Pieces[i]) != Ansi(c.text))
                continue;
            found = true;
            const int rule = ContextRuleOf(line, i);
            EXPECT_GE(rule, 0) << c.line;
            used.insert(rule);
            const std::vector<AnsiString> syllables = SyllablesOf(line.Pieces[i]);
            std::string reading;
            for (const AnsiString &syllable : syllables)
                reading += (reading.empty() ? "" : " ") + syllable;
            EXPECT_EQ(reading, c.reading) << c.line;
        }
        EXPECT_TRUE(found) << c.line << ": " << c.text << " is not a piece of its own";
    }
    for (size_t rule = 0; rule < ContextRules().size(); ++rule)
        EXPECT_EQ(used.count(int(rule)), 1u)
            << "no row for the rule of " << ContextRules()[rule].Text << " "
            << ContextRules()[rule].Reading;
}

// A word the rules read alike wherever it stands is practised in that reading too.
TEST_F(TContextsTest, WordsTakeTheReadingTheyHaveAnywhere)
{
    bool warm = false;
    for (const TWordEntry *word : PracticeWords(table)) {
        if (word->Text == Ansi("暖和")) {
            EXPECT_EQ(word->Syllables, "nuan huo");
            EXPECT_FALSE(warm) << "asked twice";
            warm = true;
        }
    }
    EXPECT_TRUE(warm);
    EXPECT_EQ(ReadingAnywhere(table, Ansi("着想"))->Syllables, "zhuo xiang");
    EXPECT_EQ(ReadingAnywhere(table, Ansi("还")), nullptr); // its rules all need a context
}

// Where no rule holds, a character keeps its most weighted reading.
TEST_F(TContextsTest, WithoutItsContextTheUsualReading)
{
    const TContextCase cases[] = {
        {"我还没吃饭", "还", "hai"},       // 没 follows, it does not come before
        {"他跑得很快", "得", "de"},        // after a verb
        {"这块地很大", "地", "di"},        // after a measure word
        {"头发很长", "长", "chang"},
        {"她拿着伞", "着", "zhe"},
        {"我一个人去了", "了", "le"},
        {"这样也行", "行", "xing"},
        {"这里有一个调", "调", "tiao"},
    };
    for (const TContextCase &c : cases) {
        const TTextLine line = ReadLine(table, Ansi(c.line));
        bool found = false;
        for (size_t i = 0; i < line.Pieces.size(); ++i) {
            if (line.TextOf(line.Pieces[i]) != Ansi(c.text))
                continue;
            found = true;
            EXPECT_EQ(SyllablesOf(line.Pieces[i]).at(0), c.reading) << c.line;
        }
        EXPECT_TRUE(found) << c.line << ": " << c.text << " is not a piece of its own";
    }
}

} // namespace
