/*
 * Checks that a TLabel takes the size a QLabel would ask for and paints the same pixels as one,
 * over three fonts crossed with eight captions. A plain QLabel with the same parent, font, text
 * and geometry is the yardstick, and both are grabbed as images and compared.
 */
#include "Fixture.h"

#include "toolkit/Controls.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

// A caption's label takes the size of its text, as Qt's own label would size itself.
TEST(Label, TakesTheSizeOfItsCaption)
{
    TForm form;
    TLabel label(form);
    const struct
    {
        const char *Font;
        int Height;
        bool Bold;
    } fonts[] = {{"Tahoma", 11, false}, {"Arial", 35, true}, {"SimSun", 35, false}};
    const AnsiString captions[] = {"",
                                   "qiu",
                                   "zhuang",
                                   Ansi("大写锁定已打开"),
                                   Ansi("本次答对 12，一次答对 83%，每个音节 1.4 秒"),
                                   Ansi("字"),
                                   "a\tb",
                                   "&B"};
    for (const auto &font : fonts) {
        label.SetFont(font.Font, font.Height, font.Bold);
        for (const AnsiString &caption : captions) {
            label.SetCaption(caption);
            // Taken before SetBounds() below changes the label. The next SetCaption() then has to
            // bring back a fitting size by itself.
            const QSize size(label.Width(), label.Height());
            EXPECT_EQ(size, static_cast<QLabel *>(label.Handle())->sizeHint())
                << font.Font << " " << caption;
            EXPECT_GT(label.Height(), 0);
            // Drawn as Qt's own label draws it.
            QLabel qt(form.Handle());
            // Without this QLabel guesses the format and could read a caption as rich text.
            qt.setTextFormat(Qt::PlainText);
            qt.setFont(label.Handle()->font());
            qt.setText(ToUnicode(caption));
            qt.setGeometry(label.Handle()->geometry());
            EXPECT_EQ(label.Handle()->grab().toImage(), qt.grab().toImage())
                << font.Font << " " << caption;
            // Also in bounds that do not fit the text: centred vertically, cut off at the edges.
            for (const QSize bounds : {size + QSize(9, 7), size - QSize(5, 3)}) {
                // A 40x20 label is drawn here at 49x27, then at 35x17.
                label.SetBounds(0, 0, bounds.width(), bounds.height());
                qt.setGeometry(0, 0, bounds.width(), bounds.height());
                EXPECT_EQ(label.Handle()->grab().toImage(), qt.grab().toImage())
                    << font.Font << " " << caption << " " << bounds.width();
            }
            // An empty caption may be zero wide, yet it must still have a height.
            if (!caption.empty()) {
                EXPECT_GT(label.Width(), 0) << caption;
            }
        }
    }
}

} // namespace
