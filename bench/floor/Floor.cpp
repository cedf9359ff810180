// The floor for start-up measurements: a bare Qt window of the trainer's size with a label, an
// edit box and the same Chinese window title, and nothing else.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("Morvaunt - 鹤氏双拼"));
    window.setFixedSize(754, 395);
    QLabel label(QStringLiteral("qiu"), &window);
    label.setFont(QFont(QStringLiteral("Arial"), 35, QFont::Bold));
    label.move(24, 16);
    // The size of its text, as the trainer's labels take it: "qiu" whole, not cut at 50 pixels.
    label.adjustSize();
    QLineEdit edit(&window);
    edit.setFont(QFont(QStringLiteral("Arial"), 35, QFont::Bold));
    edit.setGeometry(24, 72, 120, 49);
    window.show();
    return app.exec();
}
