#include "Drill.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

const int kV = 21, kL = 11, kQ = 16, kU = 20;

// An answer box as the window has it: two characters at most; typing and pasting insert at the
// caret, Backspace deletes before it, Home moves it to the start. Each change goes to the drill,
// and what the drill sets comes back into the box. A prompt typed right through is asked again,
// as the window asks the next one of a list that holds only it.
class TBox
{
public:
    explicit TBox(TPrompt prompt, bool semicolonKey = false) : FPrompt(std::move(prompt))
    {
        Labels[kL] = Ansi("两");
        Labels[kV] = Ansi("追");
        Labels[kQ] = Ansi("秋");
        Labels[kU] = Ansi("书");
        Labels[23] = Ansi("下");
        Labels[kSemicolonSlot] = Ansi("行");
        Drill.SetKeys(Labels, semicolonKey);
    }

    void Start(int hintMode = hmImmediate)
    {
        Take(Drill.SetHintMode(hintMode));
        Take(Drill.Start(FPrompt));
    }
    void Type(const char *keys)
    {
        for (; *keys; ++keys)
            Insert(AnsiString(1, *keys));
    }
    void Paste(const char *text) { Insert(text); }
    void Backspace()
    {
        if (Caret == 0)
            return;
        Text.erase(size_t(Caret - 1), 1);
        --Caret;
        Take(Drill.Type(Text));
    }
    void Home() { Caret = 0; }

    AnsiString Labels[kKeyCount];
    TDrill Drill;
    AnsiString Text;
    int Caret = 0;
    int Beeps = 0;
    int Finished = 0;
    TDrillAnswer Last;
    std::vector<TRecordStep> Record;

private:
    void Insert(const AnsiString &text)
    {
        const AnsiString fits = text.substr(0, 2 - Text.size());
        if (fits.empty())
            return;
        Text.insert(size_t(Caret), fits);
        Caret += int(fits.size());
        Take(Drill.Type(Text));
    }
    void Take(const TDrillAnswer &answer)
    {
        Beeps += answer.Beeps;
        if (answer.BoxChanged) {
            Text = answer.Box;
            Caret = answer.Caret;
        }
        Record.insert(Record.end(), answer.Record.begin(), answer.Record.end());
        Last = answer;
        if (answer.Finished) {
            ++Finished;
            Take(Drill.Start(FPrompt));
        }
    }
    TPrompt FPrompt;
};

enum TStep { TypeKeys, PasteText, Backspace, Home };
using TSteps = std::vector<std::pair<TStep, const char *>>;

void Play(TBox &box, const TSteps &steps)
{
    for (const auto &[step, text] : steps) {
        if (step == TypeKeys)
            box.Type(text);
        else if (step == PasteText)
            box.Paste(text);
        else if (step == Backspace)
            box.Backspace();
        else
            box.Home();
    }
}

// What the learner sees at the end of a row.
struct TSeen
{
    int beeps;
    const char *box;
    int caret;
    bool hintVisible;
    const char *hint; // UTF-8; read only when visible
    int key;
    bool label;
};

void ExpectSeen(const TBox &box, const TSeen &seen)
{
    EXPECT_EQ(box.Beeps, seen.beeps);
    EXPECT_EQ(box.Text, seen.box);
    EXPECT_EQ(box.Caret, seen.caret);
    EXPECT_EQ(box.Last.HintShown, seen.hintVisible);
    if (seen.hintVisible) {
        EXPECT_EQ(box.Last.Hint, Ansi(seen.hint));
    }
    EXPECT_EQ(box.Last.LitKey, seen.key);
    EXPECT_EQ(box.Last.LitLabel, seen.label);
}

} // namespace

