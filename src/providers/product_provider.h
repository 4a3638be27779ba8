#pragma once

#include "models/product.h"
#include "providers/list_notifier.h"

// The workshop's products and services.
class ProductNotifier final : public ListNotifier<Product>
{
    Q_OBJECT
public:
    explicit ProductNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllProducts() { return load(); }
};

// The application-wide holder, created (and loading) on first use.
ProductNotifier &productProvider();
