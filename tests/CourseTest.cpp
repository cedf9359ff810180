#include "pick/Course.h"
#include "pick/Focus.h"
#include "core/Names.h"
#include "pick/CourseFocus.h"
#include "pick/WeakTable.h"
#include "record/Totals.h"
#include "toolkit/IniFile.h"
#include "toolkit/StringList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

TCourseKnowledge K(bool seen, double c)
{
    return {seen, c};
}

std::vector<TCourseKnowledge> Repeat(int count, TCourseKnowledge k)
{
    return std::vector<TCourseKnowledge>(size_t(count), k);
}

std::vector<TCourseKnowledge> Join(std::vector<TCourseKnowledge> a,
                                   const std::vector<TCourseKnowledge> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CourseRule, HoldsOnEitherBranchAndNotJustBelow)
{
    const struct
    {
        const char *name;
        std::vector<TCourseKnowledge> unlocked;
        bool holds;
    } rows[] = {
        {"nothing unlocked", {}, false},
        {"9 of 10 answered with c 0.5, the 10th never seen",
         Join(Repeat(9, K(true, 0.5)), Repeat(1, K(false, 0))), true},
        {"8 of 10 answered with c 0.5", Join(Repeat(8, K(true, 0.5)), Repeat(2, K(false, 0))),
         false},
        {"9 of 10 at c 0.5, but one of them never answered (c borrowed from its parts)",
         Join(Join(Repeat(8, K(true, 0.5)), Repeat(1, K(false, 0.5))), Repeat(1, K(false, 0))),
         false},
        {"9 of 10 with c just below 0.5", Join(Repeat(9, K(true, 0.499)), Repeat(1, K(true, 0.6))),
         false},
        {"mean 0.65, one of 10 below 0.3",
         Join(Join(Repeat(7, K(true, 0.7)), Repeat(2, K(true, 0.4))), Repeat(1, K(true, 0.2))),
         false}, // 0.49 + 0.08 + 0.02 = 0.59: the mean is too low
        {"mean 0.65 exactly, one of 10 below 0.3, only 7 with c >= 0.5",
         Join(Join(Repeat(7, K(true, 0.8)), Repeat(2, K(true, 0.45))), Repeat(1, K(true, 0.0))),
         true}, // 5.6 + 0.9 + 0 = 6.5
        {"mean 0.65, two of 10 below 0.3",
         Join(Join(Repeat(7, K(true, 0.8)), Repeat(1, K(true, 0.9))), Repeat(2, K(true, 0.2))),
         false}, // 5.6 + 0.9 + 0.4 = 6.9, but 20% low and 80% good
        {"mean 0.649 with none below 0.3, 8 of 10 good",
         Join(Repeat(8, K(true, 0.7)), Repeat(2, K(false, 0.445))), false},
        {"never seen but known from the parts: mean 0.7, none low",
         Repeat(10, K(false, 0.7)), true},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CourseRuleHolds(row.unlocked), row.holds) << row.name;
}

// Lines of a made-up py.txt with two-key codes and weights: what the course is given.
struct TTable
{
    std::vector<int> lines;
    std::vector<AnsiString> codes;
    std::vector<double> weights;
    void Add(const char *code, double weight)
    {
        lines.push_back(int(lines.size()));
        codes.push_back(code);
        weights.push_back(weight);
    }
};

