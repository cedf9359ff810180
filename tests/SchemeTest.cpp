#include "Fixture.h"

#include "app/main.h"
#include "toolkit/Exceptions.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using TLines = std::vector<AnsiString>;
using TLabels = std::vector<AnsiString>; // all of them, by key slot

AnsiString FileText(const TLines &lines)
{
    AnsiString text;
    for (const AnsiString &line : lines)
        text += line + "\r\n";
    return text;
}

// No label but the one given (key -1: none at all).
TLabels OnlyLabel(int key, const AnsiString &label)
{
    TLabels labels(kKeyCount);
    if (key >= 0)
        labels[size_t(key)] = label;
    return labels;
}

} // namespace

// The loader on its own, without a window: the scheme chosen loaded in place of the one held.
class TSchemeTest : public TWindowTest
{
protected:
    TScheme scheme;      // the scheme in use
    AnsiString choice;   // the scheme chosen
    TStringList syllables;

    TLabels Labels() const { return TLabels(std::begin(scheme.Labels), std::end(scheme.Labels)); }
    void ClearLabels()
    {
        for (AnsiString &label : scheme.Labels)
            label.clear();
    }

    // The full name the loader forms for a scheme (nameUtf8 in UTF-8).
    AnsiString SchemeFile(const char *nameUtf8) const
    {
        return folder.Path() + Ansi("双拼方案") + "/" + Ansi(nameUtf8) + ".txt";
    }

    // Writes the scheme file and names it as the current scheme.
    void Scheme(const char *nameUtf8, const AnsiString &bytes)
    {
        folder.Write((std::string("双拼方案/") + nameUtf8 + ".txt").c_str(), bytes);
        choice = Ansi(nameUtf8);
    }

    // The load's error message, or "<no error>".
    AnsiString Load()
    {
        try {
            scheme = LoadUsableScheme(choice, syllables);
        } catch (const Exception &e) {
            return e.Message();
        }
        return "<no error>";
    }

    TLines Parts() const { return Items(scheme.Parts); }
    TLines Keys() const { return Items(scheme.PartKeys); }

    // State a failed load must leave as it was.
    void FillWithOldState()
    {
        scheme.Lines.Add("old=o");
        scheme.Parts.Add("old");
        scheme.PartKeys.Add("o");
        scheme.Labels[0] = Ansi("旧");
    }

    void ExpectOldState()
    {
        EXPECT_EQ(Items(scheme.Lines), TLines{"old=o"});
        EXPECT_EQ(Parts(), TLines{"old"});
        EXPECT_EQ(Keys(), TLines{"o"});
        EXPECT_EQ(Labels(), OnlyLabel(0, Ansi("旧")));
    }

    // Loading the scheme of that name fails, with no shipped scheme to fall back on, with a message
    // naming what could not be read, and leaves everything as it was.
    void ExpectFileOpenError(const AnsiString &schemeName, const AnsiString &named)
    {
        ClearLabels();
        FillWithOldState();
        choice = schemeName;
        const AnsiString message = Load();
        EXPECT_NE(message.find(Ansi("“") + named + Ansi("”")), AnsiString::npos) << message;
        EXPECT_NE(message.find(Ansi("无法开始练习")), AnsiString::npos) << message;
        ExpectOldState();
        scheme.Lines.Clear();
        scheme.Parts.Clear();
        scheme.PartKeys.Clear();
    }
};

TEST_F(TSchemeTest, ShuffledLinesGiveTheSameTablesAsSortedOnes)
{
    // In sorted order (the same under the C and the Chinese collation for these lines).
    const TLines sorted = {"=e",   "a=a",  "ai=d", "an=j",       "ang=h",      "ch=i",
                           "iu=q", "iu=w", "zh=v", Ansi("啊=a"), Ansi("秋=q"), Ansi("走=z")};
    std::vector<TLines> files = {sorted, TLines(sorted.rbegin(), sorted.rend())};
    for (unsigned seed : {1u, 2u, 3u}) {
        TLines shuffled = sorted;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        files.push_back(shuffled);
    }

    TLabels labels(kKeyCount);
    labels[0] = Ansi("啊");
    labels[16] = Ansi("秋");
    labels[25] = Ansi("走");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("file " + std::to_string(i) + ":\n" + FileText(files[i]));
        ClearLabels();
        Scheme("乱序", FileText(files[i]));
        ASSERT_EQ(Load(), "<no error>");
        EXPECT_EQ(Parts(), (TLines{"", "a", "ai", "an", "ang", "ch", "iu", "iu", "zh"}));
        EXPECT_EQ(Keys(), (TLines{"e", "a", "d", "j", "h", "i", "q", "w", "v"}));
        EXPECT_EQ(Labels(), labels);
        EXPECT_EQ(scheme.Lines.Count(), int(sorted.size()));
    }
}

