#include "toolkit/Controls.h"

#include "toolkit/Application.h"
#include "toolkit/LabelLine.h"
#include "toolkit/Menus.h"
#include "toolkit/Seam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMoveEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>
#include <QWidget>
#include <QWindow>
#include <QtMath>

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
    // families() lists what fontconfig has without resolving aliases, which hasFamily would
    // do at the cost of a whole font match.
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
}

// A label that lays its caption out once and draws that layout on every paint. QLabel lays the
// text out again for each paint and three times more for its size hint, which a caption with
// Chinese text, set on every answer, feels on the keystroke. Only a plain one-line caption in the
// form the toolkit makes (left-aligned and centred vertically, no frame, margin or indent) is
// drawn this way, exactly as QLabel draws it; anything else is left to QLabel.
class TLabelWidget : public QLabel
{
public:
    using QLabel::QLabel;

    // The size QLabel's size hint gives; false where QLabel has to work it out.
    bool TextSize(QSize &size)
    {
        ensurePolished();
        if (!Plain() || minimumSize() != QSize(0, 0))
            return false;
        const QRectF bounds = Laid();
        size = QSize(qCeil(bounds.width()), qCeil(bounds.height()));
        return true;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!Plain()) {
            QLabel::paintEvent(event);
            return;
        }
        const QRectF bounds = Laid();
        const QRectF area = contentsRect();
        QPainter painter(this);
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        if (bounds.width() > area.width() || bounds.height() > area.height())
            painter.setClipRect(area, Qt::IntersectClip);
        FLayout.lineAt(0).draw(&painter,
                               QPointF(area.x(), area.y() + (area.height() - bounds.height()) / 2));
    }

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
            FLaidText.clear();
        QLabel::changeEvent(event);
    }

private:
    // One line of plain text with nothing QLabel would treat apart: no tab, line break, mnemonic
    // or right-to-left text, and no trailing space, which the line's width leaves out.
    bool Plain() const
    {
        const QString caption = text();
        if (caption.isEmpty() || textFormat() != Qt::PlainText || wordWrap() || frameWidth() != 0 ||
            margin() != 0 || indent() > 0 || contentsMargins() != QMargins() ||
            alignment() != (Qt::AlignLeft | Qt::AlignVCenter) ||
            layoutDirection() != Qt::LeftToRight || !isEnabled() || caption.isRightToLeft() ||
            caption.back().isSpace() || font().underline() || font().overline() ||
            font().strikeOut() ||
            (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
            return false;
        for (const QChar c : caption)
            if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'&' || c == u'\x9c' ||
                c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                return false;
        return true;
    }

    // The caption laid out as QPainter::drawText lays out a one-line text; its bounds at 0, 0.
    QRectF Laid()
    {
        const QString caption = text();
        if (caption != FLaidText) {
            FLaidText = caption;
            FLayout.setText(caption);
            FLayout.setFont(QFont(font(), this));
            const QTextLine line = LayOutLabelLine(FLayout, layoutDirection());
            FBounds = QRectF(0, 0, line.naturalTextWidth(), line.ascent() + line.descent());
        }
        return FBounds;
    }

    QTextLayout FLayout;
    QString FLaidText;
    QRectF FBounds;
};

// The size of the widget's content, as adjustSize gives it.
void FitToContent(QWidget *widget)
{
    QSize size;
    if (auto *label = dynamic_cast<TLabelWidget *>(widget); label && label->TextSize(size)) {
        label->resize(size);
    } else {
        widget->adjustSize();
    }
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

    // The window manager tells the frame's size only after the window is shown; then the frame,
    // not just the client area, is put in the centre, once.
    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        if (!FForm.FFrameCentred && FForm.FShown && windowHandle() &&
            !windowHandle()->frameMargins().isNull()) {
            FForm.FFrameCentred = true;
            FForm.CentreOnDesktop();
        }
    }

    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (FPainted)
            return;
        FPainted = true;
        QTimer::singleShot(0, this, [this] { Dispatch(FForm.OnFirstPaint); });
    }

    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange)
            Dispatch(isActiveWindow() ? FForm.OnReturn : FForm.OnDeactivate);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // A right click at the mouse. The Menu key comes here too, from the X server before its
        // key press, with the mouse's place: that menu opens at the focus as F10's does.
        if (!FForm.FPopupMenu)
            return;
        if (event->reason() == QContextMenuEvent::Keyboard)
            FForm.PopupAtFocus();
        else
            FForm.FPopupMenu->Popup(event->globalPos().x(), event->globalPos().y());
    }

public:
    bool HasPopupMenu() const { return FForm.FPopupMenu != nullptr; }

private:
    TForm &FForm;
    bool FPainted = false;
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
    // The icon's pixels are stored raw in the program: no image decoder is loaded for them.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        const QResource raw(QStringLiteral(":/morvaunt-%1.rgba").arg(size));
        if (raw.compressionAlgorithm() == QResource::NoCompression &&
            raw.size() == qint64(size) * size * 4)
            icon.addPixmap(QPixmap::fromImage(
                QImage(raw.data(), size, size, QImage::Format_RGBA8888)));
    }
    FWindow->setWindowIcon(icon);
}

