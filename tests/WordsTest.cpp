#include "Fixture.h"

#include "toolkit/Text.h"
#include "words/TextFile.h"
#include "words/Words.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A few lines of the shipped table, with its weights.
const char kSmallTable[] = "我=wo=1192789\r\n去=qu=330876\r\n银=yin=4061\r\n行=xing=35822\r\n"
                           "行=hang=3209\r\n银行=yin hang=21172\r\n取=qu=15876\r\n钱=qian=55755\r\n"
                           "走=zou=48130\r\n行走=xing zou=1629\r\n长=chang=13911\r\n"
                           "长=zhang=9175\r\n城=cheng=7812\r\n长城=chang cheng=2238\r\n"
                           "大=da=106058\r\n长大=zhang da=4221\r\n行长=hang zhang=769\r\n"
                           "研=yan=1354\r\n究=jiu=276\r\n研究=yan jiu=34680\r\n生=sheng=20268\r\n"
                           "命=ming=4908\r\n生命=sheng ming=13791\r\n研究生=yan jiu sheng=4056\r\n"
                           "了=le=1500186\r\n了=liao=16750\r\n号=hao=70299\r\n他=ta=343908\r\n"
                           "在=zai=974740\r\n";

// The pieces of a line as "text:syllables", joined by " | ", in UTF-8; they must cover the line.
std::string Show(const TTextLine &line)
{
    std::string shown;
    size_t covered = 0;
    for (const TTextPiece &piece : line.Pieces) {
        EXPECT_EQ(piece.Start, covered);
        covered += piece.Length;
        if (!shown.empty())
            shown += " | ";
        shown += ToUnicode(line.TextOf(piece)).toStdString() + ":";
        const std::vector<AnsiString> syllables = SyllablesOf(piece);
        for (size_t i = 0; i < syllables.size(); ++i)
            shown += (i ? " " : "") + syllables[i];
    }
    EXPECT_EQ(covered, line.Text.size());
    return shown;
}

// The syllables of every typed piece of a line, joined by blanks.
std::string Reading(const TTextLine &line)
{
    std::string reading;
    for (const TTextPiece &piece : line.Pieces)
        for (const AnsiString &syllable : SyllablesOf(piece))
            reading += (reading.empty() ? "" : " ") + syllable;
    return reading;
}

class TWordsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Load(Ansi(kSmallTable))); }
    bool Load(const AnsiString &bytes)
    {
        const AnsiString fileName = TempName(dir, "words.txt");
        WriteBytes(fileName, bytes);
        return table.LoadFromFile(fileName, message);
    }
    TTextLine Line(const char *utf8) const { return ReadLine(table, Ansi(utf8)); }

    QTemporaryDir dir;
    TWordTable table;
    AnsiString message;
};

TEST_F(TWordsTest, EachTextFindsItsMostWeightedReading)
{
    EXPECT_EQ(table.Entries().size(), 29u);
    ASSERT_NE(table.Find(Ansi("行")), nullptr);
    EXPECT_EQ(table.Find(Ansi("行"))->Syllables, "xing");
    EXPECT_EQ(table.Find(Ansi("长"))->Syllables, "chang");
    EXPECT_EQ(table.Find(Ansi("银行"))->Syllables, "yin hang");
    EXPECT_EQ(table.Find(Ansi("银行"))->Weight, 21172);
    EXPECT_EQ(table.Find(Ansi("行人")), nullptr);
}

// Of readings with the same weight the first in the table counts (那 na before nei), and a word of
// four characters is found and cut as a whole.
TEST_F(TWordsTest, TheFirstOfEqualReadingsAndWordsOfFourCharacters)
{
    ASSERT_TRUE(Load(Ansi("那=na=10\r\n那=nei=10\r\n种=zhong=5\r\n那种=na zhong=3\r\n"
                          "那种=nei zhong=3\r\n长=zhang=1000\r\n久=jiu=10\r\n"
                          "长长久久=chang chang jiu jiu=5\r\n")))
        << message;
    EXPECT_EQ(table.Find(Ansi("那"))->Syllables, "na");
    EXPECT_EQ(table.Find(Ansi("那种"))->Syllables, "na zhong");
    ASSERT_NE(table.Find(Ansi("长长久久")), nullptr);
    EXPECT_EQ(Show(Line("那种长长久久")), "那种:na zhong | 长长久久:chang chang jiu jiu");
}