TEST(Course, KeysGoByTheSummedWeightOfTheSyllablesUsingThem)
{
    TTable t;
    t.Add("ab", 10); // a 10 + 5 = 15, b 10 + 1 = 11
    t.Add("ac", 5);  // c 5
    t.Add(";b", 1);  // ; 1 + 3 = 4
    t.Add("dd", 4);  // d once: 4
    t.Add(";e", 3);  // e 3
    t.Add("fg", 4);  // f 4 and g 4, after d by slot
    TCourse course;
    course.Reset(t.lines, t.codes, t.weights);
    const std::vector<int> order = {KeySlotOf('a'), KeySlotOf('b'), KeySlotOf('c'),
                                    KeySlotOf('d'), KeySlotOf('f'), KeySlotOf('g'),
                                    kSemicolonSlot, KeySlotOf('e')};
    EXPECT_EQ(course.KeyOrder(), order);
    // Without weights every syllable counts alike: a 2, b 2, ; 2, then the rest by slot.
    course.Reset(t.lines, t.codes, {});
    EXPECT_EQ(course.KeyOrder()[0], KeySlotOf('a'));
    EXPECT_EQ(course.KeyOrder()[1], KeySlotOf('b'));
    EXPECT_EQ(course.KeyOrder()[2], kSemicolonSlot);
}

// Ten keys a to j in that order of weight; every pair of them is a syllable, its weight falling
// with the later key, so the course has 45 lines.
TTable Pairs()
{
    TTable t;
    const char keys[] = "abcdefghij";
    for (int second = 1; second < 10; ++second)
        for (int first = 0; first < second; ++first)
            t.Add(std::string{keys[first], keys[second]}.c_str(), 100 - 10 * second - first);
    return t;
}

TEST(Course, StageMovesExactlyWhenTheRuleHoldsOnEitherBranch)
{
    const TTable t = Pairs();
    TCourse course;
    course.Reset(t.lines, t.codes, t.weights);
    ASSERT_EQ(course.KeyOrder().size(), 10u);
    std::map<int, TCourseKnowledge> known; // by line; unknown lines never seen
    auto derive = [&] {
        return course.Derive([&known](int line) {
            const auto found = known.find(line);
            return found == known.end() ? TCourseKnowledge() : found->second;
        });
    };
    // Stage 1: six keys a to f, the 15 pairs among them.
    EXPECT_TRUE(derive());
    EXPECT_EQ(course.Stage(), 1);
    EXPECT_EQ(course.UnlockedKeys(), 6);
    EXPECT_EQ(course.Lines().size(), 15u);
    EXPECT_TRUE(course.NewKeys().empty());
    EXPECT_TRUE(course.KeyUnlocked(KeySlotOf('f')));
    EXPECT_FALSE(course.KeyUnlocked(KeySlotOf('g')));
    const int gh = 6 * 7 / 2 + 6; // the line of "gh": locked
    EXPECT_FALSE(course.Allows(gh));
    EXPECT_TRUE(course.Allows(0));

    // 13 of the 15 answered well: 86.7%, not yet.
    for (int i = 0; i < 13; ++i)
        known[course.Lines()[size_t(i)]] = K(true, 0.9);
    EXPECT_FALSE(derive());
    EXPECT_EQ(course.Stage(), 1);
    // The 14th: 93.3%, the first branch holds and g comes in (and only g: h's rule is read
    // over the 21 lines of stage 2, 6 of them never seen).
    known[course.Lines()[13]] = K(true, 0.5);
    EXPECT_TRUE(derive());
    EXPECT_EQ(course.Stage(), 2);
    EXPECT_EQ(course.UnlockedKeys(), 7);
    EXPECT_EQ(course.Lines().size(), 21u);
    EXPECT_EQ(course.NewKeys(), std::vector<int>{KeySlotOf('g')});
    EXPECT_FALSE(derive()); // said once
    EXPECT_TRUE(course.NewKeys().empty());

    // The second branch: only 17 of the 21 lines (81%) are answered with c >= 0.5, the four
    // others with g (stage 1's lines stay well known, as the stage is derived from the start).
    auto set = [&](int low, double lowC, double midC, double highC) {
        for (int i = 0; i < 21; ++i) {
            const int back = 20 - i;
            known[course.Lines()[size_t(i)]] =
                K(true, back < low ? lowC : back < 4 ? midC : highC);
        }
    };
    set(3, 0.2, 0.45, 0.8); // mean 14.65 / 21 = 0.698, but 3 (14%) below 0.3
    EXPECT_FALSE(derive());
    set(2, 0.2, 0.45, 0.7); // 2 (9.5%) below 0.3, but mean 13.2 / 21 = 0.629
    EXPECT_FALSE(derive());
    EXPECT_EQ(course.Stage(), 2);
    set(2, 0.2, 0.45, 0.73); // mean 13.71 / 21 = 0.653
    EXPECT_TRUE(derive());
    EXPECT_EQ(course.Stage(), 3);
    EXPECT_EQ(course.UnlockedKeys(), 8);

    // Everything known: every key unlocks at once, and the last stage holds them all.
    for (int line : t.lines)
        known[line] = K(true, 1);
    EXPECT_TRUE(derive());
    EXPECT_EQ(course.UnlockedKeys(), 10);
    EXPECT_EQ(course.Stage(), 5);
    EXPECT_EQ(course.Lines(), t.lines);
    EXPECT_EQ(course.NewKeys(), (std::vector<int>{KeySlotOf('i'), KeySlotOf('j')}));

    // A cleared record: back to stage 1, and no key is called new.
    known.clear();
    EXPECT_TRUE(derive());
    EXPECT_EQ(course.Stage(), 1);
    EXPECT_EQ(course.UnlockedKeys(), 6);
    EXPECT_TRUE(course.NewKeys().empty());
}

