/*
 * Paints a rounded track with a fill from its left edge, both as a free function and as a
 * QProgressBar subclass that keeps the exact fraction beside QProgressBar's 0 to 100 value.
 * setFraction clamps and stores the fraction, mirrors it rounded into value(), and repaints;
 * paintEvent centres a strip style.height high and hands it to paint.
 */
#include "views/widgets/linear_progress.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace linear_progress {

void paint(QPainter &painter, const QRectF &rect, double fraction, const LinearProgressStyle &style)
{
    // The negated test also catches NaN, since every comparison with NaN is false.
    if (!(fraction > 0))
        fraction = 0;
    fraction = std::min(fraction, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The radius is capped at half the height: a 4-high bar with radius 10 uses corners of 2.
    const qreal radius = std::min<qreal>(style.radius, rect.height() / 2.0);
    painter.setBrush(style.track);
    painter.drawRoundedRect(rect, radius, radius);
    if (fraction > 0) {
        // The fill keeps the track's rounded ends: clip it to the track's shape.
        QPainterPath track;
        track.addRoundedRect(rect, radius, radius);
        // Clipped to the track, the fill's left end follows the track's rounding instead of
        // spilling past it.
        painter.setClipPath(track);
        painter.setBrush(style.fill);
        painter.drawRoundedRect(QRectF(rect.topLeft(), QSizeF(rect.width() * fraction, rect.height())), radius, radius);
    }
    painter.restore();
}

} // namespace linear_progress

LinearProgressBar::LinearProgressBar(const LinearProgressStyle &style, QWidget *parent)
    : QProgressBar(parent), m_style(style)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LinearProgressBar::setFraction(double fraction)
{
    if (!(fraction > 0))
        fraction = 0;
    fraction = std::min(fraction, 1.0);
    // An unchanged fraction skips setValue and the repaint.
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    // Example: 0.456 becomes value 46.
    setValue(int(std::lround(fraction * 100)));
    update();
}

void LinearProgressBar::setProgressStyle(const LinearProgressStyle &style)
{
    m_style = style;
    updateGeometry();
    update();
}

QSize LinearProgressBar::sizeHint() const
{
    return QSize(100, m_style.height);
}

QSize LinearProgressBar::minimumSizeHint() const
{
    return QSize(8, m_style.height);
}

void LinearProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Example: a widget 20 high with a 4-high style paints the strip from y = 8.
    const qreal top = (height() - m_style.height) / 2.0;
    linear_progress::paint(painter, QRectF(0, top, width(), m_style.height), m_fraction, m_style);
}
