/*
 * Describes and paints chips, short texts in rounded boxes, from a ChipStyle value. The chip
 * namespace measures one and paints it into any rectangle, so delegates and the Chip widget draw
 * the same pixels; sizeFor() and paint() must share the font and icon geometry for the text to
 * fit. Chip keeps a text and a style and repaints through chip::paint, while IconBadge draws one
 * glyph on a rounded tile, its static paint() serving delegates too.
 */
#include "views/widgets/chip.h"

#include "views/base/icons.h"
#include "views/widgets/list_row_painting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

using namespace Qt::StringLiterals;

ChipStyle ChipStyle::tinted(const QColor &colour, double tintOpacity)
{
    ChipStyle style;
    style.text = colour;
    style.fill = colour;
    // The text stays fully opaque and only the box is tinted: with the default 0.10 the fill is
    // the same colour at 10% alpha.
    style.fill.setAlphaF(float(tintOpacity));
    return style;
}

ChipStyle ChipStyle::onBanner(const QColor &colour)
{
    ChipStyle style;
    style.text = QColor(Qt::white);
    style.fill = colour;
    style.fill.setAlphaF(0.25f);
    style.border = colour;
    style.border.setAlphaF(0.5f);
    style.radius = 20;
    style.padding = QMargins(10, 5, 10, 5);
    style.pixelSize = 11;
    style.weight = 600;
    return style;
}

ChipStyle ChipStyle::solid(const QColor &textColour, const QColor &fill)
{
    ChipStyle style;
    style.text = textColour;
    style.fill = fill;
    return style;
}

namespace chip {

QFont textFont(const ChipStyle &style)
{
    QFont font = QApplication::font();
    font.setPixelSize(style.pixelSize);
    font.setWeight(QFont::Weight(style.weight));
    return font;
}

QSize sizeFor(const QString &text, const ChipStyle &style)
{
    const QFontMetrics metrics(textFont(style));
    int width = metrics.horizontalAdvance(text);
    int height = metrics.height();
    if (style.icon) {
        // The glyph is drawn pixelSize + 2 square, with the gap added only when there is text: at
        // size 10, a text 30 wide with an icon takes 30 + 12 + 4 = 46, and 7 + 7 of padding make
        // 60.
        width += style.pixelSize + 2 + (text.isEmpty() ? 0 : style.iconGap);
        height = qMax(height, style.pixelSize + 2);
    }
    return QSize(width + style.padding.left() + style.padding.right(),
                 height + style.padding.top() + style.padding.bottom());
}

void paint(QPainter &painter, const QRect &rect, const QString &text, const ChipStyle &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Capped at half the height, so onBanner's radius 20 on a short chip gives round pill ends
    // instead of overlapping corners.
    const qreal radius = qMin<qreal>(style.radius, rect.height() / 2.0);
    if (style.border.isValid()) {
        painter.setPen(QPen(style.border, 1));
        painter.setBrush(style.fill);
        // Inset by half a pixel so the 1-pixel pen falls on whole pixels inside `rect` rather than
        // straddling its edge.
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.fill);
        painter.drawRoundedRect(QRectF(rect), radius, radius);
    }
    QRect inner = rect.marginsRemoved(style.padding);
    const QFont font = textFont(style);
    if (style.icon) {
        const int iconSide = style.pixelSize + 2;
        const int contentWidth
            = QFontMetrics(font).horizontalAdvance(text) + iconSide + (text.isEmpty() ? 0 : style.iconGap);
        // Icon and text are centred as one block, measured as sizeFor() does; a rectangle narrower
        // than the block starts it at the left edge rather than at a negative offset, and the text
        // then runs left-aligned after the icon.
        int x = inner.left() + qMax(0, (inner.width() - contentWidth) / 2);
        row_painting::text(painter, QRect(x, inner.top(), iconSide, inner.height()), icons::glyph(style.icon),
                           icons::font(iconSide), style.text, Qt::AlignCenter);
        x += iconSide + (text.isEmpty() ? 0 : style.iconGap);
        inner.setLeft(x);
    }
    // Elided only when it really does not fit; the glyphs may overhang the padding by a pixel.
    row_painting::text(painter, inner.adjusted(-1, 0, 1, 0), text, font, style.text,
                       (style.icon ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    painter.restore();
}

} // namespace chip

Chip::Chip(const QString &text, const ChipStyle &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void Chip::setText(const QString &text)
{
    // An unchanged text returns early only once an accessible name is set; otherwise geometry and
    // painting are refreshed again.
    if (text == m_text && !accessibleName().isEmpty())
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Chip::setChipStyle(const ChipStyle &style)
{
    m_style = style;
    updateGeometry();
    update();
}

QSize Chip::sizeHint() const
{
    return chip::sizeFor(m_text, m_style);
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    chip::paint(painter, rect(), m_text, m_style);
}

IconBadge::IconBadge(char16_t icon, int iconSize, const QColor &colour, const QColor &fill, int side, qreal radius,
                     QWidget *parent)
    : QWidget(parent), m_icon(icon), m_iconSize(iconSize), m_colour(colour), m_fill(fill), m_radius(radius)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
}

void IconBadge::setIcon(char16_t icon, const QColor &colour, const QColor &fill)
{
    if (icon == m_icon && colour == m_colour && fill == m_fill)
        return;
    m_icon = icon;
    m_colour = colour;
    m_fill = fill;
    update();
}

void IconBadge::paint(QPainter &painter, const QRect &rect, char16_t icon, int iconSize, const QColor &colour,
                      const QColor &fill, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A negative radius gives half the shorter side, so a square badge becomes a circle.
    const qreal corner = radius < 0 ? qMin(rect.width(), rect.height()) / 2.0 : radius;
    painter.drawRoundedRect(QRectF(rect), corner, corner);
    // Restored before the glyph so the fill's pen, brush and antialiasing do not carry into the
    // text drawing.
    painter.restore();
    row_painting::text(painter, rect, icons::glyph(icon), icons::font(iconSize), colour, Qt::AlignCenter);
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_icon, m_iconSize, m_colour, m_fill, m_radius);
}
