// The one rule every choice is kept by: written only when the file means another value.
#include "Fixture.h"

#include "core/Names.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

TEST(Settings, AChoiceIsWrittenOnlyWhenTheFileMeansAnother)
{
    const struct
    {
        const char *before;  // the file's bytes (UTF-8), "" for no file
        const char *value;   // kept for 显示汉字
        const char *missing; // what a missing key means; null: the default, written always
        const char *after;   // the file's bytes after, "<missing>" for no file
    } rows[] = {
        {"", "0", "0", "<missing>"}, // the default, never chosen otherwise
        {"", "1", "0", "[常规]\r\n显示汉字=1\r\n"},
        {"", "0", nullptr, "[常规]\r\n显示汉字=0\r\n"}, // a missing key is written
        {"[常规]\r\n显示汉字 = 1\r\n", "1", "0", "[常规]\r\n显示汉字 = 1\r\n"}, // untouched
        {"[常规]\r\n显示汉字=1\r\n", "0", "0", "[常规]\r\n显示汉字=0\r\n"}, // back to the default
        {"[其他]\r\n显示汉字=1\r\n", "1", "0", "[其他]\r\n显示汉字=1\r\n[常规]\r\n显示汉字=1\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.before) + "|" + row.value);
        TAppFolder folder;
        if (*row.before)
            folder.Write("Morvaunt.ini", Ansi(row.before));
        TSettings settings(folder.Path() + "Morvaunt.ini");
        if (row.missing)
            settings.Keep(settings::kCharacters, row.value, row.missing);
        else
            settings.Keep(settings::kCharacters, row.value);
        EXPECT_EQ(folder.Settings(), Ansi(row.after));
        EXPECT_EQ(settings.Read(settings::kCharacters, "none"), AnsiString(row.after) == "<missing>"
                                                                    ? AnsiString("none")
                                                                    : AnsiString(row.value));
    }
}
