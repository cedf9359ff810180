#include "Fixture.h"

#include "toolkit/Controls.h"

#include <QLabel>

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
            const QSize size(label.Width(), label.Height());
            EXPECT_EQ(size, static_cast<QLabel *>(label.Handle())->sizeHint())
                << font.Font << " " << caption;
            EXPECT_GT(label.Height(), 0);
            if (!caption.empty()) {
                EXPECT_GT(label.Width(), 0) << caption;
            }
        }
    }
}

} // namespace
