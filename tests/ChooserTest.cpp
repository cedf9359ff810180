/*
 * Drives the scheme chooser from the menu and checks what a choice leaves behind: the scheme in
 * use, the code of the syllable on the screen, Morvaunt.ini, the scheme folder and the record.
 * Seam().OpenDialog plays the user: triggering N1 runs it with the dialog as the program set it
 * up, and it fills in FileName and returns true, or returns false to cancel. What the program says
 * is collected in seam as Errors, Notices and Messages, and MessageBoxAnswer is the reply to a
 * question. Windows within a test share one folder, so a test removes or clears whatever must not
 * carry over to the next window.
 */
#include "Fixture.h"

#include "core/DataLimits.h"
#include "record/RecordReader.h"
#include "record/RecordStore.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Files.h"
#include "toolkit/Seam.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

namespace {

// Adds a scripted dialog that also remembers how the program had set it up, for a test to compare
// after the click.
class TChooserTest : public TWindowTest
{
protected:
    // Answers the open-file dialog with fileName (UTF-8), or cancels it; keeps what the program
    // set up.
    void Answer(std::optional<const char *> fileName)
    {
        // fileName is captured by value because the function runs after Answer has returned, when
        // a reference to the parameter would dangle.
        Seam().OpenDialog = [this, fileName](TOpenDialog &dialog) {
            // Copied before FileName is changed below, so preset holds what the program put there
            // and not the answer.
            filter = dialog.Filter;
            initialDir = dialog.InitialDir;
            preset = dialog.FileName;
            if (!fileName)
                return false;
            dialog.FileName = Ansi(*fileName);
            return true;
        };
    }

