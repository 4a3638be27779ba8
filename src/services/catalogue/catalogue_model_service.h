#pragma once

#include "models/api_response.h"
#include "models/catalogue_model.h"

#include <QCoroTask>
#include <QStringList>

namespace catalogue_model_service {

// Creates a model in a catalogue, with its categories and its pictures (paths of local files, uploaded as they
// are). An unreadable picture fails the whole creation before anything is sent.
QCoro::Task<ApiResponse<CatalogueModel>> creatCatalogueModel(QList<int> categoryIds, int catalogueId, QString name,
                                                             QString description, double basePrice, double couturePrice,
                                                             QString difficultyLevel, QStringList picturePaths);
QCoro::Task<ApiResponse<CatalogueModel>> updateCatalogueModel(int modelId, QString slug, QString name,
                                                              QString description, double basePrice,
                                                              double couturePrice, QString difficultyLevel);
// Replaces the model's categories.
QCoro::Task<ApiResponse<>> updateCatalogueModelCategories(int modelId, QList<int> categoryIds);
QCoro::Task<ApiResponse<>> deleteModel(int modelId);

} // namespace catalogue_model_service
