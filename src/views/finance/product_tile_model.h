#pragma once

#include "models/product.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>

// The products of the product list whose lower-cased name contains the search text, in the list's order. Rows
// expose the product's name in Qt::DisplayRole and Qt::AccessibleTextRole.
class ProductTileModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ProductTileModel(QObject *parent = nullptr);

    void setProducts(const QList<Product> &products);
    // Compared as given (the screen lower-cases what is typed); empty keeps every product.
    void setQuery(const QString &query);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    const Product &productAt(int row) const;

private:
    void refilter();

    QList<Product> m_products;
    QList<qsizetype> m_shown;
    QString m_query;
};

// A tile: a light teal disc with a shopping bag over the product's name in bold.
class ProductTileDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A tile fills its cell of the grid: an icon view sizes its items by their hint, not by the grid.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The grid of tiles: as many columns as tiles at most 250 wide fit, each tile 1.7 times as wide as it is high.
class ProductGrid final : public QListView
{
    Q_OBJECT
public:
    explicit ProductGrid(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitTiles();
};
