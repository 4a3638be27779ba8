#pragma once

#include "views/base/theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QRectF>
#include <QWidget>

class QPainter;
class QVBoxLayout;

// How a card looks: a rounded shape filled white by default, an optional thin border, a soft shadow.
struct CardStyle
{
    enum class Shadow {
        None,
        Faint, // a barely visible shadow 2 units down, the usual one of the tiles and list cards
        Light, // a softer, wider shadow 4 units down
    };

    QColor background = colours::white;
    qreal radius = 14;
    QColor border; // invalid: no border
    qreal borderWidth = 1;
    Shadow shadow = Shadow::Faint;
    // A coloured shadow in place of the grey one (e.g. the indigo glow of a banner); invalid: grey.
    QColor shadowColour;
};

namespace card {

// The room the shadow needs around the card's shape, inside the widget (or the delegate's row).
QMargins shadowMargins(const CardStyle &style);

// Paints the shadow around `shape` and the card itself (fill, then border) inside `shape`. For delegates: give
// the row's rectangle less shadowMargins(style) as `shape`.
// Cards on whole pixels at a pixel ratio of 1 are drawn from a template of their style painted once, as fast as
// copying them; others are painted shape by shape, as paintShapes() does.
void paint(QPainter &painter, const QRectF &shape, const CardStyle &style);
// The same painted with the painter's shapes, at any place, transformation and pixel ratio.
void paintShapes(QPainter &painter, const QRectF &shape, const CardStyle &style);

} // namespace card

// What the card widgets share: the style, and the content laid out in a vertical box inside the padding, with the
// shadow's room kept around the shape.
class CardFrame
{
public:
    void setCardStyle(const CardStyle &style);
    const CardStyle &cardStyle() const { return m_style; }

    // Space between the card's edge and its content (the shadow's room comes on top of it).
    void setPadding(const QMargins &padding);
    void setPadding(int all) { setPadding(QMargins(all, all, all, all)); }
    QMargins padding() const { return m_padding; }

    // The content box (created with the card, no spacing).
    QVBoxLayout *body() const { return m_body; }

protected:
    CardFrame(QWidget *card, const CardStyle &style);
    ~CardFrame() = default;
    CardFrame(const CardFrame &) = delete;
    CardFrame &operator=(const CardFrame &) = delete;

    // The card's shape: the widget less the shadow's room.
    QRectF shape() const;

private:
    void updateMargins();

    QWidget *m_card;
    CardStyle m_style;
    QMargins m_padding;
    QVBoxLayout *m_body;
};

// A card as a widget: it paints its shadow in the margin kept around the shape, and lays out its content in a
// vertical box inside the given padding. Not interactive (see CardButton).
class Card : public QWidget, public CardFrame
{
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr);
    explicit Card(const CardStyle &style, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A card that acts as a button: a tap anywhere on it (or Space / Enter with the keyboard focus on it) emits
// clicked(). Assistive technologies see a push button whose name is the accessible name the screen gives it
// (set it to the card's visible text). Children that show text should be plain QLabels: they let clicks through.
class CardButton : public QAbstractButton, public CardFrame
{
    Q_OBJECT
public:
    explicit CardButton(QWidget *parent = nullptr);
    explicit CardButton(const CardStyle &style, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A white panel with its top corners rounded `radius`, square at the bottom: the bottom sheet's panel, the tab
// frame's bar.
class TopRoundedPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TopRoundedPanel(qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
};
