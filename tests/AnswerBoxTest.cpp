#include "Fixture.h"

#include "toolkit/Dialogs.h"
#include "toolkit/Menus.h"
#include "toolkit/Seam.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>
#include <vector>

namespace {

const QColor kNormal(0xC8, 0xE6, 0xFF);
const QColor kLit(0xFF, 0xD8, 0x70);

AnsiString PlainFace(const QColor &colour)
{
    QImage image(70, 70, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

const char *const kBoxScheme = "zh=v\r\nuang=l\r\niu=q\r\n两=l\r\n追=v\r\n秋=q\r\n";

// The answer box in a window whose key faces are plain colours, so a lit key is seen in its pixels.
class TAnswerBoxTest : public TWindowTest
{
protected:
    void Start(const AnsiString &syllables, const char *scheme = kBoxScheme)
    {
        folder.Write("py.txt", syllables);
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(scheme));
        folder.Write("key0.bmp", PlainFace(kNormal));
        folder.Write("key1.bmp", PlainFace(kLit));
        StartWindow();
    }

    void Type(const char *keys) { QTest::keyClicks(Box(), keys); }
    // Types as a keyboard does with Caps Lock off: a capital letter with Shift held.
    void TypeShifted(const char *keys)
    {
        for (; *keys; ++keys)
            QTest::keyClick(Box(), *keys,
                            *keys >= 'A' && *keys <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier);
    }

    // The keys that show the lit face, read from the picture.
    std::vector<int> LitKeys() const
    {
        std::vector<int> lit;
        for (int key = 0; key < 26; ++key) {
            const TKeyInfo &info = form->KB->FKeyInfo[key];
            if (PixelAt(info.Left + 1, info.Top + 68) == kLit)
                lit.push_back(key);
        }
        return lit;
    }
};

TEST_F(TAnswerBoxTest, OnlyTheKeyToPressNextIsLit)
{
    const struct
    {
        const char *typed;
        std::vector<int> lit;
    } rows[] = {
        {"", {kV}},    {"v", {kL}},   {"x", {kV}},  {"vx", {kL}},
        {"vxx", {kL}}, {"vxa", {kL}}, {"vl", {kV}}, {"vxl", {kV}},
    };
    Start("zhuang\r\n");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        Type(row.typed);
        EXPECT_EQ(LitKeys(), row.lit);
        EXPECT_EQ(form->KB->FHighlighted, row.lit.front());
        form->edt1.Clear();
    }
}

// Only a code of two letters can be answered: each row puts one character at the code's first or
// second place, and a list of that syllable alone either starts the drill or is refused.
TEST_F(TAnswerBoxTest, OnlyCodesOfTwoLettersAreDrilled)
{
    const struct
    {
        const char *syllable;
        const char *scheme;
        bool answerable;
    } rows[] = {
        {"qiu", "iu=q\r\n", true},
        {"qiu", "iu=Q\r\n", true},
        {"qiu", "iu=a\r\n", true},
        {"qiu", "iu=A\r\n", true},
        {"qiu", "iu=z\r\n", true},
        {"qiu", "iu=Z\r\n", true},
        {"qiu", "iu=@\r\n", false},
        {"qiu", "iu=[\r\n", false},
        {"qiu", "iu=`\r\n", false},
        {"qiu", "iu={\r\n", false},
        {"ding", "ing=;\r\n", true},
        {"qiu", "iu=1\r\n", false},
        {"Ziu", "iu=q\r\n", true},
        {"Aiu", "iu=q\r\n", true},
        {"ziu", "iu=q\r\n", true},
        {"aiu", "iu=q\r\n", true},
        {"@iu", "iu=q\r\n", false},
        {"[iu", "iu=q\r\n", false},
        {"`iu", "iu=q\r\n", false},
        {"{iu", "iu=q\r\n", false},
        {";iu", "iu=q\r\n", false},
        // ; is a key only where the scheme shows the ; key, by a part, a label or a syllable on it.
        {";iu", "iu=q\r\n行=;\r\n", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.syllable) + " with " + row.scheme);
        seam.Errors.clear();
        Start(AnsiString(row.syllable) + "\r\n", row.scheme);
        EXPECT_EQ(seam.Errors.empty(), row.answerable);
        EXPECT_EQ(form->Expected().empty(), !row.answerable);
        TearDown();
    }
}

