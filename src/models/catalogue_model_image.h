#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// A picture of a garment model.
struct CatalogueModelImage
{
    std::optional<int> id;
    OptionalText mediaType;
    OptionalText mediaUrl; // path of the picture below the server's root address
    std::optional<int> isPrimary;

    static CatalogueModelImage fromJson(json::Object object);
    // "id", "media_type", "media_url", "is_primary" in that order, absent values as null.
    nlohmann::ordered_json toJson() const;
};
