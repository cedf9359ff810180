// Draws the two key faces that lie beside the executable: key0.bmp, the normal key, and key1.bmp,
// the key to press next. The faces carry no text (the keyboard writes letter, label and parts on
// top in black), and they are drawn from shapes and gradients only, with no fonts, so that a
// rebuild writes the same bytes.
//
// Usage: keyfaces <output folder>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdio>

namespace {

// The keyboard spaces its keys for faces of this size.
constexpr int KeySize = 70;

// The flat top holds all the black text of a key with up to three parts: the letter at (5, 5),
// the label from (50, 5) and the parts from (20, 16) down; it and the sides stay light.
struct TFaceStyle
{
    QColor Corner; // outside the rounded cap: the colour of the window behind the keys
    QColor Border; // outline of the cap
    qreal BorderWidth;
    QColor RimTop; // the cap's sloping sides, top to bottom
    QColor RimBottom;
    QColor FaceTop; // the flat top where the text sits, top to bottom
    QColor FaceBottom;
    QColor FaceEdge; // thin line around the flat top that sets it off from the sides
    QColor Shine;    // light catch along the upper edge of the flat top
};

QPainterPath RoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QImage DrawFace(const TFaceStyle &style)
{
    QImage image(KeySize, KeySize, QImage::Format_RGB32);
    image.fill(style.Corner);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The cap, with its sides shaded darker towards the bottom.
    const qreal inset = style.BorderWidth / 2;
    const QRectF cap(inset, inset, KeySize - 2 * inset, KeySize - 2 * inset);
    QLinearGradient rim(0, 0, 0, KeySize);
    rim.setColorAt(0, style.RimTop);
    rim.setColorAt(1, style.RimBottom);
    painter.setPen(QPen(style.Border, style.BorderWidth));
    painter.setBrush(rim);
    painter.drawPath(RoundedRect(cap, 7));

    // The flat top sits high on the cap, so the lower side shows wider than the others.
    const QRectF face(3.5, 3.5, KeySize - 7, KeySize - 10);
    QLinearGradient top(0, face.top(), 0, face.bottom());
    top.setColorAt(0, style.FaceTop);
    top.setColorAt(1, style.FaceBottom);
    painter.setPen(QPen(style.FaceEdge, 1));
    painter.setBrush(top);
    painter.drawPath(RoundedRect(face, 5));

    painter.setPen(QPen(style.Shine, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(face.left() + 5, face.top() + 1),
                     QPointF(face.right() - 5, face.top() + 1));
    painter.end();
    return image;
}

bool WriteFace(const QString &folder, const char *name, const TFaceStyle &style)
{
    const QString fileName = folder + QLatin1Char('/') + QLatin1String(name);
    // A 32-bit image without alpha goes out as a 24-bit bitmap with the classic header, which
    // every bitmap reader accepts.
    if (!DrawFace(style).save(fileName, "BMP")) {
        std::fprintf(stderr, "keyfaces: cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyfaces <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    // A calm light grey cap that reads as one of many.
    const TFaceStyle normal{
        QColor(0xEF, 0xEF, 0xEF), QColor(0x9A, 0xA0, 0xA8), 1,
        QColor(0xE6, 0xE8, 0xEB), QColor(0xD2, 0xD5, 0xDA), QColor(0xFD, 0xFD, 0xFD),
        QColor(0xF2, 0xF3, 0xF5), QColor(0xC8, 0xCC, 0xD2), QColor(0xFF, 0xFF, 0xFF)};
    // A warm amber cap with a strong outline that the eye finds at once; still light under text.
    const TFaceStyle highlighted{
        QColor(0xEF, 0xEF, 0xEF), QColor(0xB8, 0x6A, 0x00), 2,
        QColor(0xFF, 0xD8, 0x70), QColor(0xF5, 0xC0, 0x45), QColor(0xFF, 0xF3, 0xC4),
        QColor(0xFF, 0xE4, 0x8C), QColor(0xE0, 0xA8, 0x30), QColor(0xFF, 0xFB, 0xEA)};

    const bool ok =
        WriteFace(folder, "key0.bmp", normal) && WriteFace(folder, "key1.bmp", highlighted);
    return ok ? 0 : 1;
}
