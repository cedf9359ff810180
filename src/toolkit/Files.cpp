#include "toolkit/Files.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Told for a pipe, a device or a socket: what open() gives for them is no file's content.
constexpr int kNotRegular = -1;

// Why a file could not be opened or read, in the user's words; the system's own text is English.
AnsiString FileErrorReason(int error)
{
    switch (error) {
    case ENOENT:
        return Ansi("文件不存在。");
    case EACCES:
    case EPERM:
        return Ansi("没有读取它的权限。");
    case EISDIR:
        return Ansi("这是一个文件夹。");
    case ENOTDIR:
        return Ansi("路径中有一段不是文件夹。");
    case ENAMETOOLONG:
        return Ansi("文件名太长。");
    case ELOOP:
        return Ansi("符号链接层数太多。");
    case EMFILE:
    case ENFILE:
        return Ansi("打开的文件太多。");
    case EIO:
        return Ansi("读取时出错（输入/输出错误）。");
    case kNotRegular:
        return Ansi("这不是普通文件（是管道、设备之类）。");
    case 0:
        return Ansi("读取时出错。");
    default:
        return Ansi("系统错误 ") + std::to_string(error) + Ansi("。");
    }
}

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

bool OpenRegularFile(QFile &file, int &error)
{
    // Opened without waiting: a pipe would hold the open until someone writes into it.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : kNotRegular;
        ::close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = 0;
        return false;
    }
    return true;
}

AnsiString ReadFileBytes(const AnsiString &fileName, size_t limit)
{
    QFile file(ToUnicode(fileName));
    if (int error = 0; !OpenRegularFile(file, error))
        throw EFOpenError(fileName, FileErrorReason(error));
    // One byte beyond the limit tells a file that is too long; the file's size will do where it is
    // less.
    qint64 want = limit >= size_t(std::numeric_limits<qint64>::max()) ? -1 : qint64(limit) + 1;
    if (want > 0 && file.size() < want)
        want = file.size() + 1;
    errno = 0;
    const QByteArray bytes = want < 0 ? file.readAll() : file.read(want);
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(fileName, FileErrorReason(errno));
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
