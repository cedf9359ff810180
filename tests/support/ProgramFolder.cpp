/*
 * Gives a test a temporary folder that passes for the program's own, by pointing the shared
 * Seam().ExeFileName into it from construction to destruction. Files get there through Write, Fifo
 * or the copies from the shipped data, and Settings reads back what the program left. Folders
 * alive at the same time must end in reverse order of creation, since each puts back the name it
 * found.
 */
#include "support/ProgramFolder.h"

#include "toolkit/Seam.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const char *const kShippedData = MORVAUNT_DATA_DIR;

// QFile::copy does not overwrite, so this returns false when the target exists, as on a second
// copy into the same folder.
bool Copy(const QString &from, const QString &to)
{
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

} // namespace

TProgramFolder::TProgramFolder() : FPreviousExe(Seam().ExeFileName)
{
    Seam().ExeFileName = Path() + "Morvaunt";
}

TProgramFolder::~TProgramFolder()
{
    // Runs before the member FDir is destroyed, so the name is restored before the folder is
    // deleted.
    Seam().ExeFileName = FPreviousExe;
}

AnsiString TProgramFolder::Path() const
{
    return FromUnicode(FDir.path()) + "/";
}

bool TProgramFolder::Write(const char *name, const AnsiString &bytes) const
{
    const QString path = FDir.filePath(QString::fromUtf8(name));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool TProgramFolder::Remove(const char *name) const
{
    return QFile::remove(FDir.filePath(QString::fromUtf8(name)));
}

bool TProgramFolder::Fifo(const char *name) const
{
    // mkfifo fails on a name that exists, so a file there goes first; having nothing to remove is
    // fine, hence the ignored result.
    Remove(name);
    const QString path = FDir.filePath(QString::fromUtf8(name));
    return mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool TProgramFolder::CopyShippedData() const
{
    const QDir data(QString::fromUtf8(kShippedData));
    const QString schemes = QStringLiteral("双拼方案");
    for (const QString &name : {QStringLiteral("py.txt"), QStringLiteral("freq.txt"),
                                QStringLiteral("key0.bmp"), QStringLiteral("key1.bmp")})
        if (!Copy(data.filePath(name), FDir.filePath(name)))
            return false;
    for (const QString &name : QDir(data.filePath(schemes)).entryList(QDir::Files))
        if (!Copy(data.filePath(schemes + "/" + name), FDir.filePath(schemes + "/" + name)))
            return false;
    return true;
}

bool TProgramFolder::CopyAllShippedData() const
{
    const QString from = QString::fromUtf8(kShippedData);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        if (!Copy(source, FDir.filePath(QDir(from).relativeFilePath(source))))
            return false;
    }
    return true;
}

AnsiString TProgramFolder::Settings() const
{
    QFile file(FDir.filePath(QStringLiteral("Morvaunt.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    const QByteArray bytes = file.readAll();
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

AnsiString ShippedFile(const char *name)
{
    // Joined without a separator: the slash must come from the constant or from name.
    QFile file(QString::fromUtf8(kShippedData) + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        return AnsiString();
    const QByteArray bytes = file.readAll();
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}
