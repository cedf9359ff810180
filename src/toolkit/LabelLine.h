#pragma once

#include <QPointF>
#include <QTextLayout>
#include <QTextOption>

// Lays out the layout's text, in its font, as QPainter::drawText lays out one line of text, the
// way a label draws its caption: at 0, 0, as wide as it takes. The layout keeps its glyphs for
// drawing.
inline QTextLine LayOutLabelLine(QTextLayout &layout, Qt::LayoutDirection direction)
{
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}
