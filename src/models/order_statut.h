#pragma once

#include "models/json_reading.h"

#include <QString>

#include <optional>

// One entry of an order's status history.
struct OrderStatut
{
    std::optional<int> id;
    std::optional<QString> toStatus; // the new status code
    std::optional<QString> comment;
    std::optional<QString> createdAt;

    static OrderStatut fromJson(json::Object object);
};
