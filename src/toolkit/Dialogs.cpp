#include "toolkit/Dialogs.h"

#include "toolkit/Controls.h"
#include "toolkit/Seam.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

void MessageBox(const AnsiString &text, const AnsiString &caption, unsigned flags)
{
    if (Seam().MessageBox)
        return Seam().MessageBox(text, caption, flags);
    const QMessageBox::Icon icon =
        (flags & MB_ICONINFORMATION) ? QMessageBox::Information : QMessageBox::NoIcon;
    QString unicode = ToUnicode(text);
    unicode.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, ToUnicode(caption), unicode, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ShowErrorBox(const AnsiString &message)
{
    if (Seam().ErrorBox)
        return Seam().ErrorBox(message);
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    ToUnicode(message), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool TOpenDialog::Execute()
{
    if (Seam().OpenDialog)
        return Seam().OpenDialog(*this);
    QFileDialog dialog(FOwner.Handle());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(ToUnicode(InitialDir));
    // Shown as the filter's own text; the patterns stay out of sight.
    const QStringList parts = ToUnicode(Filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QLatin1String(" (") + QString(parts[i + 1]).replace(';', ' ') + ')';
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = FromUnicode(dialog.selectedFiles().constFirst());
    return true;
}