    // Filled when the dialog runs, so they are empty until the chooser has been opened through
    // Answer.
    AnsiString filter, initialDir, preset;
};

// The name of a scheme is its file name less the last extension, so a.b.c.txt gives a.b.c. A name
// that begins with a blank is stored in quotes, while SchemeChoice() gives it without them.
TEST_F(TChooserTest, KeepsTheNameOfAFileOfTheSchemeFolderAtOnce)
{
    folder.CopyShippedData();
    folder.Write("双拼方案/a.b.c.txt", "iu=q\r\n");
    folder.Write("双拼方案/ lead.txt", "iu=q\r\n");
    StartWindow();
    const struct
    {
        const char *chosen; // in the scheme folder
        const char *name;
        const char *stored; // the value's bytes in Morvaunt.ini
    } rows[] = {
        {"自然码.txt", "自然码", "自然码"},
        {"a.b.c.txt", "a.b.c", "a.b.c"},
        {" lead.txt", " lead", "\" lead\""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.chosen);
        Seam().OpenDialog = [&](TOpenDialog &dialog) {
            // The path lies in the folder the dialog opens on, so the file is taken where it is,
            // with no copy and no question.
            dialog.FileName = dialog.InitialDir + "/" + Ansi(row.chosen);
            return true;
        };
        form->N1.Handle()->trigger();
        EXPECT_EQ(form->Trainer.SchemeChoice(), Ansi(row.name));
        // The whole file is compared, so a later choice must replace the earlier entry and not add
        // a second one.
        EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n编码方案=") + Ansi(row.stored) + "\r\n");
    }
    EXPECT_TRUE(seam.Errors.empty());
    EXPECT_TRUE(seam.Messages.empty());
    // Nothing copied: the nine shipped schemes and the two written here.
    EXPECT_EQ(QDir(ToUnicode(folder.Path() + Ansi("双拼方案"))).entryList(QDir::Files).size(), 11);
}

TEST_F(TChooserTest, SetsUpTheDialogOnTheSchemeFolder)
{
    folder.CopyShippedData();
    StartWindow();
    // An empty optional cancels the dialog.
    Answer(std::nullopt);
    form->N1Click();
    EXPECT_EQ(filter, "*.txt|*.txt");
    EXPECT_EQ(initialDir, folder.Path() + Ansi("双拼方案"));
    EXPECT_EQ(preset, "");
    EXPECT_EQ(form->Trainer.SchemeChoice(), Ansi("鹤氏双拼")) << "cancel changes nothing";
    // Settings() gives this text when there is no settings file: a cancel does not even create
    // one.
    EXPECT_EQ(folder.Settings(), "<missing>");
}

// A ".txt" file from elsewhere is copied into the scheme folder, asking before it replaces one.
TEST_F(TChooserTest, CopiesASchemeFromElsewhereIntoTheFolder)
{
    // The two contents differ, so the bytes found in the folder afterwards tell whether the old
    // file was replaced.
    const AnsiString mine = "zh=v\r\niu=q\r\n";
    const AnsiString other = "zh=a\r\n";
    const struct
    {
        const char *name;
        const char *file; // in a folder elsewhere
        bool inFolderAlready;
        int answer;
        bool taken;
    } rows[] = {
        {"new name", "mine.txt", false, IDYES, true},
        {"Chinese name", "我的方案.txt", false, IDYES, true},
        {"name taken, replace", "自然码.txt", true, IDYES, true},
        {"name taken, keep the old file", "自然码.txt", true, IDNO, false},
    };
    folder.CopyShippedData();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The choice saved by an earlier row would otherwise be loaded by this row's window, and
        // the last row expects no settings file at all.
        folder.Remove("Morvaunt.ini");
        const AnsiString target = folder.Path() + Ansi("双拼方案/") + Ansi(row.file);
        // 自然码.txt is also a shipped scheme, and earlier rows leave their copies, so the target is
        // cleared before the row decides whether one is there.
        QFile::remove(ToUnicode(target));
        if (row.inFolderAlready)
            WriteBytes(target, other);
        // Deleted with its contents at the end of the row; the scheme has to be in the program's
        // own folder by then.
        QTemporaryDir elsewhere;
        const AnsiString chosen = TempName(elsewhere, row.file);
        WriteBytes(chosen, mine);
        seam.Messages.clear();
        seam.Errors.clear();
        // Set before the menu command runs, because the question is asked and answered inside it.
        Seam().MessageBoxAnswer = row.answer;
        StartWindow();
        Seam().OpenDialog = [&](TOpenDialog &dialog) {
            dialog.FileName = chosen;
            return true;
        };
        form->N1.Handle()->trigger();

        EXPECT_TRUE(seam.Errors.empty());
        // A question comes up just when the name is taken; a new name is copied without asking.
        ASSERT_EQ(seam.Messages.size(), row.inFolderAlready ? 1u : 0u);
        if (row.inFolderAlready) {
            EXPECT_NE(seam.Messages[0].Text.find(Ansi(row.file)), AnsiString::npos);
            EXPECT_EQ(seam.Messages[0].Flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        }
        QFile copy(ToUnicode(target));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll().toStdString(), row.taken ? mine : other);
        const AnsiString name = ChangeFileExt(Ansi(row.file), "");
        // Answering no drops the whole choice, not just the copy: the default scheme stays and no
        // settings are written.
        EXPECT_EQ(form->Trainer.SchemeChoice(), row.taken ? name : Ansi("鹤氏双拼"));
        EXPECT_EQ(folder.Settings(), row.taken ? Ansi("[常规]\r\n编码方案=") + name + "\r\n"
                                               : AnsiString("<missing>"));
        TearDown();
    }
}

// What the next start could not open as chosen is refused with a message, and nothing changes.
TEST_F(TChooserTest, RefusesAFileTheNextStartCouldNotOpen)
{
    // The extension must be .txt in small letters, so Mine.TXT is refused too. The name becomes
    // the rest of one line in Morvaunt.ini, where a line break would split the entry; tab and DEL
    // are refused along with it.
    const struct
    {
        const char *file;
        const char *message; // a part of it
    } rows[] = {
        {"Mine.TXT", ".txt"},     {"mine.ini", ".txt"},         {"nodot", ".txt"},
        {"a\nb.txt", "控制字符"}, {"[常规]\r.txt", "控制字符"}, {"tab\there.txt", "控制字符"},
        {"del\x7f.txt", "控制字符"},
    };
    folder.CopyShippedData();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        seam.Errors.clear();
        StartWindow();
        QTemporaryDir elsewhere;
        const AnsiString chosen = TempName(elsewhere, row.file);
        // The content is a usable scheme, so it is the name alone that can cause the refusal.
        WriteBytes(chosen, "iu=q\r\n");
        Seam().OpenDialog = [&](TOpenDialog &dialog) {
            dialog.FileName = chosen;
            return true;
        };
        form->N1.Handle()->trigger();
        ASSERT_EQ(seam.Errors.size(), 1u);
        // The part looked for tells the two reasons apart, the extension and the control
        // characters.
        EXPECT_NE(seam.Errors[0].find(Ansi(row.message)), AnsiString::npos) << seam.Errors[0];
        EXPECT_EQ(form->Trainer.SchemeChoice(), Ansi("鹤氏双拼"));
        EXPECT_EQ(folder.Settings(), "<missing>");
        // Nothing is copied: the folder holds the nine shipped schemes only.
        EXPECT_EQ(QDir(ToUnicode(folder.Path() + Ansi("双拼方案"))).entryList(QDir::Files).size(),
                  9);
        TearDown();
    }
}

