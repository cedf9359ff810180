/*
 * Checks how GBK text is classified by its first two bytes and how a line is cut at a separator
 * into a string list. The classification test runs one table of byte pairs through the three
 * region tests and StartsWithHanzi, so the four answers for a text are checked together. The
 * splitting tests hand SplitByChar a list, read it back through Items, and compare it with the
 * expected fields in order. They also cover old list contents, the caller's own string and a line
 * of a megabyte.
 */
#include "core/simString.h"
#include "Fixture.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using TFields = std::vector<AnsiString>;

// Raw bytes, so that no hex escape runs on into the letters after it.
AnsiString Bytes(std::initializer_list<unsigned char> bytes)
{
    // The range constructor takes the length from the list, so a zero byte stays in the text:
    // {0xB0, 0xA1, 0x00} gives three bytes.
    return AnsiString(bytes.begin(), bytes.end());
}

} // namespace

TEST(SimString, RegionTestsTakeTheWholeByteRangesOfTheFirstTwoBytes)
{
    struct TCase
    {
        const char *name;
        AnsiString text;
        // At most one of these is true in a row, because the regions do not overlap. Regions 2 and
        // 4 share lead bytes, but their trail bytes part between A0 and A1.
        bool region2, region3, region4;
    };
    const TCase cases[] = {
        // Region 2: B0-F7, A1-FE. One step outside a trail bound can land in region 4.
        {"2: first character of GB 2312", Bytes({0xB0, 0xA1}), true, false, false},
        {"2: lowest lead, highest trail", Bytes({0xB0, 0xFE}), true, false, false},
        {"2: highest lead, lowest trail", Bytes({0xF7, 0xA1}), true, false, false},
        {"2: highest lead and trail", Bytes({0xF7, 0xFE}), true, false, false},
        {"2: lead one below", Bytes({0xAF, 0xA1}), false, false, false},
        {"2: lead one above", Bytes({0xF8, 0xFE}), false, false, false},
        {"2: trail one below (region 4)", Bytes({0xB0, 0xA0}), false, false, true},
        {"2: trail one above", Bytes({0xF7, 0xFF}), false, false, false},
        // Region 3: 81-A0, 40-FE.
        {"3: lowest lead and trail", Bytes({0x81, 0x40}), false, true, false},
        {"3: highest lead and trail", Bytes({0xA0, 0xFE}), false, true, false},
        {"3: lowest lead, highest trail", Bytes({0x81, 0xFE}), false, true, false},
        {"3: highest lead, lowest trail", Bytes({0xA0, 0x40}), false, true, false},
        {"3: trail 7F", Bytes({0x81, 0x7F}), false, true, false},
        {"3: lead one below", Bytes({0x80, 0x40}), false, false, false},
        {"3: lead one above", Bytes({0xA1, 0x40}), false, false, false},
        {"3: trail one below", Bytes({0x81, 0x3F}), false, false, false},
        {"3: trail one above", Bytes({0xA0, 0xFF}), false, false, false},
        // Region 4: AA-FE, 40-A0.
        {"4: lowest lead and trail", Bytes({0xAA, 0x40}), false, false, true},
        {"4: highest lead and trail", Bytes({0xFE, 0xA0}), false, false, true},
        {"4: FE 50", Bytes({0xFE, 0x50}), false, false, true},
        {"4: trail 7F", Bytes({0xFE, 0x7F}), false, false, true},
        {"4: lead one below", Bytes({0xA9, 0x40}), false, false, false},
        {"4: lead one above", Bytes({0xFF, 0x40}), false, false, false},
        {"4: trail one below", Bytes({0xAA, 0x3F}), false, false, false},
        {"4: trail one above (user-defined area)", Bytes({0xAA, 0xA1}), false, false, false},
        {"4: lead above region 2, trail A0", Bytes({0xF8, 0xA0}), false, false, true},
        // Symbols and user-defined areas.
        {"full-width space", Bytes({0xA1, 0xA1}), false, false, false},
        {"user-defined F8 A1", Bytes({0xF8, 0xA1}), false, false, false},
        {"full-width bracket", Ansi("（"), false, false, false},
        {"lead FE, trail A1", Bytes({0xFE, 0xA1}), false, false, false},
        // Too short, whatever the byte.
        {"empty", "", false, false, false},
        {"lone B0", Bytes({0xB0}), false, false, false},
        {"lone 81", Bytes({0x81}), false, false, false},
        {"lone FE", Bytes({0xFE}), false, false, false},
        {"lone letter", "a", false, false, false},
        // Only the first two bytes count.
        {"Chinese then letters", Bytes({0xB0, 0xA1}) + "abc", true, false, false},
        {"Chinese then NUL", Bytes({0xB0, 0xA1, 0x00}), true, false, false},
        {"region 3 then symbol", Bytes({0x81, 0x40, 0xA1, 0xA1}), false, true, false},
        {"symbol then Chinese", Bytes({0xA1, 0xA1, 0xB0, 0xA1}), false, false, false},
        {"letter then Chinese", "q" + Ansi("秋"), false, false, false},
        {"digit then Chinese", "1" + Ansi("秋"), false, false, false},
        {"blank then Chinese", " " + Ansi("秋"), false, false, false},
        {"ASCII", "iu", false, false, false},
        {"a label line", Ansi("秋=q"), true, false, false},
    };
    for (const TCase &c : cases) {
        // The expectations below are the same lines for every row, so the name is what tells a
        // failing row apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InGBKRegion2(c.text), c.region2);
        EXPECT_EQ(InGBKRegion3(c.text), c.region3);
        EXPECT_EQ(InGBKRegion4(c.text), c.region4);
        // StartsWithHanzi must be exactly the union of the three regions. Full-width space A1 A1
        // lies in none of them, so it must give false here too.
        EXPECT_EQ(StartsWithHanzi(c.text), c.region2 || c.region3 || c.region4);
    }
}

