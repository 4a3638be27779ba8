/*
 * Binds the product-category list holder to its service's fetch and gives access to the
 * application-wide instance, created on first use.
 */
#include "providers/product_category_provider.h"

#include "services/product/product_category_service.h"

ProdutCategoryNotifier::ProdutCategoryNotifier(QObject *parent)
    : ListNotifier(&product_category_service::getCategories, parent)
{
}

ProdutCategoryNotifier &productCategoryProvider()
{
    return watchList<ProdutCategoryNotifier>();
}
