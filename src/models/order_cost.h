#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// An extra cost of an order.
struct OrderCost
{
    std::optional<int> id;
    OptionalText type;
    OptionalText amount; // a JSON string in the answer, never a number

    static OrderCost fromJson(json::Object object);
};
