#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// One entry of an order's status history.
struct OrderStatut
{
    std::optional<int> id;
    OptionalText toStatus; // the new status code
    OptionalText comment;
    OptionalText createdAt;

    static OrderStatut fromJson(json::Object object);
};
