#include "views/widgets/list_row_painting.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyleOptionViewItem>

#include <cmath>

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
    const QRect iconRect(line.left(), line.top() + (line.height() - iconSize) / 2, iconSize, iconSize);
    row_painting::text(painter, iconRect, icons::glyph(icon), icons::font(iconSize), iconColour, Qt::AlignCenter);
    const QRect textRect(line.left() + iconSize + gap, line.top(), qMax(0, line.width() - iconSize - gap),
                         line.height());
    const qreal painted = row_painting::text(painter, textRect, text, font, textColour);
    return qMin(line.width(), iconSize + gap + int(std::ceil(painted)));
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
    painter.restore();
    const QRect textRect(line.left() + dot + gap, line.top(), qMax(0, line.width() - dot - gap), line.height());
    const qreal painted = row_painting::text(painter, textRect, text, font, colour);
    return qMin(line.width(), dot + gap + int(std::ceil(painted)));
}

namespace {

// A text laid out once for a font (once for a width too when cut), then drawn from its glyphs: the cards of a list show
// the same texts at every paint and every visit of the page, and laying a text out costs more than drawing it.
struct PreparedText
{
    QStaticText shown;
    qreal width = 0;
    qreal height = 0; // the line's, ascent and descent
    int advance = 0; // the whole text's, as fitted() compares it with its room
};

struct PreparedKey
{
    QString text;
    QFont font;
    int width;
    bool operator==(const PreparedKey &other) const
    {
        return width == other.width && text == other.text && font == other.font;
    }
};

size_t qHash(const PreparedKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width);
}

PreparedText made(const QString &shown, const QFont &font)
{
    const QFontMetricsF metrics(font);
    PreparedText line;
    line.shown.setTextFormat(Qt::PlainText);
    line.shown.setText(shown);
    line.shown.prepare(QTransform(), font);
    line.width = line.shown.size().width();
    line.height = metrics.ascent() + metrics.descent();
    line.advance = QFontMetrics(font).horizontalAdvance(shown);
    return line;
}

const PreparedText &prepared(const QString &text, const QFont &font, int width)
{
    // Bounded: a run that shows many texts starts again from none (a few thousand texts are a page's worth).
    static QHash<PreparedKey, PreparedText> kept;
    // A text is kept whole for its font, whatever its room (-1), and shown so wherever it fits: rows of another
    // width (a warm-up's, a resized list's) find it made. A text cut to its room is kept for that room too.
    const PreparedKey whole{text, font, -1};
    auto found = kept.constFind(whole);
    if (found == kept.constEnd()) {
        if (kept.size() >= 4096)
            kept.clear();
        found = kept.insert(whole, made(text, font));
    }
    if (found->advance <= width)
        return *found;
    PreparedKey cut{text, font, width};
    if (const auto shown = kept.constFind(cut); shown != kept.constEnd())
        return *shown;
    if (kept.size() >= 4096)
        kept.clear();
    return *kept.insert(std::move(cut), made(fitted(QFontMetrics(font), text, width), font));
}

} // namespace

qreal text(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &colour,
           Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0)
        return 0;
    const PreparedText &line = prepared(text, font, rect.width());
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.left() + rect.width() - line.width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - line.width) / 2;
    qreal y = rect.top() + (rect.height() - line.height) / 2;
    if (alignment & Qt::AlignTop)
        y = rect.top();
    else if (alignment & Qt::AlignBottom)
        y = rect.top() + rect.height() - line.height;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawStaticText(QPointF(x, y), line.shown);
    painter.restore();
    return line.width;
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
    text(painter, arrowRect, icons::glyph(icons::arrowForwardIos), icons::font(arrowSize), shades::grey400,
         Qt::AlignCenter);

    column.left = column.avatar.right() + 1 + avatarGap;
    column.right = arrowRect.left() - arrowGap;
    column.top = inner.top() + qMax(0, (inner.height() - columnHeight) / 2);
    return column;
}

} // namespace row_painting
