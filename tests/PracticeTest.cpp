#include "Fixture.h"

#include "pick/Pick.h"
#include "record/Recorder.h"
#include "toolkit/Seam.h"
#include "words/Practice.h"
#include "words/PracticeRunner.h"
#include "words/TextBook.h"
#include "words/TextFile.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>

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

std::shared_ptr<const TTextBook> Book(const TWordTable &table, const char *utf8)
{
    return std::make_shared<const TTextBook>(table, Ansi(utf8));
}

// A part's cells together, and its syllables.
AnsiString Joined(const TPracticeItem &item)
{
    AnsiString text;
    for (const TPromptCell &cell : item.Cells)
        text += cell.Text;
    return text;
}

AnsiString Syllables(const TPracticeItem &item)
{
    AnsiString text;
    for (const TPromptSyllable &syllable : item.Prompt)
        text += (text.empty() ? "" : " ") + syllable.Syllable;
    return text;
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

TEST(TextPractice, PartsFitTheRowShowWhatIsNotTypedAndStartOverWithANote)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    // Line 2 has nothing to type: it leads the next part. A cell is 10 wide, the row 40: four
    // cells.
    const auto book = Book(*table, "我们，中国人。\r\n…… 123\r\n银行行走");
    const auto width = [](const TPromptCell &) { return 10; };
    TTextPractice text;
    text.Reset(book, {});
    struct
    {
        const char *cells; // the part's characters, UTF-8
        const char *syllables;
        const char *note;
        bool lineEnds;
    } parts[] = {
        {"我们，", "wo men", "", false},
        {"中国人。", "zhong guo ren", "", true},
        // What is only shown and the first word do not fit together: the word is cut.
        {"…… 123银", "yin", "", false},
        {"行行走", "hang xing zou", "", true},
        {"我们，", "wo men", "文章已练完一遍，从头再来。", false},
    };
    for (const auto &part : parts) {
        SCOPED_TRACE(part.cells);
        const TPracticeItem item = text.Next(width, 40, CodeOf);
        EXPECT_EQ(Joined(item), Ansi(part.cells));
        EXPECT_EQ(Syllables(item), part.syllables);
        EXPECT_EQ(item.Note, Ansi(part.note));
        EXPECT_EQ(text.Done(), part.lineEnds);
    }
    // A place kept is taken up again, in characters or in pieces as older versions kept it; one
    // beyond the text is the start.
    text.Reset(book, PlaceOf(PlaceText({0, 3})));
    EXPECT_EQ(text.Next(width, 40, CodeOf).Prompt.front().Syllable, "zhong");
    text.Reset(book, PlaceOf("0,2"));
    EXPECT_EQ(text.Next(width, 40, CodeOf).Prompt.front().Syllable, "zhong");
    text.Reset(book, PlaceOf("9,0"));
    EXPECT_EQ(text.Next(width, 40, CodeOf).Prompt.front().Syllable, "wo");
    text.Reset(book, PlaceOf("9:0"));
    EXPECT_EQ(text.Next(width, 40, CodeOf).Prompt.front().Syllable, "wo");
    for (const char *bad : {"", "x", "1", "1,2,3", "-1,0", "1:2:3", "1;2", "1:2,3", ":"})
        EXPECT_EQ(PlaceOf(bad).Line, 0u) << bad;
    EXPECT_TRUE(PlaceOf("3,1").Pieces);
    EXPECT_FALSE(PlaceOf("3:1").Pieces);
    EXPECT_EQ(PlaceText(PlaceOf("3:1")), "3:1");
    // A row narrower than a cell still takes a part to type: the text never stalls.
    text.Reset(book, {});
    EXPECT_EQ(Syllables(text.Next(width, 5, CodeOf)), "wo");
}

