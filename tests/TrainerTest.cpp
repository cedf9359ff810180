// The session without a window: events in, views out.
#include "Fixture.h"

#include "core/Settings.h"
#include "session/Trainer.h"
#include "toolkit/Seam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const char kTrainerWords[] =
    "我=wo=900\r\n们=men=800\r\n中=zhong=700\r\n国=guo=600\r\n人=ren=500\r\n"
    "我们=wo men=1000\r\n中国=zhong guo=100\r\n中国人=zhong guo ren=10\r\n";

class TTrainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.CopyShippedData();
        folder.Write("words.txt", Ansi(kTrainerWords));
        folder.Write("短文.txt", Ansi("我们中国人。\r\n中国人我们。\r\n"));
        // The first of any choice, every time.
        Seam().Random = [](std::uint32_t) { return 0u; };
    }

    // Starts a session on the settings file's bytes.
    const TView &Start(const AnsiString &settingsBytes = "")
    {
        if (!settingsBytes.empty())
            folder.Write("Morvaunt.ini", settingsBytes);
        settings = std::make_unique<TSettings>(folder.Path() + "Morvaunt.ini");
        trainer.Settings = settings.get();
        trainer.RecordFile = folder.Path() + "Morvaunt.db";
        trainer.FrequencyFile = folder.Path() + "freq.txt";
        // Every cell of the row is 30 pixels wide, of 300.
        trainer.Row = {[](const TPromptCell &) { return 30; }, 300};
        trainer.OnNotice = [this](const AnsiString &message) { notices.push_back(message); };
        trainer.Load(ReadChoices(*settings));
        return trainer.Start();
    }

    AnsiString Expected() const { return trainer.Drill().Expected(); }

    TAppFolder folder;
    TSeamRecorder seam;
    std::unique_ptr<TSettings> settings;
    TTrainer trainer;
    std::vector<AnsiString> notices;
};

TKeyPress Tab()
{
    TKeyPress key;
    key.Key = '\t';
    return key;
}

// Each event of a syllable's answer, and the view it leaves: the keys lit, the box, the hint and
// the beeps; a right pair asks the next syllable at once.
TEST_F(TTrainerTest, TheViewFollowsEachKeyOfASyllable)
{
    const TView &view = Start();
    ASSERT_TRUE(trainer.Drilling());
    EXPECT_EQ(view.Kind, TPracticeKind::Syllables);
    const AnsiString first = view.Syllable, code = Expected();
    ASSERT_EQ(code.size(), 2u);
    EXPECT_EQ(trainer.CodeOf(first), code);
    EXPECT_EQ(view.LitKey, KeySlotOf(code[0]));
    EXPECT_FALSE(view.LitLabel);
    const int prompt = view.PromptId;

    // A wrong first key: a beep, the box emptied, the right letter as the hint.
    const char wrong = code[0] == 'x' ? 'y' : 'x';
    trainer.Type(AnsiString(1, wrong));
    EXPECT_EQ(view.Beeps, 1);
    EXPECT_TRUE(view.BoxChanged);
    EXPECT_EQ(view.Box, "");
    EXPECT_TRUE(view.HintShown);
    EXPECT_EQ(view.PromptId, prompt);

    // The right first key lights the second with its label.
    trainer.Type(code.substr(0, 1));
    EXPECT_EQ(view.Beeps, 0);
    EXPECT_EQ(view.LitKey, KeySlotOf(code[1]));
    EXPECT_TRUE(view.LitLabel);

    // Tab shows the answer: both keys lit, the box emptied, the hint the syllable's parts.
    const TView &shown = trainer.Key(Tab());
    EXPECT_TRUE(shown.BoxChanged);
    EXPECT_EQ(shown.Box, "");
    EXPECT_NE(shown.Hint.find(first + Ansi("：")), AnsiString::npos) << shown.Hint;
    EXPECT_EQ(shown.LitKey, KeySlotOf(code[1]));
    EXPECT_EQ(shown.AlsoLit, code[0] == code[1] ? -1 : KeySlotOf(code[0]));
    EXPECT_EQ(shown.Use.Action, TKeyUse::Drop);

    // The pair typed: the next syllable, asked at once, in one event.
    trainer.Type(code);
    EXPECT_EQ(view.PromptId, prompt + 1);
    EXPECT_EQ(view.Box, "");
    EXPECT_FALSE(view.HintShown);
    EXPECT_EQ(view.LitKey, KeySlotOf(Expected()[0]));
    EXPECT_NE(view.Status.find(Ansi("本次答对 1")), AnsiString::npos) << view.Status;
    EXPECT_TRUE(notices.empty());
}

