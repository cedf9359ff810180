#include "Fixture.h"

#include "toolkit/Controls.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// The picture control paints every pixel it is asked for: its surface where it has one, the
// window's colour where the control has grown beyond it.
TEST(Image, ShowsItsSurfaceAndTheWindowColourBeyondIt)
{
    TForm form;
    TImage image(form);
    image.SetBounds(0, 0, 40, 30);
    const TColor red = 0xE02010;
    image.Canvas().Brush.Color = red;
    image.Canvas().FillRect({0, 0, 40, 30});
    image.SetBounds(0, 0, 60, 50);

    const QImage shown = image.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 50));
    for (const QPoint at : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 10)})
        EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, red) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(40, 0), QPoint(0, 30), QPoint(59, 49), QPoint(50, 10)})
        EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, form.Color()) << at.x() << "," << at.y();
}

} // namespace
