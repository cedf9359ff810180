#include "Fixture.h"

#include "record/RecordStore.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Seam.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

namespace {

const char kWindowWords[] =
    "我=wo=900\r\n们=men=800\r\n中=zhong=700\r\n国=guo=600\r\n人=ren=500\r\n"
    "我们=wo men=1000\r\n中国=zhong guo=100\r\n中国人=zhong guo ren=10\r\n";

class TPracticeWindowTest : public TWindowTest
{
protected:
    void Prepare(const AnsiString &settings)
    {
        folder.CopyShippedData();
        folder.Write("words.txt", Ansi(kWindowWords));
        folder.Write("短文.txt", Ansi("我们中国人。"));
        if (!settings.empty())
            folder.Write("Morvaunt.ini", settings);
    }
    // The practice column of every answer recorded, in order.
    std::vector<int> Practices()
    {
        if (TRecordStore *store = form->Trainer.Recorder().OpenStore())
            store->Wait();
        std::vector<int> practices;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "practice");
            db.setDatabaseName(ToUnicode(folder.Path() + "Morvaunt.db"));
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT practice FROM attempt ORDER BY id")));
            while (query.next())
                practices.push_back(query.value(0).toInt());
        }
        QSqlDatabase::removeDatabase("practice");
        return practices;
    }
};

TEST_F(TPracticeWindowTest, SyllablePracticeIsTheDefaultAndReadsNoWordTable)
{
    Prepare("");
    folder.Write("words.txt", "broken"); // never read, so never told
    StartWindow();
    form->FormFirstPaint();
    EXPECT_TRUE(form->FPractice.Syllables.Checked());
    EXPECT_FALSE(form->FPractice.Row.Visible());
    EXPECT_TRUE(form->lbl1.Visible());
    EXPECT_TRUE(seam.Notices.empty());
    EXPECT_EQ(folder.Settings(), "<missing>");
}

TEST_F(TPracticeWindowTest, ATextIsTypedThroughSyllableBySyllableAndItsPlaceKept)
{
    QTemporaryDir dir;
    const AnsiString text = TempName(dir, "text.txt");
    WriteBytes(text, Ansi("中国人，我们。\r\n我们"));
    Prepare(Ansi("[常规]\r\n练习内容=文章\r\n文章=") + text + "\r\n");
    // Each reading of the clock is 200 ms on, so the session has a time to give 字/分.
    long long now = 0;
    Seam().Clock = [&now] { return now += 200; };
    StartWindow();
    form->FormFirstPaint();
    EXPECT_TRUE(form->FPractice.Text.Checked());
    EXPECT_TRUE(form->FPractice.Row.Visible());
    EXPECT_FALSE(form->lbl1.Visible());
    // 中国人，我们。 fits the row: seven cells, the first being typed.
    ASSERT_EQ(form->FPractice.Row.Cells().size(), 7u);
    EXPECT_EQ(form->FPractice.Row.Current(), 0);
    EXPECT_EQ(form->Expected(), form->CodeOf("zhong"));
    QTest::keyClicks(Box(), form->Expected().c_str());
    EXPECT_EQ(form->FPractice.Row.Current(), 1);
    // The status line counts each syllable, in the middle of a line too.
    EXPECT_TRUE(form->lblStatus.Visible());
    EXPECT_EQ(form->lblStatus.Caption().find(Ansi("本次答对 1，")), 0u);
    EXPECT_NE(form->lblStatus.Caption().find(Ansi("字/分")), AnsiString::npos);
    // A wrong key beeps and hints, and keeps the syllable typed.
    const AnsiString guo = form->Expected();
    const char wrong[] = {char(guo[0] == 'a' ? 'b' : 'a'), 0};
    QTest::keyClicks(Box(), wrong);
    EXPECT_EQ(seam.Beeps, 1);
    EXPECT_TRUE(form->lbl2.Visible());
    EXPECT_EQ(form->lbl2.Caption(), guo.substr(0, 1));
    EXPECT_EQ(form->FPractice.Row.Current(), 1);
    EXPECT_EQ(form->Expected(), guo);
    QTest::keyClicks(Box(), guo.c_str());
    QTest::keyClicks(Box(), form->Expected().c_str()); // ren
    // The comma is passed over.
    EXPECT_EQ(form->FPractice.Row.Current(), 4);
    EXPECT_EQ(form->Expected(), form->CodeOf("wo"));
    QTest::keyClicks(Box(), form->Expected().c_str());
    QTest::keyClicks(Box(), form->Expected().c_str());
    // The next line; the place is kept at the end of each line, at close, and when the text
    // starts over.
    EXPECT_EQ(form->FPractice.Row.Cells().size(), 2u);
    form->Trainer.Asker().Practice().Text.WaitForPlace();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:0")), AnsiString::npos) << folder.Settings();
    QTest::keyClicks(Box(), form->Expected().c_str());
    QTest::keyClicks(Box(), form->Expected().c_str());
    // The end: from the start again, with a note.
    EXPECT_TRUE(form->FPractice.Note.Visible());
    EXPECT_EQ(form->FPractice.Note.Caption(), Ansi("文章已练完一遍，从头再来。"));
    EXPECT_EQ(form->FPractice.Row.Cells().size(), 7u);
    form->Trainer.Asker().Practice().Text.WaitForPlace();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=0:0")), AnsiString::npos) << folder.Settings();
    EXPECT_EQ(Practices(), std::vector<int>(7, 2));
    EXPECT_TRUE(seam.Notices.empty());
    for (int i = 0; i < 5; ++i)
        QTest::keyClicks(Box(), form->Expected().c_str());
    form->Close();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:0")), AnsiString::npos) << folder.Settings();
}

