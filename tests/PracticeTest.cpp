#include "Fixture.h"

#include "pick/Pick.h"
#include "record/Recorder.h"
#include "toolkit/Seam.h"
#include "words/Practice.h"
#include "words/PracticeRunner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

#include <sys/stat.h>

namespace {

// A small word table: single characters and words, their weights in the dictionary.
const char kWords[] = "我=wo=900\r\n们=men=800\r\n中=zhong=700\r\n国=guo=600\r\n人=ren=500\r\n"
                      "银=yin=50\r\n行=hang=40\r\n行=xing=60\r\n走=zou=30\r\n"
                      "我们=wo men=1000\r\n中国=zhong guo=100\r\n中国人=zhong guo ren=10\r\n"
                      "银行=yin hang=1\r\n行走=xing zou=1\r\n";

std::shared_ptr<TWordTable> Table(const QTemporaryDir &dir)
{
    const AnsiString file = TempName(dir, "words.txt");
    WriteBytes(file, Ansi(kWords));
    auto table = std::make_shared<TWordTable>();
    AnsiString message;
    EXPECT_TRUE(table->LoadFromFile(file, message)) << message;
    return table;
}

// Every syllable of the table answerable, at a line of its own.
const std::map<AnsiString, int> kLines = {{"wo", 0},  {"men", 1},  {"zhong", 2}, {"guo", 3},
                                          {"ren", 4}, {"yin", 5},  {"hang", 6},  {"xing", 7},
                                          {"zou", 8}};

int LineOf(const AnsiString &syllable)
{
    const auto found = kLines.find(syllable);
    return found == kLines.end() ? -1 : found->second;
}

AnsiString CodeOf(const AnsiString &syllable)
{
    return syllable.substr(0, 1) + syllable.substr(syllable.size() - 1);
}

// Counts the words picked in n draws with a seeded random source.
std::map<AnsiString, int> Draws(TWordPicker &picker, TPickMode mode, int n)
{
    std::mt19937 generator(7);
    Seam().Random = [&generator](std::uint32_t range) {
        return std::uniform_int_distribution<std::uint32_t>(0, range - 1)(generator);
    };
    std::map<AnsiString, int> counts;
    for (int i = 0; i < n; ++i) {
        const int word = picker.Pick(mode, i, 9);
        if (word >= 0)
            ++counts[picker.Word(size_t(word)).Text];
    }
    Seam().Random = nullptr;
    return counts;
}

} // namespace

TEST(WordPicker, AsksWordsOfTwoCharactersOrMoreWhoseSyllablesAllHaveCodes)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    TWordPicker picker;
    picker.Reset(*table, LineOf);
    EXPECT_EQ(picker.Count(), 5u);
    // zou has no code now: 行走 goes.
    picker.Reset(*table, [](const AnsiString &s) { return s == "zou" ? -1 : LineOf(s); });
    EXPECT_EQ(picker.Count(), 4u);
    for (size_t i = 0; i < picker.Count(); ++i)
        EXPECT_NE(picker.Word(i).Text, Ansi("行走"));
}

TEST(WordPicker, ModesWeighWordsAsTheyShould)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    TWordPicker picker;
    picker.Reset(*table, LineOf);
    // The order of the most weighted first: 我们, 中国, 中国人, 银行, 行走.
    ASSERT_EQ(picker.Word(0).Text, Ansi("我们"));
    std::vector<double> weights;

    picker.Weights(TPickMode::Random, 0, 9, weights);
    EXPECT_EQ(weights, std::vector<double>(5, 1.0));

    picker.Weights(TPickMode::Frequent, 0, 9, weights);
    EXPECT_EQ(weights, (std::vector<double>{1001, 101, 11, 2, 2}));

    // Weak first: the mean of the syllables' weights. zhong and guo are mastered and were shown
    // at this very draw; the rest never seen, as stale as can be.
    picker.Weak = [](int line) {
        TWeakInfo info;
        if (line == 2 || line == 3) {
            info.Confidence = 1;
            info.Last = 100;
        }
        return info;
    };
    picker.Weights(TPickMode::WeakFirst, 100, 9, weights);
    const double known = WeakWeight(1, 100, 100, 9), unknown = WeakWeight(0, -1, 100, 9);
    EXPECT_DOUBLE_EQ(weights[0], unknown);                           // 我们
    EXPECT_DOUBLE_EQ(weights[1], known);                             // 中国
    EXPECT_DOUBLE_EQ(weights[2], (2 * known + unknown) / 3);         // 中国人
    EXPECT_GT(weights[0], weights[2]);
    EXPECT_GT(weights[2], weights[1]);
}

