#pragma once

#include <QStyledItemDelegate>

struct Customer;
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

    // The height of a customer's row, the same as that of its card, without making the card.
    static int rowHeight(const Customer &customer);
    static int rowHeight(const CustomerCard &card);
};
