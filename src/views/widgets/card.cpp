#include "views/widgets/card.h"

#include "views/base/shades.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace card {
namespace {

struct ShadowShape
{
    int blur; // how far the shadow spreads beyond the shape
    int offsetY; // how far down it falls
    int layers;
    int alpha; // of the innermost layer
};

ShadowShape shapeOf(CardStyle::Shadow shadow)
{
    switch (shadow) {
    case CardStyle::Shadow::None:
        return {0, 0, 0, 0};
    case CardStyle::Shadow::Faint:
        return {4, 2, 4, 9};
    case CardStyle::Shadow::Light:
        return {8, 4, 6, 10};
    }
    return {0, 0, 0, 0};
}

} // namespace

QMargins shadowMargins(const CardStyle &style)
{
    const ShadowShape shadow = shapeOf(style.shadow);
    if (shadow.layers == 0)
        return QMargins();
    return QMargins(shadow.blur, qMax(0, shadow.blur - shadow.offsetY), shadow.blur, shadow.blur + shadow.offsetY);
}

void paintShapes(QPainter &painter, const QRectF &shape, const CardStyle &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The shadow: a few widening translucent copies of the shape, fainter outwards. Cheap, and close enough to a
    // blurred shadow at these sizes.
    const ShadowShape shadow = shapeOf(style.shadow);
    const QColor base = style.shadowColour.isValid() ? style.shadowColour : colours::black;
    for (int layer = shadow.layers; layer >= 1; --layer) {
        const qreal grow = qreal(shadow.blur) * layer / shadow.layers;
        QColor colour = base;
        const double fade = 1.0 - double(layer - 1) / shadow.layers;
        colour.setAlphaF(float(base.alphaF() * (shadow.alpha / 255.0) * fade));
        painter.setBrush(colour);
        const QRectF spread = shape.adjusted(-grow, -grow + shadow.offsetY, grow, grow + shadow.offsetY);
        painter.drawRoundedRect(spread, style.radius + grow, style.radius + grow);
    }
    painter.setBrush(style.background);
    if (style.border.isValid() && style.borderWidth > 0) {
        QPen pen(style.border, style.borderWidth);
        painter.setPen(pen);
        const qreal half = style.borderWidth / 2;
        painter.drawRoundedRect(shape.adjusted(half, half, -half, -half), style.radius, style.radius);
    } else {
        painter.drawRoundedRect(shape, style.radius, style.radius);
    }
    painter.restore();
}

namespace {

// A card of a style painted once, small, with its shadow: every card of that style is the same but for the
// length of its straight sides, so it is drawn from the template's corners, a slice of each side stretched along
// it, and the colour of the middle. The corners (the slice on each side) hold all the curves of the shape and of
// its shadow.
struct SlicedCard
{
    QImage image;
    int slice = 0;
    QColor middle;
};

bool sameStyle(const CardStyle &a, const CardStyle &b)
{
    return a.background == b.background && a.radius == b.radius && a.border == b.border
        && a.borderWidth == b.borderWidth && a.shadow == b.shadow && a.shadowColour == b.shadowColour;
}

const SlicedCard &slicedCard(const CardStyle &style)
{
    static std::vector<std::pair<CardStyle, SlicedCard>> made;
    for (const auto &[madeStyle, sliced] : made) {
        if (sameStyle(madeStyle, style))
            return sliced;
    }
    const ShadowShape shadow = shapeOf(style.shadow);
    const QMargins margins = shadowMargins(style);
    SlicedCard sliced;
    sliced.slice = shadow.blur + int(std::ceil(style.radius + style.borderWidth)) + 2;
    const int side = 2 * sliced.slice + 1;
    sliced.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    sliced.image.fill(Qt::transparent);
    {
        QPainter painter(&sliced.image);
        paintShapes(painter,
                    QRectF(margins.left(), margins.top(), side - margins.left() - margins.right(),
                           side - margins.top() - margins.bottom()),
                    style);
    }
    sliced.middle = sliced.image.pixelColor(sliced.slice, sliced.slice);
    made.emplace_back(style, std::move(sliced));
    return made.back().second;
}

bool isWhole(qreal value)
{
    return value == std::floor(value);
}

bool onWholePixels(const QPainter &painter, const QRectF &shape)
{
    const QTransform &transform = painter.transform();
    return transform.type() <= QTransform::TxTranslate && isWhole(transform.dx()) && isWhole(transform.dy())
        && painter.device() && painter.device()->devicePixelRatioF() == 1.0 && isWhole(shape.x()) && isWhole(shape.y())
        && isWhole(shape.width()) && isWhole(shape.height());
}

// Draws the card from its template when the painter works on whole pixels at a ratio of 1; false otherwise.
bool paintSliced(QPainter &painter, const QRectF &shape, const CardStyle &style)
{
    if (!onWholePixels(painter, shape) || style.radius * 2 > std::min(shape.width(), shape.height())
        || style.radius < 0)
        return false;
    const SlicedCard &sliced = slicedCard(style);
    const QRect outer = shape.toRect().marginsAdded(shadowMargins(style));
    const int s = sliced.slice;
    if (outer.width() < 2 * s + 1 || outer.height() < 2 * s + 1)
        return false;
    const QImage &image = sliced.image;
    const int side = image.width();
    const int middleWidth = outer.width() - 2 * s;
    const int middleHeight = outer.height() - 2 * s;
    const int left = outer.left();
    const int top = outer.top();
    const int right = outer.right() + 1 - s;
    const int bottom = outer.bottom() + 1 - s;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Corners.
    painter.drawImage(QPoint(left, top), image, QRect(0, 0, s, s));
    painter.drawImage(QPoint(right, top), image, QRect(side - s, 0, s, s));
    painter.drawImage(QPoint(left, bottom), image, QRect(0, side - s, s, s));
    painter.drawImage(QPoint(right, bottom), image, QRect(side - s, side - s, s, s));
    // Sides, each the template's middle line stretched.
    painter.drawImage(QRect(left + s, top, middleWidth, s), image, QRect(s, 0, 1, s));
    painter.drawImage(QRect(left + s, bottom, middleWidth, s), image, QRect(s, side - s, 1, s));
    painter.drawImage(QRect(left, top + s, s, middleHeight), image, QRect(0, s, s, 1));
    painter.drawImage(QRect(right, top + s, s, middleHeight), image, QRect(side - s, s, s, 1));
    painter.fillRect(QRect(left + s, top + s, middleWidth, middleHeight), sliced.middle);
    painter.restore();
    return true;
}

// Cards drawn whole, by style and size, for the run: a page shows the same few cards each time it is opened, and a
// list the same card at every row. Copying a kept card is several times cheaper than drawing it from the template's
// stretched slices. Within a budget: the least recently used go first.
class DrawnCards
{
public:
    const QImage *find(const CardStyle &style, const QSize &size)
    {
        for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
            if (it->size == size && sameStyle(it->style, style)) {
                std::rotate(it, it + 1, m_cards.end()); // now the most recently used
                return &m_cards.back().image;
            }
        }
        return nullptr;
    }

