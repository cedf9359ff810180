#include "toolkit/Controls.h"

#include "toolkit/Application.h"
#include "toolkit/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QValidator>
#include <QWidget>

#include <algorithm>

namespace {

QFont MakeFont(const char *name, int height, bool bold)
{
    QFont font(QString::fromLatin1(name));
    font.setPixelSize(height);
    font.setBold(bold);
    return font;
}

// Debian's fonts-wine holds a Tahoma with the original's metrics, but outside the folders
// fontconfig searches; without it Tahoma falls back to a wider face. Its bold file draws no
// heavier than the regular one at the keys' 13 pixels, so bold is left to Qt's emboldening.
// Arial needs nothing: fontconfig maps it to Liberation Sans.
void AddSubstituteFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
}

} // namespace

// The window behind a TForm: passes close requests and right clicks on to it.
class TFormWindow : public QWidget
{
public:
    explicit TFormWindow(TForm &form) : FForm(form) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        Dispatch(FForm.OnClose);
        event->accept();
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // An edit box takes its own right clicks; everything else in the window ends here.
        if (FForm.FPopupMenu)
            FForm.FPopupMenu->Popup(event->globalPos().x(), event->globalPos().y());
    }

private:
    TForm &FForm;
};

TForm::TForm()
{
    AddSubstituteFonts();
    FWindow = new TFormWindow(*this);
    FWindow->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
    QPalette palette = FWindow->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    FWindow->setPalette(palette);
    FWindow->setAutoFillBackground(true);
}

TForm::~TForm()
{
    delete FWindow;
}

QWidget *TForm::Handle() const
{
    return FWindow;
}

AnsiString TForm::Caption() const
{
    return FromUnicode(FWindow->windowTitle());
}

void TForm::SetCaption(const AnsiString &caption)
{
    FWindow->setWindowTitle(ToUnicode(caption));
}

void TForm::SetClientSize(int width, int height)
{
    FWindow->setFixedSize(width, height);
}

void TForm::SetFont(const char *name, int height, bool bold)
{
    FWindow->setFont(MakeFont(name, height, bold));
}

TColor TForm::Color() const
{
    return FWindow->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
}

void TForm::Show()
{
    if (!FShown) {
        FShown = true;
        Dispatch(OnShow);
        QRect desktop;
        for (const QScreen *screen : QGuiApplication::screens())
            desktop = desktop.united(screen->geometry());
        FWindow->move(desktop.center() - FWindow->rect().center());
    }
    FWindow->show();
}

void TForm::Close()
{
    FWindow->close();
}

TControl::~TControl()
{
    delete FWidget;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    FWidget->setGeometry(left, top, width, height);
}

void TControl::SetFont(const char *name, int height, bool bold)
{
    FWidget->setFont(MakeFont(name, height, bold));
}

bool TControl::Visible() const
{
    return !FWidget->isHidden();
}

void TControl::SetVisible(bool visible)
{
    FWidget->setVisible(visible);
}

TLabel::TLabel(TForm &owner) : TControl(new QLabel(owner.Handle()))
{
    // A caption is shown as it stands, never read as markup.
    static_cast<QLabel *>(FWidget)->setTextFormat(Qt::PlainText);
}

AnsiString TLabel::Caption() const
{
    return FromUnicode(static_cast<QLabel *>(FWidget)->text());
}

void TLabel::SetCaption(const AnsiString &caption)
{
    static_cast<QLabel *>(FWidget)->setText(ToUnicode(caption));
    FWidget->adjustSize();
}

namespace {
QLineEdit *LineEdit(QWidget *widget)
{
    return static_cast<QLineEdit *>(widget);
}
} // namespace

// The box's limit counts bytes of program text, as its length and caret do: a Chinese character
// from an input method takes two.
class TByteLimit : public QValidator
{
public:
    TByteLimit(int limit, QObject *parent) : QValidator(parent), FLimit(limit) {}
    State validate(QString &input, int &) const override
    {
        return int(FromUnicode(input).size()) <= FLimit ? Acceptable : Invalid;
    }

private:
    int FLimit;
};

TEdit::TEdit(TForm &owner) : TControl(new QLineEdit(owner.Handle()))
{
    // textChanged, not textEdited: it comes for the program's own changes too, and a handler that
    // changes the box from inside it sees the events in the order they happened.
    QObject::connect(LineEdit(FWidget), &QLineEdit::textChanged, [this] { Dispatch(OnChange); });
}

AnsiString TEdit::Text() const
{
    return FromUnicode(LineEdit(FWidget)->text());
}

void TEdit::SetText(const AnsiString &text)
{
    LineEdit(FWidget)->setText(ToUnicode(text));
}

void TEdit::Clear()
{
    // The line edit says nothing when it was empty already; the drill relies on hearing it.
    if (LineEdit(FWidget)->text().isEmpty())
        Dispatch(OnChange);
    else
        LineEdit(FWidget)->clear();
}

void TEdit::SetMaxLength(int length)
{
    LineEdit(FWidget)->setMaxLength(length);
    LineEdit(FWidget)->setValidator(new TByteLimit(length, FWidget));
}

void TEdit::SetColor(TColor color)
{
    QPalette palette = FWidget->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(color));
    FWidget->setPalette(palette);
}

void TEdit::SetBorder(bool on)
{
    LineEdit(FWidget)->setFrame(on);
}

int TEdit::SelStart() const
{
    const QLineEdit *edit = LineEdit(FWidget);
    return int(FromUnicode(edit->text().left(edit->cursorPosition())).size());
}

void TEdit::SetSelStart(int position)
{
    const AnsiString text = Text();
    const size_t bytes = std::min(size_t(std::max(position, 0)), text.size());
    LineEdit(FWidget)->setCursorPosition(int(ToUnicode(text.substr(0, bytes)).size()));
}

void TEdit::SetSelLength(int length)
{
    QLineEdit *edit = LineEdit(FWidget);
    if (length <= 0)
        edit->deselect();
    else
        edit->setSelection(edit->cursorPosition(), length);
}

// Copies the surface to the screen, only where asked to repaint.
class TImageView : public QWidget
{
public:
    TImageView(QWidget *parent, const TImage &image) : QWidget(parent), FImage(image) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QImage *surface = FImage.Surface();
        if (!surface)
            return;
        const qreal ratio = surface->devicePixelRatio();
        QPainter painter(this);
        for (const QRect &rect : event->region()) {
            const QRectF source(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
            painter.drawImage(QRectF(rect), *surface, source);
        }
    }

private:
    const TImage &FImage;
};

TImage::TImage(TForm &owner) : TControl(new TImageView(owner.Handle(), *this)) {}

TImage::~TImage() = default;

TCanvas &TImage::Canvas()
{
    if (!FCanvas) {
        const qreal ratio = FWidget->devicePixelRatioF();
        FSurface = std::make_unique<QImage>(FWidget->size() * ratio, QImage::Format_RGB32);
        FSurface->setDevicePixelRatio(ratio);
        FSurface->fill(Qt::white);
        FCanvas = std::make_unique<TCanvas>(*FSurface, FWidget);
    }
    return *FCanvas;
}
