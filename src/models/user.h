#pragma once

#include "models/atelier.h"
#include "support/optional_text.h"

// The signed-in user with its workshop.
struct User
{
    std::optional<int> id;
    OptionalText name;
    OptionalText username;
    OptionalText phone;
    OptionalText email;
    OptionalText role;
    OptionalText service;
    OptionalText fcmtoken;
    std::optional<Atelier> atelier;

    static User fromJson(json::Object object);
    // The stored copy: every field but `service`, the workshop or null under "atelier".
    nlohmann::ordered_json toJson() const;
};
