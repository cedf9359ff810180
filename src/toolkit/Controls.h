#pragma once

#include "toolkit/Graphics.h"
#include "toolkit/KeyPress.h"
#include "toolkit/Text.h"

#include <functional>
#include <memory>

class QImage;
class QWidget;
class TFormWindow;
class TPopupMenu;

// An event handler. The toolkit runs every one through Dispatch (Application.h).
using TNotifyEvent = std::function<void()>;

// A top-level window. Its controls are the members of the derived class.
class TForm
{
public:
    TForm();
    virtual ~TForm();
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;

    QWidget *Handle() const;

    AnsiString Caption() const;
    void SetCaption(const AnsiString &caption);
    // A fixed client area: single border, not resizable, no maximise button.
    void SetClientSize(int width, int height);
    void SetFont(const char *name, int height, bool bold = false);
    // The window's background: the desktop's button-face colour.
    TColor Color() const;
    // Opened at the mouse by a right click anywhere in the window, an edit box too, and from the
    // keyboard by F10, Shift+F10 and the Menu key, beside the focus. An edit box of a window
    // without one keeps its own edit menu.
    void SetPopupMenu(TPopupMenu *menu);
    // Qt paints every widget through a back buffer already; kept as the window's own setting.
    void SetDoubleBuffered(bool on) { FDoubleBuffered = on; }
    bool DoubleBuffered() const { return FDoubleBuffered; }

    // The first call runs OnShow and places the window at the centre of the whole desktop before it
    // becomes visible, its frame once the window manager has told its size; an error in OnShow is
    // shown and the window is shown all the same.
    void Show();
    // Runs OnClose, then the window closes.
    void Close();

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
    // Runs once, from the message loop, after the window was first painted: for work that can
    // wait until the user sees the window.
    TNotifyEvent OnFirstPaint;
    // The window stopped being the active one (another window or the desktop took the keys).
    TNotifyEvent OnDeactivate;
    // The learner is back at the window: it became the active one again (another window, a box
    // or a dialog closed, or the desktop gave the keys back), or its menu closed.
    TNotifyEvent OnReturn;

private:
    friend class TFormWindow;
    void CentreOnDesktop();
    void PopupAtFocus();
    TFormWindow *FWindow;
    TPopupMenu *FPopupMenu = nullptr;
    bool FDoubleBuffered = false;
    bool FShown = false;
    bool FFrameCentred = false;
};

class TControl
{
public:
    virtual ~TControl();
    TControl(const TControl &) = delete;
    TControl &operator=(const TControl &) = delete;

    QWidget *Handle() const { return FWidget; }
    void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Width() const;
    void SetLeft(int left);
    int Height() const;
    void SetFont(const char *name, int height, bool bold = false);
    // The control's own flag, whether or not its window is on the screen.
    bool Visible() const;
    void SetVisible(bool visible);

protected:
    explicit TControl(QWidget *widget) : FWidget(widget) {}
    // Fits the size to the content when that was put off (FSizeDue).
    void Settle() const;
    QWidget *FWidget;
    mutable bool FSizeDue = false;
};

// A text whose size follows its caption. A hidden label is measured only when it is shown or its
// size is asked for, so that a caption never shown costs no font.
class TLabel : public TControl
{
public:
    explicit TLabel(TForm &owner);
    AnsiString Caption() const;
    void SetCaption(const AnsiString &caption);
};

// A note for the learner that asks no decision, shown as a bar in the window without a box: the
// keys go on to the control that has them, and nothing waits for an answer. It stays until
// clicked, and a later note is added under the ones shown.
class TNoticeLine : public TControl
{
public:
    explicit TNoticeLine(TForm &owner);
    // Shows text under the notes shown, wrapped to the control's width; the height follows.
    void Tell(const AnsiString &text);
    AnsiString Caption() const;
    void Clear();
    // The height the notes take at a width.
    int HeightFor(int width) const;
    // The bar was shown, grew or went away: the window makes room for it.
    TNotifyEvent OnChange;
};

// A one-line edit box. OnChange runs synchronously inside whatever changed the text: typing,
// deleting, pasting, and the program's own Clear and SetText, which leave nothing to undo.
class TEdit : public TControl
{
public:
    explicit TEdit(TForm &owner);
    AnsiString Text() const;
    // Raises OnChange only when the text changes.
    void SetText(const AnsiString &text);
    // Raises OnChange every time, also on an empty box.
    void Clear();
    // At most length characters, whatever their bytes.
    void SetMaxLength(int length);
    void SetColor(TColor color);
    void SetBorder(bool on);
    // The caret, counted in bytes of the text.
    int SelStart() const;
    void SetSelStart(int position);
    void SetSelLength(int length);

    TNotifyEvent OnChange;
    // Asked first about each key pressed in the box, before the box or the window's focus chain
    // (Tab) acts on it; unset, every key is taken as ever. A shortcut of the window that a key
    // makes runs before, and the key never reaches the box.
    std::function<TKeyUse(const TKeyPress &key)> OnKeyPress;
};

// A picture control that shows a drawing surface of its own size.
class TImage : public TControl
{
public:
    explicit TImage(TForm &owner);
    ~TImage() override;
    // The first use creates the surface: a white bitmap of the control's size, at the screen's
    // pixel density, while drawing coordinates stay those of the control.
    TCanvas &Canvas();
    // The surface, or nullptr before Canvas was first used.
    const QImage *Surface() const { return FSurface.get(); }
    // The surface takes the control's size again, white; the canvas stays. Not while a batch of
    // the canvas draws.
    void FitSurface();

private:
    std::unique_ptr<QImage> FSurface;
    std::unique_ptr<TCanvas> FCanvas;
};
