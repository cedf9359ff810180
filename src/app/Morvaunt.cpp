#include "app/CommandLine.h"
#include "app/main.h"
#include "toolkit/Application.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace {

// Output of the command line to a C stream. <iostream>'s std::cout would set its streams and
// their locale up at every start, the window's included (a third of a megabyte of the C++
// library brought into memory), for output that only the options give.
class TStdioBuffer : public std::streambuf
{
public:
    explicit TStdioBuffer(std::FILE *file) : FFile(file) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return std::fputc(c, FFile) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char *text, std::streamsize count) override
    {
        return std::streamsize(std::fwrite(text, 1, size_t(count), FFile));
    }
    int sync() override { return std::fflush(FFile) == 0 ? 0 : -1; }

private:
    std::FILE *FFile;
};

} // namespace

int main(int argc, char *argv[])
{
    // An option of the program's own runs without a window, so without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (WantsCommandLine(arguments)) {
        QCoreApplication core(argc, argv);
        TStdioBuffer outBuffer(stdout), errBuffer(stderr);
        std::ostream out(&outBuffer), err(&errBuffer);
        return RunCommandLine(arguments, out, err).value_or(0);
    }
    TApplication application(argc, argv);
    application.SetMainFormOnTaskBar(true);
    TfrmMain frmMain;
    return application.Run(frmMain);
}
