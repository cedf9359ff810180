#pragma once

#include "toolkit/Controls.h"
#include "toolkit/Text.h"

class QAction;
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

    TNotifyEvent OnClick;

private:
    QAction *FAction;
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

private:
    QMenu *FMenu;
};