TEST_F(TChooserTest, ChosenSchemeIsDrilledAtOnceAndKeptForTheNextStart)
{
    folder.CopyShippedData();
    StartWindow();
    // Read before the first switch and compared after each one: a switch keeps the question and
    // changes its code.
    const AnsiString syllable = form->lbl1.Caption();
    const struct
    {
        const char *file;
        const char *zhuang; // its code there
        int width;          // of the picture: with the ; key or without
    } rows[] = {
        {"微软双拼.txt", "vd", 775}, {"智能ABC.txt", "at", 745}, {"搜狗双拼.txt", "vd", 775}};
    // The switches follow one another in the same window, from wide to narrow and back, so the
    // picture must shrink as well as grow.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        // As the dialog gives it: the whole path.
        Seam().OpenDialog = [&](TOpenDialog &dialog) {
            dialog.FileName = dialog.InitialDir + "/" + Ansi(row.file);
            return true;
        };
        form->N1.Handle()->trigger();
        const AnsiString name = ChangeFileExt(Ansi(row.file), "");
        EXPECT_EQ(form->Trainer.Scheme().Name, name);
        EXPECT_EQ(form->Caption(), "Morvaunt - " + name);
        EXPECT_EQ(form->CodeOf("zhuang"), row.zhuang);
        // The syllable on the screen is asked again, in its code of the new scheme.
        EXPECT_EQ(form->lbl1.Caption(), syllable);
        EXPECT_EQ(form->Expected(), form->CodeOf(syllable));
        EXPECT_EQ(form->img1.Width(), row.width);
        // The size is taken in device-independent pixels, so the expectation holds on a scaled
        // screen too.
        EXPECT_EQ(form->img1.Surface()->deviceIndependentSize().toSize(), QSize(row.width, 241));
        // The window follows the picture with 9 pixels to spare: 775 gives 784, and 745 gives 754.
        EXPECT_EQ(form->Handle()->width(), row.width + 9);
        EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n编码方案=") + name + "\r\n");
    }
    // The ; key of 搜狗双拼 is drawn right of L, where the narrow picture ended.
    EXPECT_NE(PixelAt(760, 110), PixelAt(770, 110));
    EXPECT_TRUE(seam.Errors.empty());

    // The next start loads it.
    form->Close();
    // The saved choice is that of the last row, so this is the scheme the new window has to come
    // up with.
    TearDown();
    StartWindow();
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 搜狗双拼"));
    EXPECT_EQ(form->CodeOf("zhuang"), "vd");
}

// The answer typed after a switch goes into the record of the scheme it was typed in.
TEST_F(TChooserTest, AnswerAfterASwitchIsRecordedUnderTheNewScheme)
{
    folder.CopyShippedData();
    StartWindow();
    form->FormFirstPaint();
    // The same syllable is asked again after the switch, so this is the one whose answers are
    // counted below.
    const AnsiString syllable = form->lbl1.Caption();
    Seam().OpenDialog = [&](TOpenDialog &dialog) {
        dialog.FileName = dialog.InitialDir + "/" + Ansi("智能ABC.txt");
        return true;
    };
    form->N1Click();
    // Expected() is read after the switch and so gives the code in 智能ABC.
    QTest::keyClicks(Box(), QString::fromLatin1(form->Expected().c_str()));
    // Closed before the file is read, so the counts do not depend on when the program writes its
    // record.
    form->Close();

    // Counts the answers to the syllable under one scheme. The reading must succeed for 鹤氏双拼 as
    // well, under which nothing was answered; its count is then 0.
    const auto count = [&](const char *scheme) {
        TSchemeRecord record;
        AnsiString error;
        EXPECT_TRUE(ReadRecord(folder.Path() + "Morvaunt.db", Ansi(scheme), record, error))
            << error;
        return TSchemeRecord::Find(record.Syllables, syllable).n;
    };
    EXPECT_EQ(count("智能ABC"), 1);
    EXPECT_EQ(count("鹤氏双拼"), 0);
}