TEST(TextPractice, ASyllableWithoutTwoKeysIsShownNotAsked)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    TTextPractice text;
    text.Reset(Book(*table, "中国"), {});
    const TPracticeItem item = text.Next([](const TPromptCell &) { return 1; }, 100,
                                         [](const AnsiString &s) {
                                             return s == "guo" ? AnsiString() : CodeOf(s);
                                         });
    ASSERT_EQ(item.Prompt.size(), 1u);
    EXPECT_EQ(item.Prompt[0].Syllable, "zhong");
    EXPECT_TRUE(item.Cells[1].Syllable.empty());
}

// Texts and the parts they are shown in, a row of 70 (each character 10 wide): every character
// once and in order, a closing mark never starting a part nor an opening one ending it, a
// combining mark with its character.
TEST(TextPractice, EveryCharacterIsShownOnceInOrder)
{
    QTemporaryDir dir;
    const AnsiString file = TempName(dir, "words.txt");
    WriteBytes(file, Ansi("不=bu=1\r\n好=hao=1\r\n意=yi=1\r\n思=si=1\r\n不好意思=bu hao yi si=9\r\n"
                          "我=wo=1\r\n是=shi=1\r\n学=xue=1\r\n生=sheng=1\r\n学生=xue sheng=9\r\n"
                          "吗=ma=1\r\n他=ta=1\r\n说=shuo=1\r\n"));
    TWordTable table;
    AnsiString message;
    ASSERT_TRUE(table.LoadFromFile(file, message)) << message;
    const struct
    {
        const char *text;
        std::vector<const char *> parts; // UTF-8; cells split by '|'
    } cases[] = {
        // The break falls before 。 and before ？”: the marks stay with the character before.
        {"他说我是不好意思。我是学生", {"他|说|我|是", "不|好|意|思|。|我|是", "学|生"}},
        {"他说我是学生吗？”", {"他|说|我|是|学|生", "吗|？|”"}},
        // An opening mark stays with what follows it.
        {"他说我是学生“不好”", {"他|说|我|是|学|生", "“|不|好|”"}},
        {"他说：“不好意思。”", {"他|说|：", "“|不|好|意|思|。|”"}},
        // Digits and Latin letters, as words with the blanks after them.
        {"我是3000 App学生", {"我|是|3000 ", "App|学|生"}},
        // A combining mark stays with its character, a Chinese one too.
        {"他说cafe\xCC\x81是\xE2\x83\x9D学生", {"他|说|cafe\xCC\x81", "是\xE2\x83\x9D|学|生"}},
        // A line with nothing to type leads the next part; blank lines show nothing.
        {"我是\r\n\r\nNo. 2\r\n学生", {"我|是", "No|. |2|学|生"}},
        // Blanks at a part's start show nothing.
        {"\xE3\x80\x80\xE3\x80\x80我是", {"我|是"}},
    };
    const auto width = [](const TPromptCell &cell) { return 10 * int(CharsOf(cell.Text).size()); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TTextPractice text;
        text.Reset(std::make_shared<const TTextBook>(table, Ansi(c.text)), {});
        AnsiString shown;
        for (size_t i = 0; i <= c.parts.size(); ++i) {
            const TPracticeItem item = text.Next(width, 70, CodeOf);
            if (i == c.parts.size()) {
                EXPECT_FALSE(item.Note.empty()); // and the text starts over
                break;
            }
            AnsiString cells;
            for (const TPromptCell &cell : item.Cells) {
                cells += (cells.empty() ? "" : "|") + cell.Text;
                shown += cell.Text;
            }
            EXPECT_EQ(ToUnicode(cells).toStdString(), c.parts[i]);
            EXPECT_TRUE(item.Note.empty());
            text.Done();
        }
        // All of the text but its line ends and the blanks that start a part.
        AnsiString whole = Ansi(c.text);
        for (const char *gone : {"\r", "\n", "\xA1\xA1"})
            for (size_t at; (at = whole.find(gone)) != AnsiString::npos;)
                whole.erase(at, std::strlen(gone));
        EXPECT_EQ(ToUnicode(shown), ToUnicode(whole));
    }
}