// Under 词语 the row is the word's, and each syllable typed moves the current cell; a scheme
// switch keeps the word and what was typed of it, and asks the rest in the new codes.
TEST_F(TTrainerTest, ASchemeSwitchInAWordKeepsTheWordAndTheSyllablesTyped)
{
    const TView &view = Start(Ansi("[常规]\r\n练习内容=词语\r\n"));
    ASSERT_EQ(view.Kind, TPracticeKind::Words);
    ASSERT_GE(view.Cells.size(), 2u);
    EXPECT_EQ(view.CurrentCell, 0);
    const int prompt = view.PromptId;
    const AnsiString second = trainer.Drill().Prompt()[1].Syllable;
    trainer.Type(Expected());
    EXPECT_EQ(view.CurrentCell, 1);
    EXPECT_EQ(view.PromptId, prompt);

    trainer.UseScheme(LoadUsableScheme(Ansi("自然码"), trainer.Syllables()));
    EXPECT_EQ(trainer.Scheme().Name, Ansi("自然码"));
    EXPECT_EQ(view.PromptId, prompt) << "the same word";
    EXPECT_EQ(view.CurrentCell, 1) << "the first syllable stays typed";
    EXPECT_EQ(trainer.Drill().Prompt()[1].Syllable, second);
    EXPECT_EQ(Expected(), trainer.CodeOf(second));
    trainer.Type(Expected());
    EXPECT_NE(view.PromptId, prompt) << "typed through in the new codes";
}

// Under 文章 a scheme switch keeps the line, and under 课程 the course's keys and the status line
// are the new scheme's at once.
TEST_F(TTrainerTest, ASchemeSwitchInATextUnderTheCourseMarksTheNewSchemesKeys)
{
    const TView &view = Start(Ansi("[常规]\r\n练习内容=文章\r\n选题方式=课程\r\n"));
    ASSERT_EQ(view.Kind, TPracticeKind::Text);
    // From the start: the course's stage and its locked keys.
    EXPECT_NE(view.Status.find(Ansi("课程第 1 级，6/26 键")), AnsiString::npos) << view.Status;
    EXPECT_TRUE(view.Dimmed.any());
    const int prompt = view.PromptId;
    trainer.Type(Expected());
    const auto dimmedBefore = view.Dimmed;
    const AnsiString statusBefore = view.Status;

    trainer.UseScheme(LoadUsableScheme(Ansi("智能ABC"), trainer.Syllables()));
    EXPECT_EQ(view.PromptId, prompt);
    EXPECT_EQ(view.CurrentCell, 1);
    EXPECT_TRUE(view.Dimmed.any());
    EXPECT_NE(view.Status.find(Ansi("课程第 1 级")), AnsiString::npos) << view.Status;
    // The keys locked are the new scheme's: those its first course does not use.
    EXPECT_EQ(view.Dimmed, trainer.Asker().Dimmed());
    EXPECT_NE(view.Dimmed, dimmedBefore) << statusBefore << " / " << view.Status;
}

