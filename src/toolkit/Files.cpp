#include "toolkit/Files.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Index of the last separator, stepping over multi-byte characters whole; npos when none.
size_t LastSeparator(const AnsiString &fileName)
{
    size_t last = AnsiString::npos;
    for (size_t i = 0; i < fileName.size(); i += CharLength(fileName, i)) {
        if (IsSeparator(fileName[i]))
            last = i;
    }
    return last;
}

} // namespace

AnsiString ExeFileName()
{
    if (!Seam().ExeFileName.empty())
        return Seam().ExeFileName;
    return FromUnicode(QCoreApplication::applicationFilePath());
}

AnsiString ExtractFilePath(const AnsiString &fileName)
{
    const size_t separator = LastSeparator(fileName);
    return separator == AnsiString::npos ? AnsiString() : fileName.substr(0, separator + 1);
}

AnsiString ExtractFileName(const AnsiString &fileName)
{
    const size_t separator = LastSeparator(fileName);
    return separator == AnsiString::npos ? fileName : fileName.substr(separator + 1);
}

AnsiString ChangeFileExt(const AnsiString &fileName, const AnsiString &extension)
{
    const size_t separator = LastSeparator(fileName);
    const size_t nameStart = separator == AnsiString::npos ? 0 : separator + 1;
    size_t dot = AnsiString::npos;
    for (size_t i = nameStart; i < fileName.size(); i += CharLength(fileName, i)) {
        if (fileName[i] == '.')
            dot = i;
    }
    return (dot == AnsiString::npos ? fileName : fileName.substr(0, dot)) + extension;
}

bool ForceDirectories(const AnsiString &folder, AnsiString &reason)
{
    const QString path = ToUnicode(folder);
    if (path.isEmpty() || QFileInfo(path).isDir() || QDir().mkpath(path))
        return true;
    // The nearest part of the path that is there tells why.
    QFileInfo there(QDir::cleanPath(QDir(path).absolutePath()));
    while (!there.exists() && !there.isRoot())
        there.setFile(there.path());
    const AnsiString name = FromUnicode(there.filePath());
    AnsiString cause = Ansi("系统拒绝了创建");
    if (!there.isDir())
        cause = Ansi("“") + name + Ansi("”是一个文件，不是文件夹");
    else if (!there.isWritable())
        cause = Ansi("没有在“") + name + Ansi("”中创建文件夹的权限");
    reason = Ansi("无法创建文件夹“") + folder + Ansi("”：") + cause;
    return false;
}

AnsiString ReadFileBytes(const AnsiString &fileName, size_t limit)
{
    const QString name = ToUnicode(fileName);
    if (QFileInfo(name).isDir())
        throw EFOpenError(fileName, "Is a directory");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName, FromUnicode(file.errorString()));
    // One byte beyond the limit tells a file that is too long. A buffer that large is asked for
    // only where the file cannot tell its size (a device, a pipe); else the file's size will do.
    qint64 want = limit >= size_t(std::numeric_limits<qint64>::max()) ? -1 : qint64(limit) + 1;
    if (want > 0 && !file.isSequential() && file.size() < want)
        want = file.size() + 1;
    const QByteArray bytes = want < 0 ? file.readAll() : file.read(want);
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(fileName, FromUnicode(file.errorString()));
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

long long FileSize(const AnsiString &fileName)
{
    const QFileInfo info(ToUnicode(fileName));
    return info.exists() && info.isFile() ? info.size() : -1;
}

bool FileExists(const AnsiString &fileName)
{
    return QFileInfo::exists(ToUnicode(fileName));
}
