#pragma once

#include "progress/ProgressModel.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// The initials-by-finals grid: a coloured cell per syllable, its numbers in a tooltip.
class TGridView : public QWidget
{
public:
    explicit TGridView(QWidget *parent = nullptr);
    void SetGrid(const TGrid &grid);
    QSize sizeHint() const override;
    // Where a cell is drawn; an empty rectangle outside the grid.
    QRect CellRect(int row, int column) const;
    // The tooltip at a point of the widget; empty over a blank cell or the margins.
    QString TipAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    TGrid FGrid;
    std::vector<int> FColumnLeft; // each column's left edge, a gap where the key changes
};

// What a tab's colours and marks mean: a colour scale, swatches each with its text, and lines of
// plain text, drawn top to bottom in the order they were added; a long text wraps.
class TLegend : public QWidget
{
public:
    explicit TLegend(QWidget *parent = nullptr);
    // The confidence scale from 0 to 1, left to right, or its mirror (falling), with a text under
    // its left end, its middle and its right end.
    void AddScale(bool falling, const QString &left, const QString &middle, const QString &right);
    // A cell's swatch: filled with fill (none when filled is false), with a grey outline or none.
    void AddSwatch(bool filled, TColor fill, bool outline, const QString &text);
    void AddText(const QString &text);
    // Every text of the legend, in order.
    QStringList Texts() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct TItem
    {
        enum { Scale, Swatch, Text } Kind;
        QStringList Texts;
        bool Filled = false, Outline = false, Falling = false;
        TColor Fill = 0;
    };
    int Height(const TItem &item) const;
    std::vector<TItem> FItems;
};

// One key of the keyboard picture, as the trainer window lays it out.
struct TKeyFace
{
    int Left = 0, Top = 0;
    char Letter = 0;
    QStringList Parts;
};

// The keyboard picture with each key tinted by the share of its answers that missed it.
class THeatView : public QWidget
{
public:
    THeatView(const std::vector<TKeyFace> &faces, QSize keySize, const QImage &keyImage,
              QWidget *parent = nullptr);
    void SetHeat(const TKeyHeat (&keys)[kKeyCount]);
    QSize sizeHint() const override;
    QString TipAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int KeyAt(const QPoint &point) const;

    std::vector<TKeyFace> FFaces; // by key number
    QSize FKeySize;
    QImage FKeyImage;
    TKeyHeat FHeat[kKeyCount];
};
