/*
 * Checks TStringList and the comparison AnsiCompareText that its sorting and searching must agree
 * with. Lists are filled through Add, SetText or a file, then read back through Items and compared
 * with plain vectors. The search tests hold IndexOf to one rule, the first item that compares
 * equal, in sorted and unsorted lists and after changes. Letter case must be ignored and nothing
 * else, which the last test checks by starting this same program again under several locales. The
 * remaining tests cover file errors and bad indexes.
 */
#include "toolkit/StringList.h"
#include "Fixture.h"
#include "toolkit/Exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using TLines = std::vector<AnsiString>;

// Adds the items in the order given, without sorting, so the tests can count on each item's index.
TStringList ListOf(const TLines &items)
{
    TStringList list;
    for (const AnsiString &item : items)
        list.Add(item);
    return list;
}

int Sign(int value)
{
    // Reduces a comparison result to -1, 0 or 1, since its size carries no meaning: 7 gives 1 - 0
    // = 1, and -3 gives 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

// Returns the message of the EListError raised by reading the index, or "no error" if the read
// succeeds. An exception of another type is not caught here and fails the calling test.
AnsiString IndexError(const TStringList &list, int index)
{
    try {
        list[index];
    } catch (const EListError &e) {
        return e.Message();
    }
    return "no error";
}

} // namespace

// CR LF counts as one line end, and any other CR or LF as one of its own. The line count is the
// number of line ends, plus one if bytes follow the last: "\r\n\r\na\r\n\r\n" has four ends and
// nothing after them, so it gives four lines.
TEST(StringList, LoadsLinesByTheLineEndRules)
{
    using namespace std::string_literals; // the rows hold NUL bytes
    struct TCase
    {
        const char *name;
        AnsiString bytes;
        TLines lines;
    };
    const TCase cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR is two line ends", "a\r\rb", {"a", "", "b"}},
        {"LF LF is two line ends", "a\n\nb", {"a", "", "b"}},
        {"CR LF LF", "a\r\n\nb", {"a", "", "b"}},
        {"CR LF CR LF", "a\r\n\r\nb", {"a", "", "b"}},
        {"empty lines stay", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"final line end adds no line", "a\r\n", {"a"}},
        {"a lone line end", "\r\n", {""}},
        {"a lone CR", "\r", {""}},
        {"NUL in the middle ends the text", "a\r\nb\0c\r\nd"s, {"a", "b"}},
        {"NUL at the end", "ab\0"s, {"ab"}},
        {"NUL first", "\0a"s, {}},
        {"NUL after a line end", "a\r\n\0b"s, {"a"}},
        {"UTF-8 byte-order mark taken off", "\xEF\xBB\xBFx\r\nb", {"x", "b"}},
        {"GBK kept as bytes", Ansi("鹤氏双拼\r\n双拼"), {Ansi("鹤氏双拼"), Ansi("双拼")}},
        {"blanks kept", " a \t\r\n\t", {" a \t", "\t"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "lines.txt");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(fileName, c.bytes);
        TStringList list;
        // Loading must replace the contents, so this item may not survive, not even when the file
        // is empty.
        list.Add("left over");
        list.LoadFromFile(fileName);
        EXPECT_EQ(Items(list), c.lines);
    }
}

// The directory is newly made and nothing is written to it, so the file cannot exist.
TEST(StringList, LoadingAMissingFileNamesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString fileName = TempName(dir, "py.txt");
    TStringList list;
    try {
        list.LoadFromFile(fileName);
        // Reached only if loading raised nothing; without it the test would pass with no message
        // checked.
        FAIL() << "no error";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(e.Message(), Ansi("无法打开文件“") + fileName + Ansi("”：文件不存在。"));
    }
}

