#pragma once

#include "models/product_categorie.h"
#include "providers/list_notifier.h"

// The product categories.
class ProdutCategoryNotifier final : public ListNotifier<ProductCategorie>
{
    Q_OBJECT
public:
    explicit ProdutCategoryNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllCategories() { return load(); }
};

// The application-wide holder, created (and loading) on first use.
ProdutCategoryNotifier &productCategoryProvider();
