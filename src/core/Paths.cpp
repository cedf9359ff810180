#include "core/Paths.h"

#include "toolkit/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace {

// The folder of the program's own under share/ and under the user's base folders.
constexpr const char *kFolder = "morvaunt";
// The installed data and library, from the executable's folder <prefix>/bin.
const QString kInstalledData = QStringLiteral("../share/") + QLatin1String(kFolder);
const QString kInstalledLibrary = QStringLiteral("../lib/") + QLatin1String(kFolder);

AnsiString ExtensionOf(const char *name)
{
    const AnsiString text = name;
    return text.substr(text.rfind('.'));
}

// A base folder for the user's files, from its variable; a value that is not absolute counts as
// unset.
QString BaseFolder(QStandardPaths::StandardLocation location, const char *fallback)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + QLatin1String(fallback);
}

AnsiString Folder(const QString &path)
{
    return FromUnicode(QDir::cleanPath(path)) + PathDelim;
}

} // namespace

AnsiString SchemeFolderName()
{
    return Ansi("双拼方案");
}

AnsiString TPaths::SchemeFile(const AnsiString &name) const
{
    const AnsiString own = UserSchemeFolder + PathDelim + name + ".txt";
    if (Layout == TLayout::Portable || QFileInfo::exists(ToUnicode(own)))
        return own;
    return SchemeFolder + PathDelim + name + ".txt";
}

TPaths DecidePaths(const AnsiString &exeFileName)
{
    TPaths paths;
    const AnsiString exeFolder = ExtractFilePath(exeFileName);
    // Told apart by name alone, so a folder that is a link stays where the executable says.
    const QString installed = QDir::cleanPath(ToUnicode(exeFolder) + kInstalledData);
    if (!QFileInfo::exists(ToUnicode(exeFolder + kSyllableFile)) &&
        QFileInfo::exists(installed + '/' + QLatin1String(kSyllableFile))) {
        paths.Layout = TLayout::Installed;
        paths.DataFolder = Folder(installed);
        paths.LibraryFolder = Folder(ToUnicode(exeFolder) + kInstalledLibrary);
        const AnsiString config =
            Folder(BaseFolder(QStandardPaths::GenericConfigLocation, "/.config") + '/' + kFolder);
        const AnsiString data = Folder(
            BaseFolder(QStandardPaths::GenericDataLocation, "/.local/share") + '/' + kFolder);
        paths.SettingsFile = config + kSettingsFile;
        paths.RecordFile = data + kRecordFile;
        paths.UserSchemeFolder = data + SchemeFolderName();
    } else {
        paths.DataFolder = exeFolder;
        paths.LibraryFolder = exeFolder;
        paths.SettingsFile = ChangeFileExt(exeFileName, ExtensionOf(kSettingsFile));
        paths.RecordFile = ChangeFileExt(exeFileName, ExtensionOf(kRecordFile));
        paths.UserSchemeFolder = exeFolder + SchemeFolderName();
    }
    paths.SchemeFolder = paths.DataFolder + SchemeFolderName();
    return paths;
}

TPaths ProgramPaths()
{
    return DecidePaths(ExeFileName());
}

AnsiString LibraryFolder()
{
    return DecidePaths(FromUnicode(QCoreApplication::applicationFilePath())).LibraryFolder;
}
