#pragma once

#include <QColor>
#include <QProgressBar>

class QVariantAnimation;

// An indeterminate circular progress indicator: a turning arc that grows and shrinks. It is a busy progress bar
// for assistive technologies, named "Chargement".
class ProgressSpinner final : public QProgressBar
{
    Q_OBJECT
public:
    // An invalid colour paints in the palette's highlight colour (the theme's primary).
    explicit ProgressSpinner(const QColor &colour = QColor(), QWidget *parent = nullptr);

    void setColour(const QColor &colour);
    // The arc's thickness: 4 by default, 2.5 for a pull indicator.
    void setStrokeWidth(qreal width);
    // The colour the arc is painted in.
    QColor colour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_colour;
    qreal m_strokeWidth = 4;
    QVariantAnimation *m_ticker;
};
