/*
 * Declares the catalogue requests of the signed-in workshop; each gives an ApiResponse task, and
 * deletion gives an ApiResponse with no data.
 */
#pragma once

#include "models/api_response.h"
#include "models/catalogue.h"

#include <QCoroTask>

namespace catalogue_service {

// The workshop's catalogues, with their models.
QCoro::Task<ApiResponse<QList<Catalogue>>> getCatalogues();
QCoro::Task<ApiResponse<Catalogue>> addCatalogue(QString name, QString description);
QCoro::Task<ApiResponse<Catalogue>> updateCatalogue(int catalogueId, QString name, QString description);
QCoro::Task<ApiResponse<>> deleteCatalogue(int catalogueId);

} // namespace catalogue_service
