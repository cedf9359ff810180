#include "toolkit/Application.h"

#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"

#include <QApplication>

#include <new>

void Dispatch(const std::function<void()> &handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const Exception &e) {
        ShowErrorBox(e.Message());
    } catch (const std::bad_alloc &) {
        ShowErrorBox("Out of memory");
    } catch (const std::exception &e) {
        ShowErrorBox(e.what());
    }
}

TApplication::TApplication(int &argc, char **argv) : FApp(new QApplication(argc, argv))
{
    QApplication::setApplicationName(QStringLiteral("Morvaunt"));
}

TApplication::~TApplication()
{
    delete FApp;
}

int TApplication::Run(TForm &mainForm)
{
    mainForm.Show();
    return QApplication::exec();
}
