/*
 * Declares the two model category requests: the workshop's list and the creation of one category.
 */
#pragma once

#include "models/api_response.h"
#include "models/catalogue_model_category.h"

#include <QCoroTask>

namespace model_category_service {

QCoro::Task<ApiResponse<QList<CatalogueModelCategory>>> getModelCategories();
QCoro::Task<ApiResponse<CatalogueModelCategory>> addModelCategory(QString name, QString description);

} // namespace model_category_service
