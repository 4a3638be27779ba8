#include "views/widgets/card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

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

namespace {

void paintDirectly(QPainter &painter, const QRectF &shape, const CardStyle &style);

// A card whose shape falls on whole device pixels is drawn once for its size and style, then copied: its shadow
// layers are several antialiased shapes, too slow to fill again for every card of a scrolling list.
bool paintCached(QPainter &painter, const QRectF &shape, const CardStyle &style)
{
    const QTransform &transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || shape.width() > 2048 || shape.height() > 2048)
        return false;
    const QMargins margins = shadowMargins(style);
    const QRectF whole = shape.marginsAdded(margins.toMarginsF());
    const QPointF origin = transform.map(whole.topLeft());
    const auto integral = [](qreal value) { return std::abs(value - std::round(value)) < 1e-6; };
    if (!integral(origin.x()) || !integral(origin.y()) || !integral(whole.width()) || !integral(whole.height()))
        return false;
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QString key = u"card %1x%2 %3 %4 %5 %6 %7 %8 @%9"_s.arg(whole.width())
                            .arg(whole.height())
                            .arg(style.background.rgba())
                            .arg(style.radius)
                            .arg(style.border.isValid() ? style.border.rgba() : 0u)
                            .arg(style.borderWidth)
                            .arg(int(style.shadow))
                            .arg(style.shadowColour.isValid() ? style.shadowColour.rgba() : 0u)
                            .arg(ratio);
    QPixmap frame;
    if (!QPixmapCache::find(key, &frame)) {
        frame = QPixmap((whole.size() * ratio).toSize());
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter framePainter(&frame);
        paintDirectly(framePainter, shape.translated(-whole.topLeft()), style);
        framePainter.end();
        QPixmapCache::insert(key, frame);
    }
    painter.drawPixmap(whole.topLeft(), frame);
    return true;
}

void paintDirectly(QPainter &painter, const QRectF &shape, const CardStyle &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The shadow: a few widening translucent copies of the shape, fainter outwards. Cheap, and close enough to a
    // blurred shadow at these sizes.
    const ShadowShape shadow = shapeOf(style.shadow);
    const QColor base = style.shadowColour.isValid() ? style.shadowColour : QColor(0, 0, 0);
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

} // namespace

void paint(QPainter &painter, const QRectF &shape, const CardStyle &style)
{
    if (!paintCached(painter, shape, style))
        paintDirectly(painter, shape, style);
}

} // namespace card

namespace {

QVBoxLayout *makeBody(QWidget *owner)
{
    auto *body = new QVBoxLayout(owner);
    body->setSpacing(0);
    return body;
}

QRectF shapeRect(const QWidget *widget, const CardStyle &style)
{
    return QRectF(widget->rect()).marginsRemoved(card::shadowMargins(style).toMarginsF());
}

} // namespace

Card::Card(QWidget *parent) : Card(CardStyle(), parent) { }

Card::Card(const CardStyle &style, QWidget *parent) : QWidget(parent), m_style(style), m_body(makeBody(this))
{
    updateMargins();
}

void Card::setCardStyle(const CardStyle &style)
{
    m_style = style;
    updateMargins();
    update();
}

void Card::setPadding(const QMargins &padding)
{
    m_padding = padding;
    updateMargins();
}

void Card::updateMargins()
{
    m_body->setContentsMargins(m_padding + card::shadowMargins(m_style));
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    card::paint(painter, shapeRect(this, m_style), m_style);
}

CardButton::CardButton(QWidget *parent) : CardButton(CardStyle(), parent) { }

CardButton::CardButton(const CardStyle &style, QWidget *parent)
    : QAbstractButton(parent), m_style(style), m_body(makeBody(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    updateMargins();
}

void CardButton::setCardStyle(const CardStyle &style)
{
    m_style = style;
    updateMargins();
    update();
}

void CardButton::setPadding(const QMargins &padding)
{
    m_padding = padding;
    updateMargins();
}

void CardButton::updateMargins()
{
    m_body->setContentsMargins(m_padding + card::shadowMargins(m_style));
    updateGeometry();
}

QSize CardButton::sizeHint() const
{
    // QAbstractButton knows nothing of layouts: the content decides.
    return m_body->sizeHint();
}

QSize CardButton::minimumSizeHint() const
{
    return m_body->minimumSize();
}

void CardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF shape = shapeRect(this, m_style);
    card::paint(painter, shape, m_style);
    if (isDown() || hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, isDown() ? 20 : 10));
        painter.drawRoundedRect(shape, m_style.radius, m_style.radius);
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