TEST(StringList, ComparesIgnoringCase)
{
    // ASCII items whose order is the same in every locale. Only the sign is portable.
    struct TCase
    {
        const char *a;
        const char *b;
        int sign;
    };
    // The first six rows form a chain from "=a" up to "iua=x", the items that the sorting test
    // below puts in order. "=" comes before the letters, so "iu=w" stands before "iua=x".
    const TCase cases[] = {
        {"=a", "i=x", -1},   {"i=x", "IU=a", -1},  {"IU=a", "iu=q", -1},
        {"iu=q", "iu=Q", 0}, {"iu=Q", "iu=w", -1}, {"iu=w", "iua=x", -1},
        {"IU=A", "iu=a", 0}, {"", "a", -1},        {"abc", "ABC", 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.sign);
        // Swapping the arguments must turn the sign round, and equal texts must stay equal;
        // sorting relies on this.
        EXPECT_EQ(Sign(AnsiCompareText(c.b, c.a)), -c.sign);
    }
}

TEST(StringList, SortsAscendingIgnoringCase)
{
    TStringList list = ListOf({"iua=x", "iu=w", "iu=Q", "i=x", "=a", "IU=a", "iu=q"});
    list.Sort();
    const TLines sorted = Items(list);
    // Asserted first, because the checks below use fixed positions up to the seventh item.
    ASSERT_EQ(sorted.size(), 7u);
    EXPECT_EQ(TLines(sorted.begin(), sorted.begin() + 3), (TLines{"=a", "i=x", "IU=a"}));
    // Equal under the comparison, so either order.
    EXPECT_TRUE((sorted[3] == "iu=q" && sorted[4] == "iu=Q") ||
                (sorted[3] == "iu=Q" && sorted[4] == "iu=q"));
    EXPECT_EQ(TLines(sorted.begin() + 5, sorted.end()), (TLines{"iu=w", "iua=x"}));
}

