/*
 * Holds one category of garment models as read from the server's JSON.
 */
#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// A category of garment models.
struct CatalogueModelCategory
{
    std::optional<int> id;
    OptionalText name;
    OptionalText description;

    static CatalogueModelCategory fromJson(json::Object object);
};
