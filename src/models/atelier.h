#pragma once

#include "models/json_reading.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The signed-in user's workshop.
struct Atelier
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<QString> description;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> logo; // path of the logo picture below the server's root address
    std::optional<QString> cachet;
    std::optional<int> isActivated;

    static Atelier fromJson(json::Object object);
    nlohmann::ordered_json toJson() const;
};
