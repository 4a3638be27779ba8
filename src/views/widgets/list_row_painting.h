#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;
class QStyleOptionViewItem;

// Small painting routines shared by the list delegates that paint cards row by row.
namespace row_painting {

// `base` at `pixelSize` and `weight`.
QFont font(const QFont &base, int pixelSize, QFont::Weight weight = QFont::Normal);

// The text, cut with an ellipsis only when it does not fit (eliding at the exact advance can cut a text that fits).
QString fitted(const QFontMetrics &metrics, const QString &text, int width);

// An icon-font glyph of `iconSize` then, after `gap`, `text` elided to what is left of `line`, both vertically
// centred in `line`. Returns the width painted.
int iconText(QPainter &painter, const QRect &line, char16_t icon, int iconSize, const QColor &iconColour,
             const QString &text, const QFont &font, const QColor &textColour, int gap = 6);

// The width iconText() paints when nothing is elided.
int iconTextWidth(char16_t icon, int iconSize, const QString &text, const QFont &font, int gap = 6);

// A small dot and the text, both in `colour`, from the left of `line`. Returns the width painted.
int dotText(QPainter &painter, const QRect &line, const QString &text, const QFont &font, const QColor &colour);

// `text` elided to `rect`'s width, with the alignment given (vertically centred by default); returns the width
// painted. Each text is laid out once for its font and width, then drawn from its glyphs at every paint.
qreal text(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &colour,
           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The keyboard focus ring around a rounded card shape.
void focusRing(QPainter &painter, const QRectF &shape, qreal radius, const QColor &colour);

// Where a person card's middle column goes, between its avatar and its forward arrow.
struct PersonColumn
{
    QRect avatar;
    int left = 0;
    int right = 0; // the column's right end, before the arrow
    int top = 0; // the column's first line, centred on the card when the avatar is the taller
    int width() const { return qMax(0, right - left); }
};

// A person card's row height and width hint for a middle column `columnHeight` high.
int personCardHeight(int columnHeight);
int personCardWidth();

// Paints a person card in `option.rect`: the card shape (with the focus ring when the row has focus), the avatar
// with `letter` in `colour` on a fill of that colour at `fillOpacity`, and the forward arrow at the right end.
PersonColumn personCard(QPainter &painter, const QStyleOptionViewItem &option, const QString &letter,
                        const QColor &colour, qreal fillOpacity, int columnHeight);

} // namespace row_painting
