#include "toolkit/Dialogs.h"

#include "toolkit/Application.h"
#include "toolkit/Controls.h"
#include "toolkit/Seam.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStringList>
#include <QTreeView>

int MessageBox(const AnsiString &text, const AnsiString &caption, unsigned flags)
{
    if (Seam().MessageBox) {
        Seam().MessageBox(text, caption, flags);
        return (flags & MB_YESNO) ? Seam().MessageBoxAnswer : int(IDOK);
    }
    LoadQtTranslations();
    const unsigned iconFlags = flags & 0xF0;
    const QMessageBox::Icon icon = iconFlags == MB_ICONINFORMATION ? QMessageBox::Information
                                   : iconFlags == MB_ICONQUESTION  ? QMessageBox::Question
                                   : iconFlags == MB_ICONWARNING   ? QMessageBox::Warning
                                                                   : QMessageBox::NoIcon;
    const bool yesNo = (flags & MB_YESNO) != 0;
    QString unicode = ToUnicode(text);
    unicode.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, ToUnicode(caption), unicode,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    if (yesNo)
        box.setDefaultButton(flags & MB_DEFBUTTON2 ? QMessageBox::No : QMessageBox::Yes);
    const int button = box.exec();
    if (!yesNo)
        return IDOK;
    return button == QMessageBox::Yes ? IDYES : IDNO;
}

void ShowErrorBox(const AnsiString &message)
{
    if (Seam().ErrorBox)
        return Seam().ErrorBox(message);
    LoadQtTranslations();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    ToUnicode(message), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

int ExecDialog(QDialog &dialog)
{
    if (Seam().Dialog)
        return Seam().Dialog(dialog);
    LoadQtTranslations();
    return dialog.exec();
}

namespace {

// The file dialog's sizes and dates in the program's locale (Chinese): the file system model writes
// them in the system's, "481 bytes" under a C or English one.
class TLocaleFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 3)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return files->isDir(source) ? QIdentityProxyModel::data(index, role)
                                    : QVariant(QLocale().formattedDataSize(files->size(source)));
    }
};

// Icons and types told by the file's name alone. Qt's own provider reads the start of a file
// whose name does not tell its type, and a descriptor of the record opened and closed by anyone
// in the program but SQLite drops all of SQLite's locks on it: they belong to the process.
class TNameIcons : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info);
        return QIcon::fromTheme(TypeOf(info).iconName(), icon(QAbstractFileIconProvider::File));
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = TypeOf(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType TypeOf(const QFileInfo &info) const
    {
        return FTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    QMimeDatabase FTypes;
};

} // namespace

bool TOpenDialog::Execute()
{
    if (Seam().OpenDialog)
        return Seam().OpenDialog(*this);
    LoadQtTranslations();
    TNameIcons icons; // outlives the dialog that uses it
    QFileDialog dialog(FOwner.Handle());
    dialog.setIconProvider(&icons);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(ToUnicode(InitialDir));
    // Shown as the filter's own text; the patterns stay out of sight.
    const QStringList parts = ToUnicode(Filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QLatin1String(" (") + QString(parts[i + 1]).replace(';', ' ') + ')';
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFilter(dialog.filter() | QDir::CaseSensitive);
    dialog.setProxyModel(new TLocaleFiles); // the dialog owns it
    // The detail view's columns as wide as their contents (Chinese names, 修改日期), once the
    // folder's files are read, which happens after the dialog is shown.
    auto *view = dialog.findChild<QTreeView *>();
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (view && model)
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
            for (int column = 0; column < view->header()->count(); ++column)
                view->resizeColumnToContents(column);
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = FromUnicode(dialog.selectedFiles().constFirst());
    return true;
}
