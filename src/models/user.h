#pragma once

#include "models/atelier.h"

// The signed-in user with its workshop.
struct User
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> username;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> role;
    std::optional<QString> service;
    std::optional<QString> fcmtoken;
    std::optional<Atelier> atelier;

    static User fromJson(json::Object object);
    // The stored copy: every field but `service`, the workshop or null under "atelier".
    nlohmann::ordered_json toJson() const;
};
