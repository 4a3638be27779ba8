/*
 * Each reload goes through its list's accessor, which creates the holder on first use; the
 * holder's constructor already starts a load. The returned task then loads the list again. When
 * loads overlap, whichever finishes last decides the state.
 */
#include "providers/reloads.h"

#include "providers/catalogue_provider.h"
#include "providers/customer_provider.h"
#include "providers/employee_provider.h"
#include "providers/model_category_provider.h"
#include "providers/order_provider.h"
#include "providers/product_category_provider.h"
#include "providers/product_provider.h"
#include "providers/transaction_provider.h"

namespace reloads {

QCoro::Task<void> customers()
{
    // The task is returned rather than awaited, so the caller awaits the list's own load.
    return customerProvider().getAllCustomers();
}

QCoro::Task<void> orders()
{
    return orderProvider().getAllOrders();
}

QCoro::Task<void> transactions()
{
    return transactionProvider().getAllTransactions();
}

QCoro::Task<void> employees()
{
    return employeeProvider().getAllEmployees();
}

QCoro::Task<void> products()
{
    return productProvider().getAllProducts();
}

QCoro::Task<void> productCategories()
{
    return productCategoryProvider().getAllCategories();
}

QCoro::Task<void> catalogues()
{
    return catalogueProvider().getAllCatalogues();
}

QCoro::Task<void> modelCategories()
{
    return modelCategoryProvider().getAllModelCategories();
}

} // namespace reloads
