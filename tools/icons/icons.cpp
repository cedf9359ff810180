// Draws an SVG icon as the PNGs a window icon offers the window manager.
// usage: icons ICON.svg FOLDER  ->  FOLDER/morvaunt-16.png ... morvaunt-64.png

#include <QGuiApplication>
#include <QIcon>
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
            QStringLiteral("%1/morvaunt-%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (picture.width() != size || !picture.save(name, "PNG")) {
            std::fprintf(stderr, "cannot draw %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