TEST_F(TSchemeTest, OfTwoLinesForOnePartTheLookupFindsTheOneThatSortsFirst)
{
    for (const char *file : {"iu=w\r\niu=q\r\n", "iu=q\r\niu=w\r\n"}) {
        SCOPED_TRACE(file);
        Scheme("iu", file);
        ASSERT_EQ(Load(), "<no error>");
        // Both stay, so both keys show iu; the lookup takes the first.
        EXPECT_EQ(Parts(), (TLines{"iu", "iu"}));
        EXPECT_EQ(Keys(), (TLines{"q", "w"}));
        const int index = scheme.Parts.IndexOf("iu");
        ASSERT_EQ(index, 0);
        EXPECT_EQ((scheme.PartKeys)[index], "q");
        EXPECT_EQ(scheme.Code("qiu"), "qq");
    }
}

TEST_F(TSchemeTest, OfTwoLabelsForOneKeyTheOneThatSortsLastStays)
{
    // 秋 sorts after 啊 by code point and by pinyin alike.
    for (const char *file : {"秋=q\r\n啊=q\r\n", "啊=q\r\n秋=q\r\n", "啊=Q\r\n秋=q\r\n"}) {
        SCOPED_TRACE(file);
        ClearLabels();
        Scheme("两个标签", Ansi(file));
        ASSERT_EQ(Load(), "<no error>");
        EXPECT_EQ(Labels(), OnlyLabel(16, Ansi("秋")));
    }
}

TEST_F(TSchemeTest, LabelLinesLabelTheKeyOfTheirKeyFieldOrNone)
{
    struct TCase
    {
        AnsiString line;
        int key; // -1: the line labels no key and is skipped
        AnsiString label;
    };
    const TCase cases[] = {
        {Ansi("秋=q"), 16, Ansi("秋")},
        {Ansi("秋=Q"), 16, Ansi("秋")},
        {Ansi("啊=a"), 0, Ansi("啊")},
        {Ansi("啊=A"), 0, Ansi("啊")},
        {Ansi("走=z"), 25, Ansi("走")},
        {Ansi("走=Z"), 25, Ansi("走")},
        {Ansi("秋=qiu=x"), 16, Ansi("秋")},
        {Ansi("秋天=q"), 16, Ansi("秋天")},
        {Ansi("秋 =q"), 16, Ansi("秋 ")},
        // Chinese by its first two bytes alone: the whole GBK region 3, trail 7F included.
        {"\x81\x7F=q", 16, "\x81\x7F"},
        {Ansi("秋abc=q"), 16, Ansi("秋abc")},
        // The ; key's label goes last, after the letters'.
        {Ansi("行=;"), kSemicolonSlot, Ansi("行")},
        {Ansi("行=;x"), kSemicolonSlot, Ansi("行")},
        // Key fields that name no key: nothing is stored, and no part either.
        {Ansi("啊==q"), -1, ""},
        {Ansi("啊=1"), -1, ""},
        {Ansi("啊= q"), -1, ""},
        {Ansi("啊=@"), -1, ""},
        {Ansi("啊=["), -1, ""},
        {Ansi("啊=`"), -1, ""},
        {Ansi("啊={"), -1, ""},
        {Ansi("啊=啊"), -1, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.line);
        ClearLabels();
        Scheme("标签", c.line + "\r\n");
        ASSERT_EQ(Load(), "<no error>");
        EXPECT_EQ(Labels(), OnlyLabel(c.key, c.label));
        EXPECT_EQ(Parts(), TLines{});
        EXPECT_EQ(Keys(), TLines{});
        EXPECT_EQ(scheme.Name, Ansi("标签"));
    }
}

