#include "Bench.h"

#include "toolkit/Seam.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

TBenchRecord &Record()
{
    static TBenchRecord record;
    return record;
}

std::unique_ptr<TfrmMain> StartWindow()
{
    auto form = std::make_unique<TfrmMain>();
    form->Show();
    QApplication::processEvents();
    return form;
}

void ReleaseWindow(std::unique_ptr<TfrmMain> &form)
{
    // The program keeps its keyboard view for the whole run; here each window gets a new one.
    delete KB;
    KB = nullptr;
    form.reset();
    SettingsFile.reset();
}

TStartedWindow::TStartedWindow(benchmark::State &state)
{
    Record().Errors.clear();
    FForm = StartWindow();
    if (!Record().Errors.empty() || !KB) {
        state.SkipWithError(Record().Errors.empty() ? "no keyboard view"
                                                    : Record().Errors.front().c_str());
        return;
    }
    FOk = true;
}

TStartedWindow::~TStartedWindow()
{
    ReleaseWindow(FForm);
}

QLineEdit *TStartedWindow::Box() const
{
    return static_cast<QLineEdit *>(FForm->edt1.Handle());
}

namespace {

bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

// A program folder of the run's own holding the shipped data, on the offscreen platform unless
// told otherwise.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QApplication app(argc, argv);

    QTemporaryDir folder;
    if (!folder.isValid() || !CopyTree(QStringLiteral(MORVAUNT_DATA_DIR), folder.path())) {
        std::fprintf(stderr, "cannot lay out the program folder\n");
        return 1;
    }
    Seam().ExeFileName = FromUnicode(folder.path()) + "/Morvaunt";
    Seam().ErrorBox = [](const AnsiString &message) { Record().Errors.push_back(message); };
    Seam().MessageBox = [](const AnsiString &, const AnsiString &, unsigned) {};
    Seam().Beep = [] { ++Record().Beeps; };

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
