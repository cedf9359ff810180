/*
 * Lays out and paints a row of cells, each a character or run of text with its syllable above.
 * SetCells turns the cells' widths into running edges, which painting and partial repaints both
 * read, so cells and edges must change together. SetCurrent moves the highlight and asks for a
 * repaint of the cell left and the cell entered. The widget keeps no state of its own but reads
 * the view's at each paint.
 */
#include "words/PromptView.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kGap = 6;
constexpr int kPinyinHeight = 16;

QFont Font(const char *family, int pixels, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// The fonts and their measures, made once: the row is measured for every part of a text.
struct TPromptFonts
{
    // The fonts stand before the metrics because members are built in the order declared, and the
    // metrics are made from them.
    const QFont Pinyin = Font("Arial", 14), Bold = Font("Arial", 14, true),
                Characters = Font("SimSun", 28);
    const QFontMetrics BoldMetrics{Bold}, CharacterMetrics{Characters};
};

namespace {

class TPromptWidget : public QWidget
{
public:
    TPromptWidget(QWidget *parent, const TPromptView &view) : QWidget(parent), FView(view) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const TPromptFonts &fonts = FView.Fonts();
        const QColor typed(150, 150, 150), current(0, 80, 200), toType(0, 0, 0),
            shown(100, 100, 100), mark(255, 244, 180);
        const std::vector<TPromptCell> &cells = FView.Cells();
        const std::vector<int> &edges = FView.Edges();
        for (size_t i = 0; i < cells.size(); ++i) {
            const TPromptCell &cell = cells[i];
            const int x = edges[i], wide = edges[i + 1] - edges[i];
            // The mark of the current cell starts 2 pixels left of its edge, hence x - 2; on the
            // right it ends inside the gap.
            if (x + wide < event->rect().left() || x - 2 > event->rect().right())
                continue;
            const bool isCurrent = int(i) == FView.Current();
            // With no current cell, -1, no index is below it and nothing is greyed.
            const bool done = !cell.Syllable.empty() && int(i) < FView.Current();
            const QColor color = cell.Syllable.empty() ? shown
                                 : isCurrent           ? current
                                 : done                ? typed
                                                       : toType;
            const QRect box(x, 0, wide - kGap, height());
            // Filled before the text is drawn, which it would otherwise cover.
            if (isCurrent)
                painter.fillRect(box.adjusted(-2, 0, 2, 0), mark);
            painter.setPen(color);
            if (!cell.Syllable.empty()) {
                painter.setFont(isCurrent ? fonts.Bold : fonts.Pinyin);
                painter.drawText(QRect(x, 0, wide - kGap, kPinyinHeight),
                                 Qt::AlignHCenter | Qt::AlignBottom,
                                 QString::fromLatin1(cell.Syllable.c_str()));
            }
            painter.setFont(fonts.Characters);
            painter.drawText(QRect(x, kPinyinHeight, wide - kGap, height() - kPinyinHeight),
                             Qt::AlignHCenter | Qt::AlignVCenter, ToUnicode(cell.Text));
            if (isCurrent)
                painter.fillRect(QRect(x, height() - 3, wide - kGap, 3), current);
        }
    }

private:
    const TPromptView &FView;
};

} // namespace

// The widget is made before the view's own members are, so its constructor may only store the
// reference, not read through it.
TPromptView::TPromptView(TForm &owner) : TControl(new TPromptWidget(owner.Handle(), *this))
{
    FWidget->setObjectName(QStringLiteral("promptView"));
}

TPromptView::~TPromptView() = default;

const TPromptFonts &TPromptView::Fonts() const
{
    if (!FFonts)
        FFonts = std::make_unique<TPromptFonts>();
    return *FFonts;
}

void TPromptView::SetCells(std::vector<TPromptCell> cells)
{
    FCells = std::move(cells);
    // One edge more than there are cells: widths 34 and 40 give 0, 34, 74, so cell i always has an
    // edge i + 1.
    FEdges.assign(1, 0);
    for (const TPromptCell &cell : FCells)
        FEdges.push_back(FEdges.back() + CellWidth(cell));
    // The old index belonged to the old cells; the whole row is repainted, so no single cell need
    // be.
    FCurrent = -1;
    FWidget->update();
}

void TPromptView::SetCurrent(int cell)
{
    if (cell == FCurrent)
        return;
    // A repaint is only queued here, so the old cell is drawn after FCurrent has moved and loses
    // its mark.
    UpdateCell(FCurrent);
    FCurrent = cell;
    UpdateCell(FCurrent);
}

void TPromptView::UpdateCell(int cell)
{
    // An index of -1 asks for nothing. The area is 2 pixels wider on each side, to take in the
    // mark: edges 34 and 74 give 44 pixels from 32.
    if (cell >= 0 && size_t(cell) < FCells.size())
        FWidget->update(QRect(FEdges[size_t(cell)] - 2, 0,
                              FEdges[size_t(cell) + 1] - FEdges[size_t(cell)] + 4,
                              FWidget->height()));
}

// Measured with the bold font even for a cell not current, so the row does not shift as the
// highlight moves. A text of 28 and a syllable of 41 take 41 + 6 = 47.
int TPromptView::CellWidth(const TPromptCell &cell) const
{
    const TPromptFonts &fonts = Fonts();
    const int text = fonts.CharacterMetrics.horizontalAdvance(ToUnicode(cell.Text));
    const int syllable = cell.Syllable.empty() ? 0
                                               : fonts.BoldMetrics.horizontalAdvance(
                                                     QString::fromLatin1(cell.Syllable.c_str()));
    return std::max(text, syllable) + kGap;
}