// Typed into the middle of a line, the window loses the keys and is closed: the next start goes
// on at the syllable typed next.
TEST_F(TPracticeWindowTest, TheTextGoesOnAtTheSyllableTypedNext)
{
    QTemporaryDir dir;
    const AnsiString text = TempName(dir, "text.txt");
    WriteBytes(text, Ansi("我们\r\n中国人，我们中国人。"));
    Prepare(Ansi("[常规]\r\n练习内容=文章\r\n文章=") + text + "\r\n");
    StartWindow();
    form->FormFirstPaint();
    for (int i = 0; i < 4; ++i) // wo men, zhong guo
        QTest::keyClicks(Box(), form->Expected().c_str());
    form->OnDeactivate();
    form->Trainer.Asker().Practice().Text.WaitForPlace();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:2")), AnsiString::npos) << folder.Settings();
    QTest::keyClicks(Box(), form->Expected().c_str()); // ren
    form->Close();
    EXPECT_NE(folder.Settings().find(Ansi("文章位置=1:4")), AnsiString::npos) << folder.Settings();
    form.reset();
    StartWindow();
    form->FormFirstPaint();
    EXPECT_EQ(form->Expected(), form->CodeOf("wo"));
    EXPECT_EQ(ToUnicode(form->FPractice.Row.Cells().front().Text), QStringLiteral("我"));
}