TEST(StringList, SortAgreesWithTheComparisonForAnyText)
{
    // Chinese order depends on the locale, so only the agreement with AnsiCompareText is checked;
    // the last items are not valid GBK and must not crash either.
    const TLines items = {Ansi("中文"), "b",        Ansi("汉字"), Ansi("B啊"), Ansi("阿"),  "iu=q",
                          Ansi("拼音"), "\xFF\x41", "A",          "\x81",      "a\x80\xFF", "\xFE"};
    TStringList list = ListOf(items);
    list.Sort();
    TLines sorted = Items(list);
    // Neighbours may compare equal, so the test is "not greater" rather than "less".
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(AnsiCompareText(sorted[i - 1], sorted[i]), 0) << i;
    TLines expected = items;
    // Both vectors are now put in plain byte order, which shows that sorting the list lost,
    // doubled or altered no item. This has to follow the loop above, as it destroys the order
    // being checked there.
    std::sort(expected.begin(), expected.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
}

TEST(StringList, FindsTheFirstEqualItem)
{
    const TStringList list =
        ListOf({"b", "IU=a", "iu=A", Ansi("拼音"), "", "\xFF\x41", "c", "\x81"});
    struct TCase
    {
        AnsiString text;
        int index;
    };
    // "iu=a" equals the items at 1 and 2, so 1 is expected. The empty text finds the empty item at
    // 4. "iu" is only the start of an item and "iu=a " has a blank too many, so both give -1.
    const TCase cases[] = {
        {"iu=a", 1}, {"Iu=A", 1}, {"B", 0},   {"c", 6},      {Ansi("拼音"), 3},
        {"", 4},     {"d", -1},   {"iu", -1}, {"iu=a ", -1},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(list.IndexOf(c.text), c.index) << c.text;

    // Invalid GBK does not crash; such an item is found at its place or at an earlier one that
    // decodes alike.
    for (const int place : {5, 7}) {
        const int index = list.IndexOf(list[place]);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, place);
        EXPECT_EQ(AnsiCompareText(list[index], list[place]), 0);
    }
    EXPECT_EQ(TStringList().IndexOf("a"), -1);
}

// Every search of a list, sorted or not, against the plain rule: the first item that compares
// equal.
TEST(StringList, FindingAgreesWithTheFirstEqualItemInAnyOrder)
{
    const TLines pool = {"a",          "A",          "b",        "iu", "IU", "iu=q",
                         "iU=Q",       "",           "ang",      "zh", "ZH", "ch",
                         Ansi("拼音"), Ansi("中文"), "\xFF\x41", "=",  "a b"};
    std::vector<size_t> picks;
    // A fixed spread instead of random numbers, so a failure repeats. The picks begin 0, 7, 14, 4,
    // 11, 2; i / 5 shifts the pattern every five steps. All 17 texts have appeared by the 25th
    // pick, and the rest are duplicates.
    for (size_t i = 0; i < 60; ++i)
        picks.push_back((i * 7 + i / 5) % pool.size());
    TStringList unsorted;
    for (size_t pick : picks)
        unsorted.Add(pool[pick]);
    // Copied before sorting, so both lists hold the same items and differ only in order.
    TStringList sorted = unsorted;
    sorted.Sort();

    for (const TStringList *list : {&unsorted, &sorted}) {
        TLines texts = pool;
        // "Iu" and "zH" match items only when case is ignored; the other three match nothing and
        // must give -1.
        texts.insert(texts.end(), {"Iu", "zH", "c", "iu ", Ansi("汉字")});
        for (int round = 0; round < 2; ++round) { // the second round asks again
            for (const AnsiString &text : texts) {
                int expected = -1;
                // The reference answer: a scan from the front that stops at the first equal item
                // and leaves -1 if there is none.
                for (int i = 0; i < list->Count() && expected < 0; ++i) {
                    if (AnsiCompareText((*list)[i], text) == 0)
                        expected = i;
                }
                EXPECT_EQ(list->IndexOf(text), expected)
                    << text << " sorted: " << (list == &sorted);
            }
        }
    }
}

// A search answers from the list as it is now, also after the items changed since the last one.
TEST(StringList, FindingFollowsEveryChange)
{
    TStringList list = ListOf({"b", "c"});
    list.Sort();
    EXPECT_EQ(list.IndexOf("a"), -1);
    // Appended behind the sorted items, which makes the list b, c, A. The search must find it at 2
    // although the order no longer holds.
    list.Add("A");
    EXPECT_EQ(list.IndexOf("a"), 2);
    list.Sort();
    EXPECT_EQ(list.IndexOf("a"), 0);
    EXPECT_EQ(list.IndexOf("C"), 2);

    TStringList copy = list;
    // Clearing the copy must not reach the list it came from, nor may the copy go on answering
    // from the old items.
    copy.Clear();
    EXPECT_EQ(copy.IndexOf("a"), -1);
    EXPECT_EQ(list.IndexOf("a"), 0);
    copy.Add("x");
    copy.Add("a");
    EXPECT_EQ(copy.IndexOf("A"), 1);
    copy = list;
    EXPECT_EQ(copy.IndexOf("b"), 1);
    // The new text replaces everything: "b" and "B" compare equal, so the first of them, at 1, is
    // the answer, and "a" is gone.
    copy.SetText("c\r\nb\r\nB\r\n");
    EXPECT_EQ(copy.IndexOf("b"), 1);
    EXPECT_EQ(copy.IndexOf("a"), -1);
    TStringList moved = std::move(copy);
    EXPECT_EQ(moved.IndexOf("B"), 1);
}

TEST(StringList, IndexOutOfBoundsNamesTheIndex)
{
    const TStringList list = ListOf({"a", "b", "c"});
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[2], "c");
    EXPECT_EQ(IndexError(list, 5), Ansi("列表下标越界（5）"));
    // A negative index must be reported with its sign, not as a huge unsigned number. Count()
    // itself, tried next, is the first index past the end.
    EXPECT_EQ(IndexError(list, -1), Ansi("列表下标越界（-1）"));
    EXPECT_EQ(IndexError(list, list.Count()), Ansi("列表下标越界（3）"));
    EXPECT_EQ(IndexError(TStringList(), 0), Ansi("列表下标越界（0）"));
}

