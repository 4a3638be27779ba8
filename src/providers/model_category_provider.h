#pragma once

#include "models/catalogue_model_category.h"
#include "providers/list_notifier.h"

// The categories of garment models.
class ModelCategoryNotifier final : public ListNotifier<CatalogueModelCategory>
{
    Q_OBJECT
public:
    explicit ModelCategoryNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllModelCategories() { return load(); }
};

// The application-wide holder, created (and loading) on first use.
ModelCategoryNotifier &modelCategoryProvider();