// The field count is the number of separators, plus one if text follows the last of them. "a==b"
// has two separators and a rest, giving three fields; "a=b=" has two and no rest, giving two; an
// empty text gives none.
TEST(SimString, SplitByCharCutsAtEverySeparator)
{
    struct TCase
    {
        AnsiString text;
        char separator;
        TFields fields;
    };
    const TCase cases[] = {
        {"", '=', {}},
        {"a", '=', {"a"}},
        {"a=b", '=', {"a", "b"}},
        {"=b", '=', {"", "b"}},
        {"a=", '=', {"a"}},
        {"=", '=', {""}},
        {"a==b", '=', {"a", "", "b"}},
        {"a=b=", '=', {"a", "b"}},
        {"a=b=c", '=', {"a", "b", "c"}},
        {"==", '=', {"", ""}},
        {"iu =q", '=', {"iu ", "q"}},
        // GBK trail bytes are 0x40 or more, so "=" never matches inside a Chinese character.
        {Ansi("秋=q"), '=', {Ansi("秋"), "q"}},
        {Ansi("撇=p=啊"), '=', {Ansi("撇"), "p", Ansi("啊")}},
        {Bytes({0x81, 0x40, '=', 0xFE, 0xA0}), '=', {Bytes({0x81, 0x40}), Bytes({0xFE, 0xA0})}},
        // The separator is the caller's.
        {"a,b=c", ',', {"a", "b=c"}},
        {"a=b", ',', {"a=b"}},
        {",", ',', {""}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", separator '" + c.separator + "'");
        TStringList list;
        // The list starts filled, so fields appended to old items would show. The row with the
        // empty text must end with no items at all.
        list.Add("old");
        list.Add("older");
        SplitByChar(c.text, c.separator, list);
        // Comparing the whole vector checks count, order and content at once, blanks included, as
        // in "iu ".
        EXPECT_EQ(Items(list), c.fields);
    }
}

TEST(SimString, SplitByCharLeavesTheCallersTextAlone)
{
    // Deliberately not const, so that a splitter working on the caller's string by reference could
    // compile and would be caught by the comparison below.
    AnsiString text = "iu=q=x";
    TStringList list;
    SplitByChar(text, '=', list);
    EXPECT_EQ(text, "iu=q=x");
    // The extra parentheses keep the commas in the braces from being read as further macro
    // arguments.
    EXPECT_EQ(Items(list), (TFields{"iu", "q", "x"}));
}

TEST(SimString, SplitByCharCutsALongLineWhole)
{
    // A 1 MB line of fields "k<n>" between separators, the last field without one.
    AnsiString text;
    int count = 0;
    // The size is tested only after a whole field is added, so the text ends in a complete field,
    // just past 1,048,576 bytes. That makes 144,961 fields, from "k0" to "k144960".
    while (text.size() < (1u << 20)) {
        // The separator goes in front of each field except the first: "k0=k1=k2".
        text += (count ? "=k" : "k") + std::to_string(count);
        ++count;
    }
    TStringList list;
    SplitByChar(text, '=', list);
    // Asserted, because the indexes below are derived from count and are only valid if the list
    // has that many items.
    ASSERT_EQ(list.Count(), count);
    for (const int i : {0, 1, count / 2, count - 1})
        EXPECT_EQ(list[i], "k" + std::to_string(i));
}
