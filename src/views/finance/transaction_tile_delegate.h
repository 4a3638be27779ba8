#pragma once

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

struct TileShape;
struct TransactionTile;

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

    // Where each part of a tile goes in a row at `row` painted in `base`; an empty rectangle: not shown.
    struct Layout
    {
        struct Instalment
        {
            QRect line;
            QRect dot;
            QRect date;
            QRect method;
            QRect amount;
        };
        QRect card;
        QRect badge;
        QRect amount;
        QRect detail;
        QRect title;
        QRect date;
        QRect status;
        QRect box;
        QRect boxHeading;
        QList<Instalment> instalments;
        QList<QRect> warnings;
    };
    // What paint() paints from.
    static Layout layout(const TransactionTile &tile, const QRect &row, const QFont &base);
};
