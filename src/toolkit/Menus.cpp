#include "toolkit/Menus.h"

#include "toolkit/Application.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TMenuItem::TMenuItem(TForm &owner) : FAction(new QAction(owner.Handle()))
{
    QObject::connect(FAction, &QAction::triggered, [this] { Dispatch(OnClick); });
}

TMenuItem::~TMenuItem()
{
    delete FAction;
}

AnsiString TMenuItem::Caption() const
{
    return FAction->isSeparator() ? AnsiString("-") : FromUnicode(FAction->text());
}

void TMenuItem::SetCaption(const AnsiString &caption)
{
    FAction->setSeparator(caption == "-");
    FAction->setText(caption == "-" ? QString() : ToUnicode(caption));
}

TPopupMenu::TPopupMenu(TForm &owner) : FMenu(new QMenu(owner.Handle())) {}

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
