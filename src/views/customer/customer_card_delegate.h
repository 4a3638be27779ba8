#pragma once

#include <QStyledItemDelegate>

struct CustomerCard;

// Paints the rows of a CustomerListModel as customer cards: the avatar, the name with its profile tag, the phone
// and company rows, the statistics row, and a forward arrow.
class CustomerCardDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of a card's row.
    static int rowHeight(const CustomerCard &card);
};
