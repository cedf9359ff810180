#include "CommandLine.h"
#include "main.h"
#include "toolkit/Application.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>

int main(int argc, char *argv[])
{
    // An option of the program's own runs without a window, so without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (WantsCommandLine(arguments)) {
        QCoreApplication core(argc, argv);
        return RunCommandLine(arguments, std::cout, std::cerr).value_or(0);
    }
    TApplication application(argc, argv);
    application.SetMainFormOnTaskBar(true);
    TfrmMain form;
    return application.Run(form);
}
