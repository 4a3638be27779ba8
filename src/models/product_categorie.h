/*
 * Declares ProductCategorie, the record a Product holds under its category, filled from JSON by
 * fromJson.
 */
#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// A product category.
struct ProductCategorie
{
    std::optional<int> id;
    OptionalText name;
    OptionalText description;

    static ProductCategorie fromJson(json::Object object);
};
