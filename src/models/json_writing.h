#pragma once

// Writing record fields back to JSON: absent values become null.

#include <nlohmann/json.hpp>

#include "support/optional_text.h"

#include <QString>

#include <optional>

namespace json {

inline nlohmann::ordered_json value(const OptionalText &text)
{
    if (!text)
        return nullptr;
    return text->toStdString();
}

inline nlohmann::ordered_json value(const std::optional<int> &number)
{
    if (!number)
        return nullptr;
    return *number;
}

} // namespace json
