#include "Bench.h"

#include "record/RecordStore.h"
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
    form.reset();
}

TStartedWindow::TStartedWindow(benchmark::State &state)
{
    Record().Errors.clear();
    FForm = StartWindow();
    if (!Record().Errors.empty() || !FForm->KB) {
        state.SkipWithError(Record().Errors.empty() ? "no keyboard view"
                                                    : Record().Errors.front().c_str());
        return;
    }
    // The record opens once the window has been painted; the keystrokes are timed with it. The
    // window's own notice of its first paint is let run first, so that it cannot reopen a record
    // a benchmark has closed.
    QApplication::processEvents();
    FForm->FormFirstPaint();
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

void TStartedWindow::WaitForRecord() const
{
    if (TRecordStore *store = FForm->Trainer.Recorder().Store())
        store->Wait();
}

const char *const kSchemeFile = "双拼方案/鹤氏双拼.txt";

namespace {

std::vector<AnsiString> LinesOf(const AnsiString &text)
{
    std::vector<AnsiString> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == AnsiString::npos)
            end = text.size();
        AnsiString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

AnsiString ManySyllables(int count)
{
    const std::vector<AnsiString> syllables = LinesOf(ShippedFile("py.txt"));
    AnsiString text;
    for (int i = 0; i < count && !syllables.empty(); ++i)
        text += syllables[size_t(i) % syllables.size()] + "\r\n";
    return text;
}

AnsiString LongScheme(int lines)
{
    const std::vector<AnsiString> shipped = LinesOf(ShippedFile(kSchemeFile));
    AnsiString text;
    for (const AnsiString &line : shipped)
        text += line + "\r\n";
    // Parts no syllable has ("v" and four more letters), spread over the keys.
    for (int i = 0; i + int(shipped.size()) < lines; ++i) {
        AnsiString part = "v";
        for (int n = i, d = 0; d < 4; ++d, n /= 26)
            part += char('a' + n % 26);
        text += part + "=" + char('a' + i % 26) + "\r\n";
    }
    return text;
}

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

    const TShippedFolder folder;
    if (!folder.Ok()) {
        std::fprintf(stderr, "cannot lay out the program folder\n");
        return 1;
    }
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
