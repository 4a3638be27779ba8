#include "views/widgets/kept_cards.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

// The colour the view fills its viewport with, when that is one opaque colour.
QColor solidBackground(const QWidget *widget)
{
    const auto *view = qobject_cast<const QAbstractScrollArea *>(widget);
    const QWidget *port = view ? view->viewport() : nullptr;
    if (!port || !port->autoFillBackground())
        return {};
    const QBrush &brush = port->palette().brush(port->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
}

// Paints of a card within this time of its first belong to the frame that first showed it.
constexpr qint64 settlingTime = 100; // ms

qint64 pictureKey(const QStyleOptionViewItem &option, qint64 key)
{
    const bool highlighted = option.state.testAnyFlags(QStyle::State_HasFocus | QStyle::State_Selected);
    return key * 2 + (highlighted ? 1 : 0);
}

} // namespace

QColor KeptCards::background(const QWidget *view)
{
    return solidBackground(view);
}

bool KeptCards::follow(const QPainter &painter, const QStyleOptionViewItem &option) const
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (painter.transform().type() > QTransform::TxTranslate || ratio != std::round(ratio))
        return false;
    const QColor background = solidBackground(option.widget);
    if (option.rect.width() != m_width || ratio != m_ratio || background != m_background || option.font != m_font) {
        forget();
        m_width = option.rect.width();
        m_ratio = ratio;
        m_background = background;
        m_font = option.font;
    }
    if (const auto *view = qobject_cast<const QAbstractScrollArea *>(option.widget)) {
        const QSize port = view->viewport()->size() * int(ratio);
        const qint64 bytes = qint64(m_screenfuls) * port.width() * port.height() * 4;
        if (bytes > m_pictures.maxCost())
            m_pictures.setMaxCost(bytes);
    }
    return true;
}

bool KeptCards::copy(QPainter &painter, const QStyleOptionViewItem &option, qint64 key) const
{
    if (!follow(painter, option))
        return false;
    const QImage *picture = m_pictures.object(pictureKey(option, key));
    if (!picture || picture->deviceIndependentSize().toSize() != option.rect.size())
        return false;
    painter.drawImage(option.rect.topLeft(), *picture);
    return true;
}

void KeptCards::paint(QPainter &painter, const QStyleOptionViewItem &option, qint64 key,
                      const PaintCard &paintCard) const
{
    // A card painted directly stays within its row, as its picture does: what spills over (the bottom of a shadow)
    // would show on the next row or not depending on which rows were painted since. It covers its row with the
    // view's background first, as its picture does, so that a view need not fill what its rows cover.
    const auto paintWithin = [&] {
        painter.save();
        painter.setClipRect(option.rect, Qt::IntersectClip);
        if (const QColor background = solidBackground(option.widget); background.isValid())
            painter.fillRect(option.rect, background);
        paintCard(painter, option);
        painter.restore();
    };
    if (!follow(painter, option) || option.rect.isEmpty()) {
        paintWithin();
        return;
    }
    const qint64 pictured = pictureKey(option, key);
    const qint64 now = m_clock.elapsed();
    const auto first = m_painted.constFind(pictured);
    if (first == m_painted.cend() || now - *first < settlingTime) {
        // A view that paints many cards once, as on a long scroll, keeps no long list of them.
        if (first == m_painted.cend()) {
            if (m_painted.size() > 4096)
                m_painted.clear();
            m_painted.insert(pictured, now);
        }
        paintWithin();
        return;
    }
    m_painted.remove(pictured);
    const int ratio = int(m_ratio);
    QImage picture(option.rect.size() * ratio,
                   m_background.isValid() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(m_ratio);
    picture.fill(m_background.isValid() ? m_background : QColor(Qt::transparent));
    {
        QPainter canvas(&picture);
        QStyleOptionViewItem at(option);
        at.rect.moveTopLeft(QPoint(0, 0));
        paintCard(canvas, at);
    }
    painter.drawImage(option.rect.topLeft(), picture);
    const qint64 cost = picture.sizeInBytes();
    m_pictures.insert(pictured, new QImage(std::move(picture)), cost);
}
