#pragma once

#include <QStyledItemDelegate>

struct EmployeeCard;

// Paints the rows of an EmployeeListModel as employee cards: the avatar with its activity dot, the name with the
// type pill, the role and phone rows, what was paid, the pending count and the rate, and a forward arrow.
class EmployeeCardDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static int rowHeight(const EmployeeCard &card);
};
