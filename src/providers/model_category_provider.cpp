/*
 * Binds the model-category list holder to its service's fetch and gives access to the
 * application-wide instance.
 */
#include "providers/model_category_provider.h"

#include "services/catalogue/model_category_service.h"

ModelCategoryNotifier::ModelCategoryNotifier(QObject *parent)
    : ListNotifier(&model_category_service::getModelCategories, parent)
{
}

ModelCategoryNotifier &modelCategoryProvider()
{
    return watchList<ModelCategoryNotifier>();
}
