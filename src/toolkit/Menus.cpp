/*
 * Builds menus from Qt actions: an item owns one QAction, Add puts that action into a QMenu, and
 * Qt's signals reach OnClick and OnPopup through Dispatch. An item creates its submenu on its
 * first Add.
 */
#include "toolkit/Menus.h"

#include "toolkit/Application.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

TMenuItem::TMenuItem(TForm &owner) : FAction(new QAction(owner.Handle()))
{
    QObject::connect(FAction, &QAction::triggered, [this] { Dispatch(OnClick); });
}

TMenuItem::~TMenuItem()
{
    // Also ends the connection whose lambda holds this. The radio group is a child of the submenu
    // and goes with it.
    delete FAction;
    delete FSubmenu;
}

AnsiString TMenuItem::Caption() const
{
    return FAction->isSeparator() ? AnsiString("-") : FromUnicode(FAction->text());
}

void TMenuItem::SetCaption(const AnsiString &caption)
{
    // A separator with text can show as a section title, so the text is cleared and Caption goes
    // by the flag.
    FAction->setSeparator(caption == "-");
    FAction->setText(caption == "-" ? QString() : ToUnicode(caption));
}

bool TMenuItem::Checked() const
{
    return FAction->isChecked();
}

void TMenuItem::SetChecked(bool checked)
{
    FAction->setCheckable(true);
    FAction->setChecked(checked);
}

void TMenuItem::SetAutoCheck(bool on)
{
    FAction->setCheckable(on);
}

void TMenuItem::SetRadioItem(bool on)
{
    FRadioItem = on;
    FAction->setCheckable(on);
}

bool TMenuItem::Enabled() const
{
    return FAction->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    FAction->setEnabled(enabled);
}

void TMenuItem::Add(TMenuItem &item)
{
    if (!FSubmenu) {
        FSubmenu = new QMenu(qobject_cast<QWidget *>(FAction->parent()));
        FAction->setMenu(FSubmenu);
    }
    // The flag is read only here, so SetRadioItem has to come before Add for the item to join the
    // group.
    if (item.FRadioItem) {
        if (!FRadioGroup)
            FRadioGroup = new QActionGroup(FSubmenu);
        FRadioGroup->addAction(item.Handle());
    }
    FSubmenu->addAction(item.Handle());
}

TPopupMenu::TPopupMenu(TForm &owner) : FMenu(new QMenu(owner.Handle()))
{
    QObject::connect(FMenu, &QMenu::aboutToShow, [this] { Dispatch(OnPopup); });
}

TPopupMenu::~TPopupMenu()
{
    delete FMenu;
}

void TPopupMenu::Add(TMenuItem &item)
{
    FMenu->addAction(item.Handle());
}

void TPopupMenu::Popup(int x, int y)
{
    FMenu->popup(QPoint(x, y));
}
