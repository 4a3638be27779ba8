#pragma once

#include "models/json_reading.h"

#include <QString>

#include <optional>

// A line of an order.
struct OrderItem
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> quantity; // text form
    std::optional<QString> unitPrice; // text form
    std::optional<QString> subtotal; // text form

    static OrderItem fromJson(json::Object object);
};