TEST(WordPicker, DrawsFollowTheModeAndNeverRepeatAWordAtOnce)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    TWordPicker picker;
    picker.Reset(*table, LineOf);
    const auto random = Draws(picker, TPickMode::Random, 2000);
    EXPECT_EQ(random.size(), 5u);
    for (const auto &[word, count] : random)
        EXPECT_GT(count, 300) << word;
    const auto frequent = Draws(picker, TPickMode::Frequent, 2000);
    // 我们 weighs ten times 中国, but is never asked twice running: about every other draw.
    EXPECT_GT(frequent.at(Ansi("我们")), 850);
    EXPECT_LT(frequent.count(Ansi("银行")) ? frequent.at(Ansi("银行")) : 0, 40);

    TWordPicker one;
    one.Reset(*table, LineOf);
    one.Allowed = [](int line) { return line == 0 || line == 1; }; // wo, men
    const auto allowed = Draws(one, TPickMode::Random, 20);
    ASSERT_EQ(allowed.size(), 1u);
    EXPECT_EQ(allowed.begin()->first, Ansi("我们")) << "the only word allowed comes again";
    EXPECT_EQ(allowed.begin()->second, 20) << "every time";
    one.Allowed = [](int line) { return line == 8; };
    EXPECT_EQ(one.Pick(TPickMode::Random, 0, 9), -1);
}

// Draw after draw, in each mode, the next word is never the one just asked.
TEST(WordPicker, NoWordComesTwiceRunning)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    std::mt19937 generator(11);
    Seam().Random = [&generator](std::uint32_t range) {
        return std::uniform_int_distribution<std::uint32_t>(0, range - 1)(generator);
    };
    for (const TPickMode mode : {TPickMode::Random, TPickMode::Frequent, TPickMode::WeakFirst}) {
        TWordPicker picker;
        picker.Reset(*table, LineOf);
        int last = -1;
        for (int i = 0; i < 500; ++i) {
            const int word = picker.Pick(mode, i, 9);
            ASSERT_GE(word, 0);
            ASSERT_NE(word, last) << "draw " << i << ", mode " << int(mode);
            last = word;
        }
    }
    Seam().Random = nullptr;
}

TEST(WordPicker, AWordIsShownCharacterByCharacterWithItsSyllables)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    TWordPicker picker;
    picker.Reset(*table, LineOf);
    const TPracticeItem item = WordItem(picker.Word(2), CodeOf); // 中国人
    ASSERT_EQ(item.Cells.size(), 3u);
    EXPECT_EQ(item.Cells[1].Text, Ansi("国"));
    EXPECT_EQ(item.Cells[1].Syllable, "guo");
    ASSERT_EQ(item.Prompt.size(), 3u);
    EXPECT_EQ(item.Prompt[0].Code, "zg");
    EXPECT_EQ(item.CellOf, (std::vector<int>{0, 1, 2}));
}

TEST(TextPractice, PartsFitTheRowSkipWhatIsNotTypedAndStartOverWithANote)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    // Line 2 has nothing to type; a cell is 10 wide, the row 40: four cells.
    const auto lines = ReadText(*table, Ansi("我们，中国人。\r\n…… 123\r\n银行行走"));
    const auto width = [](const TPromptCell &) { return 10; };
    TTextPractice text;
    text.Reset(lines, {});
    struct
    {
        const char *cells; // the part's characters, UTF-8
        const char *syllables;
        const char *note;
    } parts[] = {
        {"我们，", "wo men", ""},     {"中国人。", "zhong guo ren", ""},
        {"银行行走", "yin hang xing zou", ""}, {"我们，", "wo men", "文章已练完一遍，从头再来。"},
    };
    for (const auto &part : parts) {
        SCOPED_TRACE(part.cells);
        const TPracticeItem item = text.Next(width, 40, CodeOf);
        AnsiString cells, syllables;
        for (const TPromptCell &cell : item.Cells)
            cells += cell.Text;
        for (const TPromptSyllable &syllable : item.Prompt)
            syllables += (syllables.empty() ? "" : " ") + syllable.Syllable;
        EXPECT_EQ(cells, Ansi(part.cells));
        EXPECT_EQ(syllables, part.syllables);
        EXPECT_EQ(item.Note, Ansi(part.note));
        text.Done();
    }
    // A place kept is taken up again; one beyond the text is the start.
    text.Reset(lines, PlaceOf(PlaceText({0, 2})));
    EXPECT_EQ(text.Next(width, 40, CodeOf).Prompt.front().Syllable, "zhong");
    text.Reset(lines, PlaceOf("9,0"));
    EXPECT_EQ(text.Next(width, 40, CodeOf).Prompt.front().Syllable, "wo");
    for (const char *bad : {"", "x", "1", "1,2,3", "-1,0"})
        EXPECT_EQ(PlaceOf(bad).Line, 0u) << bad;
    // A piece wider than the whole row is taken alone all the same.
    text.Reset(ReadText(*table, Ansi("中国人，我们")), {});
    const TPracticeItem wide = text.Next(width, 15, CodeOf);
    ASSERT_EQ(wide.Prompt.size(), 3u);
    EXPECT_EQ(wide.Prompt[0].Syllable, "zhong");
}

