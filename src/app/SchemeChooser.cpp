/*
 * Lets the user pick a scheme file, loads it and makes sure it sits where its name alone will find
 * it again. ChooseScheme leads: it loads the picked file first, then AdoptScheme decides whether
 * the file stays where it is or goes through CopyInto. An unusable file or a failed copy leaves as
 * an Exception, while an empty optional means the user cancelled or declined a replacement.
 */
#include "app/SchemeChooser.h"

#include "core/DataLimits.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>

namespace {

const AnsiString kExtension = ".txt";

// The casts matter where char is signed: the bytes of a Chinese name would be negative, fall below
// 0x20 and get the name refused.
bool HasControlCharacter(const AnsiString &name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
    });
}

bool SameFolder(const QString &a, const QString &b)
{
    // Canonical paths resolve links and "..", so two spellings of one folder match. The path of a
    // missing folder comes back empty, and without the emptiness test two missing folders would
    // count as the same.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

void CopyInto(const AnsiString &source, const AnsiString &target)
{
    // The loader's own limit: a file it would refuse is not copied.
    const AnsiString bytes = ReadDataFile(source, kSchemeLimit);
    AnsiString reason;
    if (!ForceDirectories(ExtractFilePath(target), reason))
        throw Exception(Ansi("无法把方案文件复制到“") + target + Ansi("”：") + reason + Ansi("。"));
    // Written whole or not at all, so a file it replaces is never left half-written.
    QSaveFile file(ToUnicode(target));
    // A short write counts as a failure. Until commit succeeds the bytes are in a temporary file,
    // which QSaveFile discards when it is destroyed.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush() ||
        !file.commit())
        throw Exception(Ansi("无法把方案文件复制到“") + target + Ansi("”：") +
                        FromUnicode(file.errorString()));
}

} // namespace

AnsiString ChosenSchemeName(const AnsiString &chosen)
{
    const AnsiString fileName = ExtractFileName(chosen);
    // The next start adds exactly ".txt" to the name, so only such a file can be found by it.
    if (fileName.size() < kExtension.size() ||
        fileName.compare(fileName.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        throw Exception(Ansi("双拼方案须是扩展名为 .txt（小写）的文本文件：“") + fileName +
                        Ansi("”不能选用。"));
    // For "abc.txt", 7 bytes long, the last 4 are compared from offset 3 and "abc" remains;
    // "abc.TXT" is refused. The length test above keeps the unsigned subtraction from wrapping on
    // shorter names.
    const AnsiString name = fileName.substr(0, fileName.size() - kExtension.size());
    // The name goes into the settings file as one line.
    if (HasControlCharacter(name))
        throw Exception(Ansi("文件名中含有换行符等控制字符，不能用作双拼方案名。请先给文件改名。"));
    return name;
}

std::optional<AnsiString> AdoptScheme(const AnsiString &chosen, const AnsiString &schemeFolder)
{
    const AnsiString name = ChosenSchemeName(chosen);
    const AnsiString fileName = ExtractFileName(chosen);

    // A file already in place must stop here, or the user would be asked to replace it with
    // itself.
    if (SameFolder(ToUnicode(ExtractFilePath(chosen)), ToUnicode(schemeFolder)))
        return name;
    const AnsiString target = schemeFolder + PathDelim + fileName;
    if (QFileInfo::exists(ToUnicode(target)) &&
        MessageBox(Ansi("双拼方案文件夹中已有“") + fileName + Ansi("”。用所选的文件替换它吗？"), "",
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return std::nullopt;
    CopyInto(chosen, target);
    return name;
}

std::optional<AnsiString> AdoptScheme(const AnsiString &chosen, const TPaths &paths)
{
    const AnsiString fileName = ExtractFileName(chosen);
    // Passing the shipped folder on makes the inner SameFolder test succeed, so the name returns
    // without a copy. If the user's folder has a file of that name, the call below asks about
    // replacing it instead.
    if (paths.UserSchemeFolder != paths.SchemeFolder &&
        SameFolder(ToUnicode(ExtractFilePath(chosen)), ToUnicode(paths.SchemeFolder)) &&
        !QFileInfo::exists(ToUnicode(paths.UserSchemeFolder + PathDelim + fileName)))
        return AdoptScheme(chosen, paths.SchemeFolder);
    return AdoptScheme(chosen, paths.UserSchemeFolder);
}

AnsiString ChooserFolder(const TPaths &paths)
{
    return QFileInfo(ToUnicode(paths.UserSchemeFolder)).isDir() ? paths.UserSchemeFolder
                                                                : paths.SchemeFolder;
}

std::optional<TScheme> ChooseScheme(TForm &owner, const TStringList &syllables)
{
    TOpenDialog dialog(owner);
    dialog.Filter = "*.txt|*.txt";
    dialog.InitialDir = ChooserFolder(ProgramPaths());
    if (!dialog.Execute())
        return std::nullopt;
    // Read before it is copied into the scheme folder: a file that cannot serve replaces nothing.
    TScheme scheme =
        LoadSchemeToDrill(dialog.FileName, ChosenSchemeName(dialog.FileName), syllables);
    const std::optional<AnsiString> name = AdoptScheme(dialog.FileName, ProgramPaths());
    if (!name)
        return std::nullopt;
    scheme.Name = *name;
    return scheme;
}
