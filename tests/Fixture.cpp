/*
 * Supplies the helpers behind the tests: file names, raw bytes and GBK text in, list items out,
 * plus the window a test drives. While a TSeamRecorder lives, the program's boxes, beeps and
 * notices land in its vectors and counter. TWindowTest keeps one beside its folder, so tests
 * prepare the files first, then call StartWindow, then read the window and the records.
 */
#include "Fixture.h"

#include "toolkit/Dialogs.h"
#include "toolkit/Seam.h"
#include "toolkit/StringList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QStringEncoder>

#include <sys/stat.h>

AnsiString TempName(const QTemporaryDir &dir, const char *name)
{
    return FromUnicode(dir.filePath(QString::fromUtf8(name)));
}

void WriteBytes(const AnsiString &fileName, const AnsiString &bytes)
{
    QFile file(ToUnicode(fileName));
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

std::vector<AnsiString> Items(const TStringList &list)
{
    std::vector<AnsiString> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

std::string Gbk(const char *utf8)
{
    QStringEncoder gbk("GBK");
    return QByteArray(gbk.encode(QString::fromUtf8(utf8))).toStdString();
}

void TAppFolder::Write(const char *name, const AnsiString &bytes) const
{
    ASSERT_TRUE(TProgramFolder::Write(name, bytes)) << name;
}

void TAppFolder::Fifo(const char *name) const
{
    ASSERT_TRUE(TProgramFolder::Fifo(name)) << name;
}

void TAppFolder::CopyShippedData() const
{
    ASSERT_TRUE(TProgramFolder::CopyShippedData());
}

TSeamRecorder::TSeamRecorder()
{
    Seam().ErrorBox = [this](const AnsiString &message) { Errors.push_back(message); };
    Seam().MessageBox = [this](const AnsiString &text, const AnsiString &caption, unsigned flags) {
        Messages.push_back({text, caption, flags});
    };
    Seam().MessageBoxAnswer = IDYES;
    Seam().Beep = [this] { ++Beeps; };
    Seam().Notice = [this](const AnsiString &text) { Notices.push_back(text); };
}

TSeamRecorder::~TSeamRecorder()
{
    // The handlers set in the constructor hold this, so they must go before the object does. The
    // clock and the others below are ones that tests set themselves.
    Seam().ErrorBox = nullptr;
    Seam().MessageBox = nullptr;
    Seam().Beep = nullptr;
    Seam().Notice = nullptr;
    Seam().OpenDialog = nullptr;
    Seam().Random = nullptr;
    Seam().Clock = nullptr;
    Seam().WallClock = nullptr;
}

void TWindowTest::TearDown()
{
    // Tests also call this by hand to start a second window; resetting an empty pointer does
    // nothing.
    form.reset();
}

void TWindowTest::StartWindow()
{
    form = std::make_unique<TfrmMain>();
    form->Show();
}

QLineEdit *TWindowTest::Box() const
{
    return static_cast<QLineEdit *>(form->edt1.Handle());
}

QColor TWindowTest::PixelAt(int x, int y) const
{
    return form->img1.Surface()->pixelColor(x, y);
}
