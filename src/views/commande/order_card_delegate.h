#pragma once

#include <QStyledItemDelegate>

struct OrderCard;

// Paints the rows of an OrderListModel as order cards: customer and priority, delivery, pieces and payment state,
// the amounts with the payment bar, and the band of a late order.
class OrderCardDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of a card's row: with the payment bar of a sale, with the band of a late order.
    static int rowHeight(bool hasSale, bool overdue);
    static int rowHeight(const OrderCard &card);
};