TEST(Course, MoreKeysComeInUntilEightSyllablesQualify)
{
    // The six most used keys a to f make only the pairs a-b, c-d, e-f; the syllables using g and
    // h pair them with a: g brings two more (ag, bg) and h three (ah, bh, ch).
    TTable t;
    for (const char *code : {"ab", "cd", "ef"})
        t.Add(code, 100);
    for (const char *code : {"ag", "bg", "ah", "bh", "ch", "ai"})
        t.Add(code, 1);
    t.Add("aa", 200);
    TCourse course;
    course.Reset(t.lines, t.codes, t.weights);
    course.Derive([](int) { return TCourseKnowledge(); });
    EXPECT_EQ(course.UnlockedKeys(), 8); // a to f, g and h
    EXPECT_EQ(course.Lines().size(), 9u);
    EXPECT_FALSE(course.Allows(8)); // ai
    // Exactly eight once h is in: i, which would make nine, waits.
    TTable eight;
    for (const char *code : {"ab", "cd", "ef"})
        eight.Add(code, 100);
    for (const char *code : {"ag", "bg"})
        eight.Add(code, 2);
    for (const char *code : {"ah", "bh", "ai"})
        eight.Add(code, 1);
    eight.Add("aa", 200);
    course.Reset(eight.lines, eight.codes, eight.weights);
    course.Derive([](int) { return TCourseKnowledge(); });
    EXPECT_EQ(course.UnlockedKeys(), 8);
    EXPECT_EQ(course.Lines().size(), 8u);
    EXPECT_FALSE(course.Allows(7)); // ai
    // Fewer than eight syllables at all: every key.
    TTable few;
    few.Add("ab", 1);
    few.Add("cd", 1);
    course.Reset(few.lines, few.codes, few.weights);
    course.Derive([](int) { return TCourseKnowledge(); });
    EXPECT_EQ(course.UnlockedKeys(), 4);
    EXPECT_EQ(course.Lines(), few.lines);
}

// The stage from a record, by brute force: stage k's lines are those whose keys are among the
// first 5 + k in order (more while fewer than 8), read with the record's own confidence.
int ExpectedStage(const TCourse &course, const TTable &t, const TStringList &syllables,
                  const TSchemeRecord &record)
{
    const std::vector<int> &order = course.KeyOrder();
    auto place = [&order](char key) {
        return int(std::find(order.begin(), order.end(), KeySlotOf(key)) - order.begin());
    };
    int count = 0;
    for (int stage = 1;; ++stage) {
        count = std::max(count, std::min(int(order.size()), 5 + stage));
        std::vector<TCourseKnowledge> unlocked;
        for (;; ++count) {
            unlocked.clear();
            for (int line : t.lines) {
                const AnsiString &code = t.codes[size_t(line)];
                if (place(code[0]) < count && place(code[1]) < count) {
                    const AnsiString &s = syllables[line];
                    unlocked.push_back({TSchemeRecord::Find(record.Syllables, s).n >= 1,
                                        record.ConfidenceOf(s, false)});
                }
            }
            if (unlocked.size() >= 8 || count >= int(order.size()))
                break;
        }
        if (count >= int(order.size()) || !CourseRuleHolds(unlocked))
            return stage;
    }
}

