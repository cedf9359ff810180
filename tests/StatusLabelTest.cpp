#include "Fixture.h"

#include "toolkit/StatusLabel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>

namespace {

const AnsiString kCaptions[] = {
    Ansi("本次答对 1，一次答对 100%，每个音节 1.0 秒"),
    Ansi("本次答对 12，一次答对 83%，每个音节 1.4 秒"),
    Ansi("本次答对 13，一次答对 84%，每个音节 1.4 秒"),
    Ansi("本次答对 100，一次答对 7%，每个音节 12.5 秒"),
    Ansi("本次答对 1000，一次答对 0%，每个音节 0.9 秒"),
    Ansi("大写锁定已打开"),
    "1234567890",
    "a1b22c333"};

// The caption as UTF-8, for messages.
std::string Shown(const AnsiString &caption)
{
    return ToUnicode(caption).toStdString();
}

// A picture as it is on the screen, without an alpha channel.
QImage Opaque(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Qt's own label with the caption, in the font and place of the status label; the status label
// draws its glyphs unhinted.
std::unique_ptr<QLabel> QtLabel(const TStatusLabel &status, const AnsiString &caption,
                                QFont::HintingPreference hinting = QFont::PreferNoHinting)
{
    auto qt = std::make_unique<QLabel>(status.Handle()->parentWidget());
    qt->setTextFormat(Qt::PlainText);
    QFont font = status.Handle()->font();
    font.setHintingPreference(hinting);
    qt->setFont(font);
    qt->setText(ToUnicode(caption));
    qt->setGeometry(status.Handle()->geometry());
    return qt;
}

// The status label takes the size of its caption and draws it as Qt's label draws one line of text,
// although it lays the caption out in pieces.
TEST(StatusLabel, DrawsItsCaptionAsALabelDoes)
{
    TForm form;
    form.SetFont("Tahoma", 11);
    TStatusLabel status(form);
    for (const AnsiString &caption : kCaptions) {
        status.SetCaption(caption);
        EXPECT_EQ(status.Caption(), caption);
        const QSize size(status.Width(), status.Height());
        const auto qt = QtLabel(status, caption);
        EXPECT_EQ(size, qt->sizeHint()) << Shown(caption);
        // Unhinted glyphs take the room hinted ones take: nothing around the status line moves.
        EXPECT_EQ(size, QtLabel(status, caption, QFont::PreferDefaultHinting)->sizeHint())
            << Shown(caption);
        EXPECT_EQ(status.Handle()->grab().toImage(), qt->grab().toImage()) << Shown(caption);
        // In higher bounds it is centred vertically, as a label is.
        status.SetBounds(3, 4, size.width() + 9, size.height() + 7);
        qt->setGeometry(status.Handle()->geometry());
        EXPECT_EQ(status.Handle()->grab().toImage(), qt->grab().toImage()) << Shown(caption);
    }
}

// What a window shows where the status label is.
QImage OnScreen(const TForm &form, const TControl &control)
{
    QApplication::processEvents();
    const QRect area = control.Handle()->geometry();
    return form.Handle()
        ->screen()
        ->grabWindow(form.Handle()->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Records the areas the widget paints.
class TPaintLog : public QObject
{
public:
    explicit TPaintLog(QWidget *widget) { widget->installEventFilter(this); }
    QRegion Painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// A new caption redraws the digits that changed, not the words around them; what the window shows
// afterwards is the new caption as a whole, also when the caption grows, shrinks or moves.
TEST(StatusLabel, ANewCaptionRedrawsOnlyWhatChanged)
{
    TForm form;
    form.SetClientSize(600, 100);
    form.SetFont("Tahoma", 11);
    TStatusLabel status(form);
    status.SetVisible(true);
    form.Show();
    const auto place = [&](const AnsiString &caption) {
        status.SetCaption(caption);
        status.SetBounds(560 - status.Width(), 8, status.Width(), status.Height());
    };
    place(kCaptions[1]);
    OnScreen(form, status);
    ASSERT_FALSE(OnScreen(form, status).isNull()) << "the platform cannot show the window";

    TPaintLog log(status.Handle());
    place(kCaptions[2]); // 12 -> 13, 83% -> 84%
    QImage shown = OnScreen(form, status);
    // Two digits, each with a pixel to either side.
    const int digit = status.Handle()->fontMetrics().horizontalAdvance(u'0');
    EXPECT_FALSE(log.Painted.isEmpty());
    EXPECT_LE(log.Painted.boundingRect().height(), status.Height());
    int painted = 0;
    for (const QRect &rect : log.Painted)
        painted += rect.width();
    EXPECT_LE(painted, 2 * (digit + 3)) << "the words were drawn again";
    EXPECT_EQ(shown, Opaque(QtLabel(status, kCaptions[2])->grab().toImage()));

    // Of the same width, in pieces that move (9 -> 10, 100% -> 90%); then wider, narrower and back.
    for (const AnsiString &caption :
         {Ansi("本次答对 9，一次答对 100%，每个音节 1.0 秒"),
          Ansi("本次答对 10，一次答对 90%，每个音节 1.0 秒"), kCaptions[3], kCaptions[0],
          kCaptions[4], kCaptions[1]}) {
        place(caption);
        EXPECT_EQ(OnScreen(form, status), Opaque(QtLabel(status, caption)->grab().toImage())) << Shown(caption);
    }
}

} // namespace