TEST_F(TSchemeTest, PartLinesAreStoredFieldForField)
{
    struct TCase
    {
        AnsiString line;
        AnsiString part, key;
    };
    const TCase cases[] = {
        {"iu=q", "iu", "q"},
        {"iu=q=x", "iu", "q"},
        {"iu =q", "iu ", "q"},
        {"IU=Q", "IU", "Q"},
        {"=e", "", "e"},
        {"zh=v", "zh", "v"},
        // A part line whose key field is not one key is skipped: no key could type it.
        {"iu= q", "", ""},
        {"iu=qq", "", ""},
        {"iu==q", "", ""},
        {"iu=1", "", ""},
        {"iu=" + Ansi("秋"), "", ""},
        // Symbols and user-defined characters are no Chinese characters.
        {Ansi("（=a"), Ansi("（"), "a"},
        {Ansi("　=a"), Ansi("　"), "a"},
        {"\xAA\xA1=a", "\xAA\xA1", "a"},
        {"q" + Ansi("秋=q"), "q" + Ansi("秋"), "q"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.line);
        ClearLabels();
        Scheme("部件", c.line + "\r\n");
        ASSERT_EQ(Load(), "<no error>");
        const bool skipped = c.part.empty() && c.key.empty();
        EXPECT_EQ(Parts(), skipped ? TLines{} : TLines{c.part});
        EXPECT_EQ(Keys(), skipped ? TLines{} : TLines{c.key});
        EXPECT_EQ(Labels(), OnlyLabel(-1, ""));
    }
}

TEST_F(TSchemeTest, WholeSyllableLinesGoToTheirOwnTableAndNeverToTheParts)
{
    struct TCase
    {
        AnsiString line;
        const char *syllable, *code; // nullptr: the line is skipped
    };
    const TCase cases[] = {
        {"'ang=ah", "ang", "ah"},
        {"'a=oa", "a", "oa"},
        {"'er=OR", "er", "or"}, // keys in either case, kept as typed: in lower case
        {"'eng=e;", "eng", "e;"},
        {"'ang=ah=x", "ang", "ah"},
        // Key fields that are not two keys of the picture.
        {"'ang=a", nullptr, nullptr},
        {"'ang=ahh", nullptr, nullptr},
        {"'ang=a1", nullptr, nullptr},
        {"'ang=a[", nullptr, nullptr},
        {"'ang=" + Ansi("啊"), nullptr, nullptr},
        {"'ang==ah", nullptr, nullptr},
        // No syllable.
        {"'=ah", nullptr, nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.line);
        ClearLabels();
        Scheme("整音节", c.line + "\r\niu=q\r\n");
        ASSERT_EQ(Load(), "<no error>");
        EXPECT_EQ(Parts(), TLines{"iu"}) << "nothing lost, nothing added to the parts";
        EXPECT_EQ(Keys(), TLines{"q"});
        EXPECT_EQ(Labels(), OnlyLabel(-1, ""));
        EXPECT_EQ(scheme.Name, Ansi("整音节"));
        EXPECT_EQ(Items(scheme.Syllables), c.syllable ? TLines{c.syllable} : TLines{});
        EXPECT_EQ(Items(scheme.SyllableCodes), c.code ? TLines{c.code} : TLines{});
    }

    // Without a key field the line is skipped like any other.
    Scheme("整音节", "iu=q\r\n'ang\r\n");
    EXPECT_EQ(Load(), "<no error>");
    EXPECT_EQ(Parts(), TLines{"iu"});
    EXPECT_TRUE(Items(scheme.Syllables).empty());
}

