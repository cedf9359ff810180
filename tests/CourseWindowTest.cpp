#include "Fixture.h"

#include "app/StatsCommand.h"
#include "focus/FocusWindow.h"
#include "toolkit/Seam.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

class TCourseWindowTest : public TWindowTest
{
protected:
    void Prepare(const char *settings)
    {
        folder.CopyShippedData();
        if (settings)
            folder.Write("Morvaunt.ini", Ansi(settings));
    }

    // Answers the syllable shown, right at once.
    void Answer() { QTest::keyClicks(Box(), form->Expected().c_str()); }

    AnsiString Status() const { return form->lblStatus.Caption(); }

    // As Prepare, with the shipped word table.
    void PrepareWords(const char *settings)
    {
        Prepare(settings);
        ASSERT_TRUE(QFile::copy(QStringLiteral(MORVAUNT_DATA_DIR "words.txt"),
                                ToUnicode(folder.Path() + "words.txt")));
    }

    // Answers 40 prompts of 词语 practice: each is a word, and each of its syllables one the
    // course and the focus would ask.
    void AnswerWords()
    {
        int words = 0;
        for (int i = 0; i < 40; ++i) {
            const TPrompt prompt = form->Trainer.Drill().Prompt();
            ASSERT_FALSE(prompt.empty());
            words += prompt.size() >= 2;
            for (const TPromptSyllable &syllable : prompt) {
                EXPECT_TRUE(form->Trainer.Asker().CourseFocus().Allows(form->Trainer.Syllables().IndexOf(syllable.Syllable)))
                    << syllable.Syllable;
                EXPECT_EQ(form->Expected(), syllable.Code);
                Answer();
            }
        }
        EXPECT_EQ(words, 40) << "words, not single syllables, are asked";
    }

    // A point on a key's face away from its texts, and the same point of the plain face.
    QColor FaceAt(int slot) const
    {
        const TKeyInfo &key = form->KB->FKeyInfo[slot];
        return PixelAt(key.Left + 62, key.Top + 8);
    }
    // The lit key shows the other face.
    QColor PlainFace(int slot) const
    {
        return (slot == form->KB->FHighlighted ? form->KB->FHighlightBitmap : form->KB->FNormalBitmap)
            .Image()
            .pixelColor(62, 8);
    }
    QColor EdgeAt(int slot) const
    {
        const TKeyInfo &key = form->KB->FKeyInfo[slot];
        return PixelAt(key.Left, key.Top + 35);
    }
};

const QColor kOutline(0x1F, 0x4E, 0x9F);

