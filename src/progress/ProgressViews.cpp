/*
 * Paints the syllable grid, the colour legend and the keyboard heat map from plain data. A setter
 * or an Add method stores a copy of what it is given and asks for a repaint or a new layout;
 * painting and tooltips then work from that copy. Drawing, size hints and hit testing share their
 * geometry, so a tip matches the cell under the mouse and the legend reserves the height it draws.
 * Tooltip events are answered here, and other events go on to QWidget.
 */
#include "progress/ProgressViews.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kHeadWidth = 36;  // the initials' column
constexpr int kHeadHeight = 34; // the key and the final above each column
// The pitch of the cells, not their painted size: two pixels stay blank at the right and bottom,
// so a cell's box is 20 by 16, the size of the legend's swatches.
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 18;
constexpr int kKeyGap = 4; // between the finals of one key and those of the next
constexpr int kMargin = 4;
// The alpha bits are zero, so this has to go through QColor::fromRgb, which ignores them; read
// with its alpha it would be transparent.
constexpr QRgb kOutline = 0x999999;
constexpr int kTintAlpha = 150;

// Reads the number as red, green and blue from the high byte down; the result is opaque whatever
// the top byte holds.
QColor Color(TColor color)
{
    return QColor::fromRgb(QRgb(color));
}

// Sized in pixels, not points, so the text keeps its size in the fixed cells whatever the screen's
// resolution setting.
QFont PixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Shows the tip of the place under the mouse, or hides any tip where there is none.
void ShowTip(QWidget *widget, const QPoint &globalPos, const QString &tip)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, tip, widget);
}

} // namespace

TGridView::TGridView(QWidget *parent) : QWidget(parent) {}

// Works out each column's left edge before asking for a size, since sizeHint reads FColumnLeft.
// The first column starts at 4 + 36 = 40, a second of the same key at 62, and a third of another
// key at 62 + 22 + 4 = 88. Cells must hold a full row for each head in Rows and an entry for each
// column: painting and tips index it unchecked.
void TGridView::SetGrid(const TGrid &grid)
{
    FGrid = grid;
    FColumnLeft.clear();
    int left = kMargin + kHeadWidth;
    for (size_t c = 0; c < FGrid.Columns.size(); ++c) {
        if (c > 0 && FGrid.Columns[c].Key != FGrid.Columns[c - 1].Key)
            left += kKeyGap;
        FColumnLeft.push_back(left);
        left += kCellWidth;
    }
    // Every cell in sight: the grid is never squeezed.
    setMinimumSize(sizeHint());
    // A new grid of the same size changes no geometry, so the repaint has to be asked for.
    update();
}

QSize TGridView::sizeHint() const
{
    // The last column's edge already holds the key gaps before it. Without columns only the row
    // heads take room.
    const int right = FColumnLeft.empty() ? kMargin + kHeadWidth : FColumnLeft.back() + kCellWidth;
    return QSize(right + kMargin,
                 kMargin + kHeadHeight + int(FGrid.Rows.size()) * kCellHeight + kMargin);
}

QRect TGridView::CellRect(int row, int column) const
{
    if (row < 0 || column < 0 || row >= int(FGrid.Rows.size()) || column >= int(FColumnLeft.size()))
        return QRect();
    return QRect(FColumnLeft[column], kMargin + kHeadHeight + row * kCellHeight, kCellWidth,
                 kCellHeight);
}

QString TGridView::TipAt(const QPoint &point) const
{
    // Tests the full pitch of each cell, blank strip included, so the tip does not flicker between
    // neighbours; the gaps between keys belong to no cell.
    for (size_t r = 0; r < FGrid.Rows.size(); ++r)
        for (size_t c = 0; c < FGrid.Columns.size(); ++c)
            if (CellRect(int(r), int(c)).contains(point))
                return ToUnicode(FGrid.Cells[r][c].Tip);
    return QString();
}

void TGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont head = PixelFont(10), key = PixelFont(11, true);
    const int top = kMargin + kHeadHeight;
    for (size_t c = 0; c < FGrid.Columns.size(); ++c) {
        const THeader &column = FGrid.Columns[c];
        // The head is split in two: the key's letter in the upper half, the final in the lower.
        const QRect rect(FColumnLeft[c], kMargin + kHeadHeight / 2, kCellWidth, kHeadHeight / 2);
        if (column.Coloured)
            painter.fillRect(rect.adjusted(0, 0, -1, -1), Color(column.Fill));
        painter.setFont(head);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, ToUnicode(column.Text));
        // One letter stands over each run of columns with the same key, at its first column. A key
        // of 0 gets none.
        if (column.Key && (c == 0 || FGrid.Columns[c - 1].Key != column.Key)) {
            painter.setFont(key);
            painter.drawText(QRect(FColumnLeft[c], kMargin, kCellWidth, kHeadHeight / 2),
                             Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(column.Key)));
        }
    }
    painter.setFont(head);
    for (size_t r = 0; r < FGrid.Rows.size(); ++r) {
        const THeader &row = FGrid.Rows[r];
        // Two pixels short of the head column, so a coloured head does not touch the first cell.
        const QRect rect(kMargin, top + int(r) * kCellHeight, kHeadWidth - 2, kCellHeight);
        if (row.Coloured)
            painter.fillRect(rect.adjusted(0, 0, 0, -1), Color(row.Fill));
        painter.drawText(rect, Qt::AlignCenter,
                         row.Text.empty() ? QString::fromUtf8("零") : ToUnicode(row.Text));
        for (size_t c = 0; c < FGrid.Columns.size(); ++c) {
            const TCell &cell = FGrid.Cells[r][c];
            if (cell.Syllable.empty())
                continue;
            const QRect box = CellRect(int(r), int(c)).adjusted(0, 0, -2, -2);
            if (cell.Outline) {
                painter.setPen(QColor::fromRgb(kOutline));
                // A one-pixel pen draws a rectangle one pixel wider and higher than its size;
                // taking that off makes the outline as big as a filled box, 20 by 16.
                painter.drawRect(box.adjusted(0, 0, -1, -1));
                // The next row's head is drawn with whatever pen is left here.
                painter.setPen(Qt::black);
            } else {
                painter.fillRect(box, Color(cell.Fill));
            }
        }
    }
}

bool TGridView::event(QEvent *event)
{
    // Whatever is not a tooltip must reach the base class, which also dispatches painting and the
    // mouse.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    ShowTip(this, help->globalPos(), TipAt(help->pos()));
    return true;
}

namespace {

constexpr int kSwatchWidth = kCellWidth - 2, kSwatchHeight = kCellHeight - 2;
constexpr int kScaleWidth = 240, kScaleHeight = 14;
constexpr int kLegendWidth = 400; // where a text wraps
constexpr int kLegendGap = 4; // between two items
constexpr int kTextGap = 6;   // between a swatch and its text

} // namespace

TLegend::TLegend(QWidget *parent) : QWidget(parent)
{
    // Its texts wrap at its width: narrower, they would be cut off at the right.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TLegend::AddScale(bool falling, const QString &left, const QString &middle,
                       const QString &right)
{
    TItem item{TItem::Scale, {left, middle, right}};
    item.Falling = falling;
    FItems.push_back(item);
    // The size is fixed to the hint, so the layout has to be told that the hint has changed.
    updateGeometry();
}

void TLegend::AddSwatch(bool filled, TColor fill, bool outline, const QString &text)
{
    TItem item{TItem::Swatch, {text}};
    item.Filled = filled;
    item.Fill = fill;
    item.Outline = outline;
    FItems.push_back(item);
    updateGeometry();
}

void TLegend::AddText(const QString &text)
{
    FItems.push_back(TItem{TItem::Text, {text}});
    updateGeometry();
}

QStringList TLegend::Texts() const
{
    QStringList texts;
    for (const TItem &item : FItems)
        texts += item.Texts;
    return texts;
}

namespace {

// The text's room beside a swatch or alone, wrapped to the legend's width.
QRect TextRoom(const QFontMetrics &metrics, bool swatch, const QString &text)
{
    // Beside a swatch the text starts 20 + 6 = 26 pixels in and has 374 of the 400 left. The
    // height of 10000 is only a ceiling; the result is as high as the wrapped lines.
    const int indent = swatch ? kSwatchWidth + kTextGap : 0;
    return metrics.boundingRect(QRect(indent, 0, kLegendWidth - indent, 10000),
                                Qt::AlignLeft | Qt::TextWordWrap, text);
}

} // namespace

int TLegend::Height(const TItem &item) const
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    if (item.Kind == TItem::Scale)
        return kScaleHeight + 2 + line;
    const int text = TextRoom(metrics, item.Kind == TItem::Swatch, item.Texts[0]).height();
    // A text lower than the swatch still takes the swatch's height.
    return item.Kind == TItem::Swatch ? std::max(kSwatchHeight, text) : text;
}

QSize TLegend::sizeHint() const
{
    int height = 0;
    // The gap goes before each item but the first, where height is still 0: three items of 16 make
    // 16 + 4 + 16 + 4 + 16 = 56.
    for (const TItem &item : FItems)
        height += (height ? kLegendGap : 0) + Height(item);
    return QSize(kMargin + kLegendWidth + kMargin, kMargin + height + kMargin);
}

void TLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    int top = kMargin;
    for (const TItem &item : FItems) {
        // The same measure as in sizeHint, taken with the widget's font, which the painter also
        // starts with; a different font here would cut texts off.
        const int height = Height(item);
        switch (item.Kind) {
        case TItem::Scale: {
            for (int x = 0; x < kScaleWidth; ++x) {
                // Divided by the width less one, so that the last column, x = 239, reaches exactly
                // 1 and shows the end colour.
                const double share = double(x) / (kScaleWidth - 1);
                painter.fillRect(kMargin + x, top, 1, kScaleHeight,
                                 Color(ConfidenceColor(item.Falling ? 1 - share : share)));
            }
            // The three texts share this one line and differ only in alignment, so they must be
            // short enough not to meet.
            const QRect under(kMargin, top + kScaleHeight + 2, kScaleWidth, metrics.height());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(under, Qt::AlignLeft | Qt::AlignVCenter, item.Texts[0]);
            painter.drawText(under, Qt::AlignHCenter | Qt::AlignVCenter, item.Texts[1]);
            painter.drawText(under, Qt::AlignRight | Qt::AlignVCenter, item.Texts[2]);
            break;
        }
        case TItem::Swatch: {
            const QRect box(kMargin, top + 1, kSwatchWidth, kSwatchHeight);
            if (item.Filled)
                painter.fillRect(box, Color(item.Fill));
            if (item.Outline) {
                painter.setPen(QColor::fromRgb(kOutline));
                painter.drawRect(box.adjusted(0, 0, -1, -1));
            }
            painter.setPen(palette().color(QPalette::WindowText));
            // The width must equal the one TextRoom measured with, or the text would wrap
            // differently from the height reserved. QRect's right() is the last pixel inside,
            // hence the + 1.
            painter.drawText(QRect(box.right() + 1 + kTextGap, top,
                                   kLegendWidth - kSwatchWidth - kTextGap, height),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.Texts[0]);
            break;
        }
        case TItem::Text:
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(kMargin, top, kLegendWidth, height),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.Texts[0]);
            break;
        }
        top += height + kLegendGap;
    }
}

THeatView::THeatView(const std::vector<TKeyFace> &faces, QSize keySize, const QImage &keyImage,
                     QWidget *parent)
    : QWidget(parent), FFaces(faces), FKeySize(keySize), FKeyImage(keyImage)
{}

void THeatView::SetHeat(const TKeyHeat (&keys)[kKeyCount])
{
    std::copy(std::begin(keys), std::end(keys), std::begin(FHeat));
    update();
}

QSize THeatView::sizeHint() const
{
    QRect all;
    // Uniting with the initial null rectangle gives the other one unchanged. The key positions
    // count from the widget's corner, so the room left of and above the keys is already in them.
    for (const TKeyFace &face : FFaces)
        all |= QRect(QPoint(face.Left, face.Top), FKeySize);
    return QSize(all.right() + 1 + kMargin, all.bottom() + 1 + kMargin);
}

int THeatView::KeyAt(const QPoint &point) const
{
    for (size_t k = 0; k < FFaces.size(); ++k)
        if (QRect(QPoint(FFaces[k].Left, FFaces[k].Top), FKeySize).contains(point))
            return int(k);
    return -1;
}

QString THeatView::TipAt(const QPoint &point) const
{
    const int k = KeyAt(point);
    // There may be more faces than heat entries, so the index is checked against both ends.
    if (k < 0 || k >= kKeyCount)
        return QString();
    const TKeyHeat &heat = FHeat[k];
    const QString letter(QChar(FFaces[k].Letter));
    // Without answers the share is no measure, and 0% would read as a key never missed.
    if (heat.Answers == 0)
        return letter + QString::fromUtf8("：还没有以它为答案的题");
    return letter + QString::fromUtf8("：该按它 %1 次，按错 %2 次（%3%）")
                        .arg(heat.Answers)
                        .arg(heat.Misses)
                        .arg(qRound(100 * heat.Share));
}

void THeatView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The same text as the trainer's keys: 10 points at 96 dots per inch.
    const QFont letter = PixelFont(13), share = PixelFont(11, true);
    // FFaces and FHeat share the key number as index, so the loop stops at the shorter of the two.
    for (size_t k = 0; k < FFaces.size() && k < size_t(kKeyCount); ++k) {
        const TKeyFace &face = FFaces[k];
        const QRect rect(QPoint(face.Left, face.Top), FKeySize);
        painter.drawImage(rect.topLeft(), FKeyImage);
        if (FHeat[k].Answers > 0) {
            QColor tint = Color(FHeat[k].Tint);
            // Translucent, and laid on before the text: the key's picture shows through and the
            // letters stay black.
            tint.setAlpha(kTintAlpha);
            painter.fillRect(rect, tint);
        }
        painter.setPen(Qt::black);
        painter.setFont(letter);
        const QFontMetrics metrics(letter);
        // Text drawn at a point stands on its baseline, so the ascent is added to put its top 5
        // pixels below the key's edge. The parts follow at 16, 32 and so on.
        painter.drawText(QPoint(face.Left + 5, face.Top + 5 + metrics.ascent()),
                         QString(QChar(face.Letter)));
        for (int p = 0; p < face.Parts.size(); ++p)
            painter.drawText(QPoint(face.Left + 20, face.Top + 16 + 16 * p + metrics.ascent()),
                             face.Parts[p]);
        if (FHeat[k].Answers > 0) {
            painter.setFont(share);
            painter.drawText(rect.adjusted(0, 0, -4, -2), Qt::AlignRight | Qt::AlignBottom,
                             QString::number(qRound(100 * FHeat[k].Share)) + '%');
        }
    }
}

bool THeatView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    ShowTip(this, help->globalPos(), TipAt(help->pos()));
    return true;
}
