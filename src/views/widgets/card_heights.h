#pragma once

class QAbstractItemModel;

// What a card list's painter may give for the list (page_frame::cardList) to lay its rows out from: the height of
// the card at `row` of `model`, the height of its size hint. A list of 10,000 rows reads them in a few tens of
// microseconds, where asking each row's size hint (an index made, the row's painter looked up) takes a few hundred.
class CardHeights
{
public:
    virtual int cardHeight(const QAbstractItemModel *model, int row) const = 0;

protected:
    ~CardHeights() = default;
};