TEST(Course, FollowsARecordAnswerByAnswerAndStartsOverWhenCleared)
{
    // The ten keys' pairs as syllables of their own names, answered in the record: the course
    // reads each through the weak-first table, as the window does.
    const TTable t = Pairs();
    TStringList syllables;
    for (const AnsiString &code : t.codes)
        syllables.Add("x" + code); // a syllable of its own: no part shared with another's final
    TSchemeRecord record;
    TWeakTable weak;
    weak.Reset(record, syllables, TStringList()); // none given whole
    TCourse course;
    course.Reset(t.lines, t.codes, t.weights);
    course.Derive([&weak](int line) { return CourseKnowledgeOf(weak, line); });
    ASSERT_EQ(course.Stage(), 1);
    int moves = 0, previous = 1;
    for (int round = 0; round < 40 && course.UnlockedKeys() < 10; ++round) {
        const std::vector<int> asked = course.Lines();
        for (int line : asked) {
            TAttempt a;
            a.Syllable = syllables[line];
            a.Code = t.codes[size_t(line)];
            a.G1 = a.G2 = 300; // fluent
            if ((line + round) % 7 == 0)
                a.Wrong = {{1, a.Code[1], 'z'}};
            AddAnswer(record, a);
            weak.Add(a);
            course.Derive([&weak](int l) { return CourseKnowledgeOf(weak, l); });
            ASSERT_EQ(course.Stage(), ExpectedStage(course, t, syllables, record))
                << "round " << round << " line " << line;
            moves += course.Stage() != previous;
            previous = course.Stage();
        }
    }
    EXPECT_EQ(course.UnlockedKeys(), 10);
    EXPECT_GE(moves, 2);
    // Clearing the record: the table read again from an empty one.
    weak.Reset(TSchemeRecord(), syllables, TStringList());
    EXPECT_TRUE(course.Derive([&weak](int l) { return CourseKnowledgeOf(weak, l); }));
    EXPECT_EQ(course.Stage(), 1);
    EXPECT_EQ(course.UnlockedKeys(), 6);
}