TEST_F(TWordsTest, PolyphonesReadAsTheirWordsReadThem)
{
    const struct
    {
        const char *line, *pieces;
    } cases[] = {
        {"我去银行取钱", "我:wo | 去:qu | 银行:yin hang | 取:qu | 钱:qian"},
        {"他在行走", "他:ta | 在:zai | 行走:xing zou"},
        {"银行行长", "银行:yin hang | 行长:hang zhang"},
        {"长城长大了", "长城:chang cheng | 长大:zhang da | 了:le"},
        // The longest word first would give 研究生 | 命; the whole line weighs more as two words.
        {"研究生命", "研究:yan jiu | 生命:sheng ming"},
        {"研究生在走", "研究生:yan jiu sheng | 在:zai | 走:zou"},
        // In no word, a character takes its most weighted reading.
        {"行了", "行:xing | 了:le"},
        {"长", "长:chang"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Show(Line(c.line)), c.pieces) << c.line;
}

TEST_F(TWordsTest, WhatIsNotChineseIsKeptAndNotTyped)
{
    EXPECT_EQ(Show(Line("Hi，银行 2号！")), "Hi，: | 银行:yin hang |  2: | 号:hao | ！:");
    EXPECT_EQ(Show(Line("  ")), "  :");
    EXPECT_EQ(Show(Line("")), "");
    // A Chinese character the table cannot read stands alone, shown and not typed, also one that
    // GB18030 writes in four bytes; the words around it are read as ever.
    EXPECT_EQ(Show(Line("我龘去")), "我:wo | 龘: | 去:qu");
    EXPECT_EQ(Show(Line("𠀀银行")), "𠀀: | 银行:yin hang");
    // A stray byte is no character: it is kept with the run it stands in.
    EXPECT_EQ(Show(ReadLine(table, "\x80" + Ansi("行"))), "\xEF\xBF\xBD: | 行:xing");
}

TEST_F(TWordsTest, TextIsCutAtEveryKindOfLineEnd)
{
    const std::vector<TTextLine> lines = ReadText(table, Ansi("银行\r\n\r\n行走\r长\n了"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Show(lines[0]), "银行:yin hang");
    EXPECT_EQ(Show(lines[1]), "");
    EXPECT_EQ(Show(lines[2]), "行走:xing zou");
    EXPECT_EQ(Show(lines[3]), "长:chang");
    EXPECT_EQ(Show(lines[4]), "了:le");
}

TEST_F(TWordsTest, ChineseCharactersAreTheIdeographs)
{
    for (const char *chinese : {"行", "〇", "龘", "丂", "𠀀", "㐀"})
        EXPECT_TRUE(IsChineseCharacter(Ansi(chinese), 0, Ansi(chinese).size())) << chinese;
    for (const char *other : {"，", "Ａ", "あ", "①", "—", "😀"})
        EXPECT_FALSE(IsChineseCharacter(Ansi(other), 0, Ansi(other).size())) << other;
    EXPECT_FALSE(IsChineseCharacter("a", 0, 1));
}

TEST_F(TWordsTest, TableInUtf8ReadsTheSame)
{
    ASSERT_TRUE(Load(std::string("\xEF\xBB\xBF") + kSmallTable)) << message;
    EXPECT_EQ(Show(Line("银行行长")), "银行:yin hang | 行长:hang zhang");
}

TEST_F(TWordsTest, BrokenTableIsRefusedWhole)
{
    const struct
    {
        AnsiString bytes;
        const char *message; // UTF-8, after the file's name
    } cases[] = {
        {Ansi("银行=yin hang=5\r\n行=xing\r\n"), "”第 2 行有误。"},
        {Ansi("银行=yin=5\r\n"), "”第 1 行有误。"},           // one syllable for two characters
        {Ansi("\r\n银行=yin  hang=5\r\n"), "”第 2 行有误。"}, // two blanks
        {Ansi("银行=yin hang=-5\r\n"), "”第 1 行有误。"},
        {Ansi("行=Xing=5\r\n"), "”第 1 行有误。"},
        {Ansi("庄=zhuangg=5\r\n"), "”第 1 行有误。"}, // seven letters: no syllable is that long
        {Ansi("中华人民共=zhong hua ren min gong=5\r\n"), "”第 1 行有误。"}, // five characters
        {Ansi("OK=ou=5\r\n"), "”第 1 行有误。"},
        {Ansi("，=dou=5\r\n"), "”第 1 行有误。"},
        {Ansi("行=xing=5=7\r\n"), "”第 1 行有误。"},           // a frequency without its tag
        {Ansi("行=xing=5=7=v=x\r\n"), "”第 1 行有误。"},       // six fields
        {Ansi("行=xing=5=seven=v\r\n"), "”第 1 行有误。"},
        {Ansi("行=xing=5=7=V\r\n"), "”第 1 行有误。"},
        {"\r\n\r\n", "”是空的。"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(Load(c.bytes)) << c.message;
        EXPECT_TRUE(table.Empty());
        EXPECT_EQ(ToUnicode(message).toStdString(),
                  "词库“" + ToUnicode(TempName(dir, "words.txt")).toStdString() + c.message);
    }
    EXPECT_FALSE(table.LoadFromFile(TempName(dir, "none.txt"), message));
    EXPECT_EQ(ToUnicode(message).toStdString(),
              "找不到词库“" + ToUnicode(TempName(dir, "none.txt")).toStdString() + "”。");
}

// A table with frequencies in running text, as the tool writes it from both dictionaries.
const char kRunningTable[] = "太=tai=200=50000=d\r\n有=you=900=300000=v\r\n"
                             "太有=tai you=449=3=d\r\n好=hao=800=100000=a\r\n"
                             "累=lei=90=5000=a\r\n好累=hao lei=901=0=\r\n"
                             "朝阳=chao yang=719=767=ns\r\n朝阳=zhao yang=386=767=ns\r\n"
                             "银行=yin hang=21172=21172=n\r\n其所=qi suo=600=9=i\r\n"
                             "就是=jiu shi=5000=10=d\r\n";

TEST_F(TWordsTest, FrequenciesInRunningTextCutAndChooseTheWords)
{
    ASSERT_TRUE(Load(Ansi(kRunningTable))) << message;
    EXPECT_TRUE(table.HasFrequencies());
    // A phrase of the input method's weighs its few occurrences, not its weight.
    EXPECT_EQ(Show(Line("太有")), "太:tai | 有:you");
    EXPECT_EQ(Show(Line("好累")), "好:hao | 累:lei");
    EXPECT_EQ(table.Find(Ansi("朝阳"), "zhao yang")->Weight, 386);
    EXPECT_EQ(table.Find(Ansi("朝阳"), "xxx"), nullptr);
    // Words running text has at least ten times, each once in its most weighted reading, the most
    // frequent first.
    std::vector<std::string> words;
    for (const TWordEntry *word : PracticeWords(table))
        words.push_back(ToUnicode(word->Text + "=" + word->Syllables).toStdString());
    EXPECT_EQ(words, (std::vector<std::string>{"银行=yin hang", "朝阳=chao yang", "就是=jiu shi"}));

    // A table without frequencies practises every word by its weight, as ever.
    ASSERT_TRUE(Load(Ansi("太有=tai you=449\r\n银行=yin hang=21172\r\n行=xing=3\r\n")));
    EXPECT_FALSE(table.HasFrequencies());
    words.clear();
    for (const TWordEntry *word : PracticeWords(table))
        words.push_back(ToUnicode(word->Text).toStdString());
    EXPECT_EQ(words, (std::vector<std::string>{"银行", "太有"}));
}

// The shipped table practises words of running text, not an input method's phrases.
TEST(ShippedWords, WordsArePractisedAndFragmentsAreNot)
{
    TWordTable table;
    AnsiString message;
    ASSERT_TRUE(table.LoadFromFile(MORVAUNT_DATA_DIR "words.txt", message)) << message;
    ASSERT_TRUE(table.HasFrequencies());
    std::vector<const TWordEntry *> words = PracticeWords(table);
    ASSERT_GE(words.size(), 20000u);
    words.resize(20000);
    std::set<AnsiString> asked;
    for (const TWordEntry *word : words)
        asked.insert(word->Text);
    for (const char *fragment :
         {"太有", "好累", "给个", "其所", "只看", "不开", "也能", "将向", "与您", "但他们"})
        EXPECT_EQ(asked.count(Ansi(fragment)), 0u) << fragment;
    for (const char *word : {"我们", "银行", "打扫", "邻居", "长城", "学习"})
        EXPECT_EQ(asked.count(Ansi(word)), 1u) << word;
    EXPECT_EQ(ToUnicode(words.front()->Text).toStdString(), "一个"); // the most frequent
}

// Readings checked by hand against a dictionary.
TEST(ShippedWords, PolyphonesOfEverydaySentences)
{
    TWordTable table;
    AnsiString message;
    ASSERT_TRUE(table.LoadFromFile(MORVAUNT_DATA_DIR "words.txt", message)) << message;
    const struct
    {
        const char *line, *reading;
    } cases[] = {
        {"我去银行取钱", "wo qu yin hang qu qian"},
        {"他在路上行走", "ta zai lu shang xing zou"},
        {"我们去长城", "wo men qu chang cheng"},
        {"孩子长大了", "hai zi zhang da le"},
        {"他长得很高", "ta zhang de hen gao"},
        {"银行行长", "yin hang hang zhang"},
        {"我还是要还钱", "wo hai shi yao huan qian"},
        {"我觉得想睡觉", "wo jue de xiang shui jiao"},
        {"我了解了", "wo liao jie le"},
        {"这很重要，重新开始", "zhe hen zhong yao chong xin kai shi"},
        {"音乐让人快乐", "yin yue rang ren kuai le"},
        {"我们都是首都人", "wo men dou shi shou du ren"},
        {"便宜又方便", "pian yi you fang bian"},
        {"调查他为什么调皮", "diao cha ta wei shen me tiao pi"},
        {"研究生命", "yan jiu sheng ming"},
        {"他高兴地说这个地方很好", "ta gao xing de shuo zhe ge di fang hen hao"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Reading(ReadLine(table, Ansi(c.line))), c.reading) << c.line;
}

// The short text that ships for practice: every polyphone in it, read by hand.
TEST(ShippedWords, ShortTextReadsItsPolyphonesRight)
{
    TWordTable table;
    AnsiString message;
    ASSERT_TRUE(table.LoadFromFile(MORVAUNT_DATA_DIR "words.txt", message)) << message;
    std::vector<TTextLine> lines;
    ASSERT_TRUE(LoadText(table, Ansi(MORVAUNT_DATA_DIR "短文.txt"), lines, message)) << message;
    // Every character with the syllable it is read with, in the text's order.
    std::vector<std::pair<QString, std::string>> characters;
    for (const TTextLine &line : lines)
        for (const TTextPiece &piece : line.Pieces) {
            const QString text = ToUnicode(line.TextOf(piece));
            const std::vector<AnsiString> syllables = SyllablesOf(piece);
            EXPECT_TRUE(syllables.empty() || int(syllables.size()) == text.size())
                << text.toStdString();
            for (int i = 0; i < text.size() && !syllables.empty(); ++i)
                characters.emplace_back(text.mid(i, 1), syllables[size_t(i)]);
        }
    EXPECT_GE(characters.size(), 300u);
    const struct
    {
        const char *context, *reading; // every place of the context reads so
    } cases[] = {
        {"起得比", "qi de bi"},
        {"银行办", "yin hang ban"},
        {"银行出", "yin hang chu"},
        {"觉得在", "jue de zai"},
        {"待着也", "dai zhe ye"},
        {"沿着河", "yan zhe he"},
        {"慢慢地走", "man man de zou"},
        {"几只小鸟", "ji zhi xiao niao"},
        {"行人不多", "xing ren bu duo"},
        {"长得很快", "zhang de hen kuai"},
        {"还只到", "hai zhi dao"},
        {"长大了", "zhang da le"},
        {"长城", "chang cheng"},
        {"好看", "hao kan"},
        {"暑假", "shu jia"},
        {"还给了", "huan gei le"},
        {"一会儿", "yi hui er"},
        {"快乐", "kuai le"},
        {"顺便", "shun bian"},
        {"答应了", "da ying le"},
        {"不少人", "bu shao ren"},
        {"想了想", "xiang le xiang"},
        {"太极拳", "tai ji quan"},
        {"做好了", "zuo hao le"},
    };
    for (const auto &c : cases) {
        const QString context = QString::fromUtf8(c.context);
        int found = 0;
        for (size_t start = 0; start + size_t(context.size()) <= characters.size(); ++start) {
            std::string reading;
            bool same = true;
            for (int i = 0; i < context.size() && same; ++i) {
                same = characters[start + size_t(i)].first == context.mid(i, 1);
                reading += (i ? " " : "") + characters[start + size_t(i)].second;
            }
            if (!same)
                continue;
            ++found;
            EXPECT_EQ(reading, c.reading) << c.context;
        }
        EXPECT_GT(found, 0) << c.context;
    }
}

class TTextFileTest : public TWordsTest
{
protected:
    // Loads a file of these bytes; the message in UTF-8, or "" when it loaded.
    std::string LoadFile(const AnsiString &bytes)
    {
        const AnsiString fileName = TempName(dir, "文章.txt");
        WriteBytes(fileName, bytes);
        return LoadName(fileName);
    }
    std::string LoadName(const AnsiString &fileName)
    {
        AnsiString said;
        lines.assign(3, TTextLine());
        if (LoadText(table, fileName, lines, said))
            return "";
        EXPECT_TRUE(lines.empty());
        return ToUnicode(said).toStdString();
    }
    std::string Quoted(const char *name) const
    {
        return "“" + ToUnicode(TempName(dir, name)).toStdString() + "”";
    }

    std::vector<TTextLine> lines;
};

TEST_F(TTextFileTest, Utf8AndGbkReadAlike)
{
    const char *const text = "银行行长，\r\nOK 长城\r\n";
    for (const AnsiString &bytes : {AnsiString(text), Ansi(text)}) {
        ASSERT_EQ(LoadFile(bytes), "");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(Show(lines[0]), "银行:yin hang | 行长:hang zhang | ，:");
        EXPECT_EQ(Show(lines[1]), "OK : | 长城:chang cheng");
    }
}

TEST_F(TTextFileTest, BadTextsAreRefusedWithAMessage)
{
    const std::string name = Quoted("文章.txt");
    const struct
    {
        AnsiString bytes;
        std::string message;
    } cases[] = {
        {"", "文章" + name + "里没有汉字。"},
        {"Hello, world!\r\n12345", "文章" + name + "里没有汉字。"},
        {Ansi("龘，！"), "文章" + name + "里没有汉字。"}, // Chinese, but none the table reads
        {AnsiString("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         name + "不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。"},
        // UTF-16, as Windows' Notepad saves "Unicode": 银行
        {AnsiString("\xFF\xFE\xF6\x94\x4C\x88", 6),
         name + "不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。"},
        {Ansi("银行") + "\x80\xFF\x80\xFF" + Ansi("行走"),
         name + "不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。"},
        // One stray byte in fewer than a hundred characters is too many.
        {Ansi(std::string(20, 'a').c_str()) + "\x80" + Ansi("银行"),
         name + "不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoadFile(c.bytes), c.message);
    // One stray byte among more than a hundred characters is read around.
    EXPECT_EQ(LoadFile(Ansi(std::string(120, 'a').c_str()) + "\x80" + Ansi("银行")), "");
    EXPECT_EQ(LoadName(TempName(dir, "没有.txt")), "找不到文章" + Quoted("没有.txt") + "。");
    EXPECT_EQ(LoadName(FromUnicode(dir.path())), "读不了文章“" + dir.path().toStdString() + "”。");
}

TEST_F(TTextFileTest, TenMegabytesAtMost)
{
    AnsiString bytes = Ansi("银行");
    bytes.resize(kLongestText, 'a');
    EXPECT_EQ(LoadFile(bytes), "");
    bytes += 'a';
    EXPECT_EQ(LoadFile(bytes), "文章" + Quoted("文章.txt") + "超过 10 MB，太长了。");
}

} // namespace
