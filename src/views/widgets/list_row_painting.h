#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Small painting routines shared by the list delegates that paint cards row by row.
namespace row_painting {

// `base` at `pixelSize` and `weight`.
QFont font(const QFont &base, int pixelSize, QFont::Weight weight = QFont::Normal);

// An icon-font glyph of `iconSize` then, after `gap`, `text` elided to what is left of `line`, both vertically
// centred in `line`. Returns the width painted.
int iconText(QPainter &painter, const QRect &line, char16_t icon, int iconSize, const QColor &iconColour,
             const QString &text, const QFont &font, const QColor &textColour, int gap = 6);

// The width iconText() paints when nothing is elided.
int iconTextWidth(char16_t icon, int iconSize, const QString &text, const QFont &font, int gap = 6);

// A small dot and the text, both in `colour`, from the left of `line`. Returns the width painted.
int dotText(QPainter &painter, const QRect &line, const QString &text, const QFont &font, const QColor &colour);

// `text` elided to `rect`'s width, with the alignment given (vertically centred by default).
void text(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &colour,
          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The keyboard focus ring around a rounded card shape.
void focusRing(QPainter &painter, const QRectF &shape, qreal radius, const QColor &colour);

} // namespace row_painting
