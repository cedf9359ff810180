#include "words/PromptView.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kGap = 6;
constexpr int kPinyinHeight = 16;

QFont PinyinFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    return font;
}

QFont CharacterFont()
{
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(28);
    return font;
}

class TPromptWidget : public QWidget
{
public:
    TPromptWidget(QWidget *parent, const TPromptView &view) : QWidget(parent), FView(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFont pinyin = PinyinFont(), characters = CharacterFont();
        const QColor typed(150, 150, 150), current(0, 80, 200), toType(0, 0, 0),
            shown(100, 100, 100), mark(255, 244, 180);
        const std::vector<TPromptCell> &cells = FView.Cells();
        int x = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const TPromptCell &cell = cells[i];
            const int wide = FView.CellWidth(cell);
            const bool isCurrent = int(i) == FView.Current();
            const bool done = !cell.Syllable.empty() && int(i) < FView.Current();
            const QColor color = cell.Syllable.empty() ? shown
                                 : isCurrent           ? current
                                 : done                ? typed
                                                       : toType;
            const QRect box(x, 0, wide - kGap, height());
            if (isCurrent)
                painter.fillRect(box.adjusted(-2, 0, 2, 0), mark);
            painter.setPen(color);
            if (!cell.Syllable.empty()) {
                QFont font = pinyin;
                font.setBold(isCurrent);
                painter.setFont(font);
                painter.drawText(QRect(x, 0, wide - kGap, kPinyinHeight),
                                 Qt::AlignHCenter | Qt::AlignBottom,
                                 QString::fromLatin1(cell.Syllable.c_str()));
            }
            painter.setFont(characters);
            painter.drawText(QRect(x, kPinyinHeight, wide - kGap, height() - kPinyinHeight),
                             Qt::AlignHCenter | Qt::AlignVCenter, ToUnicode(cell.Text));
            if (isCurrent)
                painter.fillRect(QRect(x, height() - 3, wide - kGap, 3), current);
            x += wide;
        }
    }

private:
    const TPromptView &FView;
};

} // namespace

TPromptView::TPromptView(TForm &owner) : TControl(new TPromptWidget(owner.Handle(), *this))
{
    FWidget->setObjectName(QStringLiteral("promptView"));
}

void TPromptView::SetCells(std::vector<TPromptCell> cells)
{
    FCells = std::move(cells);
    FCurrent = -1;
    FWidget->update();
}

void TPromptView::SetCurrent(int cell)
{
    if (cell == FCurrent)
        return;
    FCurrent = cell;
    FWidget->update();
}

int TPromptView::CellWidth(const TPromptCell &cell) const
{
    const int text = QFontMetrics(CharacterFont()).horizontalAdvance(ToUnicode(cell.Text));
    QFont bold = PinyinFont();
    bold.setBold(true);
    const int syllable =
        cell.Syllable.empty()
            ? 0
            : QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(cell.Syllable.c_str()));
    return std::max(text, syllable) + kGap;
}
