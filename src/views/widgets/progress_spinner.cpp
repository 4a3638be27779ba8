#include "views/widgets/progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
constexpr int cycleMilliseconds = 1333 * 4;
} // namespace

ProgressSpinner::ProgressSpinner(const QColor &colour, QWidget *parent)
    : QProgressBar(parent), m_colour(colour), m_ticker(new QVariantAnimation(this))
{
    setObjectName(u"progressSpinner"_s);
    setRange(0, 0);
    setTextVisible(false);
    setAccessibleName(u"Chargement"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ticker->setStartValue(0.0);
    m_ticker->setEndValue(1.0);
    m_ticker->setDuration(cycleMilliseconds);
    m_ticker->setLoopCount(-1);
    connect(m_ticker, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressSpinner::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ProgressSpinner::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    update();
}

QColor ProgressSpinner::colour() const
{
    return m_colour.isValid() ? m_colour : palette().color(QPalette::Highlight);
}

QSize ProgressSpinner::sizeHint() const
{
    return QSize(36, 36);
}

QSize ProgressSpinner::minimumSizeHint() const
{
    return QSize(16, 16);
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    // Four rotations per cycle; within each, the arc's head runs ahead in the first half and its tail catches
    // up in the second, so the arc grows from a short dash to three quarters of a turn and back.
    const double t = m_ticker->currentValue().toDouble() * 4.0;
    const double phase = t - std::floor(t);
    const auto ease = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)); };
    const double head = ease(phase * 2.0) * 270.0;
    const double tail = ease(phase * 2.0 - 1.0) * 270.0;
    const double rotation = t * 360.0 * 0.75 + std::floor(t) * 270.0;
    const double start = rotation + tail;
    const double span = std::max(10.0, head - tail);

    const qreal side = std::min(width(), height()) - m_strokeWidth;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour(), m_strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock; the arc turns clockwise.
    painter.drawArc(circle, int(-(start)*16.0), int(-span * 16.0));
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    m_ticker->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QProgressBar::hideEvent(event);
    m_ticker->stop();
}
