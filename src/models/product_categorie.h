#pragma once

#include "models/json_reading.h"

#include <QString>

#include <optional>

// A product category.
struct ProductCategorie
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> description;

    static ProductCategorie fromJson(json::Object object);
};
