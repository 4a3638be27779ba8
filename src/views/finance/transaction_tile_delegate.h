#pragma once

#include <QStyledItemDelegate>

struct TileShape;

// Paints the rows of a TransactionListModel as transaction tiles: direction, title, date and status, the amount of
// the period, the instalments box and the warning chips.
class TransactionTileDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static int rowHeight(const TileShape &shape);
};