// The weak-first pick reads the record of the scheme switched to, not the one it left.
TEST_F(TChooserTest, WeakFirstPickReadsTheRecordOfTheSchemeSwitchedTo)
{
    folder.CopyShippedData();
    const auto switchTo = [&](const char *file) {
        // file is captured by value, since the stored function outlives this call of switchTo.
        Seam().OpenDialog = [&, file](TOpenDialog &dialog) {
            dialog.FileName = dialog.InitialDir + "/" + Ansi(file);
            return true;
        };
        form->N1Click();
    };
    const auto answer = [&] {
        QTest::keyClicks(Box(), QString::fromLatin1(form->Expected().c_str()));
    };
    // An earlier session: two answers under 智能ABC.
    StartWindow();
    form->FormFirstPaint();
    switchTo("智能ABC.txt");
    answer();
    answer();
    form->Close();
    TearDown();
    // Without the saved choice the next window starts in the default scheme; the record of the two
    // answers stays in the folder.
    folder.Remove("Morvaunt.ini");

    StartWindow();
    form->FormFirstPaint();
    form->mnuWeakFirst.Handle()->trigger();
    answer();
    EXPECT_EQ(form->Trainer.Asker().Weak().Draws(), 1) << "this session's answer under 鹤氏双拼";
    switchTo("智能ABC.txt");
    answer();
    // 2 + 1 = 3. Had the pick kept the record of the scheme it left, the figure would be 1 + 1 =
    // 2.
    EXPECT_EQ(form->Trainer.Asker().Weak().Draws(), 3) << "the two earlier answers under 智能ABC and this one";
    EXPECT_TRUE(seam.Errors.empty());
}

// A scheme that cannot be drilled is refused with a message: the scheme in use stays, the syllable
// on the screen keeps its code, and nothing is written or replaced.
TEST_F(TChooserTest, SchemeThatCannotBeLoadedLeavesTheOneInUse)
{
    const struct
    {
        const char *name;
        const char *file;  // chosen from the scheme folder, or elsewhere
        const char *bytes; // nullptr: no such file
        bool elsewhere;
    } rows[] = {
        {"no file", "无此方案.txt", nullptr, false},
        {"a line without a key", "坏方案.txt", "iu\r\n", false},
        {"no syllable with two keys", "空方案.txt", "秋=q\r\n", false},
        {"a broken file over a good one", "自然码.txt", "zh\r\n", true},
        {"a file too large to be a scheme", "大方案.txt", "", false},
        {"a pipe no one writes into", "管道.txt", "|", true},
    };
    folder.CopyShippedData();
    // The file that the broken 自然码.txt from elsewhere would replace. Its bytes are kept to show
    // that it was not touched.
    const AnsiString shipped = folder.Path() + Ansi("双拼方案/自然码.txt");
    QFile good(ToUnicode(shipped));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        seam.Errors.clear();
        seam.Messages.clear();
        // A yes would let a replacement go ahead, so the shipped file survives just if the scheme
        // is refused before any question.
        Seam().MessageBoxAnswer = IDYES;
        StartWindow();
        const AnsiString syllable = form->lbl1.Caption(), code = form->Expected();
        QTemporaryDir elsewhere;
        const AnsiString chosen = row.elsewhere
                                      ? TempName(elsewhere, row.file)
                                      : folder.Path() + Ansi("双拼方案/") + Ansi(row.file);
        // The null check comes first because the text is read right after it; a row with nullptr
        // writes no file. The bar is a marker for the pipe and is compared as an AnsiString, since
        // == on two char pointers would compare addresses.
        if (row.bytes && !*row.bytes) // the loader's limit and one byte more
            WriteBytes(chosen, "iu=q\r\n" + AnsiString(kSchemeLimit, ' '));
        else if (row.bytes && AnsiString(row.bytes) == "|")
            ASSERT_EQ(mkfifo(chosen.c_str(), 0644), 0);
        else if (row.bytes)
            WriteBytes(chosen, row.bytes);
        Seam().OpenDialog = [&](TOpenDialog &dialog) {
            dialog.FileName = chosen;
            return true;
        };
        // For the pipe this call has to come back: opening one for reading blocks until somebody
        // opens it for writing, so a program that simply opened it would hang here.
        form->N1.Handle()->trigger();

        ASSERT_EQ(seam.Errors.size(), 1u);
        EXPECT_NE(seam.Errors[0].find(ChangeFileExt(Ansi(row.file), "")), AnsiString::npos)
            << seam.Errors[0];
        EXPECT_TRUE(seam.Messages.empty()) << "nothing asked";
        // From here on the checks go through all that a switch changes: scheme, caption, codes,
        // question, picture width and settings.
        EXPECT_EQ(form->Trainer.Scheme().Name, Ansi("鹤氏双拼"));
        EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 鹤氏双拼"));
        EXPECT_EQ(form->CodeOf("zhuang"), "vl");
        EXPECT_EQ(form->lbl1.Caption(), syllable);
        EXPECT_EQ(form->Expected(), code);
        EXPECT_EQ(form->img1.Width(), 745);
        EXPECT_EQ(folder.Settings(), "<missing>");
        QFile kept(ToUnicode(shipped));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), goodBytes);
        // Closing saves the scheme in use, so the settings file must go before the next row, which
        // again expects none after the refusal.
        form->Close();
        EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n编码方案=鹤氏双拼\r\n"));
        folder.Remove("Morvaunt.ini");
        TearDown();
    }
}

