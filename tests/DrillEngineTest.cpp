#include "core/Drill.h"
#include "Fixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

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
    // A key pressed in the box: the drill is asked first, then the box does as told, as the
    // window's box does: types the key's text as ever, takes nothing, or types another text.
    void Press(const TKeyPress &key)
    {
        const TDrillAnswer answer = Drill.Key(key);
        Use = answer.Use.Action;
        Take(answer);
        if (answer.Use.Action == TKeyUse::Type)
            Insert(answer.Use.Text);
        else if (answer.Use.Action == TKeyUse::Usual && key.Text.size() == 1 && key.Text[0] >= ' ')
            Insert(key.Text);
    }

    AnsiString Labels[kKeyCount];
    TDrill Drill;
    AnsiString Text;
    int Caret = 0;
    int Beeps = 0;
    int Finished = 0;
    TDrillAnswer Last;
    std::vector<TRecordStep> Record;
    TKeyUse::TAction Use = TKeyUse::Usual; // what the last key pressed was told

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
        TPrompt prompt = {{"zhuang", "vl"}};
    } rows[] = {
        {"at once", hmImmediate, {}, false, kV, false, TTimerStep::Stop},
        {"at once: the next syllable lit", hmImmediate, {{TypeKeys, "vl"}}, false, kQ, false,
         TTimerStep::Stop, {{"zhuang", "vl"}, {"qiu", "qq"}}},
        {"delayed: nothing at first", hmDelayed, {}, false, -1, false, TTimerStep::Start},
        {"delayed: the first key at the tick", hmDelayed, {}, true, kV, false, TTimerStep::Keep},
        {"delayed: the typed key stays lit", hmDelayed, {{TypeKeys, "v"}}, false, kV, false,
         TTimerStep::Start},
        {"delayed: the second key at the tick", hmDelayed, {{TypeKeys, "v"}}, true, kL, true,
         TTimerStep::Keep},
        {"delayed: lit at once after a wrong key", hmDelayed, {{TypeKeys, "x"}}, false, kV, false,
         TTimerStep::Stop},
        {"delayed: lit at once after a wrong second key", hmDelayed, {{TypeKeys, "vx"}}, false,
         kL, true, TTimerStep::Stop},
        {"delayed: a wrong key lights the rest of the syllable", hmDelayed, {{TypeKeys, "xv"}},
         false, kL, true, TTimerStep::Stop},
        {"after a miss: nothing at first", hmAfterMiss, {}, false, -1, false, TTimerStep::Stop},
        {"after a miss: the typed key stays lit", hmAfterMiss, {{TypeKeys, "v"}}, false, kV, false,
         TTimerStep::Stop},
        {"after a miss: lit after a wrong first key", hmAfterMiss, {{TypeKeys, "x"}}, false, kV,
         false, TTimerStep::Stop},
        {"after a miss: then the second key too", hmAfterMiss, {{TypeKeys, "xv"}}, false, kL, true,
         TTimerStep::Stop},
        {"after a miss: lit after a wrong key", hmAfterMiss, {{TypeKeys, "vx"}}, false, kL, true,
         TTimerStep::Stop},
        // A wrong key of one syllable makes no key of the next due.
        {"after a miss: the next syllable starts unlit", hmAfterMiss, {{TypeKeys, "xvl"}}, false,
         -1, false, TTimerStep::Stop, {{"zhuang", "vl"}, {"qiu", "qq"}}},
        {"delayed: the next syllable waits again", hmDelayed, {{TypeKeys, "xvl"}}, false, -1, false,
         TTimerStep::Start, {{"zhuang", "vl"}, {"qiu", "qq"}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TBox box(row.prompt);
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

namespace {

// A key as the window's box reports it: the key's letter, what it types, and the modifiers held
// ('S'hift, 'C'trl, 'A'lt, 'M'eta).
TKeyPress KeyOf(char key, const char *text, const char *held = "")
{
    TKeyPress press;
    press.Key = key;
    press.Text = text;
    for (; *held; ++held) {
        press.Shift |= *held == 'S';
        press.Ctrl |= *held == 'C';
        press.Alt |= *held == 'A';
        press.Meta |= *held == 'M';
    }
    return press;
}

const TKeyPress kTab = KeyOf('\t', "\t");

} // namespace

// Keys pressed in turn while zhuang (v then l) is expected: what the box takes, what is told to
// the record, and what the learner sees.
TEST(DrillEngine, KeysThatAreNotAnswers)
{
    using R = TRecordStep;
    const char kAsked = kAnswerAsked;
    const struct
    {
        const char *name;
        std::vector<TKeyPress> keys;
        TKeyUse::TAction use; // of the last key
        const char *box;
        int beeps;
        std::vector<std::pair<R::TKind, char>> record; // after Shown; Right names its slot's key
        // (the box given its first key back tells it again; the record counts it once)
        bool note;
        const char *hint; // "" for none shown
        int lit, alsoLit;
    } rows[] = {
        {"Alt+V", {KeyOf('V', "v", "A")}, TKeyUse::Drop, "", 0, {}, false, "", kV, -1},
        {"Alt+P, a wrong letter", {KeyOf('P', "p", "A")}, TKeyUse::Drop, "", 0, {}, false, "", kV, -1},
        {"Ctrl+V", {KeyOf('V', "\x16", "C")}, TKeyUse::Drop, "", 0, {}, false, "", kV, -1},
        {"Ctrl+Shift+V", {KeyOf('V', "\x16", "CS")}, TKeyUse::Drop, "", 0, {}, false, "", kV, -1},
        {"Meta+V", {KeyOf('V', "v", "M")}, TKeyUse::Drop, "", 0, {}, false, "", kV, -1},
        {"Alt+;", {KeyOf(';', ";", "A")}, TKeyUse::Drop, "", 0, {}, false, "", kV, -1},
        {"Alt+ a letter of another layout", {KeyOf(0, "\xd6\xd0", "A")}, TKeyUse::Drop, "", 0, {},
         false, "", kV, -1},
        {"Alt+X after the right first key", {KeyOf('V', "v"), KeyOf('X', "x", "A")},
         TKeyUse::Drop, "v", 0, {{R::Right, 'v'}}, false, "", kL, -1},
        {"Caps Lock: the right first key", {KeyOf('V', "V")}, TKeyUse::Type, "v", 0,
         {{R::Right, 'v'}}, true, "", kL, -1},
        {"Caps Lock: the right pair", {KeyOf('V', "V"), KeyOf('L', "L")}, TKeyUse::Type, "", 0,
         {{R::Right, 'v'}, {R::Right, 'l'}, {R::Shown, 0}}, true, "", kV, -1},
        {"Caps Lock: a wrong first key", {KeyOf('X', "X")}, TKeyUse::Type, "", 1,
         {{R::Wrong, 'x'}}, true, "v", kV, -1},
        {"Caps Lock: a wrong second key", {KeyOf('V', "V"), KeyOf('X', "X")}, TKeyUse::Type, "v", 1,
         {{R::Right, 'v'}, {R::Wrong, 'x'}, {R::Right, 'v'}}, true, "两", kL, -1},
        {"Caps Lock with Shift types small letters", {KeyOf('V', "v", "S")}, TKeyUse::Usual, "v", 0,
         {{R::Right, 'v'}}, true, "", kL, -1},
        {"Caps Lock, then off", {KeyOf('V', "V"), KeyOf('L', "l")}, TKeyUse::Usual, "", 0,
         {{R::Right, 'v'}, {R::Right, 'l'}, {R::Shown, 0}}, false, "", kV, -1},
        {"Shift+V: the capital of the right key", {KeyOf('V', "V", "S")}, TKeyUse::Usual, "", 1,
         {{R::Wrong, 'V'}}, true, "v", kV, -1},
        {"Shift+X", {KeyOf('X', "X", "S")}, TKeyUse::Usual, "", 1, {{R::Wrong, 'X'}}, false, "v",
         kV, -1},
        {"Shift+L after the right first key", {KeyOf('V', "v"), KeyOf('L', "L", "S")},
         TKeyUse::Usual, "v", 1, {{R::Right, 'v'}, {R::Wrong, 'L'}, {R::Right, 'v'}}, true, "两",
         kL, -1},
        {"Tab", {kTab}, TKeyUse::Drop, "", 0, {{R::Wrong, kAsked}, {R::Wrong, kAsked}}, false,
         "zhuang：zh → V，uang → L", kL, kV},
        {"Shift+Tab", {KeyOf('\t', "\t", "S")}, TKeyUse::Drop, "", 0,
         {{R::Wrong, kAsked}, {R::Wrong, kAsked}}, false, "zhuang：zh → V，uang → L", kL, kV},
        {"Tab twice counts once", {kTab, kTab}, TKeyUse::Drop, "", 0,
         {{R::Wrong, kAsked}, {R::Wrong, kAsked}}, false, "zhuang：zh → V，uang → L", kL, kV},
        {"Tab after the right first key: the pair from its start", {KeyOf('V', "v"), kTab},
         TKeyUse::Drop, "", 0, {{R::Right, 'v'}, {R::Wrong, kAsked}, {R::Wrong, kAsked}}, false,
         "zhuang：zh → V，uang → L", kL, kV},
        {"Tab, then the first key: the answer stays", {kTab, KeyOf('V', "v")}, TKeyUse::Usual, "v",
         0, {{R::Wrong, kAsked}, {R::Wrong, kAsked}, {R::Right, 'v'}}, false,
         "zhuang：zh → V，uang → L", kL, -1},
        {"Tab, then a wrong key: a beep, the answer stays", {kTab, KeyOf('X', "x")},
         TKeyUse::Usual, "", 1, {{R::Wrong, kAsked}, {R::Wrong, kAsked}, {R::Wrong, 'x'}}, false,
         "zhuang：zh → V，uang → L", kV, -1},
        {"Tab, then the pair: the next syllable, no hint", {kTab, KeyOf('V', "v"), KeyOf('L', "l")},
         TKeyUse::Usual, "", 0,
         {{R::Wrong, kAsked}, {R::Wrong, kAsked}, {R::Right, 'v'}, {R::Right, 'l'}, {R::Shown, 0}},
         false, "", kV, -1},
        {"Ctrl+Tab is no answer key", {KeyOf('\t', "\t", "C")}, TKeyUse::Usual, "", 0, {}, false,
         "", kV, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TBox box(TPrompt{{"zhuang", "vl"}});
        box.Drill.Explain = [](const TPromptSyllable &shown) {
            EXPECT_EQ(shown.Syllable, "zhuang");
            return Ansi("zhuang：zh → V，uang → L");
        };
        box.Start();
        for (const TKeyPress &key : row.keys)
            box.Press(key);
        EXPECT_EQ(box.Use, row.use);
        EXPECT_EQ(box.Text, row.box);
        EXPECT_EQ(box.Beeps, row.beeps);
        ASSERT_FALSE(box.Record.empty());
        EXPECT_EQ(box.Record.front().Kind, R::Shown);
        std::vector<std::pair<R::TKind, char>> record;
        for (size_t i = 1; i < box.Record.size(); ++i) {
            const R &step = box.Record[i];
            record.emplace_back(step.Kind, step.Kind == R::Wrong   ? step.Pressed
                                           : step.Kind == R::Right ? "vl"[step.Key]
                                                                   : 0);
        }
        EXPECT_EQ(record, row.record);
        EXPECT_EQ(box.Last.CapsLock, row.note);
        EXPECT_EQ(box.Last.HintShown, *row.hint != 0);
        if (*row.hint) {
            EXPECT_EQ(box.Last.Hint, Ansi(row.hint));
        }
        EXPECT_EQ(box.Last.LitKey, row.lit);
        EXPECT_EQ(box.Last.AlsoLit, row.alsoLit);
    }
}

// Tab lights both keys; the next change returns the first one to normal, as a key step of its own,
// after the lit key's.
TEST(DrillEngine, TabLightsBothKeysAndTheNextKeyUnlightsBoth)
{
    TBox box(TPrompt{{"zhuang", "vl"}});
    box.Start();
    const TDrillAnswer shown = box.Drill.Key(kTab);
    ASSERT_FALSE(shown.Keys.empty());
    const std::vector<TKeyStep> end(shown.Keys.end() - 3, shown.Keys.end());
    EXPECT_EQ(end[0].Slot, -1);
    EXPECT_EQ(end[1].Slot, kV);
    EXPECT_FALSE(end[1].Label);
    EXPECT_TRUE(end[1].Lit);
    EXPECT_EQ(end[2].Slot, kL);
    EXPECT_TRUE(end[2].Label);
    EXPECT_TRUE(shown.Asked);
    EXPECT_EQ(shown.Timer, TTimerStep::Stop);
    EXPECT_FALSE(box.Drill.Key(kTab).Asked) << "once a syllable";

    const TDrillAnswer typed = box.Drill.Type("v");
    ASSERT_GE(typed.Keys.size(), 2u);
    EXPECT_EQ(typed.Keys[0].Slot, -1);
    EXPECT_EQ(typed.Keys[1].Slot, kV);
    EXPECT_FALSE(typed.Keys[1].Lit);
    EXPECT_EQ(typed.AlsoLit, -1);
}

// Without a way to tell the parts, the answer gives the pinyin and the keys; a code of one key
// lights that key alone.
TEST(DrillEngine, TheAnswerWithoutPartsGivesTheKeys)
{
    TBox box(TPrompt{{"xing", "x;"}}, true);
    box.Start();
    box.Press(kTab);
    EXPECT_EQ(box.Last.Hint, Ansi("xing：xing → X ;"));
    EXPECT_EQ(box.Last.LitKey, kSemicolonSlot);
    EXPECT_EQ(box.Last.AlsoLit, 23);

    TBox same(TPrompt{{"chi", "ii"}});
    same.Start();
    same.Press(kTab);
    EXPECT_EQ(same.Last.LitKey, 8);
    EXPECT_TRUE(same.Last.LitLabel);
    EXPECT_EQ(same.Last.AlsoLit, -1) << "one key, lit once";

    TDrill idle;
    const TDrillAnswer nothing = idle.Key(kTab);
    EXPECT_EQ(nothing.Use.Action, TKeyUse::Drop) << "the focus stays all the same";
    EXPECT_TRUE(nothing.Record.empty());
}

// The answer asked for with Tab belongs to its syllable: the next one of the prompt starts without
// it, tells its own wrong keys, and may be asked for again.
TEST(DrillEngine, TheAnswerAskedForEndsWithItsSyllable)
{
    TBox box(TPrompt{{"zhuang", "vl"}, {"qiu", "qq"}});
    box.Start();
    box.Press(kTab);
    EXPECT_TRUE(box.Last.HintShown);
    box.Type("vl");
    EXPECT_EQ(box.Drill.At(), 1);
    EXPECT_FALSE(box.Last.HintShown);
    box.Type("x");
    EXPECT_TRUE(box.Last.HintShown);
    EXPECT_EQ(box.Last.Hint, "q");
    EXPECT_TRUE(box.Drill.Key(kTab).Asked) << "once a syllable, the second too";
}

// A prompt recoded under another scheme goes on from the syllable being answered.
TEST(DrillEngine, ARecodedPromptGoesOnFromTheSyllableBeingAnswered)
{
    TScheme scheme;
    TStringList lines;
    for (const char *line : {"zh=a", "uang=b", "iu=c", "ong=d"})
        lines.Add(line);
    FillSchemeTables(lines, scheme.Tables());
    TBox box(TPrompt{{"zhuang", "vl"}, {"qiu", "qq"}, {"zhong", "vs"}});
    box.Start();
    EXPECT_EQ(RecodedPrompt(box.Drill, scheme.Tables(), false).size(), 3u);
    box.Type("vl");
    // The whole prompt in the new codes; started again at the syllable being answered, the one
    // typed stays typed.
    const TPrompt recoded = RecodedPrompt(box.Drill, scheme.Tables(), false);
    ASSERT_EQ(recoded.size(), 3u);
    EXPECT_EQ(recoded[0].Code, "ab");
    EXPECT_EQ(recoded[1].Syllable, "qiu");
    EXPECT_EQ(recoded[1].Code, "qc");
    EXPECT_EQ(recoded[2].Syllable, "zhong");
    EXPECT_EQ(recoded[2].Code, "ad");
    TDrill drill;
    drill.Start(recoded, box.Drill.At());
    EXPECT_EQ(drill.At(), 1);
    EXPECT_EQ(drill.Expected(), "qc");
}
