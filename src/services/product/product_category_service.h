/*
 * Declares the product category calls: listing the workshop's categories and adding one by name
 * and description.
 */
#pragma once

#include "models/api_response.h"
#include "models/product_categorie.h"

#include <QCoroTask>

namespace product_category_service {

QCoro::Task<ApiResponse<QList<ProductCategorie>>> getCategories();
QCoro::Task<ApiResponse<ProductCategorie>> addProductCategory(QString name, QString description);

} // namespace product_category_service