// The place moves with each syllable typed and lands beyond the part when it is done.
TEST(TextPractice, ThePlaceIsTheSyllableTypedNext)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    const auto book = Book(*table, "我们，中国人。\r\n银行");
    const auto width = [](const TPromptCell &) { return 10; };
    TTextPractice text;
    text.Reset(book, {});
    EXPECT_EQ(Syllables(text.Next(width, 100, CodeOf)), "wo men zhong guo ren");
    EXPECT_EQ(PlaceText(text.Kept()), "0:0");
    text.Typed(3);
    EXPECT_EQ(PlaceText(text.Kept()), "0:4"); // 我们， passed: 国 next
    text.Reset(book, text.Kept());
    const TPracticeItem resumed = text.Next(width, 100, CodeOf);
    EXPECT_EQ(Syllables(resumed), "guo ren");
    EXPECT_EQ(Joined(resumed), Ansi("国人。"));
    text.Typed(2);
    EXPECT_EQ(PlaceText(text.Kept()), "1:0");
    EXPECT_TRUE(text.Done());
    EXPECT_EQ(Syllables(text.Next(width, 100, CodeOf)), "yin hang");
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
    AnsiString FirstSyllables(TPracticeRunner &runner)
    {
        TPromptSource *source = runner.Source();
        if (!source)
            return "<syllables>";
        AnsiString text;
        for (const TPromptSyllable &s : source->Next(context).Prompt)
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
        // The place kept is one the shipped text has too: it is the chosen text's, not its.
        const AnsiString settingsText = Ansi("[常规]\r\n练习内容=文章\r\n文章=") + row.file +
                                        Ansi("\r\n文章位置=1,0\r\n");
        folder.Write("Morvaunt.ini", settingsText);
        TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        std::vector<AnsiString> told;
        runner.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
        runner.Load(&settings);
        EXPECT_EQ(runner.Kind(), TPracticeKind::Text);
        EXPECT_EQ(FirstSyllables(runner), "wo men ");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(Ansi(row.reason)), AnsiString::npos)
            << FromUnicode(ToUnicode(told[0]));
        EXPECT_NE(told[0].find(Ansi("自带的短文")), AnsiString::npos);
        runner.Text.Done();
        FirstSyllables(runner);
        runner.Text.SavePlace();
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
        TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        std::vector<AnsiString> told;
        runner.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
        runner.Load(&settings);
        EXPECT_EQ(FirstSyllables(runner), "zhong guo ren ");
        runner.Text.Done();
        EXPECT_EQ(FirstSyllables(runner), "yin hang ");
        runner.Text.SavePlace();
        EXPECT_TRUE(told.empty());
    }
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=2:0")), AnsiString::npos) << folder.Settings();
    {
        TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        std::vector<AnsiString> told;
        runner.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
        runner.Load(&settings);
        EXPECT_EQ(FirstSyllables(runner), "yin hang ");
    }
}

// Typed into the middle of a line and closed: the text goes on at the syllable typed next.
TEST_F(TPracticeRunnerTest, ThePlaceIsKeptToTheSyllableAtClose)
{
    QTemporaryDir dir;
    const AnsiString file = TempName(dir, "文.txt");
    WriteBytes(file, Ansi("我们\r\n中国人，行走\r\n银行"));
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n练习内容=文章\r\n文章=") + file +
                                     Ansi("\r\n文章位置=1,0\r\n"));
    {
        TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        runner.Load(&settings);
        EXPECT_EQ(FirstSyllables(runner), "zhong guo ren xing zou ");
        runner.Text.Typed(4); // zhong guo ren xing
        runner.Text.SavePlace();
    }
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:5")), AnsiString::npos) << folder.Settings();
    TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
    TPracticeRunner runner;
    runner.Load(&settings);
    EXPECT_EQ(FirstSyllables(runner), "zou ");
}

