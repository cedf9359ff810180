#include "toolkit/Application.h"

#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <new>

#ifdef MORVAUNT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <future>
#include <system_error>
#endif

void Dispatch(const std::function<void()> &handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const Exception &e) {
        ShowErrorBox(e.Message());
    } catch (const std::bad_alloc &) {
        ShowErrorBox(Ansi("内存不足。"));
    } catch (const std::exception &e) {
        ShowErrorBox(e.what());
    }
}

void LoadQtTranslations()
{
    static bool tried = false;
    if (tried || !QCoreApplication::instance())
        return;
    tried = true;
    // The file dialog's sizes, dates and kinds of file follow the default locale, not the texts.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

namespace {

// Reading fontconfig's configuration and the list of fonts takes some 8 ms, a tenth of the
// window's start, before the first text can be measured. It needs nothing of Qt, so it runs on a
// thread of its own while QApplication starts, and Qt then finds it done. Two threads starting
// fontconfig at once would each read it all, so the thread is waited for before anything can ask
// for a font.
QApplication *StartApplication(int &argc, char **argv)
{
#ifdef MORVAUNT_FONTCONFIG
    // One heap for all threads: fontconfig's many short-lived blocks, freed on the thread, would
    // otherwise hold a heap of their own that the window's blocks never reuse (some 150 KB more
    // at start).
    mallopt(M_ARENA_MAX, 1);
    std::future<FcBool> fontconfig;
    try {
        fontconfig = std::async(std::launch::async, FcInit);
    } catch (const std::system_error &) {
        // No thread to be had: Qt starts fontconfig itself when it needs it.
    }
    auto *application = new QApplication(argc, argv);
    if (fontconfig.valid())
        fontconfig.wait();
    return application;
#else
    return new QApplication(argc, argv);
#endif
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : FApp(StartApplication(argc, argv))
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