// The stage rises with good answers; then the learner misses much: the keys stay unlocked, the
// record keeps the stage, and the status line shows how far the syllables are from the next key.
TEST(Course, AStageReachedStaysWhenConfidenceFalls)
{
    const TTable t = Pairs();
    TStringList syllables;
    for (const AnsiString &code : t.codes)
        syllables.Add("x" + code);
    TSchemeRecord record;
    TWeakTable weak;
    weak.Reset(record, syllables, TStringList());
    TCourseFocus practice;
    practice.Course = true;
    practice.Reset(t.lines, t.codes, t.weights);
    TScheme scheme;
    const TSchemeTables tables = scheme.Tables();
    auto update = [&] {
        practice.Update([&weak](int l) { return CourseKnowledgeOf(weak, l); },
                        weak.CourseStage());
    };
    // Each asked line answered once, as the window records it: with the stage it was asked at.
    int announced = 0;
    auto answerAll = [&](bool missed) {
        const std::vector<int> asked = practice.Lines();
        for (int line : asked) {
            TAttempt a;
            a.Syllable = syllables[line];
            a.Code = t.codes[size_t(line)];
            a.G1 = a.G2 = 300;
            a.CourseStage = practice.CourseStage();
            if (missed)
                a.Wrong = {{1, a.Code[1], 'z'}};
            AddAnswer(record, a);
            weak.Add(a);
            update();
            announced += int(practice.CourseState().NewKeys().size());
        }
    };
    // The status line as the rule reads the record: the unlocked syllables answered with c >= 0.5
    // against 90% of them, worked out here from the record itself.
    auto expectedStatus = [&](int stage, int keys, char next) {
        int count = 0, good = 0;
        for (int line : practice.Lines()) {
            ++count;
            const AnsiString &s = syllables[line];
            good += TSchemeRecord::Find(record.Syllables, s).n >= 1 &&
                    record.ConfidenceOf(s, false) >= 0.5;
        }
        return Ansi("课程第 ") + std::to_string(stage) + Ansi(" 级，") + std::to_string(keys) +
               Ansi("/10 键，下一键 ") + AnsiString(1, next) + Ansi("：已掌握 ") +
               std::to_string(good) + "/" + std::to_string((9 * count + 9) / 10);
    };
    update();
    EXPECT_EQ(practice.StatusText(tables), Ansi("课程第 1 级，6/10 键，下一键 G：已掌握 0/14"));
    while (practice.CourseState().Stage() < 3)
        answerAll(false);
    const int stage = practice.CourseState().Stage(), keys = practice.CourseState().UnlockedKeys();
    ASSERT_LT(keys, 10);
    const char next = char('A' + keys);
    EXPECT_EQ(practice.StatusText(tables), expectedStatus(stage, keys, next));
    EXPECT_EQ(announced, keys - 6); // each key once
    // Missed every time: by the rule alone the course would fall back to stage 1.
    for (int round = 0; round < 3; ++round) {
        answerAll(true);
        EXPECT_EQ(practice.CourseState().Stage(), stage) << round;
        EXPECT_EQ(practice.CourseState().UnlockedKeys(), keys) << round;
        EXPECT_EQ(practice.StatusText(tables), expectedStatus(stage, keys, next)) << round;
    }
    TCourse byRule;
    byRule.Reset(t.lines, t.codes, t.weights);
    byRule.Derive([&weak](int l) { return CourseKnowledgeOf(weak, l); });
    EXPECT_LT(byRule.Stage(), stage);
    EXPECT_LT(practice.CourseState().Good(), practice.CourseState().Needed());
    EXPECT_EQ(announced, keys - 6); // and none a second time
    EXPECT_EQ(record.CourseStage, stage);

    // The next session reads the stage from the record.
    TCourseFocus later;
    later.Course = true;
    later.Reset(t.lines, t.codes, t.weights);
    TWeakTable read;
    read.Reset(record, syllables, TStringList());
    later.Update([&read](int l) { return CourseKnowledgeOf(read, l); }, read.CourseStage());
    EXPECT_EQ(later.CourseState().Stage(), stage);
    // A cleared record starts over.
    read.Reset(TSchemeRecord(), syllables, TStringList());
    EXPECT_TRUE(later.Update([&read](int l) { return CourseKnowledgeOf(read, l); },
                             read.CourseStage()));
    EXPECT_EQ(later.CourseState().Stage(), 1);
}

// The progress window's line of the course: its keys in order, those open, the next one and what
// it waits for, the ones still closed.
TEST(Course, KeysTextNamesTheOpenTheNextAndTheClosed)
{
    const TTable t = Pairs();
    TCourseFocus practice;
    practice.Reset(t.lines, t.codes, t.weights);
    std::map<int, TCourseKnowledge> known;
    auto update = [&] {
        practice.Update([&known](int line) {
            const auto found = known.find(line);
            return found == known.end() ? TCourseKnowledge() : found->second;
        });
    };
    update();
    EXPECT_EQ(practice.CourseKeysText(), "") << "not under the course";
    practice.Course = true;
    update();
    EXPECT_EQ(practice.CourseKeysText(),
              Ansi("课程第 1 级，键按开放的顺序：已开 A B C D E F；下一键 G（已开的音节中已掌握 "
                   "0/14 个即开）；还没开 H I J"));
    for (int line : t.lines)
        known[line] = K(true, 1);
    update();
    EXPECT_EQ(practice.CourseKeysText(),
              Ansi("课程第 5 级，键按开放的顺序：已开 A B C D E F G H I J（全部）"));
}