// A crash loses at most the line being typed: the place is on the disk at the end of each line
// and when the window loses the keys, written without the window waiting for it.
TEST_F(TPracticeRunnerTest, ACrashLosesAtMostTheLineBeingTyped)
{
    QTemporaryDir dir;
    const AnsiString file = TempName(dir, "文.txt");
    WriteBytes(file, Ansi("我们\r\n中国人\r\n银行"));
    const AnsiString start = Ansi("[常规]\r\n练习内容=文章\r\n文章=") + file + "\r\n";
    folder.Write("Morvaunt.ini", start);
    TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
    // Never closed, as in a crash: what is on the disk is what a restart reads.
    TPracticeRunner crashed;
    std::vector<AnsiString> told;
    crashed.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
    crashed.Load(&settings);
    EXPECT_EQ(FirstSyllables(crashed), "wo men ");
    crashed.Text.Typed(1);
    crashed.Text.WaitForPlace();
    EXPECT_EQ(folder.Settings(), start); // within a line nothing is written at each key
    crashed.Text.Typed(2);
    crashed.Text.Done();
    crashed.Text.WaitForPlace();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:0")), AnsiString::npos) << folder.Settings();
    EXPECT_EQ(FirstSyllables(crashed), "zhong guo ren ");
    crashed.Text.Typed(1);
    crashed.Text.KeepPlace(); // the window lost the keys
    crashed.Text.WaitForPlace();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:1")), AnsiString::npos) << folder.Settings();
    TPracticeRunner restarted;
    restarted.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
    restarted.Load(&settings);
    EXPECT_EQ(FirstSyllables(restarted), "guo ren ");
    EXPECT_TRUE(told.empty());
}

// The text was changed since the place was kept: a place beyond a line goes on at the next one,
// one beyond the text at its start, and one inside a word at the character it names.
TEST_F(TPracticeRunnerTest, ATextChangedSinceGoesOnFromWhereThePlaceFalls)
{
    QTemporaryDir dir;
    const AnsiString file = TempName(dir, "文.txt");
    WriteBytes(file, Ansi("我们\r\n中国\r\n银行"));
    const struct
    {
        const char *place, *syllables;
    } rows[] = {
        {"1:5", "yin hang "}, {"1:2", "yin hang "}, {"7:0", "wo men "},
        {"1:1", "guo "},      {"1,1", "wo men "},   {"2,0", "yin hang "},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.place);
        folder.Write("Morvaunt.ini", Ansi("[常规]\r\n练习内容=文章\r\n文章=") + file +
                                         "\r\n" + Ansi("文章位置=") + row.place + "\r\n");
        TSettings settings(folder.Path() + "Morvaunt.ini", TIniFile::TMissingFolder::Create);
        TPracticeRunner runner;
        std::vector<AnsiString> told;
        runner.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
        runner.Load(&settings);
        EXPECT_EQ(FirstSyllables(runner), row.syllables);
        EXPECT_TRUE(told.empty());
    }
}

TEST_F(TPracticeRunnerTest, ABrokenWordTableIsToldOnceAndSyllablesArePractised)
{
    for (const char *words : {"", "我们=wo=1\r\n"}) {
        SCOPED_TRACE(words);
        if (*words)
            folder.Write("words.txt", Ansi(words));
        else
            folder.Remove("words.txt");
        TPracticeRunner runner;
        std::vector<AnsiString> told;
        runner.OnNotice = [&told](const AnsiString &message) { told.push_back(message); };
        runner.Choose(TPracticeKind::Words);
        EXPECT_TRUE(runner.Source()->Next(context).Prompt.empty());
        EXPECT_EQ(runner.Kind(), TPracticeKind::Syllables);
        runner.Choose(TPracticeKind::Text);
        EXPECT_TRUE(runner.Source()->Next(context).Prompt.empty());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(Ansi("words.txt")), AnsiString::npos);
        EXPECT_NE(told[0].find(Ansi("改为练习音节")), AnsiString::npos);
    }
}