// Digits and Latin letters are drawn in the face of the row's Chinese characters.
TEST_F(TPracticeWindowTest, TheRowDrawsLatinInTheFaceOfItsCharacters)
{
    Prepare("");
    StartWindow();
    QTextLayout layout(QStringLiteral("不好意思3000App"), form->FPractice.Row.CharacterFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.removeDuplicates();
    EXPECT_EQ(faces.size(), 1) << faces.join(QStringLiteral(", ")).toStdString();
}

TEST_F(TPracticeWindowTest, TheMenuChoosesWordsAndATextAndSavesThem)
{
    Prepare("");
    StartWindow();
    form->FormFirstPaint();
    const AnsiString syllable = form->Expected();
    QTest::keyClicks(Box(), syllable.c_str());
    form->FPractice.Words.Handle()->trigger();
    EXPECT_TRUE(form->FPractice.Row.Visible());
    EXPECT_NE(folder.Settings().find(Ansi("练习内容=词语")), AnsiString::npos);
    const size_t cells = form->FPractice.Row.Cells().size();
    EXPECT_GE(cells, 2u);
    for (size_t i = 0; i < cells; ++i)
        QTest::keyClicks(Box(), form->Expected().c_str());
    EXPECT_EQ(Practices().size(), 1 + cells);
    EXPECT_EQ(Practices().front(), 0);
    EXPECT_EQ(Practices().back(), 1);

    // 打开文章… takes a text from a file dialog; one that cannot be used is told and changes
    // nothing.
    QTemporaryDir dir;
    const AnsiString bad = TempName(dir, "bad.txt"), good = TempName(dir, "good.txt");
    WriteBytes(bad, "no Chinese here\r\n");
    WriteBytes(good, Ansi("中国"));
    AnsiString chosen = bad;
    Seam().OpenDialog = [&chosen](TOpenDialog &dialog) {
        dialog.FileName = chosen;
        return true;
    };
    form->FPractice.OpenText.Handle()->trigger();
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_TRUE(form->FPractice.Words.Checked());
    chosen = good;
    form->FPractice.OpenText.Handle()->trigger();
    Seam().OpenDialog = nullptr;
    EXPECT_TRUE(form->FPractice.Text.Checked());
    EXPECT_EQ(form->Expected(), form->CodeOf("zhong"));
    EXPECT_NE(folder.Settings().find(Ansi("练习内容=文章")), AnsiString::npos);
    EXPECT_NE(folder.Settings().find(Ansi("文章=") + good), AnsiString::npos);

    form->FPractice.Syllables.Handle()->trigger();
    EXPECT_FALSE(form->FPractice.Row.Visible());
    EXPECT_TRUE(form->lbl1.Visible());
    EXPECT_EQ(form->Expected(), form->CodeOf(form->lbl1.Caption()));
}

// 打开文章… starts in the folder of the text chosen before, or in the home folder when none is
// chosen or its folder is gone.
TEST_F(TPracticeWindowTest, TheOpenTextDialogStartsInTheChosenTextsFolderOrAtHome)
{
    QTemporaryDir dir;
    const AnsiString text = TempName(dir, "text.txt");
    WriteBytes(text, Ansi("中国"));
    const AnsiString home = FromUnicode(QDir::homePath());
    const AnsiString folderOfText = FromUnicode(QFileInfo(ToUnicode(text)).absolutePath());
    const struct
    {
        AnsiString settings, start;
    } rows[] = {
        {"", home},
        {Ansi("[常规]\r\n文章=") + text + "\r\n", folderOfText},
        {Ansi("[常规]\r\n文章=") + folderOfText + Ansi("/没有这个文件夹/text.txt\r\n"), home},
    };
    Prepare("");
    for (const auto &row : rows) {
        if (form)
            TearDown();
        folder.Write("Morvaunt.ini", row.settings);
        StartWindow();
        AnsiString start = "<not opened>";
        Seam().OpenDialog = [&start](TOpenDialog &dialog) {
            start = dialog.InitialDir;
            return false;
        };
        form->FPractice.OpenText.Handle()->trigger();
        Seam().OpenDialog = nullptr;
        EXPECT_EQ(start, row.start) << row.settings;
    }
}

TEST_F(TPracticeWindowTest, ABrokenWordTableIsToldOnceAndSyllablesArePractised)
{
    Prepare(Ansi("[常规]\r\n练习内容=词语\r\n"));
    folder.Remove("words.txt");
    StartWindow();
    form->FormFirstPaint();
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_TRUE(form->FPractice.Syllables.Checked());
    EXPECT_TRUE(form->lbl1.Visible());
    QTest::keyClicks(Box(), form->Expected().c_str());
    QTest::keyClicks(Box(), form->Expected().c_str());
    EXPECT_EQ(seam.Notices.size(), 1u);
    // The choice stays in the file for when the table is back.
    EXPECT_NE(folder.Settings().find(Ansi("练习内容=词语")), AnsiString::npos);
}

// A chosen text that is a pipe no one writes into: the window comes up, names it, and the short
// text stands in.
TEST_F(TPracticeWindowTest, AChosenTextThatIsAPipeIsToldAndTheShortTextPractised)
{
    Prepare(Ansi("[常规]\r\n练习内容=文章\r\n文章=") + folder.Path() + Ansi("管道.txt\r\n"));
    folder.Fifo("管道.txt");
    StartWindow();
    form->FormFirstPaint();
    ASSERT_EQ(seam.Notices.size(), 1u);
    EXPECT_NE(seam.Notices[0].find(Ansi("读不了文章“") + folder.Path() + Ansi("管道.txt”")),
              AnsiString::npos)
        << seam.Notices[0];
    EXPECT_TRUE(form->FPractice.Text.Checked());
    EXPECT_TRUE(form->Handle()->isVisible());
}

// The row repaints only what a keystroke changes: the cells whose mark moves, and for a new part
// the room of the old one and the new. What is on the screen after each key is what a paint of
// the whole window gives there, down to the pixel.
TEST_F(TPracticeWindowTest, TheRowRepaintedInPiecesLooksAsPaintedWhole)
{
    QTemporaryDir dir;
    const AnsiString text = TempName(dir, "text.txt");
    // A long line, with a blank inside what is only shown, and then a short one.
    WriteBytes(text, Ansi("中国人，我们 OK 中国人。\r\n我们"));
    Prepare(Ansi("[常规]\r\n练习内容=文章\r\n文章=") + text + "\r\n");
    StartWindow();
    form->FormFirstPaint();
    QWidget *window = form->Handle();
    const QRect row = form->FPractice.Row.Handle()->geometry();
    const auto onScreen = [&] {
        QApplication::processEvents();
        QPaintDevice *device = window->backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), int(QInternal::Image));
        return static_cast<QImage *>(device)->copy(row).convertToFormat(QImage::Format_RGB32);
    };
    const auto paintedWhole = [&] {
        return window->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(form->FPractice.Row.Cells().size(), 11u);
    EXPECT_EQ(onScreen(), paintedWhole());
    for (int syllable = 0; syllable < 9; ++syllable) {
        SCOPED_TRACE(syllable);
        const AnsiString code = form->Expected();
        for (const char key : code) {
            QTest::keyClick(Box(), key);
            EXPECT_EQ(onScreen(), paintedWhole());
        }
    }
    // The short line came, and the long one is gone from the screen.
    EXPECT_EQ(form->FPractice.Row.Cells().size(), 2u);
    EXPECT_EQ(form->FPractice.Row.Current(), 1);
    // What is only shown keeps the room of its blanks.
    const TPromptView &view = form->FPractice.Row;
    EXPECT_GT(view.CellWidth({" OK ", ""}), view.CellWidth({"OK", ""}));
}

} // namespace
