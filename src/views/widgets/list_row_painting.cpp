#include "views/widgets/list_row_painting.h"

#include "views/icons.h"

#include <QFontMetrics>
#include <QPainter>

namespace row_painting {

QFont font(const QFont &base, int pixelSize, QFont::Weight weight)
{
    QFont result = base;
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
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
    const QString shown = metrics.elidedText(text, Qt::ElideRight, textRect.width());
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
    const QString shown = metrics.elidedText(text, Qt::ElideRight, textRect.width());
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
    painter.drawText(rect, int(alignment), QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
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

} // namespace row_painting