TEST(TextPractice, ASyllableWithoutTwoKeysIsShownNotAsked)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    TTextPractice text;
    text.Reset(ReadText(*table, Ansi("中国")), {});
    const TPracticeItem item = text.Next([](const TPromptCell &) { return 1; }, 100,
                                         [](const AnsiString &s) {
                                             return s == "guo" ? AnsiString() : CodeOf(s);
                                         });
    ASSERT_EQ(item.Prompt.size(), 1u);
    EXPECT_EQ(item.Prompt[0].Syllable, "zhong");
    EXPECT_TRUE(item.Cells[1].Syllable.empty());
}

TEST(PracticeKind, NamesAndTheirKinds)
{
    for (const TPracticeKind kind :
         {TPracticeKind::Syllables, TPracticeKind::Words, TPracticeKind::Text})
        EXPECT_EQ(PracticeKindOf(PracticeKindName(kind)), kind);
    EXPECT_EQ(PracticeKindOf(""), TPracticeKind::Syllables);
    EXPECT_EQ(PracticeKindOf(Ansi("句子")), TPracticeKind::Syllables);
}

// Syllables per minute: right answers over the session's time, of which no gap counts more than
// five seconds.
TEST(SessionSpeed, GapsBeyondFiveSecondsCountFiveSeconds)
{
    long long now = 1000;
    Seam().Clock = [&now] { return now; };
    Seam().WallClock = [] { return 1772366400000LL; };
    TRecorder recorder;
    const struct
    {
        long long wait; // before each of the two keys
        long long sessionMs;
    } steps[] = {{1000, 2000}, {500, 3000}, {60000, 13000}, {5001, 23000}, {5000, 33000}};
    int answers = 0;
    for (const auto &step : steps) {
        recorder.Shown("s", "qiu", "qq", 0);
        now += step.wait;
        recorder.Right(0, false);
        now += step.wait;
        recorder.Right(1, false);
        ++answers;
        EXPECT_EQ(recorder.SessionMs(), step.sessionMs) << step.wait;
    }
    // A wrong key is a step of the session too.
    recorder.Shown("s", "qiu", "qq", 0);
    now += 2000;
    recorder.Wrong(0, 'x');
    now += 2000;
    recorder.Right(0, false);
    now += 9000;
    recorder.Right(1, false);
    EXPECT_EQ(recorder.SessionMs(), 33000 + 9000);
    EXPECT_EQ(SpeedStatus(6, 42000), Ansi("，9 字/分"));
    EXPECT_NE(recorder.StatusText().find(Ansi("，9 字/分")), AnsiString::npos)
        << recorder.StatusText();
    EXPECT_EQ(SpeedStatus(0, 0), "");
    EXPECT_DOUBLE_EQ(PerMinute(30, 60000), 30);
    EXPECT_DOUBLE_EQ(PerMinute(5, 0), -1);
    Seam().Clock = nullptr;
    Seam().WallClock = nullptr;
}

// The text a practice reads: the chosen one, or the shipped one with a message when it cannot be
// used; a broken word table gives one message and syllable practice.
class TPracticeRunnerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.Write("words.txt", Ansi(kWords));
        folder.Write("短文.txt", Ansi("我们。"));
        syllables.Add("wo");
        for (const auto &[syllable, line] : kLines)
            if (line > 0)
                syllables.Add(syllable);
        for (int i = 0; i < syllables.Count(); ++i)
            answerable.push_back(i);
        context.Syllables = &syllables;
        context.Answerable = &answerable;
        context.CodeOf = CodeOf;
        context.Width = [](const TPromptCell &) { return 10; };
        context.Room = 1000;
    }
    AnsiString FirstSyllables(TPracticeRunner &runner, TIniFile *settings)
    {
        AnsiString text;
        for (const TPromptSyllable &s : runner.Next(TPickMode::Random, 0, context, settings).Prompt)
            text += s.Syllable + " ";
        return text;
    }

    TAppFolder folder;
    TSeamRecorder seam;
    TStringList syllables;
    std::vector<int> answerable;
    TPracticeContext context;
};