TEST(StringList, ClearEmptiesAndAddAppends)
{
    TStringList list = ListOf({"b", "a", "b"});
    EXPECT_EQ(Items(list), (TLines{"b", "a", "b"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add("x");
    EXPECT_EQ(Items(list), TLines{"x"});
}

// Runs in a child process of the test below, under the locale it is given.
TEST(StringListLocale, IgnoresLetterCaseOnly)
{
    // In an ordinary run the variable is not set and the test skips itself, since the locale must
    // be chosen before the process starts.
    if (qEnvironmentVariableIsEmpty("MORVAUNT_LOCALE_CHILD"))
        GTEST_SKIP() << "run by StringList.IgnoresLetterCaseOnlyInEveryLocale";
    // Only letter case may make two different texts equal. Full-width letters, control characters,
    // blanks and accents all count, and so do two characters with the same reading.
    const struct
    {
        AnsiString a, b;
        bool equal;
    } rows[] = {
        {"iu", "IU", true},
        {"Iu=Q", "iU=q", true},
        {Ansi("秋=q"), Ansi("秋=Q"), true},
        {Ansi("ｉｕ"), "iu", false},
        {Ansi("ＩＵ"), "iu", false},
        {"i\x01u", "iu", false},
        {"iu\x7f", "iu", false},
        {"\x1fiu", "iu", false},
        {"i u", "iu", false},
        {Ansi("iū"), "iu", false},
        {Ansi("秋"), Ansi("丘"), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.a + " vs " + row.b);
        EXPECT_EQ(AnsiCompareText(row.a, row.b) == 0, row.equal);
        EXPECT_EQ(Sign(AnsiCompareText(row.a, row.b)), -Sign(AnsiCompareText(row.b, row.a)));
    }
    // Only "IU=Q" equals "iu=q"; the others are near misses that a looser comparison would take
    // for it.
    TStringList list = ListOf({Ansi("ｉｕ=q"), "i\x01u=q", "IU=Q", "iu\x7f=q", Ansi("ＩＵ=Q")});
    list.Sort();
    const int found = list.IndexOf("iu=q");
    ASSERT_GE(found, 0);
    // The item is checked rather than its index, because where it lands among the others may
    // depend on the locale.
    EXPECT_EQ(list[found], "IU=Q");
    // Case is ignored for full-width letters too, so both spellings must lead to the same item,
    // and that item must not be the ASCII one.
    EXPECT_EQ(list.IndexOf(Ansi("ｉｕ=Q")), list.IndexOf(Ansi("ＩＵ=q")));
    EXPECT_NE(list.IndexOf(Ansi("ｉｕ=Q")), found);
    TStringList unsorted = ListOf({Ansi("ｉｕ=q"), "i\x01u=q", "IU=Q"});
    EXPECT_EQ(unsorted.IndexOf("iu=q"), 2);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LE(AnsiCompareText(list[i - 1], list[i]), 0) << i;
}

TEST(StringList, IgnoresLetterCaseOnlyInEveryLocale)
{
    for (const char *locale : {"C.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"}) {
        SCOPED_TRACE(locale);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so the child's locale does not depend on
        // the machine's settings. The rest of the environment is passed on unchanged.
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        environment.insert(QStringLiteral("MORVAUNT_LOCALE_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Error output joins standard output, so the messages below show everything the child
        // wrote.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StringListLocale.IgnoresLetterCaseOnly")});
        // Fails if the child does not start or is still running after 60 seconds.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // The exit code is also 0 when the filter matches no test or the test skips itself. These
        // two checks make sure that it really ran and passed.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
    }
}