// The lines of a book are those ReadText gives, a long one going on as lines of its own that are
// cut as the whole line is.
TEST(TextBook, LinesAreFoundAsReadTextFindsThemAndALongLineGoesOn)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    for (const char *text : {"", "我们", "我们\r\n", "我\r\n们\r中\n\n国 \r\n \t\r\n人", "\n\n\n行"}) {
        SCOPED_TRACE(text);
        const TTextBook book(*table, Ansi(text));
        const std::vector<TTextLine> lines = ReadText(*table, Ansi(text));
        ASSERT_EQ(book.Lines(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(book.Text(i), lines[i].Text);
            EXPECT_EQ(book.Line(i)->Pieces.size(), lines[i].Pieces.size());
            EXPECT_EQ(book.Plain(i),
                      std::all_of(lines[i].Text.begin(), lines[i].Text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x81; }));
        }
        // Blank lines are passed over to the first that shows something.
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t shown = i;
            while (shown < lines.size() &&
                   lines[shown].Text.find_first_not_of(" \t") == AnsiString::npos)
                ++shown;
            EXPECT_EQ(book.SkipBlank(i), shown) << i;
        }
    }
    AnsiString longLine;
    while (longLine.size() < 3 * TTextBook::kLongLine)
        longLine += Ansi("我们，中国人。银行 ");
    const TTextBook book(*table, longLine + "\r\n" + Ansi("行走"));
    ASSERT_GE(book.Lines(), 4u);
    AnsiString joined;
    std::vector<AnsiString> pieces, whole;
    for (size_t i = 0; i + 1 < book.Lines(); ++i) {
        EXPECT_LE(book.Text(i).size(), 2 * TTextBook::kLongLine);
        joined += book.Text(i);
        const std::shared_ptr<const TTextLine> line = book.Line(i);
        for (const TTextPiece &piece : line->Pieces)
            pieces.push_back(line->TextOf(piece) + "=" +
                             (piece.Reading ? piece.Reading->Syllables : ""));
    }
    const TTextLine all = ReadLine(*table, longLine);
    for (const TTextPiece &piece : all.Pieces)
        whole.push_back(all.TextOf(piece) + "=" + (piece.Reading ? piece.Reading->Syllables : ""));
    EXPECT_EQ(joined, longLine);
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(book.Text(book.Lines() - 1), Ansi("行走"));
}

// A text file is read as program text exactly as every data file is, a UTF-8 one converted a
// piece at a time.
TEST(TextFileRead, ReadsAsEveryDataFileIsRead)
{
    QTemporaryDir dir;
    const auto table = Table(dir);
    const AnsiString chinese = Ansi("我们，中国人。\r\n银行");
    const AnsiString utf8 = ToUnicode(chinese).toUtf8().toStdString();
    AnsiString longUtf8;
    while (longUtf8.size() < 3 * 1024 * 1024)
        longUtf8 += utf8 + "\n";
    const AnsiString cases[] = {
        chinese,                                   // GBK
        utf8,                                      // UTF-8
        "\xEF\xBB\xBF" + utf8,                     // with its byte-order mark
        utf8 + "\xF0\x9F\x98\x80",                 // a character beyond the BMP
        utf8 + "\xED\xA0\x80\n" + Ansi("中国"),    // an encoded surrogate: not UTF-8
        utf8 + "\xE0\x80\xAF\n" + Ansi("中国"),    // an overlong form: not UTF-8
        longUtf8,                                  // more than one piece
        longUtf8 + "\xC3",                         // cut off at its very end
    };
    for (const AnsiString &bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        const AnsiString file = TempName(dir, "文.txt");
        WriteBytes(file, bytes);
        AnsiString text, message;
        if (ReadTextFile(*table, file, text, message)) {
            EXPECT_EQ(text, TextOfFile(bytes));
        } else {
            // Not UTF-8 here or there, and as GBK mostly broken.
            EXPECT_EQ(TextOfFile(bytes), bytes);
            EXPECT_NE(message.find(Ansi("不是文本文件")), AnsiString::npos);
        }
    }
}
