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
    // A key for what it paints on row `row` of `model`: two rows of one key, of one size and in one state, paint the
    // same pixels, whatever rows the model shows around them. A list that changes its rows (a key typed in a search)
    // paints again only those rows of its viewport whose key or place changed. -1 when it has none.
    virtual qint64 cardKey(const QAbstractItemModel *model, int row) const
    {
        Q_UNUSED(model);
        Q_UNUSED(row);
        return -1;
    }

protected:
    ~CardHeights() = default;
};
