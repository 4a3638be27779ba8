#pragma once

#include "views/base/shades.h"

#include <QColor>
#include <QProgressBar>
#include <QRectF>

class QPainter;

// A thin determinate bar: a rounded track, filled from the left to a fraction.
struct LinearProgressStyle
{
    int height = 4;
    qreal radius = 4;
    QColor track = shades::grey200;
    QColor fill = colours::orange;
};

namespace linear_progress {

// Paints the track over `rect` and the fill over its first `fraction` (clamped to 0..1; 0 paints no fill).
void paint(QPainter &painter, const QRectF &rect, double fraction, const LinearProgressStyle &style);

} // namespace linear_progress

// The bar as a widget, exposed as a progress bar to assistive technologies (value 0 to 100 %). It stretches
// across its width and is `style.height` high.
class LinearProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit LinearProgressBar(const LinearProgressStyle &style = LinearProgressStyle(), QWidget *parent = nullptr);

    // 0 to 1 (clamped); NaN counts 0.
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    void setProgressStyle(const LinearProgressStyle &style);
    const LinearProgressStyle &progressStyle() const { return m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LinearProgressStyle m_style;
    double m_fraction = 0;
};
