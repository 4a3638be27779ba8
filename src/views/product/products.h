#pragma once

#include "models/product.h"

#include <QList>
#include <QSize>
#include <QWidget>

class AsyncValueView;
class ProductGridModel;
class QListView;

// The workshop's products and services as a grid of tiles, as productProvider() holds them; its action "Produit"
// opens the entry form.
class ProductsScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit ProductsScreen(QWidget *parent = nullptr);
    ~ProductsScreen() override;

    // The grid's tiles for a grid `width` wide: at most 250 wide, as many columns as fit, 10 apart, 4 wide for 3
    // high.
    static QSize tileSize(int width);

private:
    QWidget *buildGrid(const QList<Product> &products);
    void openEntry();

    AsyncValueView *m_body;
    ProductGridModel *m_model;
};
