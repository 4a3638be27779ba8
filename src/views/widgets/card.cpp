#include "views/widgets/card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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

void paint(QPainter &painter, const QRectF &shape, const CardStyle &style)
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
