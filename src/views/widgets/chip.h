#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

class QPainter;

// How a chip (a pill, a badge: a short text in a rounded box) looks.
struct ChipStyle
{
    QColor text;
    QColor fill;
    QColor border; // invalid: none
    qreal radius = 6;
    QMargins padding = QMargins(7, 2, 7, 2);
    int pixelSize = 10;
    int weight = 600; // CSS-like weight, 100 to 900 (QFont::Weight values)
    char16_t icon = 0; // an icon-font glyph before the text (icons.h); 0: none
    int iconGap = 4;

    // The label in `colour` on `colour` at `tintOpacity` (10% by default): the status chips and pills of the
    // lists and files. Corners 6, 7 × 2 of padding, 10 units, weight 600.
    static ChipStyle tinted(const QColor &colour, double tintOpacity = 0.10);
    // White text (11, weight 600) on `colour` at 25% with a thin border in the colour at 50%, corners 20,
    // 10 × 5 of padding: the pills on a coloured banner.
    static ChipStyle onBanner(const QColor &colour);
    // `textColour` on a plain `fill`, no border (selected / unselected choice chips, grey badges).
    static ChipStyle solid(const QColor &textColour, const QColor &fill);
};

namespace chip {

// The font of the text (the application's font at the style's size and weight).
QFont textFont(const ChipStyle &style);
// The size the chip takes for `text`.
QSize sizeFor(const QString &text, const ChipStyle &style);
// Paints the chip filling `rect` (make it sizeFor() big), text centred. For delegates and widgets alike.
void paint(QPainter &painter, const QRect &rect, const QString &text, const ChipStyle &style);

} // namespace chip

// A chip as a widget: shows its text, which assistive technologies read as the widget's accessible name (a
// static text, not a control).
class Chip : public QWidget
{
    Q_OBJECT
public:
    explicit Chip(const QString &text, const ChipStyle &style, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setChipStyle(const ChipStyle &style);
    const ChipStyle &chipStyle() const { return m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    ChipStyle m_style;
};

// A tinted tile holding one icon-font glyph: the icon squares of the indicator tiles (corners 10), the round badge
// of a trend or a direction (corners half the side). Decorative: it takes no focus and has no name of its own
// unless given one.
class IconBadge : public QWidget
{
    Q_OBJECT
public:
    // `side` across, the glyph `iconSize` in `colour`, on `fill`; `radius` < 0 makes it round.
    IconBadge(char16_t icon, int iconSize, const QColor &colour, const QColor &fill, int side, qreal radius = -1,
              QWidget *parent = nullptr);

    void setIcon(char16_t icon, const QColor &colour, const QColor &fill);
    char16_t icon() const { return m_icon; }
    QColor colour() const { return m_colour; }
    QColor fill() const { return m_fill; }

    // Paints a badge into `rect`, for delegates.
    static void paint(QPainter &painter, const QRect &rect, char16_t icon, int iconSize, const QColor &colour,
                      const QColor &fill, qreal radius = -1);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    int m_iconSize;
    QColor m_colour;
    QColor m_fill;
    qreal m_radius;
};