TEST_F(TCourseWindowTest, CourseAsksUnlockedSyllablesDimsLockedKeysAndUnlocksOneByOne)
{
    Prepare("[常规]\r\n选题方式=课程\r\n");
    StartWindow();
    EXPECT_TRUE(form->mnuCourse.Checked());
    EXPECT_FALSE(form->mnuWeakFirst.Checked());
    const TCourse &course = form->Trainer.Asker().CourseFocus().CourseState();
    ASSERT_EQ(course.Stage(), 1);
    ASSERT_EQ(course.UnlockedKeys(), 6);
    const int keys = int(course.KeyOrder().size());
    EXPECT_EQ(keys, 26);
    EXPECT_NE(Status().find(Ansi("课程第 1 级，6/26 键")), AnsiString::npos) << Status();
    // The picture: the locked keys under a wash, the unlocked ones as always.
    for (int slot : course.KeyOrder()) {
        EXPECT_EQ(form->KB->Dimmed(slot), !course.KeyUnlocked(slot)) << slot;
        if (course.KeyUnlocked(slot))
            EXPECT_EQ(FaceAt(slot), PlainFace(slot)) << slot;
        else
            EXPECT_GT(std::abs(FaceAt(slot).lightness() - PlainFace(slot).lightness()), 20) << slot;
    }
    // Fluent, right answers: each syllable asked has both keys unlocked, and the keys come in
    // one stage at a time, each said once in the status line.
    int unlocked = 6, told = 0;
    for (int i = 0; i < 400 && unlocked < 9; ++i) {
        const AnsiString code = form->Expected();
        ASSERT_TRUE(course.KeyUnlocked(KeySlotOf(code[0])) &&
                    course.KeyUnlocked(KeySlotOf(code[1])))
            << form->lbl1.Caption() << " " << code;
        Answer();
        const bool isNew = Status().find(Ansi("新键 ")) != AnsiString::npos;
        if (course.UnlockedKeys() > unlocked) {
            EXPECT_TRUE(isNew) << Status();
            const int added = course.KeyOrder()[size_t(unlocked)];
            EXPECT_NE(Status().find(Ansi("新键 ") + KeyLetter(added)), AnsiString::npos)
                << Status();
            EXPECT_FALSE(form->KB->Dimmed(added));
            EXPECT_EQ(FaceAt(added), PlainFace(added));
            ++told;
        } else {
            EXPECT_FALSE(isNew) << Status();
        }
        unlocked = course.UnlockedKeys();
    }
    EXPECT_EQ(unlocked, 9);
    EXPECT_GE(told, 1);
    EXPECT_NE(Status().find(Ansi("/26 键")), AnsiString::npos) << Status();

    // A cleared record (the file was never written here): the course starts over.
    form->Trainer.RecordCleared();
    Answer();
    EXPECT_EQ(course.Stage(), 1);
    EXPECT_EQ(course.UnlockedKeys(), 6);
    EXPECT_NE(Status().find(Ansi("课程第 1 级，6/26 键")), AnsiString::npos) << Status();
    EXPECT_TRUE(seam.Notices.empty());

    // Back to 随机: every key as before, the status line without the course.
    form->mnuRandom.Handle()->trigger();
    for (int slot = 0; slot < 26; ++slot)
        EXPECT_EQ(FaceAt(slot), PlainFace(slot)) << slot;
    EXPECT_EQ(Status().find(Ansi("课程")), AnsiString::npos) << Status();
    EXPECT_NE(folder.Settings().find(Ansi("选题方式=随机")), AnsiString::npos);
}

TEST_F(TCourseWindowTest, FocusAsksItsKeysInEitherSlotOutlinesThemAndSaysSo)
{
    // 微软双拼 puts ing on ;, and types a as o a: both slots, and a whole syllable's code.
    Prepare("[常规]\r\n编码方案=微软双拼\r\n专项=;o\r\n");
    const AnsiString before = folder.Settings();
    StartWindow();
    EXPECT_TRUE(seam.Notices.empty());
    EXPECT_NE(Status().find(Ansi("专项：O ;")), AnsiString::npos) << Status();
    for (int slot = 0; slot < kKeyCount; ++slot) {
        const bool chosen = slot == kSemicolonSlot || slot == KeySlotOf('o');
        EXPECT_EQ(form->KB->Outlined(slot), chosen) << slot;
        EXPECT_EQ(EdgeAt(slot) == kOutline, chosen) << slot;
    }
    bool semicolon = false, whole = false;
    for (int i = 0; i < 300; ++i) {
        const AnsiString code = form->Expected();
        ASSERT_TRUE(code.find(';') != AnsiString::npos || code.find('o') != AnsiString::npos)
            << form->lbl1.Caption() << " " << code;
        semicolon |= code[1] == ';';
        whole |= form->lbl1.Caption() == "a";
        Answer();
    }
    EXPECT_TRUE(semicolon);
    EXPECT_TRUE(whole);
    form->Close();
    EXPECT_EQ(folder.Settings(), before);
}

TEST_F(TCourseWindowTest, FocusTheSchemeCannotUseIsSetAsideWithAMessageAndKept)
{
    // 鹤氏双拼 puts nothing on ;.
    Prepare("[常规]\r\n专项=;\r\n");
    const AnsiString before = folder.Settings();
    StartWindow();
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_NE(seam.Notices[0].find(Ansi("专项练习所选的键（;）")), AnsiString::npos);
    EXPECT_EQ(Status().find(Ansi("专项")), AnsiString::npos) << Status();
    EXPECT_FALSE(form->KB->Outlined(kSemicolonSlot));
    std::set<AnsiString> asked;
    for (int i = 0; i < 60; ++i) {
        asked.insert(form->lbl1.Caption());
        Answer();
    }
    EXPECT_GT(asked.size(), 30u); // the whole list, as without a focus
    EXPECT_EQ(seam.Notices.size(), 1u);
    form->Close();
    EXPECT_EQ(folder.Settings().rfind(before, 0), 0u) << folder.Settings(); // the scheme added
}

