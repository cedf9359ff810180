// Draws an SVG icon as the pictures a window icon offers the window manager: PNGs for packaging,
// and the same pixels raw (RGBA, 8 bits a channel, row by row), which the window reads with no
// image decoder.
// usage: icons ICON.svg FOLDER  ->  FOLDER/morvaunt-16.png, morvaunt-16.rgba ... morvaunt-64.*

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: icons ICON.svg FOLDER\n");
        return 2;
    }
    const QIcon icon(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 24, 32, 48, 64}) {
        const QPixmap picture = icon.pixmap(size, size);
        const QString name =
            QStringLiteral("%1/morvaunt-%2").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QImage pixels = picture.toImage().convertToFormat(QImage::Format_RGBA8888);
        QFile raw(name + QStringLiteral(".rgba"));
        if (picture.width() != size || !picture.save(name + QStringLiteral(".png"), "PNG") ||
            !raw.open(QIODevice::WriteOnly) ||
            raw.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()) !=
                pixels.sizeInBytes()) {
            std::fprintf(stderr, "cannot draw %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