    // A card larger than this is drawn from the template where it is painted: a card as tall as a long list of
    // rows (a pay history of thousands of payments) would make a picture of hundreds of megabytes at each paint.
    static constexpr qsizetype largestBytes = 2 * 1024 * 1024;

    const QImage &keep(const CardStyle &style, QImage image)
    {
        m_bytes += image.sizeInBytes();
        m_cards.push_back({style, image.size(), std::move(image)});
        while (m_bytes > budgetBytes && m_cards.size() > 1) {
            m_bytes -= m_cards.front().image.sizeInBytes();
            m_cards.erase(m_cards.begin());
        }
        return m_cards.back().image;
    }

private:
    static constexpr qsizetype budgetBytes = 4 * 1024 * 1024;
    struct Kept
    {
        CardStyle style;
        QSize size;
        QImage image;
    };
    std::vector<Kept> m_cards;
    qsizetype m_bytes = 0;
};

} // namespace

void paint(QPainter &painter, const QRectF &shape, const CardStyle &style)
{
    if (!onWholePixels(painter, shape)) {
        paintShapes(painter, shape, style);
        return;
    }
    static DrawnCards kept;
    const QRect outer = shape.toRect().marginsAdded(shadowMargins(style));
    if (qsizetype(outer.width()) * outer.height() * 4 > DrawnCards::largestBytes) {
        if (!paintSliced(painter, shape, style))
            paintShapes(painter, shape, style);
        return;
    }
    const QImage *card = kept.find(style, outer.size());
    if (!card) {
        QImage image(outer.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter imagePainter(&image);
            const QRectF local = QRectF(shape).translated(-outer.topLeft());
            if (!paintSliced(imagePainter, local, style))
                paintShapes(imagePainter, local, style);
        }
        card = &kept.keep(style, std::move(image));
    }
    painter.drawImage(outer.topLeft(), *card);
}

} // namespace card

CardFrame::CardFrame(QWidget *card, const CardStyle &style)
    : m_card(card), m_style(style), m_body(new QVBoxLayout(card))
{
    m_body->setSpacing(0);
    updateMargins();
}

void CardFrame::setCardStyle(const CardStyle &style)
{
    m_style = style;
    updateMargins();
    m_card->update();
}

void CardFrame::setPadding(const QMargins &padding)
{
    m_padding = padding;
    updateMargins();
}

void CardFrame::updateMargins()
{
    m_body->setContentsMargins(m_padding + card::shadowMargins(m_style));
    m_card->updateGeometry();
}

QRectF CardFrame::shape() const
{
    return QRectF(m_card->rect()).marginsRemoved(card::shadowMargins(m_style).toMarginsF());
}

Card::Card(QWidget *parent) : Card(CardStyle(), parent) { }

Card::Card(const CardStyle &style, QWidget *parent) : QWidget(parent), CardFrame(this, style) { }

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    card::paint(painter, shape(), cardStyle());
}

CardButton::CardButton(QWidget *parent) : CardButton(CardStyle(), parent) { }

CardButton::CardButton(const CardStyle &style, QWidget *parent) : QAbstractButton(parent), CardFrame(this, style)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CardButton::sizeHint() const
{
    // QAbstractButton knows nothing of layouts: the content decides.
    return body()->sizeHint();
}

QSize CardButton::minimumSizeHint() const
{
    return body()->minimumSize();
}

void CardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF outline = shape();
    card::paint(painter, outline, cardStyle());
    if (isDown() || hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? shades::black8 : shades::black4);
        painter.drawRoundedRect(outline, cardStyle().radius, cardStyle().radius);
    }
}

void CardButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TopRoundedPanel::TopRoundedPanel(qreal radius, QWidget *parent) : QWidget(parent), m_radius(radius) { }

void TopRoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The bottom corners fall below the panel.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, m_radius), m_radius, m_radius);
    painter.fillPath(path, Qt::white);
}
