#pragma once

#include "models/api_response.h"
#include "models/product.h"

#include <QCoroTask>

namespace product_service {

// The workshop's products and services, with their categories.
QCoro::Task<ApiResponse<QList<Product>>> getProducts();
// Creates a product of the signed-in workshop; the one price is sent as both cost and selling price.
QCoro::Task<ApiResponse<Product>> creatProduct(int categoryId, QString name, QString description, QString type,
                                               double price, double stockQuantity);

} // namespace product_service