// The dialog driven by keys sent where the focus is, as a user types them.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

TEST_F(TCourseWindowTest, DialogByKeyboardSavesTheKeysAndClearingTurnsTheFocusOff)
{
    Prepare(nullptr);
    StartWindow();
    const QList<QAction *> items = form->pm1.Handle()->actions();
    EXPECT_EQ(items.indexOf(form->mnuFocus.Handle()), items.indexOf(form->mnuPick.Handle()) + 1);
    EXPECT_EQ(form->mnuFocus.Handle()->text(), QString::fromUtf8("专项练习(&F)…"));

    std::function<void(TFocusDialog &)> drive;
    Seam().Dialog = [&drive](QDialog &dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        drive(static_cast<TFocusDialog &>(dialog));
        return dialog.result();
    };

    // Q first: Space, Right to W, Space, Down to S (the row below, half a key right), Space;
    // Tab to the groups (the key grid is one stop), Space on zh ch sh; Enter.
    drive = [](TFocusDialog &d) {
        d.Toggle(KeySlotOf('q'))->setFocus();
        Press(Qt::Key_Space);
        Press(Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), d.Toggle(KeySlotOf('w')));
        Press(Qt::Key_Space);
        Press(Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), d.Toggle(KeySlotOf('s')));
        Press(Qt::Key_Space);
        Press(Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), d.Toggle(KeySlotOf('a')));
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.RetroflexButton());
        Press(Qt::Key_Space);
        EXPECT_TRUE(d.RetroflexButton()->isChecked());
        Press(Qt::Key_Return);
    };
    form->mnuFocus.Handle()->trigger();
    // The keys chosen one by one stay keys; the group chooses the sounds zh, ch and sh.
    EXPECT_NE(folder.Settings().find(Ansi("专项=qsw\r\n")), AnsiString::npos)
        << folder.Settings();
    EXPECT_NE(folder.Settings().find(Ansi("专项声韵=zh ch sh\r\n")), AnsiString::npos)
        << folder.Settings();
    EXPECT_NE(Status().find(Ansi("专项：zh ch sh Q S W")), AnsiString::npos) << Status();
    for (int i = 0; i < 40; ++i) {
        const AnsiString code = form->Expected(), syllable = form->lbl1.Caption();
        EXPECT_TRUE(AnsiString("qsw").find(code[0]) != AnsiString::npos ||
                    AnsiString("qsw").find(code[1]) != AnsiString::npos ||
                    syllable.compare(0, 2, "zh") == 0 || syllable.compare(0, 2, "ch") == 0 ||
                    syllable.compare(0, 2, "sh") == 0)
            << syllable << " " << code;
        Answer();
    }
    EXPECT_TRUE(form->KB->Outlined(KeySlotOf('w')));
    // 鹤氏双拼 types zh, ch and sh with V, I and U: outlined as the keys of the sounds chosen.
    EXPECT_TRUE(form->KB->Outlined(KeySlotOf('v')));
    EXPECT_FALSE(form->KB->Outlined(KeySlotOf('e')));

    // Escape: nothing changes.
    const AnsiString saved = folder.Settings();
    drive = [](TFocusDialog &d) {
        d.Toggle(KeySlotOf('e'))->setFocus();
        Press(Qt::Key_Space);
        Press(Qt::Key_Escape);
    };
    form->mnuFocus.Handle()->trigger();
    EXPECT_EQ(folder.Settings(), saved);
    EXPECT_NE(Status().find(Ansi("专项：zh ch sh Q S W")), AnsiString::npos) << Status();

    // The finals of one key from the list, then every group button reached by Tab, and
    // 清除 at last: reached by Tab and pressed with Space, it turns the focus off.
    drive = [](TFocusDialog &d) {
        d.RetroflexButton()->setFocus();
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.NoInitialButton());
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.FinalsList());
        Press(Qt::Key_Down);
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.FinalsButton());
        Press(Qt::Key_Space);
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.OkButton());
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.ClearButton());
        Press(Qt::Key_Space);
    };
    form->mnuFocus.Handle()->trigger();
    EXPECT_NE(folder.Settings().find(Ansi("专项=\r\n")), AnsiString::npos) << folder.Settings();
    EXPECT_NE(folder.Settings().find(Ansi("专项声韵=\r\n")), AnsiString::npos)
        << folder.Settings();
    EXPECT_EQ(Status().find(Ansi("专项")), AnsiString::npos) << Status();
    EXPECT_FALSE(form->KB->Outlined(KeySlotOf('w')));
    EXPECT_TRUE(seam.Notices.empty());
}

