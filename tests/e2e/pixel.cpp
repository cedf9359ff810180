// Reads pixels of a picture for the real-window test, so the shell script needs no image tools of
// its own beyond taking the screenshot.
//
//   e2e_pixel FILE QUERY...   one answer line per query:
//     X,Y               the colour at (X, Y) as #rrggbb
//     X,Y,W,H           how many pixels of the rectangle are dark (every channel below 96)
//     X,Y,W,H,#rrggbb   how many pixels of the rectangle differ from that colour
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

int CountPixels(const QImage &image, const QRect &rect, const QColor *other)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (other ? c.rgb() != other->rgb() : c.red() < 96 && c.green() < 96 && c.blue() < 96)
                ++count;
        }
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_pixel FILE X,Y[,W,H[,#rrggbb]]...\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "e2e_pixel: cannot read %s\n", argv[1]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const QStringList fields = QString::fromLatin1(argv[i]).split(',');
        int v[4] = {};
        bool ok = fields.size() == 2 || fields.size() == 4 || fields.size() == 5;
        for (int k = 0; ok && k < fields.size() && k < 4; ++k)
            v[k] = fields[k].toInt(&ok);
        const QColor other = fields.size() == 5 ? QColor(fields[4]) : QColor();
        const QRect rect =
            fields.size() == 2 ? QRect(v[0], v[1], 1, 1) : QRect(v[0], v[1], v[2], v[3]);
        if (!ok || (fields.size() == 5 && !other.isValid()) || rect.isEmpty() ||
            !image.rect().contains(rect)) {
            std::fprintf(stderr, "e2e_pixel: bad query %s for a %dx%d picture\n", argv[i],
                         image.width(), image.height());
            return 2;
        }
        if (fields.size() == 2)
            std::printf("%s\n", qPrintable(image.pixelColor(v[0], v[1]).name()));
        else
            std::printf("%d\n", CountPixels(image, rect, fields.size() == 5 ? &other : nullptr));
    }
    return 0;
}