TEST_F(TSchemeTest, TheDrillLooksASyllableUpWholeFirst)
{
    // ang is a final (zhang) and a syllable; a is a final and a syllable; the empty final is one
    // too.
    Scheme("整音节", "zh=v\r\nang=h\r\na=a\r\n=e\r\n'ang=oh\r\n'A=oa\r\n");
    ASSERT_EQ(Load(), "<no error>");
    const struct
    {
        const char *syllable, *code;
    } rows[] = {
        {"ang", "oh"}, {"zhang", "vh"}, {"a", "oa"},    {"A", "oa"},
        {"zha", "va"}, {"e", "ee"},     {"bang", "bh"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(scheme.Code(row.syllable), row.code) << row.syllable;

    // Reloading a scheme without such lines leaves none behind.
    Scheme("整音节", "zh=v\r\nang=h\r\n");
    ASSERT_EQ(Load(), "<no error>");
    EXPECT_EQ(scheme.Syllables.Count(), 0);
    EXPECT_EQ(scheme.Code("ang"), "a");
}

TEST_F(TSchemeTest, APartWithATrailingBlankIsNotFoundByTheLookup)
{
    Scheme("空格", "iu =q\r\n");
    ASSERT_EQ(Load(), "<no error>");
    EXPECT_EQ(scheme.Parts.IndexOf("iu"), -1);
    EXPECT_EQ(scheme.Parts.IndexOf("iu "), 0);
    EXPECT_EQ(scheme.Code("qiu"), "q");
}

TEST_F(TSchemeTest, EmptyLinesAreSkipped)
{
    Scheme("空行", Ansi("\r\niu=q\r\n\r\n\n\r秋=q\r\n\r\nzh=v\r\n\r\n"));
    ASSERT_EQ(Load(), "<no error>");
    EXPECT_EQ(Parts(), (TLines{"iu", "zh"}));
    EXPECT_EQ(Keys(), (TLines{"q", "v"}));
    EXPECT_EQ(Labels(), OnlyLabel(16, Ansi("秋")));
    EXPECT_EQ(scheme.Name, Ansi("空行"));
}

TEST_F(TSchemeTest, AnEmptyFileEmptiesThePartTablesButNotTheLabels)
{
    for (const char *file : {"", "\r\n\r\n"}) {
        SCOPED_TRACE(file);
        FillWithOldState();
        Scheme("空", file);
        // The loader itself, into the tables in use.
        LoadSchemeFile(choice, scheme.Lines, scheme.Tables());
        scheme.Name = choice;
        EXPECT_EQ(Parts(), TLines{});
        EXPECT_EQ(Keys(), TLines{});
        EXPECT_EQ(scheme.Lines.Count(), file[0] ? 2 : 0);
        // The loader never empties the labels; with a fresh start they are all empty.
        EXPECT_EQ(Labels(), OnlyLabel(0, Ansi("旧")));
        EXPECT_EQ(scheme.Name, Ansi("空"));
        ClearLabels();
    }
}

TEST_F(TSchemeTest, ALineTheLoaderCannotUseIsSkippedAndNamedAndTheRestLoads)
{
    struct TCase
    {
        const char *name;
        AnsiString line; // written as line 2 of 3, between two good ones
    };
    const TCase cases[] = {
        {"no \"=\"", "abc"},
        {"ends in its only \"=\"", "abc="},
        {"a single \"=\"", "="},
        {"a whole syllable without its keys", "'a="},
        {"two semicolons", ";;"},
        {"Chinese without \"=\"", Ansi("啊")},
        {"Chinese, \"=\" last", Ansi("秋=")},
        {"a label for no key", Ansi("秋=[")},
        {"a part on no key", "ou=["},
        {"a part on two keys", "ou=qq"},
        {"a part on no key at all", "ou=="},
        {"a whole syllable of one key", "'a=o"},
        {"a NUL byte", AnsiString("ou=p\0x", 6)},
        {"a NUL byte alone", AnsiString(1, '\0')},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ClearLabels();
        // 秋 in GBK is no UTF-8, so the file is read as GBK whatever the line.
        Scheme("Broken", "zh=v\r\n" + c.line + "\r\n" + Ansi("秋=q\r\n"));
        EXPECT_EQ(Load(), "<no error>");
        EXPECT_EQ(Parts(), TLines{"zh"});
        EXPECT_EQ(Keys(), TLines{"v"});
        EXPECT_EQ(Labels(), OnlyLabel(16, Ansi("秋")));
        EXPECT_EQ(scheme.Name, "Broken");
        EXPECT_EQ(scheme.Message,
                  Ansi("双拼方案文件“") + SchemeFile("Broken") +
                      Ansi("”的第 2 行无法使用，已跳过；用 Morvaunt --check Broken 可以看到原因。"));
    }

    // Every bad line is named in one message; a NUL no longer ends the file.
    ClearLabels();
    Scheme("Broken", AnsiString("abc\r\nzh=v\r\n\0\r\n;;\r\niu=q\r\n", 24));
    EXPECT_EQ(Load(), "<no error>");
    EXPECT_EQ(Parts(), (TLines{"iu", "zh"}));
    EXPECT_NE(scheme.Message.find(Ansi("的第 1、3 和 4 行无法使用")), AnsiString::npos)
        << scheme.Message;
}

TEST_F(TSchemeTest, AMissingFileChangesNothing)
{
    // Once without the scheme folder at all, once with the folder but not the file.
    for (bool withFolder : {false, true}) {
        SCOPED_TRACE(withFolder ? "folder present" : "no folder");
        if (withFolder)
            folder.Write("双拼方案/别的.txt", "iu=q\r\n");
        ExpectFileOpenError(Ansi("没有"), SchemeFile("没有"));
    }
}

TEST_F(TSchemeTest, ANameWithASeparatorIsRefusedAsIfTheFileWereMissing)
{
    // Each name reaches a valid scheme file, so only the refusal keeps it from loading.
    struct TCase
    {
        const char *name;
        const char *file; // where the name leads
    };
    const TCase cases[] = {
        {"../py", "py.txt"},
        {"sub/x", "双拼方案/sub/x.txt"},
        {"/x", "双拼方案/x.txt"},
        {"x/", "双拼方案/x/.txt"},
        {"..\\x", "双拼方案/..\\x.txt"}, // a plain file name here, a way out on Windows
        {"\\x", "双拼方案/\\x.txt"},
        {"鹤氏/双拼", "双拼方案/鹤氏/双拼.txt"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.file, "iu=q\r\n");
        ExpectFileOpenError(Ansi(c.name), Ansi(c.name));
    }
}

TEST_F(TSchemeTest, AHighByteWithoutATrailByteDoesNotHideTheSeparatorAfterIt)
{
    // 0x81 followed by "/" is no Chinese character: the "/" still separates.
    const AnsiString name = "\x81/x";
    const AnsiString file = folder.Path() + Ansi("双拼方案") + "/" + name + ".txt";
    QDir().mkpath(QFileInfo(ToUnicode(file)).path());
    QFile target(ToUnicode(file));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("iu=q\r\n");
    target.close();
    ExpectFileOpenError(name, name);
}

TEST_F(TSchemeTest, NamesWithoutASeparatorLoadAndNameTheCaption)
{
    // 運 and 錦 end in the byte 0x5C, which is no separator inside a Chinese character; ".." +
    // ".txt" is a plain file in the scheme folder.
    for (const char *name : {"鹤氏双拼", "運", "錦方案", "..", "my scheme", "x.y"}) {
        SCOPED_TRACE(name);
        ClearLabels();
        Scheme(name, Ansi("iu=q\r\n秋=q\r\n"));
        ASSERT_EQ(Load(), "<no error>");
        EXPECT_EQ(scheme.Name, Ansi(name));
        EXPECT_EQ(Parts(), TLines{"iu"});
        EXPECT_EQ(Labels(), OnlyLabel(16, Ansi("秋")));
    }
}

TEST_F(TSchemeTest, AMissingChineseNameWithTrailByte5CIsLookedForInTheSchemeFolder)
{
    ASSERT_EQ(Ansi("運").back(), '\\');
    folder.Write("双拼方案/别的.txt", "iu=q\r\n");
    FillWithOldState();
    choice = Ansi("運");
    const AnsiString message = Load();
    EXPECT_NE(message.find(Ansi("找不到双拼方案文件“") + SchemeFile("運") + Ansi("”")),
              AnsiString::npos)
        << message;
    ExpectOldState();
}

// The answer as Tab shows it: each part of the code with its key, or a syllable given whole with
// its two keys.
TEST(SchemeCodeExplained, NamesEachPartAndItsKey)
{
    TScheme scheme;
    TStringList lines;
    for (const char *line : {"ch=i", "zh=v", "uan=r", "uang=l", "ing=;", "a=a", "iu=q", "'ang=ah",
                             "'a=oa"})
        lines.Add(line);
    FillSchemeTables(lines, scheme.Tables());
    const struct
    {
        const char *syllable, *explained;
    } rows[] = {
        {"chuan", "chuan：ch → I，uan → R"}, {"zhuang", "zhuang：zh → V，uang → L"},
        {"niu", "niu：n → N，iu → Q"},       {"xing", "xing：x → X，ing → ;"},
        {"ba", "ba：b → B，a → A"},          {"ang", "ang：ang → A H"},
        {"a", "a：a → O A"},                  {"o", "o：o → O"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CodeExplained(scheme.Tables(), row.syllable), Ansi(row.explained))
            << row.syllable;
}

// What a wrong second key is told with the characters shown: the part the key types and the key.
TEST(SchemeCodeExplained, TheSecondKeyNamesItsPart)
{
    TScheme scheme;
    TStringList lines;
    for (const char *line : {"ch=i", "i=i", "uan=r", "ing=;", "'ang=ah"})
        lines.Add(line);
    FillSchemeTables(lines, scheme.Tables());
    const struct
    {
        const char *syllable, *explained;
    } rows[] = {
        {"qi", "i → I"}, {"chuan", "uan → R"}, {"xing", "ing → ;"}, {"ang", "ang → A H"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SecondKeyExplained(scheme.Tables(), row.syllable), Ansi(row.explained))
            << row.syllable;
}