// A scheme with lines the loader cannot use is switched to all the same, and the learner is told
// which lines were left out, once.
TEST_F(TChooserTest, ChosenSchemeWithLinesThatCannotBeUsedIsDrilledAndTheLinesNamed)
{
    folder.CopyShippedData();
    folder.Write("双拼方案/半坏.txt", AnsiString("iu=q\r\n;;\r\nuang=l\r\n\0x\r\n", 22));
    StartWindow();
    Seam().OpenDialog = [&](TOpenDialog &dialog) {
        dialog.FileName = dialog.InitialDir + "/" + Ansi("半坏.txt");
        return true;
    };
    form->N1.Handle()->trigger();
    EXPECT_EQ(form->Trainer.Scheme().Name, Ansi("半坏"));
    // The good lines on both sides of a bad one are in use: iu=q gives niu as nq, and uang=l gives
    // guang as gl.
    EXPECT_EQ(form->CodeOf("niu"), "nq");
    EXPECT_EQ(form->CodeOf("guang"), "gl");
    EXPECT_TRUE(seam.Errors.empty());
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_NE(seam.Notices[0].find(Ansi("的第 2 和 4 行无法使用，已跳过")), AnsiString::npos)
        << seam.Notices[0];
}

TEST_F(TChooserTest, ChosenSchemeRemovedBeforeTheNextStartGivesWayToTheDefaultButStaysChosen)
{
    folder.CopyShippedData();
    folder.Write("双拼方案/mine.txt", "iu=q\r\n");
    StartWindow();
    Seam().OpenDialog = [&](TOpenDialog &dialog) {
        dialog.FileName = dialog.InitialDir + "/mine.txt";
        return true;
    };
    form->N1Click();
    // The window is closed while the file still exists, so the choice is saved; the file goes
    // before the next start.
    form->Close();
    TearDown();
    folder.Remove("双拼方案/mine.txt");

    StartWindow();
    EXPECT_TRUE(seam.Errors.empty());
    ASSERT_EQ(seam.Notices.size(), 1u);
    const AnsiString &text = seam.Notices[0];
    // The notice names both the path that could not be found and the scheme used in its place.
    EXPECT_NE(text.find(folder.Path() + Ansi("双拼方案") + "/mine.txt"), AnsiString::npos) << text;
    EXPECT_NE(text.find(Ansi("改用“鹤氏双拼”")), AnsiString::npos) << text;
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 鹤氏双拼"));
    form->Close();
    // Closing keeps the learner's choice and does not overwrite it with the scheme that stood in.
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n编码方案=mine\r\n"));

    // Once the file is back, so is the scheme.
    TearDown();
    // Cleared so that the notice of the start without the file is not taken for one of the start
    // with it.
    seam.Notices.clear();
    folder.Write("双拼方案/mine.txt", "iu=q\r\n");
    StartWindow();
    EXPECT_TRUE(seam.Notices.empty());
    EXPECT_EQ(form->Caption(), "Morvaunt - mine");
}

