#include "Fixture.h"

#include "toolkit/Dialogs.h"
#include "toolkit/Seam.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>

#include <sys/stat.h>

AnsiString TempName(const QTemporaryDir &dir, const char *name)
{
    return FromUnicode(dir.filePath(QString::fromUtf8(name)));
}

void WriteBytes(const AnsiString &fileName, const AnsiString &bytes)
{
    QFile file(ToUnicode(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

TAppFolder::TAppFolder()
{
    Seam().ExeFileName = Path() + "Morvaunt";
}

TAppFolder::~TAppFolder()
{
    Seam().ExeFileName.clear();
}

AnsiString TAppFolder::Path() const
{
    return FromUnicode(FDir.path()) + "/";
}

void TAppFolder::Write(const char *name, const AnsiString &bytes) const
{
    const QString path = FDir.filePath(QString::fromUtf8(name));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    file.write(bytes.data(), qint64(bytes.size()));
}

void TAppFolder::Remove(const char *name) const
{
    QFile::remove(FDir.filePath(QString::fromUtf8(name)));
}

void TAppFolder::Fifo(const char *name) const
{
    Remove(name);
    const QString path = FDir.filePath(QString::fromUtf8(name));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
}

void TAppFolder::CopyShippedData() const
{
    const QDir data(QStringLiteral(MORVAUNT_DATA_DIR));
    const QString schemes = QStringLiteral("双拼方案");
    QDir(FDir.path()).mkpath(schemes);
    for (const QString &name : {QStringLiteral("py.txt"), QStringLiteral("freq.txt"),
                                QStringLiteral("key0.bmp"), QStringLiteral("key1.bmp")})
        ASSERT_TRUE(QFile::copy(data.filePath(name), FDir.filePath(name))) << name.toStdString();
    for (const QString &name : QDir(data.filePath(schemes)).entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::copy(data.filePath(schemes + "/" + name), FDir.filePath(schemes + "/" + name)));
}

AnsiString TAppFolder::Settings() const
{
    QFile file(FDir.filePath(QStringLiteral("Morvaunt.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    const QByteArray bytes = file.readAll();
    return AnsiString(bytes.constData(), size_t(bytes.size()));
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
