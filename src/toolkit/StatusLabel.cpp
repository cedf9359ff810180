#include "toolkit/StatusLabel.h"

#include "toolkit/LabelLine.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The caption in runs: every digit on its own, and the text between digits. Digits are what
// change, and each is laid out once.
std::vector<QString> RunsOf(const QString &text)
{
    const auto digit = [&](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    std::vector<QString> runs;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i)
        if (i == text.size() || digit(i) || digit(i - 1)) {
            runs.push_back(text.mid(start, i - start));
            start = i;
        }
    return runs;
}

class TStatusWidget : public QWidget
{
public:
    using QWidget::QWidget;

    QString Text() const { return FText; }

    // The runs that kept their text and place are left on the screen as they are.
    void SetText(const QString &text)
    {
        if (text == FText)
            return;
        FText = text;
        setAccessibleName(text);
        if (!FLaid) {
            update();
            return;
        }
        const std::vector<TRun> old = std::move(FRuns);
        Lay();
        QRegion changed;
        for (size_t i = 0; i < std::max(old.size(), FRuns.size()); ++i) {
            const bool same = i < old.size() && i < FRuns.size() &&
                              old[i].Text == FRuns[i].Text && old[i].X == FRuns[i].X;
            if (same)
                continue;
            if (i < old.size())
                changed += Area(old[i]);
            if (i < FRuns.size())
                changed += Area(FRuns[i]);
        }
        update(changed);
    }

    QSize sizeHint() const override
    {
        const_cast<TStatusWidget *>(this)->Laid();
        return QSize(qCeil(FWidth), qCeil(FAscent + FDescent));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Laid();
        QPainter painter(this);
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        // Centred vertically, the runs on one baseline, as a label draws its line.
        const qreal top = (height() - (FAscent + FDescent)) / 2;
        for (const TRun &run : FRuns)
            if (event->region().intersects(Area(run)))
                run.Layout->lineAt(0).draw(&painter, QPointF(run.X, top + FAscent - run.Ascent));
    }

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange) {
            FRuns.clear();
            FKnown.clear();
            FLaid = false;
        }
        QWidget::changeEvent(event);
    }

private:
    struct TRun
    {
        QString Text;
        std::shared_ptr<QTextLayout> Layout;
        qreal X = 0;
        qreal Advance = 0;
        qreal Ascent = 0;
    };

    void Laid()
    {
        if (!FLaid)
            Lay();
    }

    // Lays out the caption's runs one after the other. A run laid out before is taken as it was:
    // after the first few answers every word and digit of the status line is.
    void Lay()
    {
        FLaid = true;
        FRuns.clear();
        FWidth = FAscent = FDescent = 0;
        if (FKnown.size() > kKnownRuns)
            FKnown.clear();
        qreal x = 0;
        for (const QString &text : RunsOf(FText)) {
            std::shared_ptr<QTextLayout> &layout = FKnown[text];
            if (!layout)
                layout = LaidOut(text);
            const QTextLine line = layout->lineAt(0);
            TRun run{text, layout, x, line.horizontalAdvance(), line.ascent()};
            FAscent = std::max(FAscent, line.ascent());
            FDescent = std::max(FDescent, line.descent());
            // As in one line, a trailing space takes no room.
            FWidth = x + line.naturalTextWidth();
            x += run.Advance;
            FRuns.push_back(std::move(run));
        }
    }

    std::shared_ptr<QTextLayout> LaidOut(const QString &text) const
    {
        // Unhinted: the light hinting of the desktop's default has FreeType's auto-hinter measure
        // some forty Chinese glyphs of the face before it draws one, megabytes of the font file
        // read at every start for the status line's first words. The advances are the same.
        QFont unhinted(font(), this);
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        auto layout = std::make_shared<QTextLayout>(text, unhinted);
        LayOutLabelLine(*layout, Qt::LeftToRight);
        return layout;
    }

    // The pixels a run may touch: its advance, a pixel more on either side for glyphs that reach
    // just beyond it, the whole height.
    QRect Area(const TRun &run) const
    {
        const int margin = 1;
        return QRect(qFloor(run.X) - margin, 0,
                     qCeil(run.X + run.Advance) - qFloor(run.X) + 2 * margin, height());
    }

    // Far more than the runs of a status line; captions of ever new words start afresh beyond it.
    static constexpr int kKnownRuns = 64;

    QString FText;
    std::vector<TRun> FRuns;
    QHash<QString, std::shared_ptr<QTextLayout>> FKnown;
    bool FLaid = false;
    qreal FWidth = 0;
    qreal FAscent = 0;
    qreal FDescent = 0;
};

TStatusWidget *Widget(QWidget *widget)
{
    return static_cast<TStatusWidget *>(widget);
}

} // namespace

TStatusLabel::TStatusLabel(TForm &owner) : TControl(new TStatusWidget(owner.Handle())) {}

AnsiString TStatusLabel::Caption() const
{
    return FCaption;
}

void TStatusLabel::SetCaption(const AnsiString &caption)
{
    FCaption = caption;
    Widget(FWidget)->SetText(ToUnicode(caption));
    FSizeDue = true;
    if (!FWidget->isHidden())
        Settle();
}

void TStatusLabel::ShowAt(const AnsiString &caption, int right, int top)
{
    if (caption == FCaption && Visible() == !caption.empty())
        return;
    SetCaption(caption);
    SetBounds(right - Width(), top, Width(), Height());
    SetVisible(!caption.empty());
}