TEST_F(TWindowTest, AboutBoxShowsTheVersionAndWhatTheProgramIsFor)
{
    folder.CopyShippedData();
    StartWindow();
    form->A1Click();
    ASSERT_EQ(seam.Messages.size(), 1u);
    const auto &box = seam.Messages[0];
    const AnsiString firstLine = "Morvaunt 0.1 20090412\r\n";
    EXPECT_EQ(box.Text.substr(0, firstLine.size()), firstLine);
    // The text goes on after the first line, and the search below starts behind that line's own
    // line break, so a hit would mean a third line.
    EXPECT_GT(box.Text.size(), firstLine.size());
    EXPECT_EQ(box.Text.find('\n', firstLine.size()), AnsiString::npos) << "two lines only";
    EXPECT_EQ(box.Caption, "");
    EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONINFORMATION));
    // The About box changes nothing.
    EXPECT_EQ(form->Trainer.Scheme().Name, Ansi("鹤氏双拼"));
    EXPECT_TRUE(seam.Errors.empty());
}

TEST_F(TWindowTest, MenuItemsRunTheirCommands)
{
    folder.CopyShippedData();
    StartWindow();
    int dialogs = 0;
    // Returning false cancels, so the test counts the opening of the dialog without changing the
    // scheme.
    Seam().OpenDialog = [&](TOpenDialog &) {
        ++dialogs;
        return false;
    };
    form->N1.Handle()->trigger();
    form->A1.Handle()->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(seam.Messages.size(), 1u);
}

TEST_F(TChooserTest, RefusesAFileOverTheSchemeSizeLimitAndTakesOneAtIt)
{
    folder.CopyShippedData();
    StartWindow();
    QTemporaryDir elsewhere;
    // The size over the limit comes first, while the default scheme is in use and there is no
    // settings file; after the accepted one these checks could not hold.
    for (const size_t size : {kSchemeLimit + 1, kSchemeLimit}) {
        SCOPED_TRACE(size);
        seam.Errors.clear();
        const AnsiString chosen = TempName(elsewhere, "big.txt");
        // A scheme line, then blank lines up to the size.
        AnsiString bytes = "iu=q\r\n";
        // Pads the six bytes of the scheme line to exactly the size wanted.
        bytes.resize(size, '\n');
        WriteBytes(chosen, bytes);
        Seam().OpenDialog = [&](TOpenDialog &dialog) {
            dialog.FileName = chosen;
            return true;
        };
        form->N1.Handle()->trigger();
        const AnsiString copy = folder.Path() + Ansi("双拼方案") + "/big.txt";
        if (size > kSchemeLimit) {
            ASSERT_EQ(seam.Errors.size(), 1u);
            // The message gives the path as chosen, outside the scheme folder, and speaks of the
            // limit.
            EXPECT_NE(seam.Errors[0].find(chosen), AnsiString::npos) << seam.Errors[0];
            EXPECT_NE(seam.Errors[0].find(Ansi("上限")), AnsiString::npos) << seam.Errors[0];
            EXPECT_EQ(form->Trainer.SchemeChoice(), Ansi("鹤氏双拼"));
            EXPECT_EQ(folder.Settings(), "<missing>");
            // A refused file must leave no copy behind, whole or in part.
            EXPECT_FALSE(QFile::exists(ToUnicode(copy)));
        } else {
            EXPECT_TRUE(seam.Errors.empty());
            EXPECT_EQ(form->Trainer.SchemeChoice(), "big");
            // The copy has the full size, so a file exactly at the limit is not cut short.
            EXPECT_EQ(QFile(ToUnicode(copy)).size(), qint64(size));
        }
    }
}

} // namespace
