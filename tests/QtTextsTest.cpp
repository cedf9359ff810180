// Qt's own texts, as the user meets them: the buttons of a question, the file dialog and an edit
// box's menu, all in Chinese.
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The texts of the buttons of the message box that MessageBox shows, which then closes it.
QStringList ButtonsOf(unsigned flags)
{
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return ADD_FAILURE() << "no message box";
        for (QAbstractButton *button : box->buttons())
            texts << button->text();
        box->buttons().constFirst()->click();
    });
    MessageBox(Ansi("问题"), "", flags);
    texts.sort();
    return texts;
}

TEST(QtTexts, MessageBoxButtonsAreChinese)
{
    const QStringList yesNo = ButtonsOf(MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(yesNo.size(), 2);
    EXPECT_TRUE(yesNo.join(' ').contains(QString::fromUtf8("是"))) << yesNo.join(' ').toStdString();
    EXPECT_TRUE(yesNo.join(' ').contains(QString::fromUtf8("否"))) << yesNo.join(' ').toStdString();
    const QStringList ok = ButtonsOf(MB_OK);
    ASSERT_EQ(ok.size(), 1);
    EXPECT_TRUE(ok[0].contains(QString::fromUtf8("确定"))) << ok[0].toStdString();
}

// The file dialog speaks Chinese, sizes included, and once the folder is read each column of its
// detail view is as wide as its widest entry, a long Chinese file name included.
TEST(QtTexts, FileDialogIsChineseWithColumnsWideEnough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QString::fromUtf8("一个名字相当长的自己的双拼方案文件.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("iu=q\n");
    file.close();

    TForm form;
    TOpenDialog dialog(form);
    dialog.Filter = Ansi("双拼方案 (*.txt)|*.txt");
    dialog.InitialDir = FromUnicode(dir.path());
    QStringList buttons, heads;
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *shown = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!shown)
            return ADD_FAILURE() << "no file dialog";
        for (QAbstractButton *button : shown->findChild<QDialogButtonBox *>()->buttons())
            buttons << button->text();
        auto *view = shown->findChild<QTreeView *>();
        auto *model = shown->findChild<QFileSystemModel *>();
        if (!view || !model) {
            shown->reject();
            return ADD_FAILURE() << "no detail view";
        }
        for (int column = 0; column < model->columnCount(); ++column)
            heads << model->headerData(column, Qt::Horizontal).toString();
        // The folder is read on a thread of the model's: looked at until its file is listed and
        // the columns fit, for at most five seconds.
        auto *poll = new QTimer(shown);
        QObject::connect(
            poll, &QTimer::timeout, shown, [&checked, shown, view, poll, tries = 0]() mutable {
                const int rows = view->model()->rowCount(view->rootIndex());
                bool fit = rows > 0;
                for (int column = 0; fit && column < view->header()->count(); ++column) {
                    int widest = view->header()->sectionSizeHint(column);
                    for (int row = 0; row < rows; ++row)
                        widest = std::max(
                            widest, view->sizeHintForIndex(
                                            view->model()->index(row, column, view->rootIndex()))
                                        .width());
                    fit = view->columnWidth(column) >= widest;
                }
                // Its size in the locale's words: "5 字节", not "5 bytes".
                const QString size =
                    view->model()->index(0, 1, view->rootIndex()).data().toString();
                fit = fit && size.contains(QString::fromUtf8("字节"));
                if (fit || ++tries == 500) {
                    checked = fit;
                    poll->stop();
                    shown->reject();
                }
            });
        poll->start(10);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(buttons.join(' ').contains(QString::fromUtf8("打开")))
        << buttons.join(' ').toStdString();
    EXPECT_TRUE(buttons.join(' ').contains(QString::fromUtf8("取消")))
        << buttons.join(' ').toStdString();
    EXPECT_TRUE(heads.contains(QString::fromUtf8("名称"))) << heads.join(' ').toStdString();
}

TEST(QtTexts, EditBoxMenuIsChinese)
{
    TForm form;
    TEdit edit(form);
    form.Handle()->show();
    QWidget *box = edit.Handle();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &event);
    QMenu *menu = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<QMenu *>(widget); found && found->isVisible())
            menu = found;
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    menu->close();
    EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("复制")))
        << texts.join(' ').toStdString();
    EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("粘贴")))
        << texts.join(' ').toStdString();
}

} // namespace