// Each row types into the answer box while the code of "zhuang" (v then l) is expected, and then
// reads what the learner sees.
TEST(DrillEngine, AnswerSequences)
{
    const struct
    {
        const char *name;
        TSteps steps;
        TSeen seen;
    } rows[] = {
        {"new syllable", {}, {0, "", 0, false, "", kV, false}},
        {"right first key", {{TypeKeys, "v"}}, {0, "v", 1, false, "", kL, true}},
        {"wrong first key", {{TypeKeys, "x"}}, {1, "", 0, true, "v", kV, false}},
        {"first key in upper case", {{TypeKeys, "V"}}, {1, "", 0, true, "v", kV, false}},
        {"digit", {{TypeKeys, "1"}}, {1, "", 0, true, "v", kV, false}},
        {"right pair", {{TypeKeys, "vl"}}, {0, "", 0, false, "", kV, false}},
        {"wrong second key", {{TypeKeys, "vx"}}, {1, "v", 1, true, "两", kL, true}},
        {"right pair pasted", {{PasteText, "vl"}}, {0, "", 0, false, "", kV, false}},
        {"both wrong, pasted", {{PasteText, "wx"}}, {2, "", 0, true, "两", kV, false}},
        {"letter typed in front of a kept first letter",
         {{TypeKeys, "vx"}, {Home, ""}, {TypeKeys, "w"}},
         {3, "", 0, true, "两", kV, false}},
        {"backspace after a right first key",
         {{TypeKeys, "v"}, {Backspace, ""}},
         {0, "", 0, false, "", kV, false}},
        {"backspace after a wrong second key",
         {{TypeKeys, "vx"}, {Backspace, ""}},
         {1, "", 0, false, "两", kV, false}},
        {"wrong then right", {{TypeKeys, "xvl"}}, {1, "", 0, false, "v", kV, false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TBox box(TPrompt{{"zhuang", "vl"}});
        box.Start();
        Play(box, row.steps);
        ExpectSeen(box, row.seen);
        EXPECT_TRUE(box.Drill.Active());
        EXPECT_EQ(box.Drill.Prompt().front().Syllable, "zhuang");
    }
}

// Under a scheme that puts ing on ;, xing is x then ; and the ; key is guided to like a letter.
TEST(DrillEngine, TheSemicolonKeyIsTypedAndGuidedLikeALetter)
{
    const struct
    {
        const char *syllable, *code, *keys;
        TSeen seen;
    } rows[] = {
        {"xing", "x;", "", {0, "", 0, false, "", 23, false}},
        {"xing", "x;", "x", {0, "x", 1, false, "", kSemicolonSlot, true}},
        {"xing", "x;", "x;", {0, "", 0, false, "", 23, false}},
        {"xing", "x;", "xk", {1, "x", 1, true, "行", kSemicolonSlot, true}},
        {"xing", "x;", "xl", {1, "x", 1, true, "行", kSemicolonSlot, true}},
        {"xing", "x;", ";", {1, "", 0, true, "x", 23, false}},
        {"xing", "x;", "[", {1, "", 0, true, "x", 23, false}},
        {"eng", "e;", "e", {0, "e", 1, false, "", kSemicolonSlot, true}},
        {"eng", "e;", "e;", {0, "", 0, false, "", 4, false}},
        {"eng", "e;", "eg", {1, "e", 1, true, "行", kSemicolonSlot, true}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.syllable) + " typed as '" + row.keys + "'");
        TBox box(TPrompt{{row.syllable, row.code}}, true);
        box.Start();
        box.Type(row.keys);
        ExpectSeen(box, row.seen);
    }
}

// A wrong key tells the record which key of which syllable, and what was pressed; a right one
// whether it was lit. A wrong second key puts the first back in the box, which counts as that key
// pressed right again.
TEST(DrillEngine, TellsTheRecordEachKeyInTurn)
{
    TBox box(TPrompt{{"zhuang", "vl"}});
    box.Start();
    box.Type("xvkl");
    const std::vector<std::tuple<TRecordStep::TKind, int, int, bool, char>> expected = {
        {TRecordStep::Shown, 0, 0, false, 0},   {TRecordStep::Wrong, 0, 0, false, 'x'},
        {TRecordStep::Right, 0, 0, true, 0},    {TRecordStep::Wrong, 0, 1, false, 'k'},
        {TRecordStep::Right, 0, 0, true, 0},    {TRecordStep::Right, 0, 1, true, 0},
        {TRecordStep::Shown, 0, 0, false, 0},
    };
    ASSERT_EQ(box.Record.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const TRecordStep &step = box.Record[i];
        EXPECT_EQ(step.Kind, std::get<0>(expected[i]));
        EXPECT_EQ(step.Syllable, std::get<1>(expected[i]));
        EXPECT_EQ(step.Key, std::get<2>(expected[i]));
        if (step.Kind == TRecordStep::Right) {
            EXPECT_EQ(step.Lit, std::get<3>(expected[i]));
        }
        if (step.Kind == TRecordStep::Wrong) {
            EXPECT_EQ(step.Pressed, std::get<4>(expected[i]));
        }
    }
    EXPECT_EQ(box.Beeps, 2);
    EXPECT_EQ(box.Finished, 1);
}

// A prompt of several syllables: a right pair moves on to the next one, with the box emptied and
// its first key lit; a right pair of the last finishes the prompt. A wrong key in a later
// syllable hints and lights that syllable's keys, and the syllables before it stay done.
TEST(DrillEngine, APromptOfSeveralSyllablesIsTypedInTurn)
{
    const TPrompt two = {{"zhuang", "vl"}, {"qiu", "qq"}};
    const TPrompt three = {{"zhuang", "vl"}, {"qiu", "qq"}, {"shu", "uu"}};
    const struct
    {
        const char *name;
        TPrompt prompt;
        TSteps steps;
        TSeen seen;
        int at;       // the syllable being answered at the end
        int finished; // prompts typed right through
    } rows[] = {
        {"two: first syllable right", two, {{TypeKeys, "vl"}}, {0, "", 0, false, "", kQ, false}, 1,
         0},
        {"two: right first key of the second",
         two,
         {{TypeKeys, "vlq"}},
         {0, "q", 1, false, "", kQ, true},
         1,
         0},
        {"two: right through", two, {{TypeKeys, "vlqq"}}, {0, "", 0, false, "", kV, false}, 0, 1},
        {"two: wrong second key of the second syllable",
         two,
         {{TypeKeys, "vlqx"}},
         {1, "q", 1, true, "秋", kQ, true},
         1,
         0},
        {"two: wrong first key of the second syllable",
         two,
         {{TypeKeys, "vlx"}},
         {1, "", 0, true, "q", kQ, false},
         1,
         0},
        {"two: backspace in the second syllable keeps the first done",
         two,
         {{TypeKeys, "vlq"}, {Backspace, ""}, {Backspace, ""}},
         {0, "", 0, false, "", kQ, false},
         1,
         0},
        {"three: two right", three, {{TypeKeys, "vlqq"}}, {0, "", 0, false, "", kU, false}, 2, 0},
        {"three: right through",
         three,
         {{TypeKeys, "vlqquu"}},
         {0, "", 0, false, "", kV, false},
         0,
         1},
        {"three: a wrong first key of the third, then Backspace, keeps two typed",
         three,
         {{TypeKeys, "vlqqx"}, {Backspace, ""}},
         {1, "", 0, true, "u", kU, false},
         2,
         0},
        {"three: wrong second key of the third syllable",
         three,
         {{TypeKeys, "vlqqux"}},
         {1, "u", 1, true, "书", kU, true},
         2,
         0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TBox box(row.prompt);
        box.Start();
        Play(box, row.steps);
        ExpectSeen(box, row.seen);
        EXPECT_EQ(box.Drill.At(), row.at);
        EXPECT_EQ(box.Drill.Expected(), row.prompt[size_t(row.at)].Code);
        EXPECT_EQ(box.Finished, row.finished);
    }
}

TEST(DrillEngine, EachSyllableOfAPromptIsShownToTheRecordAsItsTurnComes)
{
    TBox box(TPrompt{{"zhuang", "vl"}, {"qiu", "qq"}});
    box.Start();
    box.Type("vlqx");
    std::vector<std::pair<TRecordStep::TKind, int>> seen;
    for (const TRecordStep &step : box.Record)
        seen.push_back({step.Kind, step.Syllable});
    const std::vector<std::pair<TRecordStep::TKind, int>> expected = {
        {TRecordStep::Shown, 0}, {TRecordStep::Right, 0}, {TRecordStep::Right, 0},
        {TRecordStep::Shown, 1}, {TRecordStep::Right, 1}, {TRecordStep::Wrong, 1},
        {TRecordStep::Right, 1},
    };
    EXPECT_EQ(seen, expected);
}

// The hint modes: at once lights each next key as it is due; delayed lights it at the timer's
// tick or after a wrong key; after a miss only after a wrong key.
TEST(DrillEngine, HintModesLightTheNextKeyWhenItIsDue)
{
    const struct
    {
        const char *name;
        int mode;
        TSteps steps;
        bool tick;
        int key;
        bool label;
        TTimerStep timer;
    } rows[] = {
        {"at once", hmImmediate, {}, false, kV, false, TTimerStep::Stop},
        {"delayed: nothing at first", hmDelayed, {}, false, -1, false, TTimerStep::Start},
        {"delayed: the first key at the tick", hmDelayed, {}, true, kV, false, TTimerStep::Keep},
        {"delayed: the typed key stays lit", hmDelayed, {{TypeKeys, "v"}}, false, kV, false,
         TTimerStep::Start},
        {"delayed: the second key at the tick", hmDelayed, {{TypeKeys, "v"}}, true, kL, true,
         TTimerStep::Keep},
        {"delayed: lit at once after a wrong key", hmDelayed, {{TypeKeys, "x"}}, false, kV, false,
         TTimerStep::Stop},
        {"after a miss: nothing at first", hmAfterMiss, {}, false, -1, false, TTimerStep::Stop},
        {"after a miss: lit after a wrong key", hmAfterMiss, {{TypeKeys, "vx"}}, false, kL, true,
         TTimerStep::Stop},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TBox box(TPrompt{{"zhuang", "vl"}});
        box.Start(row.mode);
        Play(box, row.steps);
        const TDrillAnswer answer = row.tick ? box.Drill.Tick() : box.Last;
        EXPECT_EQ(answer.LitKey, row.key);
        EXPECT_EQ(answer.LitLabel, row.label);
        EXPECT_EQ(answer.Timer, row.timer);
    }
}

// The keys are lit and unlit in the order the window's picture is drawn in: the typed key, then
// the next one; a new syllable starts from no key.
TEST(DrillEngine, KeyStepsComeInTheOrderOfTheNestedChanges)
{
    TBox box(TPrompt{{"qiu", "qq"}});
    box.Start();
    using TSteps = std::vector<std::pair<int, bool>>;
    const auto steps = [&box] {
        TSteps steps;
        for (const TKeyStep &step : box.Last.Keys)
            steps.push_back({step.Slot, step.Label});
        return steps;
    };
    // New syllable: unlight; unlight; the first key without label.
    EXPECT_EQ(steps(), TSteps({{-1, false}, {-1, false}, {kQ, false}}));
    // Wrong first key: the typed key, then the second key with label; the box emptied runs the
    // new syllable's steps.
    box.Type("w");
    EXPECT_EQ(steps(), TSteps({{-1, false},
                               {22, false},
                               {-1, false},
                               {kQ, true},
                               {-1, false},
                               {-1, false},
                               {kQ, false}}));
    // Wrong second key after a right first: the typed key, then the box set back to q runs the
    // one-key steps.
    box.Type("q");
    box.Type("w");
    EXPECT_EQ(steps(), TSteps({{-1, false}, {22, false}, {-1, false}, {kQ, false}, {-1, false},
                               {kQ, true}}));
}

// A wrong key that is the capital of the right one shows the Caps Lock note until the next change.
TEST(DrillEngine, TheCapsLockNoteShowsForTheCapitalOfTheRightKey)
{
    const struct
    {
        const char *keys;
        bool note;
    } rows[] = {
        {"V", true}, {"X", false}, {"x", false}, {"vL", true}, {"vX", false}, {"Vv", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.keys);
        TBox box(TPrompt{{"zhuang", "vl"}});
        box.Start();
        box.Type(row.keys);
        EXPECT_EQ(box.Last.CapsLock, row.note);
    }
}

TEST(DrillEngine, NothingHappensWithoutAPrompt)
{
    TDrill drill;
    EXPECT_FALSE(drill.Active());
    EXPECT_EQ(drill.Expected(), "");
    for (const TDrillAnswer &answer : {drill.Type("q"), drill.Tick(), drill.Start({})}) {
        EXPECT_TRUE(answer.Keys.empty());
        EXPECT_TRUE(answer.Record.empty());
        EXPECT_EQ(answer.Beeps, 0);
        EXPECT_FALSE(answer.BoxChanged);
        EXPECT_FALSE(answer.Finished);
    }
}
