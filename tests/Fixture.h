#pragma once

#include "app/main.h"
#include "support/ProgramFolder.h"
#include "toolkit/Text.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class TStringList;

// Key slots of the letters the tests type (a = 0 to z = 25).
constexpr int kL = 11, kQ = 16, kU = 20, kV = 21;

// A file name in dir, as program text.
AnsiString TempName(const QTemporaryDir &dir, const char *name);
// Writes bytes to a file as they are.
void WriteBytes(const AnsiString &fileName, const AnsiString &bytes);
// A list's items, in order.
std::vector<AnsiString> Items(const TStringList &list);
// A UTF-8 text in GBK bytes.
std::string Gbk(const char *utf8);

// A program folder of the test's own, whose steps fail the test when they do not work: the test
// writes the data files it needs there (or copies the shipped ones).
class TAppFolder : public TProgramFolder
{
public:
    void Write(const char *name, const AnsiString &bytes) const;
    void Fifo(const char *name) const;
    void CopyShippedData() const;
};

// Records what the program would otherwise show or sound, for the life of the object.
struct TSeamRecorder
{
    TSeamRecorder();
    ~TSeamRecorder();
    struct TMessage
    {
        AnsiString Text, Caption;
        unsigned Flags;
    };
    std::vector<AnsiString> Errors;
    std::vector<TMessage> Messages;
    std::vector<AnsiString> Notices; // shown in a window's notice line, without a box
    int Beeps = 0;
};

// A trainer window started from a folder of the test's own.
class TWindowTest : public testing::Test
{
protected:
    void TearDown() override;
    // Creates the window and shows it, which runs its start-up.
    void StartWindow();
    QLineEdit *Box() const;
    // The colour of the keyboard picture at (x, y).
    QColor PixelAt(int x, int y) const;

    TAppFolder folder;
    TSeamRecorder seam;
    std::unique_ptr<TfrmMain> form;
};