void TForm::SetPopupMenu(TPopupMenu *menu)
{
    if (!FPopupMenu) {
        for (const QKeySequence &key :
             {QKeySequence(Qt::Key_F10), QKeySequence(Qt::SHIFT | Qt::Key_F10),
              QKeySequence(Qt::Key_Menu)}) {
            // A window-wide shortcut comes before the edit box's own menu on the Menu key.
            auto *shortcut = new QShortcut(key, FWindow);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, FWindow, [this] { PopupAtFocus(); });
        }
    }
    if (menu && menu != FPopupMenu)
        QObject::connect(menu->Handle(), &QMenu::aboutToHide, FWindow,
                         [this] { Dispatch(OnReturn); });
    FPopupMenu = menu;
}

// Below the caret of the focused control, or at the window's corner, with the first command
// chosen so the arrow keys and Enter work at once.
void TForm::PopupAtFocus()
{
    if (!FPopupMenu)
        return;
    QWidget *focus = FWindow->focusWidget();
    const QPoint at =
        focus ? focus->mapToGlobal(
                    focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft())
              : FWindow->mapToGlobal(QPoint(0, 0));
    FPopupMenu->Popup(at.x(), at.y());
    QMenu *menu = FPopupMenu->Handle();
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
}

void TForm::CentreOnDesktop()
{
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    QRect frame = FWindow->frameGeometry();
    frame.moveCenter(desktop.center());
    FWindow->move(frame.topLeft());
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
        CentreOnDesktop();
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
    FSizeDue = false; // the bounds given replace it
    FWidget->setGeometry(left, top, width, height);
}

void TControl::Settle() const
{
    if (FSizeDue) {
        FSizeDue = false;
        FitToContent(FWidget);
    }
}

int TControl::Left() const
{
    return FWidget->x();
}

int TControl::Width() const
{
    Settle();
    return FWidget->width();
}

void TControl::SetLeft(int left)
{
    FWidget->move(left, FWidget->y());
}

int TControl::Height() const
{
    Settle();
    return FWidget->height();
}

void TControl::SetFont(const char *name, int height, bool bold)
{
    Settle(); // a size due is the one of the font it had
    FWidget->setFont(MakeFont(name, height, bold));
}

bool TControl::Visible() const
{
    return !FWidget->isHidden();
}

void TControl::SetVisible(bool visible)
{
    if (visible)
        Settle();
    FWidget->setVisible(visible);
}

TLabel::TLabel(TForm &owner) : TControl(new TLabelWidget(owner.Handle()))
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
    FSizeDue = true;
    if (!FWidget->isHidden())
        Settle();
}

namespace {
QLineEdit *LineEdit(QWidget *widget)
{
    return static_cast<QLineEdit *>(widget);
}
} // namespace

// The box's limit counts characters, a Chinese one from an input method or one beyond the basic
// plane alike; half of such a character is never taken.
class TCharLimit : public QValidator
{
public:
    TCharLimit(int limit, QObject *parent) : QValidator(parent), FLimit(limit) {}
    State validate(QString &input, int &) const override
    {
        return QStringView(input).isValidUtf16() && input.toUcs4().size() <= FLimit ? Acceptable
                                                                                    : Invalid;
    }

private:
    int FLimit;
};

// A line edit that takes a plain typed key at once. QLineEdit tries such a key against every
// standard key sequence (copy, undo, word moves...), twice, before it takes it as typing: that
// costs a learner's keystroke about as much as drawing the keys does. None of those sequences is a
// plain key, so for one the answers are known: the key is the box's, not a shortcut's, and its
// text is inserted as QLineEdit would insert it. Only the caret's blink starts again at the key's
// release rather than at its press.
class TEditWidget : public QLineEdit
{
public:
    TEditWidget(QWidget *parent, TEdit &edit) : QLineEdit(parent), FEdit(edit) {}

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && Typed(*static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        // Here rather than in keyPressEvent: Tab never gets there, the focus chain takes it first.
        if (event->type() == QEvent::KeyPress && FEdit.OnKeyPress) {
            const TKeyUse use = Asked(*static_cast<QKeyEvent *>(event));
            if (use.Action != TKeyUse::Usual) {
                if (use.Action == TKeyUse::Type && !isReadOnly())
                    insert(ToUnicode(use.Text));
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!Typed(*event) || event->text().isEmpty() || !event->text().front().isPrint() ||
            echoMode() != Normal || completer()) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        insert(event->text());
        event->accept();
    }

    // The window's menu where it has one, as everywhere else in it (the event goes on to the
    // window); else the box's own menu (Undo, Copy, Paste...) in Chinese.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (const auto *form = dynamic_cast<const TFormWindow *>(window());
            form && form->HasPopupMenu()) {
            event->ignore();
            return;
        }
        LoadQtTranslations();
        QLineEdit::contextMenuEvent(event);
    }

