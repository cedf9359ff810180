#include "Fixture.h"

#include "toolkit/Controls.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Menus.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

const AnsiString kNewSettings = Ansi("[常规]\r\n编码方案=鹤氏双拼\r\n");

} // namespace

TEST_F(TWindowTest, StartsWithTheDefaultSchemeAndWritesItBackAtClose)
{
    folder.CopyShippedData();
    StartWindow();

    EXPECT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 鹤氏双拼"));
    EXPECT_EQ(form->Trainer.Syllables().Count(), 405);
    EXPECT_TRUE(form->Handle()->isVisible());
    EXPECT_TRUE(form->DoubleBuffered());
    EXPECT_NE(form->KB, nullptr);
    EXPECT_EQ(folder.Settings(), "<missing>");

    // Showing the window again, after minimising it for instance, reloads nothing.
    const int schemeShown = form->Trainer.View().SchemeId;
    const TKB *keyboard = form->KB.get();
    form->Handle()->showMinimized();
    form->Show();
    EXPECT_EQ(form->Trainer.View().SchemeId, schemeShown);
    EXPECT_EQ(form->KB.get(), keyboard);

    form->Close();
    EXPECT_EQ(folder.Settings(), kNewSettings);
    EXPECT_FALSE(form->Trainer.Drilling());
    EXPECT_EQ(form->Settings, nullptr);
}

TEST_F(TWindowTest, MissingSyllableListIsReportedAndTheWindowStillShowsAndCloses)
{
    folder.CopyShippedData();
    folder.Remove("py.txt");
    folder.Write("Morvaunt.ini", Ansi("[其他]\r\nx=1\r\n[常规]\r\n编码方案 = \"自然码\" \r\n"));
    StartWindow();

    ASSERT_EQ(seam.Errors.size(), 1u);
    EXPECT_EQ(seam.Errors[0].rfind(Ansi("无法打开文件“") + folder.Path() + Ansi("py.txt”："), 0),
              0u)
        << seam.Errors[0];
    EXPECT_EQ(form->Caption(), "Morvaunt");
    EXPECT_EQ(form->lbl1.Caption(), "qiu");
    EXPECT_FALSE(form->lbl2.Visible());
    EXPECT_EQ(form->img1.Surface(), nullptr);
    EXPECT_EQ(form->KB, nullptr);
    EXPECT_TRUE(form->Handle()->isVisible());

    // Typing into a window whose start-up failed does nothing at all.
    QTest::keyClicks(Box(), "qq");
    EXPECT_EQ(seam.Beeps, 0);
    EXPECT_EQ(seam.Errors.size(), 1u);

    form->Close();
    EXPECT_EQ(seam.Errors.size(), 1u);
    // The name the file holds already is left as it is written there.
    EXPECT_EQ(folder.Settings(), Ansi("[其他]\r\nx=1\r\n[常规]\r\n编码方案 = \"自然码\" \r\n"));
}