TEST_F(TPracticeRunnerTest, ABadTextIsToldAndTheShippedTextIsPractised)
{
    QTemporaryDir dir;
    const AnsiString big = TempName(dir, "big.txt");
    WriteBytes(big, AnsiString(10 * 1024 * 1024 + 1, 'a'));
    const AnsiString binary = TempName(dir, "binary.txt");
    WriteBytes(binary, AnsiString("\x7F" "ELF\x01\x00\x00", 7));
    const AnsiString latin = TempName(dir, "latin.txt");
    WriteBytes(latin, "Hello, world.\r\n");
    // A pipe no one writes into.
    const AnsiString pipe = TempName(dir, "pipe.txt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const struct
    {
        AnsiString file;
        const char *reason; // UTF-8
    } rows[] = {
        {TempName(dir, "gone.txt"), "找不到文章"},
        {big, "10 MB"},
        {binary, "不是文本"},
        {latin, "汉字"},
        {pipe, "读不了文章"},
    };
    folder.Write("短文.txt", Ansi("我们。\r\n中国人。"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.reason);
        seam.Messages.clear();
        // The place kept is one the shipped text has too: it is the chosen text's, not its.
        const AnsiString settingsText = Ansi("[常规]\r\n练习内容=文章\r\n文章=") + row.file +
                                        Ansi("\r\n文章位置=1,0\r\n");
        folder.Write("Morvaunt.ini", settingsText);
        TIniFile settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        runner.Load(settings);
        EXPECT_EQ(runner.Kind(), TPracticeKind::Text);
        EXPECT_EQ(FirstSyllables(runner, &settings), "wo men ");
        ASSERT_EQ(seam.Messages.size(), 1u);
        EXPECT_NE(seam.Messages[0].Text.find(Ansi(row.reason)), AnsiString::npos)
            << FromUnicode(ToUnicode(seam.Messages[0].Text));
        EXPECT_NE(seam.Messages[0].Text.find(Ansi("自带的短文")), AnsiString::npos);
        runner.Done();
        FirstSyllables(runner, &settings);
        runner.SavePlace(&settings);
        // The choice and its place are kept for when the text is back.
        EXPECT_EQ(folder.Settings(), settingsText);
    }
}

TEST_F(TPracticeRunnerTest, TheChosenTextIsTypedOnFromItsPlaceAndThePlaceIsKept)
{
    QTemporaryDir dir;
    const AnsiString file = TempName(dir, "文.txt");
    WriteBytes(file, Ansi("我们\r\n中国人\r\n银行"));
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n练习内容=文章\r\n文章=") + file +
                                     Ansi("\r\n文章位置=1,0\r\n"));
    {
        TIniFile settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        runner.Load(settings);
        EXPECT_EQ(FirstSyllables(runner, &settings), "zhong guo ren ");
        runner.Done();
        EXPECT_EQ(FirstSyllables(runner, &settings), "yin hang ");
        runner.SavePlace(&settings);
    }
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=2,0")), AnsiString::npos) << folder.Settings();
    EXPECT_TRUE(seam.Messages.empty());
    {
        TIniFile settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        runner.Load(settings);
        EXPECT_EQ(FirstSyllables(runner, &settings), "yin hang ");
    }
}

TEST_F(TPracticeRunnerTest, ABrokenWordTableIsToldOnceAndSyllablesArePractised)
{
    for (const char *words : {"", "我们=wo=1\r\n"}) {
        SCOPED_TRACE(words);
        seam.Messages.clear();
        if (*words)
            folder.Write("words.txt", Ansi(words));
        else
            folder.Remove("words.txt");
        TPracticeRunner runner;
        runner.Choose(TPracticeKind::Words, nullptr);
        EXPECT_TRUE(runner.Next(TPickMode::Random, 0, context, nullptr).Prompt.empty());
        EXPECT_EQ(runner.Kind(), TPracticeKind::Syllables);
        runner.Choose(TPracticeKind::Text, nullptr);
        EXPECT_TRUE(runner.Next(TPickMode::Random, 0, context, nullptr).Prompt.empty());
        ASSERT_EQ(seam.Messages.size(), 1u);
        EXPECT_NE(seam.Messages[0].Text.find(Ansi("words.txt")), AnsiString::npos);
        EXPECT_NE(seam.Messages[0].Text.find(Ansi("改为练习音节")), AnsiString::npos);
    }
}
