#pragma once

#include "toolkit/Controls.h"
#include "toolkit/Text.h"

class QAction;
class QActionGroup;
class QMenu;

// One command of a popup menu; the caption "-" makes it a separator. "&" marks the accelerator.
class TMenuItem
{
public:
    explicit TMenuItem(TForm &owner);
    ~TMenuItem();
    TMenuItem(const TMenuItem &) = delete;
    TMenuItem &operator=(const TMenuItem &) = delete;

    QAction *Handle() const { return FAction; }
    AnsiString Caption() const;
    void SetCaption(const AnsiString &caption);
    // A check mark that a click turns on and off by itself.
    bool Checked() const;
    void SetChecked(bool checked);
    void SetAutoCheck(bool on);
    // One of a group: the radio items added to one submenu exclude each other, and a click checks
    // the one clicked.
    void SetRadioItem(bool on);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Adds a command to this item's submenu, which the first one creates.
    void Add(TMenuItem &item);

    TNotifyEvent OnClick;

private:
    QAction *FAction;
    QMenu *FSubmenu = nullptr;
    QActionGroup *FRadioGroup = nullptr;
    bool FRadioItem = false;
};

class TPopupMenu
{
public:
    explicit TPopupMenu(TForm &owner);
    ~TPopupMenu();
    TPopupMenu(const TPopupMenu &) = delete;
    TPopupMenu &operator=(const TPopupMenu &) = delete;

    QMenu *Handle() const { return FMenu; }
    void Add(TMenuItem &item);
    // Opens the menu at a point of the screen.
    void Popup(int x, int y);

    // The menu is about to show, however it was opened.
    TNotifyEvent OnPopup;

private:
    QMenu *FMenu;
};