// A pipe in the place of a data file is refused at once, as a file that cannot be read: the window
// shows, says which, and closes.
TEST_F(TWindowTest, APipeForADataFileIsRefusedAndTheWindowStillShowsAndCloses)
{
    folder.CopyShippedData();
    for (const char *name : {"py.txt", "key0.bmp", "key1.bmp"}) {
        SCOPED_TRACE(name);
        QFile shipped(QStringLiteral(MORVAUNT_DATA_DIR) + QString::fromUtf8(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        folder.Fifo(name);
        seam.Errors.clear();
        StartWindow();
        ASSERT_EQ(seam.Errors.size(), 1u);
        EXPECT_EQ(seam.Errors[0].rfind(Ansi("无法打开文件“") + folder.Path() + name +
                                           Ansi("”：这不是普通文件"),
                                       0),
                  0u)
            << seam.Errors[0];
        EXPECT_TRUE(form->Handle()->isVisible());
        form->Close();
        TearDown();
        // The shipped file back in its place.
        folder.Remove(name);
        folder.Write(name, AnsiString(bytes.constData(), size_t(bytes.size())));
    }
}

TEST_F(TWindowTest, FailedWriteAtCloseIsReportedAndTheWindowClosesAnyway)
{
    folder.CopyShippedData();
    StartWindow();
    // A folder where the settings file should be: nothing can be written there.
    QDir().mkpath(ToUnicode(folder.Path() + "Morvaunt.ini"));

    form->Close();
    ASSERT_EQ(seam.Errors.size(), 1u);
    EXPECT_EQ(seam.Errors[0], Ansi("无法写入文件“") + folder.Path() + Ansi("Morvaunt.ini”。"));
    EXPECT_FALSE(form->Handle()->isVisible());
    EXPECT_FALSE(form->Trainer.Drilling());
}

TEST_F(TWindowTest, DesignMatchesTheLayout)
{
    folder.CopyShippedData();
    form = std::make_unique<TfrmMain>();
    EXPECT_EQ(form->Caption(), "Morvaunt");

    QWidget *window = form->Handle();
    EXPECT_EQ(window->size(), QSize(754, 395));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

    const struct
    {
        const TControl &control;
        QRect bounds;
    } placed[] = {
        {form->edt1, QRect(24, 72, 120, 49)},
        {form->img1, QRect(8, 144, 745, 241)},
    };
    for (const auto &p : placed)
        EXPECT_EQ(p.control.Handle()->geometry(), p.bounds);
    EXPECT_EQ(form->lbl1.Handle()->pos(), QPoint(24, 16));
    EXPECT_EQ(form->lbl2.Handle()->pos(), QPoint(140, 36));
    EXPECT_EQ(form->lbl1.Caption(), "qiu");
    EXPECT_TRUE(form->lbl1.Visible());
    EXPECT_FALSE(form->lbl2.Visible());

    QLineEdit *box = Box();
    EXPECT_EQ(box->maxLength(), 2);
    EXPECT_FALSE(box->hasFrame());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(box->font().pixelSize(), 35);
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(static_cast<QLabel *>(form->lbl1.Handle())->font().pixelSize(), 35);
    EXPECT_EQ(static_cast<QLabel *>(form->lbl2.Handle())->font().pixelSize(), 12);

    const QList<QAction *> items = form->pm1.Handle()->actions();
    // The choices that go beyond these stand between the first and the separator.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], form->N1.Handle());
    EXPECT_EQ(items[0]->text(), QStringLiteral("选择双拼方案(&S)"));
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(items.back(), form->A1.Handle());
    EXPECT_EQ(items.back()->text(), QStringLiteral("关于(&A)"));
    // The hint modes: three exclusive choices, the first checked when nothing was chosen.
    EXPECT_EQ(items[1], form->mnuHint.Handle());
    EXPECT_EQ(items[1]->text(), QStringLiteral("提示方式(&H)"));
    ASSERT_NE(items[1]->menu(), nullptr);
    const QList<QAction *> modes = items[1]->menu()->actions();
    ASSERT_EQ(modes.size(), 3);
    const QString names[] = {QStringLiteral("立即"), QStringLiteral("延时"),
                             QStringLiteral("出错后")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(modes[i]->text(), names[i]);
        EXPECT_TRUE(modes[i]->isCheckable());
        EXPECT_EQ(modes[i]->isChecked(), i == 0);
    }
    EXPECT_FALSE(form->lblStatus.Visible()) << "no status before the first answer";
}

// The program's menu wherever the right button is pressed, in the answer box too: the box's own
// edit menu has nothing for a drill of two keys.
TEST_F(TWindowTest, RightClickOpensThePopupMenuAnywhereInTheWindow)
{
    folder.CopyShippedData();
    StartWindow();
    QMenu *menu = form->pm1.Handle();

    QContextMenuEvent onBox(QContextMenuEvent::Mouse, QPoint(5, 5),
                            Box()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Box(), &onBox);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), menu) << "not the box's own menu";
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_FALSE(menu->isVisible());

    QWidget *picture = form->img1.Handle();
    QContextMenuEvent onPicture(QContextMenuEvent::Mouse, QPoint(300, 100),
                                picture->mapToGlobal(QPoint(300, 100)));
    QApplication::sendEvent(picture, &onPicture);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

// The answer box's change event: raised synchronously by typing and by the program's own changes,
// every time the box is cleared, and only for a set that changes the text.
TEST(EditBox, RaisesItsChangeEventAsTheDrillExpects)
{
    TForm form;
    TEdit edit(form);
    edit.SetMaxLength(2);
    std::vector<AnsiString> seen;
    edit.OnChange = [&] { seen.push_back(edit.Text()); };
    QLineEdit *box = static_cast<QLineEdit *>(edit.Handle());

    edit.Clear();
    EXPECT_EQ(seen, std::vector<AnsiString>({""})) << "clearing an empty box";
    seen.clear();
    edit.SetText("");
    EXPECT_TRUE(seen.empty()) << "setting the same text";
    QTest::keyClicks(box, "abc");
    EXPECT_EQ(seen, std::vector<AnsiString>({"a", "ab"})) << "typing up to the limit";
    seen.clear();
    edit.SetText("ab");
    EXPECT_TRUE(seen.empty());
    edit.SetText("a");
    QTest::keyClick(box, Qt::Key_Backspace);
    edit.Clear();
    EXPECT_EQ(seen, std::vector<AnsiString>({"a", "", ""}));
    seen.clear();

    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    box->paste();
    EXPECT_EQ(seen, std::vector<AnsiString>({"xy"})) << "pasting is cut at the limit";
    seen.clear();

    // A Chinese character counts as one character, whatever its bytes: a letter more fits, a
    // third character does not.
    edit.Clear();
    seen.clear();
    QInputMethodEvent fromInputMethod;
    fromInputMethod.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(box, &fromInputMethod);
    QTest::keyClick(box, 'a');
    QTest::keyClick(box, 'b');
    EXPECT_EQ(seen, std::vector<AnsiString>({Ansi("中"), Ansi("中a")}));
    EXPECT_EQ(edit.SelStart(), 3);
}

TEST(EditBox, HandlerMayChangeTheBoxFromInside)
{
    TForm form;
    TEdit edit(form);
    edit.SetMaxLength(2);
    std::vector<AnsiString> seen;
    edit.OnChange = [&] {
        const AnsiString text = edit.Text();
        seen.push_back(text);
        if (text == "w")
            edit.Clear();
        else if (text.size() == 2) {
            edit.SetText(text.substr(0, 1));
            edit.SetSelStart(int(edit.Text().size()));
            edit.SetSelLength(0);
        }
    };
    QLineEdit *box = static_cast<QLineEdit *>(edit.Handle());

    QTest::keyClick(box, 'w');
    EXPECT_EQ(seen, std::vector<AnsiString>({"w", ""}));
    EXPECT_EQ(edit.Text(), "");
    seen.clear();
    QTest::keyClicks(box, "qe");
    EXPECT_EQ(seen, std::vector<AnsiString>({"q", "qe", "q"}));
    EXPECT_EQ(edit.Text(), "q");
    EXPECT_EQ(edit.SelStart(), 1);
    QTest::keyClick(box, 'x');
    EXPECT_EQ(edit.Text(), "q");
}

TEST(EventDispatch, AnErrorEndsTheHandlerAndIsShown)
{
    TSeamRecorder seam;
    TForm form;
    TEdit edit(form);
    int after = 0;
    edit.OnChange = [&] {
        throw EListError(7);
        ++after;
    };
    QTest::keyClick(static_cast<QLineEdit *>(edit.Handle()), 'a');
    EXPECT_EQ(seam.Errors, std::vector<AnsiString>({Ansi("列表下标越界（7）")}));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(edit.Text(), "a");

    // The show event's error is shown too, and the window is shown all the same.
    form.OnShow = [] { throw EInvalidGraphic(); };
    form.Show();
    EXPECT_EQ(seam.Errors.back(), Ansi("图片不是有效的位图。"));
    EXPECT_TRUE(form.Handle()->isVisible());
}

// The program's own icon, from inside the program, wherever it is run from.
TEST_F(TWindowTest, HasTheProgramsIcon)
{
    folder.CopyShippedData();
    StartWindow();
    const QImage icon = form->Handle()->windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    // The key cap's amber at its middle edge.
    const QColor edge = icon.pixelColor(3, 16);
    EXPECT_GT(edge.red(), 150);
    EXPECT_LT(edge.blue(), 120);
    // Every size offered is the packaging's PNG of that size, pixel for pixel.
    const QList<QSize> sizes = form->Handle()->windowIcon().availableSizes();
    EXPECT_EQ(sizes.size(), 5);
    for (const QSize &size : sizes) {
        const QImage png(QStringLiteral(MORVAUNT_PACKAGING_DIR "morvaunt-%1.png")
                             .arg(size.width()));
        ASSERT_FALSE(png.isNull()) << size.width();
        EXPECT_EQ(form->Handle()->windowIcon().pixmap(size).toImage().convertToFormat(
                      QImage::Format_ARGB32),
                  png.convertToFormat(QImage::Format_ARGB32))
            << size.width();
    }
}
