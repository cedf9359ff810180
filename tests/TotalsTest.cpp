/*
 * Checks how AddAnswer turns answers into totals for syllables, initials, finals, keys, confusions
 * and days. Each table row feeds its answers in order into a new record, and Describe flattens the
 * result into one line, so a change in any printed figure shows up. A second test passes totals of
 * its own that keep syllables and a draw count, and decline the rest with null pointers.
 */
#include "record/Totals.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Noon by the local clock, far from midnight, so the answers fall well inside one day.
const long long kNoon = QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch();

TAttempt NoonAnswer(const char *syllable, const char *code, int g1, int g2,
                    std::vector<TWrongKey> wrong = {}, bool away = false)
{
    TAttempt a;
    a.Syllable = syllable;
    a.Code = code;
    // All answers share this moment, so the number after @ in the expected lines cannot be a time:
    // it is the number of the draw.
    a.Shown = kNoon;
    a.G1 = g1;
    a.G2 = g2;
    a.Away = away;
    a.Wrong = std::move(wrong);
    return a;
}

// Every total in one line: each item as kind:item n/m/k/t/e@last, then the confusions and days.
std::string Describe(const TSchemeRecord &r)
{
    std::string text = "draws " + std::to_string(r.Draws);
    // The maps run in the order of their keys, so k:l is printed before k:v although v is typed
    // first.
    const std::pair<const char *, const std::map<AnsiString, TStat> *> kinds[] = {
        {"s", &r.Syllables}, {"i", &r.Initials}, {"f", &r.Finals}, {"k", &r.Keys}};
    for (const auto &[kind, items] : kinds)
        for (const auto &[item, stat] : *items) {
            char line[120];
            std::snprintf(line, sizeof line, " %s:%s %d/%d/%d/%g/%g@%lld", kind, item.c_str(),
                          stat.n, stat.m, stat.k, stat.t, stat.e, stat.last);
            text += line;
        }
    // Confusions are printed in the order they are stored. For ang, the wrong o comes before the
    // wrong e, as they were pressed.
    for (const TConfusion &c : r.Confusions)
        text += " c:" + c.Syllable + ":" + c.Expected + c.Pressed + "=" + std::to_string(c.Count);
    for (const TDayFigures &d : r.Days)
        text += " d:" + d.Day + " " + std::to_string(d.Attempts) + "/" + std::to_string(d.Clean) +
                "/" + std::to_string(d.Timed) + "/" + std::to_string(d.CleanMs);
    return text;
}