private:
    // What the box's owner makes of the key.
    TKeyUse Asked(const QKeyEvent &key) const
    {
        TKeyPress press;
        const int code = key.key();
        if (code == Qt::Key_Tab || code == Qt::Key_Backtab)
            press.Key = '\t';
        else if (code > 0x20 && code < 0x7F)
            press.Key = char(code);
        press.Text = FromUnicode(key.text());
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        press.Shift = modifiers.testFlag(Qt::ShiftModifier);
        press.Ctrl = modifiers.testFlag(Qt::ControlModifier);
        press.Alt = modifiers.testFlag(Qt::AltModifier);
        press.Meta = modifiers.testFlag(Qt::MetaModifier);
        TKeyUse use; // a handler that fails leaves the key to the box
        Dispatch([&] { use = FEdit.OnKeyPress(press); });
        return use;
    }

    TEdit &FEdit;

    // A character key with no modifier but Shift or the keypad's, in a box that can be typed in.
    bool Typed(const QKeyEvent &key) const
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        return !isReadOnly() && key.key() < Qt::Key_Escape &&
               (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
                modifiers == Qt::KeypadModifier);
    }
};

TEdit::TEdit(TForm &owner) : TControl(new TEditWidget(owner.Handle(), *this))
{
    // textChanged, not textEdited: it comes for the program's own changes too, and a handler that
    // changes the box from inside it sees the events in the order they happened.
    QObject::connect(LineEdit(FWidget), &QLineEdit::textChanged, [this] { Dispatch(OnChange); });
}

AnsiString TEdit::Text() const
{
    return FromUnicode(LineEdit(FWidget)->text());
}

// setText, unlike clear(), leaves no undo step: undoing the program's own change would bring back
// text the program has already dealt with.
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
        LineEdit(FWidget)->setText(QString());
}

void TEdit::SetMaxLength(int length)
{
    LineEdit(FWidget)->setMaxLength(length);
    LineEdit(FWidget)->setValidator(new TCharLimit(length, FWidget));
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

// Copies the surface to the screen, only where asked to repaint. It paints every pixel it is
// asked for, so the window's background is not painted under it first.
class TImageView : public QWidget
{
public:
    TImageView(QWidget *parent, const TImage &image) : QWidget(parent), FImage(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QImage *surface = FImage.Surface();
        const qreal ratio = surface ? surface->devicePixelRatio() : 1;
        const QRect covered = surface ? QRect(QPoint(0, 0), surface->deviceIndependentSize().toSize())
                                      : QRect();
        QPainter painter(this);
        for (const QRect &rect : event->region()) {
            // Through a clip of one rectangle Qt copies the picture's lines; through the clip of
            // the whole region, two keys for one keystroke, it blends them pixel by pixel.
            painter.setClipRect(rect);
            if (!covered.contains(rect))
                painter.fillRect(rect, palette().window());
            const QRect shown = rect & covered;
            if (shown.isEmpty())
                continue;
            const QRectF source(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio);
            painter.drawImage(QRectF(shown), *surface, source);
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
        FSurface = std::make_unique<QImage>();
        FitSurface();
        FCanvas = std::make_unique<TCanvas>(*FSurface, FWidget);
    }
    return *FCanvas;
}

void TImage::FitSurface()
{
    if (!FSurface)
        return;
    const qreal ratio = FWidget->devicePixelRatioF();
    // In place: the canvas draws on this image.
    *FSurface = QImage(FWidget->size() * ratio, QImage::Format_RGB32);
    FSurface->setDevicePixelRatio(ratio);
    FSurface->fill(Qt::white);
    FWidget->update();
}

namespace {

// A label that goes away when clicked.
class TNoticeWidget : public QLabel
{
public:
    TNoticeWidget(QWidget *parent, TNoticeLine &line) : QLabel(parent), FLine(line)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::Box);
        setMargin(4);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(255, 250, 205));
        colours.setColor(QPalette::WindowText, Qt::black);
        setPalette(colours);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("单击关闭"));
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        FLine.Clear();
    }

private:
    TNoticeLine &FLine;
};

} // namespace

TNoticeLine::TNoticeLine(TForm &owner) : TControl(new TNoticeWidget(owner.Handle(), *this)) {}

void TNoticeLine::Tell(const AnsiString &text)
{
    if (Seam().Notice)
        Seam().Notice(text);
    auto *label = static_cast<QLabel *>(FWidget);
    const QString line = ToUnicode(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label->setText(label->isHidden() || label->text().isEmpty() ? line
                                                                 : label->text() + '\n' + line);
    label->show();
    label->raise();
    Dispatch(OnChange);
}

int TNoticeLine::HeightFor(int width) const
{
    return static_cast<QLabel *>(FWidget)->heightForWidth(width);
}

AnsiString TNoticeLine::Caption() const
{
    return FromUnicode(static_cast<QLabel *>(FWidget)->text());
}

void TNoticeLine::Clear()
{
    static_cast<QLabel *>(FWidget)->clear();
    FWidget->hide();
    Dispatch(OnChange);
}
