#include "main.h"
#include "record/StatsCommand.h"
#include "toolkit/Application.h"

int main(int argc, char *argv[])
{
    if (const std::optional<int> code = RunStatsCommand(argc, argv))
        return *code;
    TApplication application(argc, argv);
    application.SetMainFormOnTaskBar(true);
    TfrmMain form;
    return application.Run(form);
}
