#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The signed-in user's workshop.
struct Atelier
{
    std::optional<int> id;
    OptionalText name;
    OptionalText slug;
    OptionalText description;
    OptionalText phone;
    OptionalText email;
    OptionalText address;
    OptionalText logo; // path of the logo picture below the server's root address
    OptionalText cachet;
    std::optional<int> isActivated;

    static Atelier fromJson(json::Object object);
    nlohmann::ordered_json toJson() const;
};