// 清除 turns the whole focus off: the keys the scheme does not use go with the rest.
TEST_F(TCourseWindowTest, ClearingDropsKeysTheSchemeDoesNotUseToo)
{
    // 鹤氏双拼 puts nothing on ;.
    Prepare("[常规]\r\n专项=q;\r\n");
    StartWindow();
    Seam().Dialog = [](QDialog &dialog) {
        static_cast<TFocusDialog &>(dialog).ClearButton()->click();
        return dialog.result();
    };
    form->mnuFocus.Handle()->trigger();
    EXPECT_NE(folder.Settings().find(Ansi("专项=\r\n")), AnsiString::npos) << folder.Settings();
    EXPECT_EQ(Status().find(Ansi("专项")), AnsiString::npos) << Status();
}

TEST_F(TCourseWindowTest, DialogQuickGroupsAndAnUntouchedOkWriteNothing)
{
    Prepare("[常规]\r\n编码方案=微软双拼\r\n");
    StartWindow();
    TFocus chosen;
    Seam().Dialog = [&chosen](QDialog &dialog) {
        auto &d = static_cast<TFocusDialog &>(dialog);
        // The syllables without a consonant initial: a sound, not the key O they start with
        // under 微软双拼.
        d.NoInitialButton()->click();
        EXPECT_TRUE(d.NoInitialButton()->isChecked());
        chosen = d.Chosen();
        d.NoInitialButton()->click(); // all chosen: the group is cleared again
        EXPECT_FALSE(d.NoInitialButton()->isChecked());
        EXPECT_TRUE(d.Chosen().Empty());
        d.SemicolonButton()->click();
        EXPECT_EQ(d.Chosen().Letters(), ";");
        EXPECT_TRUE(d.SemicolonButton()->isChecked());
        d.SemicolonButton()->click();
        return int(QDialog::Accepted);
    };
    form->mnuFocus.Handle()->trigger();
    EXPECT_EQ(chosen.Letters(), "");
    EXPECT_EQ(chosen.Parts(), std::vector<AnsiString>{Ansi("零声母")});
    EXPECT_EQ(folder.Settings().find(Ansi("专项")), AnsiString::npos) << folder.Settings();
}

