#include "Fixture.h"

#include "toolkit/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>

namespace {

// What a box shows and knows after a key.
struct TBoxState
{
    QString Text;
    int Cursor;
    QString Selected;
    bool Undo, Redo, OverrideTaken, PressTaken;
    int Changes;

    bool operator==(const TBoxState &other) const
    {
        return Text == other.Text && Cursor == other.Cursor && Selected == other.Selected &&
               Undo == other.Undo && Redo == other.Redo && OverrideTaken == other.OverrideTaken &&
               PressTaken == other.PressTaken && Changes == other.Changes;
    }
};

std::ostream &operator<<(std::ostream &out, const TBoxState &state)
{
    return out << '"' << state.Text.toStdString() << "\" cursor " << state.Cursor << " selected \""
               << state.Selected.toStdString() << "\" undo " << state.Undo << " redo "
               << state.Redo << " override " << state.OverrideTaken << " press "
               << state.PressTaken << " changes " << state.Changes;
}

// A key as the window system delivers it: first asked for as a shortcut, then pressed, released.
TBoxState PressIn(QLineEdit *box, int &changes, int key, Qt::KeyboardModifiers modifiers,
                  const QString &text)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    override.ignore();
    QApplication::sendEvent(box, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(box, &release);
    return {box->text(),           box->cursorPosition(),     box->selectedText(),
            box->isUndoAvailable(), box->isRedoAvailable(),   override.isAccepted(),
            press.isAccepted(),     changes};
}

// The answer box takes plain typed keys by a shorter way than Qt's line edit; every key, plain or
// not, must leave it exactly as it leaves Qt's own box.
TEST(Edit, TakesEveryKeyAsQtsLineEditDoes)
{
    TForm form;
    TEdit edit(form);
    edit.SetMaxLength(4);
    QLineEdit qt(form.Handle());
    qt.setMaxLength(4);
    auto *box = static_cast<QLineEdit *>(edit.Handle());
    int changes = 0, qtChanges = 0;
    QObject::connect(box, &QLineEdit::textChanged, [&] { ++changes; });
    QObject::connect(&qt, &QLineEdit::textChanged, [&] { ++qtChanges; });

    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                ctrl = Qt::ControlModifier, keypad = Qt::KeypadModifier;
    const struct
    {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
    } keys[] = {
        {Qt::Key_A, none, "a"},
        {Qt::Key_B, shift, "B"},
        {Qt::Key_Left, none, ""},
        {Qt::Key_1, keypad, "1"},        // in the middle
        {Qt::Key_Z, ctrl, "\x1a"},       // undo
        {Qt::Key_Z, ctrl | shift, "\x1a"}, // redo
        {Qt::Key_A, ctrl, "\x01"},       // select all...
        {Qt::Key_X, none, "x"},          // ...which a letter replaces
        {Qt::Key_Space, none, " "},
        {Qt::Key_Y, none, "y"},
        {Qt::Key_W, none, "w"},          // one beyond the limit
        {Qt::Key_Backspace, none, "\x08"},
        {Qt::Key_Home, shift, ""},       // select to the start
        {0x4E2D, none, QString::fromUtf8("中")}, // a character key of another keyboard
        {Qt::Key_unknown, none, QString::fromUtf8("文")},
        {Qt::Key_A, none, "\x01"},       // no printable text
        {Qt::Key_Escape, none, "\x1b"},
        {Qt::Key_Return, none, "\r"},
        {Qt::Key_F10, shift, ""},
        {Qt::Key_A, Qt::AltModifier, "a"},
        {Qt::Key_Z, ctrl, "\x1a"},
        {Qt::Key_Z, ctrl, "\x1a"},
    };
    for (const auto &key : keys) {
        const TBoxState ours = PressIn(box, changes, key.Key, key.Modifiers, key.Text);
        const TBoxState theirs = PressIn(&qt, qtChanges, key.Key, key.Modifiers, key.Text);
        EXPECT_EQ(ours, theirs) << "key " << std::hex << key.Key << " modifiers "
                                << key.Modifiers.toInt();
    }
    EXPECT_GT(changes, 5);
}

} // namespace
