#pragma once

#include "models/catalogue_model.h"

// A catalogue of garment models.
struct Catalogue
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QList<CatalogueModel>> models;

    static Catalogue fromJson(json::Object object);
};
