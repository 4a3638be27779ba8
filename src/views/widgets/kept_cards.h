#pragma once

#include <QCache>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStyleOptionViewItem>

#include <functional>

class QPainter;

// The cards of a view painted into pictures of their own, then copied at the next paints: a card's frame is drawn
// and its texts cut and shaped once, not at every key, scroll step or expose. A card is painted directly until it
// is painted again a while after its first paint: a screen that shows its cards once (a page opened, painted as its
// layout settles, and left) allocates no picture, since touching fresh memory costs more than the paint it saves.
// A picture is opaque, on the
// view's background, when its viewport fills one solid colour, so that its texts are smoothed as on the view
// itself. About `screenfuls` viewports of pictures are kept, the least recently shown going first; all of them are
// forgotten when the screen's scale, the background, the font or the cards' width change. On a view that fills its
// viewport with one solid colour, every card painted or copied covers its whole row with it (coversRows()).
class KeptCards
{
public:
    using PaintCard = std::function<void(QPainter &, const QStyleOptionViewItem &)>;

    explicit KeptCards(int screenfuls) : m_screenfuls(screenfuls) { }

    // Copies the picture kept for the card `key` as `option` shows it (highlighted or not, at its size); false
    // when there is none.
    bool copy(QPainter &painter, const QStyleOptionViewItem &option, qint64 key) const;
    // Paints the card with `paintCard` into a picture, keeps it for `key` and copies it; paints it directly where a
    // copy would not look the same (a scaled painter, a fractional screen scale). `paintCard` gets the option moved
    // to the picture's corner.
    void paint(QPainter &painter, const QStyleOptionViewItem &option, qint64 key, const PaintCard &paintCard) const;
    // The solid colour `view` fills its viewport with, on which its cards are pictured and painted; invalid when
    // there is none. Where there is one, the cards cover their whole rows.
    static QColor background(const QWidget *view);
    static bool coversRows(const QWidget *view) { return background(view).isValid(); }
    // Forgets every picture: the cards show something else.
    void forget() const
    {
        m_pictures.clear();
        m_painted.clear();
    }

private:
    // Brings the kept pictures in line with how the view now paints; false when a copy would differ from a paint.
    bool follow(const QPainter &painter, const QStyleOptionViewItem &option) const;

    int m_screenfuls;
    // By twice the card's key, plus one when highlighted; the cost of a picture is its size in bytes.
    mutable QCache<qint64, QImage> m_pictures;
    // The cards painted and not kept yet, by the same keys: when they were first painted (ms on m_clock).
    mutable QHash<qint64, qint64> m_painted;
    QElapsedTimer m_clock;
    mutable int m_width = -1;
    mutable qreal m_ratio = 0;
    mutable QColor m_background;
    mutable QFont m_font;
};
