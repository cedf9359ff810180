#include "app/PromptView.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QRawFont>
#include <QStaticText>
#include <QtMath>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kGap = 6;
constexpr int kPinyinHeight = 16;
// The bar under the cell being typed, and a pixel clear above it: a character whose stroke
// reaches its foot (牛) would otherwise read as another (生).
constexpr int kBar = 2;

QFont Font(const char *family, int pixels, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Characters this large read as well without hinting, and a character met for the first time is
// measured and drawn sooner: its outline need not be hinted first.
QFont Unhinted(QFont font)
{
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The row's face: SimSun, or where it is missing, the face its Chinese characters come from. The
// substitute for a missing SimSun is a serif face, which would draw digits and Latin letters
// unlike everything else in the row.
QFont RowFont()
{
    QFont font = Font("SimSun", 28);
    const QRawFont chinese = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    if (chinese.isValid() && chinese.familyName() != QFontInfo(font).family())
        font.setFamilies({chinese.familyName()});
    return Unhinted(font);
}

} // namespace

// The fonts and their measures, made once: the row is measured for every part of a text.
struct TPromptFonts
{
    const QFont Pinyin = Font("Arial", 14), Bold = Font("Arial", 14, true),
                Characters = RowFont();
    const QFontMetrics CharacterMetrics{Characters};
};

namespace {

// Laid out now, in the font it is drawn in: measured, and painted as it was laid out.
QStaticText LaidOut(const QString &text, const QFont &font)
{
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font);
    return laid;
}

// Where a text laid out goes in a box: centred across, at the foot or in the middle down.
QPointF Placed(const QStaticText &text, const QRect &box, bool bottom)
{
    const QSizeF size = text.size();
    return QPointF(
        box.x() + (box.width() - size.width()) / 2,
        box.y() + (bottom ? box.height() - size.height() : (box.height() - size.height()) / 2));
}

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
        const std::vector<TPromptCellTexts> &texts = FView.Texts();
        const std::vector<int> &edges = FView.Edges();
        for (size_t i = 0; i < cells.size(); ++i) {
            const TPromptCell &cell = cells[i];
            const int x = edges[i], wide = edges[i + 1] - edges[i];
            if (x + wide < event->rect().left() || x - 2 > event->rect().right())
                continue;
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
                const QStaticText &pinyin = isCurrent ? texts[i].Bold : texts[i].Pinyin;
                painter.setFont(isCurrent ? fonts.Bold : fonts.Pinyin);
                painter.drawStaticText(
                    Placed(pinyin, QRect(x, 0, wide - kGap, kPinyinHeight), true), pinyin);
            }
            painter.setFont(fonts.Characters);
            painter.drawStaticText(
                Placed(texts[i].Characters,
                       QRect(x, kPinyinHeight, wide - kGap, height() - kPinyinHeight - kBar - 1),
                       false),
                texts[i].Characters);
            if (isCurrent)
                painter.fillRect(QRect(x, height() - kBar, wide - kGap, kBar), current);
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

TPromptView::~TPromptView() = default;

const QFont &TPromptView::CharacterFont() const
{
    return Fonts().Characters;
}

const TPromptFonts &TPromptView::Fonts() const
{
    if (!FFonts)
        FFonts = std::make_unique<TPromptFonts>();
    return *FFonts;
}

void TPromptView::SetCells(std::vector<TPromptCell> cells)
{
    // The old cells are wiped and the new ones drawn; a word leaves the rest of the row blank.
    const int oldEnd = FEdges.empty() ? 0 : FEdges.back();
    FCells = std::move(cells);
    FTexts.clear();
    FEdges.assign(1, 0);
    for (const TPromptCell &cell : FCells) {
        FTexts.push_back(TextsOf(cell));
        FEdges.push_back(FEdges.back() + FTexts.back().Width);
    }
    FCurrent = -1;
    FWidget->update(QRect(0, 0, std::max(oldEnd, FEdges.back()) + 2, FWidget->height()));
}

void TPromptView::SetCurrent(int cell)
{
    if (cell == FCurrent)
        return;
    UpdateCell(FCurrent);
    FCurrent = cell;
    UpdateCell(FCurrent);
}

void TPromptView::UpdateCell(int cell)
{
    if (cell >= 0 && size_t(cell) < FCells.size())
        FWidget->update(QRect(FEdges[size_t(cell)] - 2, 0,
                              FEdges[size_t(cell) + 1] - FEdges[size_t(cell)] + 4,
                              FWidget->height()));
}

int TPromptView::CellWidth(const TPromptCell &cell) const
{
    return TextsOf(cell).Width;
}

TPromptCellTexts TPromptView::TextsOf(const TPromptCell &cell) const
{
    // Far more than the characters in common use; beyond it they start afresh.
    constexpr size_t kKnownCharacters = 4096;
    const TPromptFonts &fonts = Fonts();
    if (FCharacters.size() >= kKnownCharacters && FCharacters.count(cell.Text) == 0)
        FCharacters.clear();
    const auto [characters, newCharacters] = FCharacters.try_emplace(cell.Text);
    if (newCharacters)
        characters->second = LaidOut(ToUnicode(cell.Text), fonts.Characters);
    TPromptCellTexts texts;
    texts.Characters = characters->second;
    // What is only shown is measured by its advance, which counts the blanks at its end; a
    // layout leaves them out.
    if (cell.Syllable.empty()) {
        texts.Width = kGap + fonts.CharacterMetrics.horizontalAdvance(ToUnicode(cell.Text));
        return texts;
    }
    const auto [pinyin, newPinyin] = FPinyin.try_emplace(cell.Syllable);
    if (newPinyin) {
        const QString syllable = QString::fromLatin1(cell.Syllable.c_str());
        pinyin->second = {LaidOut(syllable, fonts.Pinyin), LaidOut(syllable, fonts.Bold)};
    }
    texts.Pinyin = pinyin->second.first;
    texts.Bold = pinyin->second.second;
    texts.Width =
        kGap + qCeil(std::max(texts.Characters.size().width(), texts.Bold.size().width()));
    return texts;
}
