#pragma once

#include "models/json_reading.h"

#include <QString>

#include <optional>

// A category of garment models.
struct CatalogueModelCategory
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> description;

    static CatalogueModelCategory fromJson(json::Object object);
};
