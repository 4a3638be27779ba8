#include "views/widgets/list_row_painting.h"

#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"
#include "views/widgets/shades.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace row_painting {

namespace {

// Space around a person card inside its row, and inside the card.
constexpr int marginX = 16;
constexpr int marginY = 5;
constexpr int padding = 14;
constexpr int avatarRadius = 24;
constexpr int avatarGap = 14;
constexpr int arrowSize = 16;
constexpr int arrowGap = 8;

} // namespace

QFont font(const QFont &base, int pixelSize, QFont::Weight weight)
{
    QFont result = base;
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

QString fitted(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

int iconText(QPainter &painter, const QRect &line, char16_t icon, int iconSize, const QColor &iconColour,
             const QString &text, const QFont &font, const QColor &textColour, int gap)
{
    painter.save();
    painter.setFont(icons::font(iconSize));
    painter.setPen(iconColour);
    const QRect iconRect(line.left(), line.top() + (line.height() - iconSize) / 2, iconSize, iconSize);
    painter.drawText(iconRect, Qt::AlignCenter, icons::glyph(icon));
    const QFontMetrics metrics(font);
    const QRect textRect(line.left() + iconSize + gap, line.top(), qMax(0, line.width() - iconSize - gap),
                         line.height());
    const QString shown = fitted(metrics, text, textRect.width());
    painter.setFont(font);
    painter.setPen(textColour);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();
    return qMin(line.width(), iconSize + gap + metrics.horizontalAdvance(shown));
}

int iconTextWidth(char16_t, int iconSize, const QString &text, const QFont &font, int gap)
{
    return iconSize + gap + QFontMetrics(font).horizontalAdvance(text);
}

int dotText(QPainter &painter, const QRect &line, const QString &text, const QFont &font, const QColor &colour)
{
    constexpr int dot = 6;
    constexpr int gap = 4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(line.left(), line.top() + (line.height() - dot) / 2.0, dot, dot));
    const QFontMetrics metrics(font);
    const QRect textRect(line.left() + dot + gap, line.top(), qMax(0, line.width() - dot - gap), line.height());
    const QString shown = fitted(metrics, text, textRect.width());
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();
    return qMin(line.width(), dot + gap + metrics.horizontalAdvance(shown));
}

void text(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &colour,
          Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, int(alignment), fitted(QFontMetrics(font), text, rect.width()));
    painter.restore();
}

void focusRing(QPainter &painter, const QRectF &shape, qreal radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2));
    painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

int personCardHeight(int columnHeight)
{
    return 2 * marginY + 2 * padding + qMax(2 * avatarRadius, columnHeight);
}

int personCardWidth()
{
    // The row is as wide as the view; only the height matters.
    return 2 * marginX + 2 * padding + 2 * avatarRadius;
}

PersonColumn personCard(QPainter &painter, const QStyleOptionViewItem &option, const QString &letter,
                        const QColor &colour, qreal fillOpacity, int columnHeight)
{
    CardStyle style;
    style.radius = 14;
    style.border = shades::grey200;
    style.shadow = CardStyle::Shadow::Faint;
    const QRect shape = option.rect.adjusted(marginX, marginY, -marginX, -marginY);
    card::paint(painter, shape, style);
    if (option.state & QStyle::State_HasFocus)
        focusRing(painter, shape, style.radius, colours::indigo);

    const QRect inner = shape.adjusted(padding, padding, -padding, -padding);
    AvatarStyle avatarStyle;
    avatarStyle.radius = avatarRadius;
    avatarStyle.fill = shades::withOpacity(colour, fillOpacity);
    avatarStyle.letter = colour;
    avatarStyle.pixelSize = 18;
    avatarStyle.weight = QFont::Bold;
    PersonColumn column;
    column.avatar = QRect(inner.left(), inner.center().y() - avatarRadius, 2 * avatarRadius, 2 * avatarRadius);
    avatar::paint(painter, column.avatar, letter, avatarStyle);

    const QRect arrowRect(inner.right() - arrowSize + 1, inner.center().y() - arrowSize / 2, arrowSize, arrowSize);
    painter.setFont(icons::font(arrowSize));
    painter.setPen(shades::grey400);
    painter.drawText(arrowRect, Qt::AlignCenter, icons::glyph(icons::arrowForwardIos));

    column.left = column.avatar.right() + 1 + avatarGap;
    column.right = arrowRect.left() - arrowGap;
    column.top = inner.top() + qMax(0, (inner.height() - columnHeight) / 2);
    return column;
}

} // namespace row_painting
