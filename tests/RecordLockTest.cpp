#include "Fixture.h"

#include "progress/ProgressWindow.h"
#include "record/RecordStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The POSIX record locks this process holds on a file, as /proc/locks lists them.
int LocksHeld(const AnsiString &fileName)
{
    struct stat info{};
    if (stat(fileName.c_str(), &info) != 0)
        return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    std::ifstream locks("/proc/locks");
    int held = 0;
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, type, pid, file;
        fields >> number >> kind;
        if (kind == "->") // a waiter, not a holder
            continue;
        fields >> mode >> type >> pid >> file;
        held += kind == "POSIX" && pid == std::to_string(getpid()) && file == device;
    }
    return held;
}

// The window of a learner who has answered once, so the record is open and SQLite holds its locks,
// started from its own folder as from a desktop entry that runs it there.
class TRecordLockTest : public TWindowTest
{
protected:
    void SetUp() override
    {
        folder.CopyShippedData();
        FOldDir = QDir::currentPath();
        QDir::setCurrent(ToUnicode(folder.Path()));
        StartWindow();
        form->FormFirstPaint();
        QApplication::processEvents(); // shown and given the keys before the learner types
        QTest::keyClicks(Box(), form->Expected().c_str());
        ASSERT_NE(form->Trainer.Recorder().OpenStore(), nullptr);
        form->Trainer.Recorder().OpenStore()->Wait();
    }
    void TearDown() override
    {
        QDir::setCurrent(FOldDir);
        TWindowTest::TearDown();
    }
    int Locks() const { return LocksHeld(Db()) + LocksHeld(Db() + "-shm"); }
    AnsiString Db() const { return folder.Path() + "Morvaunt.db"; }
    QString FOldDir;
};

// Runs when the file dialog is up: waits until it has listed every entry of the folder it shows
// and of the one it starts in, the program's (their icons and types with them, which is when a
// file's content would be looked at), then cancels it.
void CancelOnceListed()
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        for (const QString &folder : {QDir::currentPath(), dialog->directory().absolutePath()}) {
            // Both dialogs show folders and the files named *.txt.
            const int entries =
                int(QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files).size() +
                    QDir(folder).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size());
            const QModelIndex root = model->index(folder);
            if (model->canFetchMore(root))
                model->fetchMore(root);
            EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= entries; }))
                << folder.toStdString();
            for (int row = 0; row < model->rowCount(root); ++row)
                for (int column = 0; column < model->columnCount(root); ++column) {
                    model->data(model->index(row, column, root), Qt::DisplayRole);
                    model->data(model->index(row, column, root), Qt::DecorationRole);
                }
        }
        QApplication::processEvents();
        dialog->reject();
    });
}

// SQLite's locks belong to the process: a descriptor of the record that anything else opens and
// closes drops them all, and another program would then take the running one for gone. The file
// dialogs (listing the program's own folder) and the progress window leave them as they are.
TEST_F(TRecordLockTest, TheRecordsLocksHoldThroughTheDialogsAndTheProgressWindow)
{
    const int held = Locks();
    ASSERT_GT(held, 0) << "SQLite holds locks on an open record";
    const struct
    {
        const char *name;
        std::function<void()> open;
    } rows[] = {
        {"the scheme chooser",
         [&] {
             CancelOnceListed();
             form->N1.Handle()->trigger();
         }},
        {"the open-text dialog",
         [&] {
             CancelOnceListed();
             form->FPractice.OpenText.Handle()->trigger();
         }},
        {"the progress window",
         [&] {
             form->mnuProgress.Handle()->trigger();
             ASSERT_NE(ProgressWindow(), nullptr);
             ProgressWindow()->close();
             delete ProgressWindow();
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        QApplication::processEvents();
        EXPECT_EQ(Locks(), held);
        // And the record goes on being written.
        QTest::keyClicks(Box(), form->Expected().c_str());
        form->Trainer.Recorder().OpenStore()->Wait();
        EXPECT_EQ(Locks(), held);
    }
    EXPECT_TRUE(seam.Errors.empty()) << seam.Errors.front();
}

} // namespace
