#include "main.h"
#include "toolkit/Application.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.SetMainFormOnTaskBar(true);
    TfrmMain form;
    return application.Run(form);
}
