/*
 * Binds the product list holder to the product service's fetch and gives access to its
 * application-wide instance.
 */
#include "providers/product_provider.h"

#include "services/product/product_service.h"

ProductNotifier::ProductNotifier(QObject *parent) : ListNotifier(&product_service::getProducts, parent) { }

ProductNotifier &productProvider()
{
    return watchList<ProductNotifier>();
}