// The program's own changes of the box (after a right pair, a wrong first or second key) leave
// nothing to undo: undoing must not bring the old text back and check it against the new syllable.
TEST_F(TAnswerBoxTest, TheProgramsChangesLeaveNothingToUndo)
{
    const struct
    {
        const char *typed;
        const char *box;
        int beeps;
    } rows[] = {{"vl", "", 0}, {"x", "", 1}, {"vx", "v", 1}};
    Start("zhuang\r\n");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        seam.Beeps = 0;
        form->edt1.Clear();
        Type(row.typed);
        QTest::keyClick(Box(), Qt::Key_Z, Qt::ControlModifier);
        Box()->undo();
        QTest::keyClick(Box(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Box()->redo();
        EXPECT_EQ(form->edt1.Text(), row.box);
        EXPECT_EQ(seam.Beeps, row.beeps);
        EXPECT_EQ(form->lbl1.Caption(), "zhuang");
    }
}

// A character committed by an input method is one wrong key wherever it lands.
TEST_F(TAnswerBoxTest, AnInputMethodCharacterIsOneWrongKey)
{
    const struct
    {
        const char *name;
        const char *before; // typed first
        const char *committed;
        const char *box;
        const char *hint;
        int lit;
    } rows[] = {
        {"into the empty box", "", "中", "", "v", kV},
        {"a character beyond GBK", "", "한", "", "v", kV},
        {"a character beyond the basic plane", "", "😀", "", "v", kV},
        {"after the right first key", "v", "中", "v", "两", kL},
        {"beyond GBK after the right first key", "v", "한", "v", "两", kL},
    };
    Start("zhuang\r\n");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        form->edt1.Clear();
        Type(row.before);
        seam.Beeps = 0;
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(row.committed));
        QApplication::sendEvent(Box(), &commit);
        EXPECT_EQ(seam.Beeps, 1);
        EXPECT_EQ(form->edt1.Text(), row.box);
        EXPECT_TRUE(form->lbl2.Visible());
        EXPECT_EQ(form->lbl2.Caption(), Ansi(row.hint));
        EXPECT_EQ(LitKeys(), std::vector<int>{row.lit});
        EXPECT_EQ(form->KB->FHighlighted, row.lit);
    }
}

// A wrong key that is the capital of the right one, typed with Shift, brings a note that Caps Lock
// may be on; the check itself stays exact.
TEST_F(TAnswerBoxTest, ACapitalOfTheRightKeyNotesCapsLock)
{
    const struct
    {
        const char *typed;
        int beeps;
        const char *box;
        bool note;
    } rows[] = {
        {"V", 1, "", true},    {"x", 1, "", false},   {"vL", 1, "v", true}, {"vx", 1, "v", false},
        {"Vv", 1, "v", false}, {"vLl", 1, "", false}, {"v", 0, "v", false}, {"X", 1, "", false},
    };
    Start("zhuang\r\n");
    EXPECT_FALSE(form->lblCapsLock.Visible());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        form->edt1.Clear();
        seam.Beeps = 0;
        TypeShifted(row.typed);
        EXPECT_EQ(seam.Beeps, row.beeps);
        EXPECT_EQ(form->edt1.Text(), row.box);
        EXPECT_EQ(form->lblCapsLock.Visible(), row.note);
    }
    EXPECT_EQ(form->lblCapsLock.Caption(), Ansi("大写锁定已打开"));
}

// The program's own menu from the keyboard alone, from the answer box and elsewhere.
TEST_F(TAnswerBoxTest, TheMenuOpensFromTheKeyboard)
{
    Start("zhuang\r\n");
    QApplication::setActiveWindow(form->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
    QMenu *menu = form->pm1.Handle();
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {
        {"F10", Qt::Key_F10, Qt::NoModifier},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        {"Menu", Qt::Key_Menu, Qt::NoModifier},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Box()->setFocus();
        QTest::keyClick(Box(), row.key, row.modifiers);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->activeAction(), form->N1.Handle());
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << "not the box's own menu";
        menu->close();
        EXPECT_EQ(seam.Beeps, 0);
        EXPECT_EQ(form->edt1.Text(), "");
    }
    // Enter on the chosen command runs it.
    int dialogs = 0;
    Seam().OpenDialog = [&](TOpenDialog &) {
        ++dialogs;
        return false;
    };
    QTest::keyClick(Box(), Qt::Key_F10);
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(dialogs, 1);
}