TEST(Focus, LettersAndShownFormsRoundTrip)
{
    const TFocus focus(AnsiString("Vj;x!"));
    EXPECT_EQ(focus.Letters(), "jvx;");
    EXPECT_EQ(focus.Shown(), "J V X ;");
    EXPECT_TRUE(focus.Has(kSemicolonSlot));
    EXPECT_FALSE(focus.Has(KeySlotOf('a')));
    EXPECT_EQ(TFocus(focus.Letters()), focus);
    EXPECT_TRUE(TFocus(AnsiString("1 -")).Empty());
}

TEST(Focus, AsksSyllablesUsingAChosenKeyInEitherSlot)
{
    // As 微软双拼 types them: xing x; (ing on ;), a whole as oa, ang as ah, zhi vi, ma ma.
    const char *const syllables[] = {"xing", "a", "ang", "zhi", "ma"};
    const char *const codes[] = {"x;", "oa", "ah", "vi", "ma"};
    const struct
    {
        const char *keys;
        std::vector<int> lines;
    } rows[] = {
        {";", {0}},        // the second slot
        {"x", {0}},        // the first
        {"o", {1}},        // a whole syllable's own first key
        {"a", {1, 2, 4}},  // the second key of a and ma, the first of ang
        {"h", {2}},
        {"v;", {0, 3}},
        {"q", {0, 1, 2, 3, 4}}, // nothing uses q: set aside, all asked
        {"", {0, 1, 2, 3, 4}},
    };
    std::vector<int> answerable = {0, 1, 2, 3, 4};
    std::vector<AnsiString> codeList(std::begin(codes), std::end(codes));
    for (const auto &row : rows) {
        TCourseFocus practice;
        practice.Focus = TFocus(AnsiString(row.keys));
        practice.Reset(answerable, codeList, {});
        practice.Update([](int) { return TCourseKnowledge(); });
        EXPECT_EQ(practice.Lines(), row.lines) << row.keys;
        for (int line = 0; line < 5; ++line)
            EXPECT_EQ(practice.Allows(line),
                      std::count(row.lines.begin(), row.lines.end(), line) == 1)
                << row.keys << " " << syllables[line];
        const bool setAside = AnsiString(row.keys) == "q";
        EXPECT_EQ(practice.TakeSetAsideNote(), setAside) << row.keys;
        EXPECT_FALSE(practice.TakeSetAsideNote()) << "told once";
        EXPECT_EQ(practice.FocusInForce(), *row.keys && !setAside) << row.keys;
    }
}

TEST(Focus, NarrowsTheCourseAndIsSetAsideWhereItLeavesNothingUnlocked)
{
    const TTable t = Pairs();
    TCourseFocus practice;
    practice.Course = true;
    practice.Focus = TFocus(AnsiString("f"));
    practice.Reset(t.lines, t.codes, t.weights);
    const auto none = [](int) { return TCourseKnowledge(); };
    EXPECT_TRUE(practice.Update(none));
    // Of the 15 lines of a to f, the five with f.
    EXPECT_EQ(practice.Lines().size(), 5u);
    EXPECT_EQ(practice.DimmedKeys().count(), 4u); // g to j
    EXPECT_TRUE(practice.OutlinedKeys()[size_t(KeySlotOf('f'))]);
    // j is still locked: the focus leaves nothing, is set aside, and the course asks its 15.
    practice.Focus = TFocus(AnsiString("j"));
    EXPECT_TRUE(practice.Update(none));
    EXPECT_EQ(practice.Lines().size(), 15u);
    EXPECT_TRUE(practice.TakeSetAsideNote());
    EXPECT_FALSE(practice.FocusInForce());
    EXPECT_TRUE(practice.OutlinedKeys().none());
    EXPECT_FALSE(practice.Update(none));
    EXPECT_FALSE(practice.TakeSetAsideNote());
    // Another focus that leaves nothing either is told again.
    practice.Focus = TFocus(AnsiString("i"));
    practice.Update(none);
    EXPECT_TRUE(practice.TakeSetAsideNote());
    EXPECT_FALSE(practice.FocusInForce());
}

