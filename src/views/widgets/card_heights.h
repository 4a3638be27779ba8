#pragma once

#include <QtGlobal>

#include <span>

class QAbstractItemModel;
class QWidget;

// What a card list's painter may give for the list (page_frame::cardList) to lay its rows out from: the heights of
// the cards of the first `heights.size()` rows of `model`, those of their size hints. A list of 10,000 rows reads
// them in a few tens of microseconds, where asking each row's size hint (an index made, the row's painter looked
// up) takes a few hundred.
class CardHeights
{
public:
    virtual void cardHeights(const QAbstractItemModel *model, std::span<int> heights) const = 0;
    // Whether each row it paints on `view` covers the row's whole rectangle, opaque: the list then fills only what
    // lies beyond its rows, not its whole viewport before the rows are painted over it.
    virtual bool coversRows(const QWidget *view) const
    {
        Q_UNUSED(view);
        return false;
    }

protected:
    ~CardHeights() = default;
};