// The hint stands at its place unless the syllable reaches into it; then right of the syllable.
TEST_F(TAnswerBoxTest, TheHintStandsClearOfTheSyllable)
{
    const struct
    {
        const char *syllable;
        bool moved;
    } rows[] = {{"qiu", false}, {"zhuang", true}, {"shuang", true}, {"chuang", true}};
    Start("qiu\r\n", "zh=v\r\nch=i\r\nsh=u\r\nuang=l\r\niu=q\r\n");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.syllable);
        WriteBytes(folder.Path() + "py.txt", AnsiString(row.syllable) + "\r\n");
        TearDown();
        StartWindow();
        Type("x");
        ASSERT_TRUE(form->lbl2.Visible());
        const QRect syllable = form->lbl1.Handle()->geometry();
        const QRect hint = form->lbl2.Handle()->geometry();
        EXPECT_FALSE(syllable.intersects(hint));
        EXPECT_EQ(hint.left() != 140, row.moved);
        EXPECT_EQ(hint.top(), 36);
        if (row.moved) {
            EXPECT_LE(hint.left(), syllable.right() + 10) << "beside it, not far off";
        }
    }
}

// Alt, Ctrl or Meta with a letter is no answer key: no beep, no hint, nothing in the box, nothing
// lit but the first key; a paste with Ctrl+V included.
TEST_F(TAnswerBoxTest, KeysWithCtrlAltOrMetaAreNoAnswers)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {
        {"Alt+V", Qt::Key_V, Qt::AltModifier},
        {"Alt+P", Qt::Key_P, Qt::AltModifier},
        {"Alt+Shift+P", Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier},
        {"Ctrl+V, a paste", Qt::Key_V, Qt::ControlModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
        {"Meta+X", Qt::Key_X, Qt::MetaModifier},
        {"Alt+;", Qt::Key_Semicolon, Qt::AltModifier},
    };
    Start("zhuang\r\n");
    QApplication::clipboard()->setText(QStringLiteral("vl"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTest::keyClick(Box(), row.key, row.modifiers);
        EXPECT_EQ(seam.Beeps, 0);
        EXPECT_EQ(form->edt1.Text(), "");
        EXPECT_FALSE(form->lbl2.Visible());
        EXPECT_EQ(LitKeys(), std::vector<int>{kV});
    }
    Type("v");
    QTest::keyClick(Box(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(form->edt1.Text(), "v");
    EXPECT_EQ(seam.Beeps, 0);
    EXPECT_EQ(LitKeys(), std::vector<int>{kL});
}

// With Caps Lock on a capital letter comes without Shift: it counts as its key, and the note says
// that Caps Lock is on, while it is.
TEST_F(TAnswerBoxTest, CapitalsUnderCapsLockCountAsTheirKeys)
{
    Start("zhuang\r\n");
    QTest::keyClick(Box(), 'V');
    EXPECT_EQ(form->edt1.Text(), "v");
    EXPECT_EQ(seam.Beeps, 0);
    EXPECT_TRUE(form->lblCapsLock.Visible());
    EXPECT_EQ(LitKeys(), std::vector<int>{kL});
    QTest::keyClick(Box(), 'X');
    EXPECT_EQ(seam.Beeps, 1) << "a wrong capital stays a wrong key";
    EXPECT_EQ(form->edt1.Text(), "v");
    EXPECT_TRUE(form->lblCapsLock.Visible());
    QTest::keyClick(Box(), 'L');
    EXPECT_EQ(form->edt1.Text(), "");
    EXPECT_EQ(seam.Beeps, 1);
    EXPECT_TRUE(form->lblCapsLock.Visible()) << "still on for the next syllable";
    QTest::keyClick(Box(), 'v');
    EXPECT_FALSE(form->lblCapsLock.Visible()) << "a small letter without Shift: off";
}

// Tab shows the answer in the hint, lights both keys and keeps the focus in the box; the pair is
// then typed as ever.
TEST_F(TAnswerBoxTest, TabShowsTheAnswerAndKeepsTheFocus)
{
    const char *scheme = "ch=i\r\nuan=r\r\nang=h\r\n'ang=ah\r\n";
    const struct
    {
        const char *syllable, *hint, *code;
        std::vector<int> lit;
    } rows[] = {
        {"chuan", "chuan：ch → I，uan → R", "ir", {8, 17}},
        {"ang", "ang：ang → A H", "ah", {0, 7}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.syllable);
        if (form)
            TearDown();
        Start(AnsiString(row.syllable) + "\r\n", scheme);
        QApplication::setActiveWindow(form->Handle());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
        Box()->setFocus();
        Type(row.code[0] == 'i' ? "i" : "");
        QTest::keyClick(Box(), Qt::Key_Tab);
        EXPECT_TRUE(Box()->hasFocus());
        EXPECT_EQ(form->edt1.Text(), "") << "the pair from its start";
        EXPECT_EQ(seam.Beeps, 0);
        EXPECT_TRUE(form->lbl2.Visible());
        EXPECT_EQ(form->lbl2.Caption(), Ansi(row.hint));
        EXPECT_EQ(LitKeys(), row.lit);
        Type(row.code);
        EXPECT_FALSE(form->lbl2.Visible()) << "the next syllable";
        EXPECT_EQ(LitKeys(), std::vector<int>{row.lit.front()});
        EXPECT_EQ(seam.Beeps, 0);
    }
}

// Until the menu has been opened once, whichever way, the status line says how to open it, beside
// this session's figures; then the hint goes for good, kept in the settings file.
TEST_F(TAnswerBoxTest, TheStatusLineNamesTheMenuUntilItIsOpened)
{
    const AnsiString hint = Ansi("按 F10 或右键打开菜单");
    const auto click = [](QWidget *widget, QContextMenuEvent::Reason reason) {
        QContextMenuEvent event(reason, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &event);
    };
    const struct
    {
        const char *name;
        std::function<void()> open;
    } ways[] = {
        {"F10", [&] { QTest::keyClick(Box(), Qt::Key_F10); }},
        {"Shift+F10", [&] { QTest::keyClick(Box(), Qt::Key_F10, Qt::ShiftModifier); }},
        {"the Menu key's shortcut", [&] { QTest::keyClick(Box(), Qt::Key_Menu); }},
        {"the Menu key as the X server tells it",
         [&] { click(Box(), QContextMenuEvent::Keyboard); }},
        {"a right click in the answer box", [&] { click(Box(), QContextMenuEvent::Mouse); }},
        {"a right click on the picture", [&] { click(form->img1.Handle(), QContextMenuEvent::Mouse); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        if (form)
            TearDown();
        folder.Remove("Morvaunt.ini");
        Start("zhuang\r\n");
        QApplication::setActiveWindow(form->Handle());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
        Box()->setFocus();
        EXPECT_TRUE(form->lblStatus.Visible());
        EXPECT_EQ(form->lblStatus.Caption(), hint);
        Type("vl");
        const AnsiString figures = form->Trainer.Recorder().StatusText();
        ASSERT_EQ(figures.rfind(Ansi("本次答对 1，"), 0), 0u) << figures;
        EXPECT_EQ(form->lblStatus.Caption(), figures + Ansi("　") + hint);
        EXPECT_EQ(folder.Settings(), "<missing>");

        way.open();
        QMenu *menu = form->pm1.Handle();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        menu->close();
        EXPECT_EQ(form->lblStatus.Caption(), figures);
        EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n已打开菜单=1\r\n"));
        EXPECT_EQ(seam.Beeps, 0);
    }

    // A returning learner: no hint, and the file is not written again. The blanks would not
    // survive a write.
    TearDown();
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n已打开菜单 = 1\r\n"));
    StartWindow();
    QApplication::setActiveWindow(form->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
    EXPECT_FALSE(form->lblStatus.Visible());
    QTest::keyClick(Box(), Qt::Key_F10);
    ASSERT_TRUE(form->pm1.Handle()->isVisible());
    form->pm1.Handle()->close();
    Type("vl");
    EXPECT_EQ(form->lblStatus.Caption(), form->Trainer.Recorder().StatusText());
    form->Close();
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n已打开菜单 = 1\r\n编码方案=鹤氏双拼\r\n"));
}

} // namespace