// The key grid is one stop of Tab (the arrows move within it), the key with the focus wears a
// frame in the highlight colour, and the groups answer to Alt and their letter.
TEST_F(TCourseWindowTest, DialogKeyGridIsOneTabStopWithAPlainFrameAndGroupsHaveAccelerators)
{
    Prepare(nullptr);
    StartWindow();
    Seam().Dialog = [](QDialog &dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto &d = static_cast<TFocusDialog &>(dialog);
        EXPECT_EQ(QApplication::focusWidget(), d.Toggle(KeySlotOf('q')));
        // The frame: on the key with the focus, and there alone.
        const QColor highlight = d.palette().color(QPalette::Highlight);
        auto framed = [](QToolButton *toggle, const QColor &colour) {
            const QImage image = toggle->grab().toImage();
            return image.pixelColor(1, image.height() / 2) == colour &&
                   image.pixelColor(image.width() / 2, 1) == colour;
        };
        EXPECT_TRUE(framed(d.Toggle(KeySlotOf('q')), highlight));
        Press(Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), d.Toggle(KeySlotOf('w')));
        EXPECT_TRUE(framed(d.Toggle(KeySlotOf('w')), highlight));
        EXPECT_FALSE(framed(d.Toggle(KeySlotOf('q')), highlight));
        // Tab leaves the grid from any key; Shift+Tab comes back to the key it left.
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.RetroflexButton());
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.Toggle(KeySlotOf('w')));
        int stops = 0;
        for (QToolButton *toggle : dialog.findChildren<QToolButton *>())
            stops += (toggle->focusPolicy() & Qt::TabFocus) != 0;
        EXPECT_EQ(stops, 1);
        // Alt and the group's letter (pressed in the real window by the e2e try).
        const std::pair<QPushButton *, const char *> accelerators[] = {
            {d.RetroflexButton(), "Alt+Z"}, {d.NoInitialButton(), "Alt+O"},
            {d.FinalsButton(), "Alt+F"},    {d.ClearButton(), "Alt+C"}};
        for (const auto &[button, keys] : accelerators)
            EXPECT_EQ(button->shortcut(), QKeySequence(QString::fromLatin1(keys))) << keys;
        d.RetroflexButton()->click();
        EXPECT_TRUE(d.RetroflexButton()->isChecked());
        d.NoInitialButton()->click();
        EXPECT_TRUE(d.NoInitialButton()->isChecked());
        d.FinalsList()->setCurrentIndex(d.FinalsList()->findText(QString::fromUtf8("iu（Q）")));
        EXPECT_GE(d.FinalsList()->currentIndex(), 0);
        d.FinalsButton()->click();
        EXPECT_EQ(d.PartsLabel()->text(), QString::fromUtf8("所选声韵：zh ch sh 零声母 iu"));
        EXPECT_EQ(d.Chosen().Letters(), "");
        d.OkButton()->click();
        return dialog.result();
    };
    form->mnuFocus.Handle()->trigger();
    EXPECT_NE(folder.Settings().find(Ansi("专项声韵=zh ch sh 零声母 iu\r\n")), AnsiString::npos)
        << folder.Settings();
    EXPECT_EQ(folder.Settings().find(Ansi("专项=")), AnsiString::npos) << folder.Settings();
    EXPECT_NE(Status().find(Ansi("专项：zh ch sh 零声母 iu")), AnsiString::npos) << Status();
}

TEST_F(TCourseWindowTest, StatsWeighNothingLockedOrOutsideTheFocus)
{
    Prepare("[常规]\r\n选题方式=课程\r\n");
    auto weights = [] {
        std::ostringstream out, err;
        EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0) << err.str();
        std::map<std::string, double> weight;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            weight[line.substr(0, line.find('\t'))] = std::stod(line.substr(line.rfind('\t') + 1));
        return weight;
    };
    // 鹤氏双拼's six most used keys, on a new record.
    std::map<std::string, double> w = weights();
    int asked = 0;
    for (const auto &[syllable, weight] : w)
        asked += weight > 0;
    EXPECT_GE(asked, 8);
    EXPECT_LT(asked, 100);
    EXPECT_EQ(w["zhuang"], 0); // v and l
    EXPECT_EQ(w["de"], 1);     // d and e, among the most used

    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n专项=q\r\n"));
    w = weights();
    EXPECT_EQ(w["qiu"], 1);
    EXPECT_EQ(w["niu"], 1); // q in the second slot
    EXPECT_EQ(w["de"], 0);
}

// Under 词语 the course and the focus ask a word only when each of its syllables would be asked.
TEST_F(TCourseWindowTest, WordsUnderAFocusUseItsKeysInEachSyllable)
{
    PrepareWords("[常规]\r\n练习内容=词语\r\n专项=q\r\n");
    StartWindow();
    AnswerWords();
}

TEST_F(TCourseWindowTest, WordsUnderTheCourseHaveEachSyllableUnlocked)
{
    PrepareWords("[常规]\r\n练习内容=词语\r\n选题方式=课程\r\n");
    StartWindow();
    AnswerWords();
}

} // namespace