// What cannot be used is told through OnNotice, once, and the drill goes on.
TEST_F(TTrainerTest, AMissingFrequencyTableIsToldOnceAndTheDrillGoesOn)
{
    folder.Remove("freq.txt");
    const TView &view = Start(Ansi("[常规]\r\n选题方式=常用优先\r\n"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("freq.txt"), AnsiString::npos) << notices[0];
    for (int i = 0; i < 3; ++i)
        trainer.Type(Expected());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_NE(view.Status.find(Ansi("本次答对 3")), AnsiString::npos) << view.Status;
    EXPECT_TRUE(seam.Messages.empty()) << "no box";
}

// Each choice made through the trainer is kept by the settings' one rule: a choice left as the
// file means it writes nothing, another is written at once, and the scheme at close.
TEST_F(TTrainerTest, ChoicesAreKeptOnlyWhenTheyChange)
{
    const AnsiString start =
        Ansi("[常规]\r\n提示方式=") + Ansi(kHintModeNames[hmImmediate]) + "\r\n";
    Start(start);
    trainer.SetHintMode(hmImmediate);
    trainer.ChoosePick(TPickMode::Random);
    trainer.SetCharacters(false, false);
    trainer.ChooseFocus(TFocus());
    EXPECT_EQ(folder.Settings(), start);

    trainer.SetHintMode(hmAfterMiss);
    trainer.ChoosePick(TPickMode::Frequent);
    trainer.SetCharacters(true, false);
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n提示方式=") + Ansi(kHintModeNames[hmAfterMiss]) +
                                     Ansi("\r\n选题方式=") + PickModeName(TPickMode::Frequent) +
                                     Ansi("\r\n显示汉字=1\r\n"));
    trainer.Close();
    EXPECT_NE(folder.Settings().find(Ansi("编码方案=鹤氏双拼")), AnsiString::npos);
}

// In each practice a wrong key beeps and leaves the prompt where it is, and the right keys type it
// through, a syllable at a time, to the next prompt of the same practice. In a text the syllables
// typed reach the text's place, which the close keeps.
class TTypedThroughTest : public TTrainerTest
{
protected:
    // settings: the settings file (UTF-8), where 短文.txt stands for the test's copy of it;
    // place: what the file says of 文章位置 after one syllable of the next prompt and a close.
    void Check(const char *settings, TPracticeKind kind, const char *place)
    {
        AnsiString bytes = Ansi(settings);
        const AnsiString text = Ansi("短文.txt");
        const size_t at = bytes.find(text);
        if (at != AnsiString::npos)
            bytes.replace(at, text.size(), folder.Path() + text);
        const TView &view = Start(bytes);
        ASSERT_EQ(view.Kind, kind);
        const int prompt = view.PromptId;
        const size_t syllables = trainer.Drill().Prompt().size();
        ASSERT_GE(syllables, 1u);

        const char wrong = Expected()[0] == 'x' ? 'y' : 'x';
        trainer.Type(AnsiString(1, wrong));
        EXPECT_EQ(view.Beeps, 1);
        EXPECT_EQ(view.PromptId, prompt);
        EXPECT_EQ(view.CurrentCell, 0);

        // Within the row each syllable typed moves the current cell on.
        int cell = view.CurrentCell;
        for (size_t i = 0; i < syllables; ++i) {
            EXPECT_EQ(view.PromptId, prompt) << i;
            trainer.Type(Expected());
            EXPECT_EQ(view.Beeps, 0);
            if (i + 1 < syllables) {
                EXPECT_GT(view.CurrentCell, cell) << i;
                cell = view.CurrentCell;
            }
        }
        EXPECT_EQ(view.PromptId, prompt + 1);
        EXPECT_EQ(view.Kind, kind);
        trainer.Type(Expected());
        trainer.Close();
        if (place)
            EXPECT_NE(folder.Settings().find(Ansi(place)), AnsiString::npos) << folder.Settings();
        else
            EXPECT_EQ(folder.Settings().find(Ansi("文章位置")), AnsiString::npos);
        EXPECT_TRUE(notices.empty());
    }
};

TEST_F(TTypedThroughTest, Syllables)
{
    Check("[常规]\r\n", TPracticeKind::Syllables, nullptr);
}

TEST_F(TTypedThroughTest, Words)
{
    Check("[常规]\r\n练习内容=词语\r\n", TPracticeKind::Words, nullptr);
}

TEST_F(TTypedThroughTest, TextKeepsThePlaceTyped)
{
    Check("[常规]\r\n练习内容=文章\r\n文章=短文.txt\r\n", TPracticeKind::Text, "文章位置=1:1");
}

} // namespace
