#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// A line of an order.
struct OrderItem
{
    std::optional<int> id;
    OptionalText name;
    OptionalText description;
    OptionalText quantity; // text form
    OptionalText unitPrice; // text form
    OptionalText subtotal; // text form

    static OrderItem fromJson(json::Object object);
};