// Parts by name and keys together, as the settings file keeps them: a syllable is asked when it
// has a chosen part or its code uses a chosen key. A file with 专项 alone reads as before.
TEST(Focus, SavedPartsAndKeysChooseTheSyllablesAsked)
{
    // As 鹤氏双拼 types them.
    const char *const syllables[] = {"zhi", "chang", "shi", "si", "bi", "ri", "ai", "ang",
                                     "qiu", "niu", "ma"};
    const char *const codes[] = {"vi", "ih", "ui", "si", "bi", "ri", "ai", "ah", "qq", "nq", "ma"};
    const struct
    {
        const char *keys, *parts;
        std::vector<int> lines;
        const char *shown;
    } rows[] = {
        {"", "zh ch sh", {0, 1, 2}, "zh ch sh"},
        {"uiv", "", {0, 1, 2, 3, 4, 5, 6}, "I U V"}, // the keys: every syllable using them
        {"q", "zh", {0, 8, 9}, "zh Q"},
        {"", "ang iu", {1, 7, 8, 9}, "iu ang"},
        {"", "零声母", {6, 7}, "零声母"},
        {"", "ai 零声母 x1 Ai", {6, 7}, "零声母 ai"}, // words no part has: left out
        {"", "ch sh zh ch", {0, 1, 2}, "zh ch sh"},       // any order, once each
        {"", "", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
        {"", "ong", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "ong"}, // nothing has it: set aside
    };
    QTemporaryDir dir;
    const AnsiString file = FromUnicode(dir.filePath(QStringLiteral("Morvaunt.ini")));
    std::vector<int> answerable(std::size(syllables));
    std::iota(answerable.begin(), answerable.end(), 0);
    const std::vector<AnsiString> codeList(std::begin(codes), std::end(codes));
    const std::vector<AnsiString> syllableList(std::begin(syllables), std::end(syllables));
    for (const auto &row : rows) {
        TSettings settings(file);
        QFile::remove(ToUnicode(file));
        settings.Keep(settings::kFocus, row.keys);
        if (*row.parts)
            settings.Keep(settings::kFocusParts, Ansi(row.parts));
        TCourseFocus practice;
        practice.Focus = SavedFocus(settings);
        EXPECT_EQ(practice.Focus.Shown(), Ansi(row.shown)) << row.keys << "|" << row.parts;
        practice.Reset(answerable, codeList, {}, syllableList);
        practice.Update([](int) { return TCourseKnowledge(); });
        EXPECT_EQ(practice.Lines(), row.lines) << row.keys << "|" << row.parts;
        // Read back as saved, and saved again unchanged: nothing is written.
        const QByteArray before = [&file] {
            QFile f(ToUnicode(file));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        SaveFocus(settings, practice.Focus);
        QFile after(ToUnicode(file));
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << row.keys << "|" << row.parts;
    }
    // A file of keys only gets the parts' key once parts are chosen, and only then.
    QFile::remove(ToUnicode(file));
    TSettings settings(file);
    settings.Keep(settings::kFocus, "q");
    TFocus focus = SavedFocus(settings);
    EXPECT_EQ(focus, TFocus(AnsiString("q")));
    focus.Set(KeySlotOf('w'), true);
    SaveFocus(settings, focus);
    EXPECT_EQ(settings.Read(settings::kFocusParts, "<none>"), "<none>");
    focus.SetPart("zh", true);
    SaveFocus(settings, focus);
    EXPECT_EQ(settings.Read(settings::kFocusParts, "<none>"), "zh");
    EXPECT_EQ(settings.Read(settings::kFocus), "qw");
    EXPECT_EQ(SavedFocus(settings), focus);
}

} // namespace
