#pragma once

#include "views/widgets/card_heights.h"

#include <QPointer>
#include <QStyledItemDelegate>

class CustomerListModel;
struct Customer;
struct CustomerCard;

// Paints the rows of a CustomerListModel as customer cards: the avatar, the name with its profile tag, the phone
// and company rows, the statistics row, and a forward arrow.
class CustomerCardDelegate final : public QStyledItemDelegate, public CardHeights
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void cardHeights(const QAbstractItemModel *model, std::span<int> heights) const override;
    qint64 cardKey(const QAbstractItemModel *model, int row) const override;

    // The height of a customer's row, the same as that of its card, without making the card.
    static int rowHeight(const Customer &customer);
    static int rowHeight(const CustomerCard &card);

private:
    // `model` as the customers it holds; nullptr when it holds none.
    const CustomerListModel *customersOf(const QAbstractItemModel *model) const;
    static void paintCard(QPainter &painter, const QStyleOptionViewItem &option, const CustomerCard &card);

    // The model last asked about, and what it is: every row of a layout asks about the same one.
    mutable QPointer<const QAbstractItemModel> m_seenModel;
    mutable const CustomerListModel *m_seenCustomers = nullptr;
};