// What answers add to the totals of every kind, by the rule the store and the weak-first pick
// share.
TEST(AddAnswer, Table)
{
    // A syllable's time is the mean of its two gaps, and the day adds both: 800 and 400 give 600
    // and 1200. With the cap, 12000 and 400 count as 3000 and 400, so 1700 and 3400. A gap of
    // 12001 takes the timing from the whole answer, the good gap of 400 included. Two wrong keys
    // in one slot are one miss but two confusions, and qq counts the key q twice. In the last row
    // b is timed at 400, 600 and 200, a mean of 400, and the day sums the two faultless answers to
    // 1200.
    const struct
    {
        const char *name;
        std::vector<TAttempt> answers;
        const char *totals;
    } rows[] = {
        {"clean: the initial takes the first gap, the final the second",
         {NoonAnswer("zhuang", "vl", 800, 400)},
         "draws 1 s:zhuang 1/0/1/600/0@1 i:zh 1/0/1/800/0@1 f:uang 1/0/1/400/0@1"
         " k:l 1/0/1/400/0@1 k:v 1/0/1/800/0@1 d:2026-03-01 1/1/1/1200"},
        {"a miss in the second slot: the first slot stays timed",
         {NoonAnswer("zhuang", "vl", 1000, 600, {{1, 'l', 'k'}})},
         "draws 1 s:zhuang 1/1/0/0/1@1 i:zh 1/0/1/1000/0@1 f:uang 1/1/0/0/1@1"
         " k:l 1/1/0/0/1@1 k:v 1/0/1/1000/0@1 c:zhuang:lk=1 d:2026-03-01 1/0/0/0"},
        {"away: the misses count, the time does not",
         {NoonAnswer("qiu", "qq", 500, 500, {}, true)},
         "draws 1 s:qiu 1/0/0/0/0@1 i:q 1/0/0/0/0@1 f:iu 1/0/0/0/0@1 k:q 2/0/0/0/0@1"
         " d:2026-03-01 1/1/0/0"},
        {"no consonant initial, two wrong keys in one slot, keys in lower case",
         {NoonAnswer("ang", "AH", 600, 600, {{0, 'a', 'o'}, {0, 'a', 'e'}})},
         "draws 1 s:ang 1/1/0/0/1@1 i: 1/1/0/0/1@1 f:ang 1/0/1/600/0@1 k:a 1/1/0/0/1@1"
         " k:h 1/0/1/600/0@1 c:ang:ao=1 c:ang:ae=1 d:2026-03-01 1/0/0/0"},
        {"a gap of exactly 12,000 ms is usable, capped at 3,000 ms",
         {NoonAnswer("ba", "ba", 12000, 400)},
         "draws 1 s:ba 1/0/1/1700/0@1 i:b 1/0/1/3000/0@1 f:a 1/0/1/400/0@1"
         " k:a 1/0/1/400/0@1 k:b 1/0/1/3000/0@1 d:2026-03-01 1/1/1/3400"},
        {"one of 12,001 ms is not: the learner was away",
         {NoonAnswer("ba", "ba", 400, 12001)},
         "draws 1 s:ba 1/0/0/0/0@1 i:b 1/0/0/0/0@1 f:a 1/0/0/0/0@1"
         " k:a 1/0/0/0/0@1 k:b 1/0/0/0/0@1 d:2026-03-01 1/1/0/0"},
        {"the second gap is capped like the first",
         {NoonAnswer("ba", "ba", 400, 12000)},
         "draws 1 s:ba 1/0/1/1700/0@1 i:b 1/0/1/400/0@1 f:a 1/0/1/3000/0@1"
         " k:a 1/0/1/3000/0@1 k:b 1/0/1/400/0@1 d:2026-03-01 1/1/1/3400"},
        {"answers add up, each item marked at its latest draw",
         {NoonAnswer("ba", "ba", 400, 400), NoonAnswer("bo", "bo", 600, 200, {{1, 'o', 'p'}}),
          NoonAnswer("ba", "ba", 200, 200)},
         "draws 3 s:ba 2/0/2/300/0@3 s:bo 1/1/0/0/1@2 i:b 3/0/3/400/0@3 f:a 2/0/2/300/0@3"
         " f:o 1/1/0/0/1@2 k:a 2/0/2/300/0@3 k:b 3/0/3/400/0@3 k:o 1/1/0/0/1@2"
         " c:bo:op=1 d:2026-03-01 3/2/2/1200"},
    };
    for (const auto &row : rows) {
        // A new record for each row, so draw numbers start again at 1 and nothing carries over.
        TSchemeRecord record;
        for (const TAttempt &a : row.answers)
            AddAnswer(record, a);
        EXPECT_EQ(Describe(record), row.totals) << row.name;
    }
}

// Totals kept elsewhere see only what they keep: the rest of the rule still runs.
TEST(AddAnswer, TotalsThatKeepSomeKindsOnly)
{
    // A null pointer tells AddAnswer that an item is not kept, and it has to go on with the
    // others.
    struct TSyllablesOnly : TTotals
    {
        // Starts above zero, so the 6 checked below can only come from this count raised by one,
        // not from a count that AddAnswer keeps itself.
        long long Count = 5;
        std::map<AnsiString, TStat> Syllables;
        // Returned by reference, so AddAnswer raises the count in place.
        long long &Draws() override { return Count; }
        TStat *Stat(TItemKind kind, const AnsiString &item) override
        {
            // The first request for a syllable creates its entry with empty figures. Pointers into
            // a std::map stay valid when more entries are added.
            return kind == ikSyllable ? &Syllables[item] : nullptr;
        }
        int *Confusion(const AnsiString &, char, char) override { return nullptr; }
        TDayFigures *Day(long long) override { return nullptr; }
        int *CourseStage() override { return nullptr; }
    } totals;
    // The wrong p makes this a miss, so the confusion is a case where null is handed back.
    AddAnswer(totals, NoonAnswer("ba", "ba", 400, 400, {{0, 'b', 'p'}}));
    EXPECT_EQ(totals.Count, 6);
    // Checked before the lookups below, because operator[] would itself add a missing entry and
    // hide the fault.
    ASSERT_EQ(totals.Syllables.size(), 1u);
    EXPECT_EQ(totals.Syllables["ba"].m, 1);
    EXPECT_EQ(totals.Syllables["ba"].last, 6);
}

} // namespace
