/*
 * Converts the signed-in user between the server's JSON and the stored copy. fromJson reads each
 * field and the nested Atelier, and toJson writes them back in a fixed key order.
 */
#include "models/user.h"

#include "models/json_writing.h"

User User::fromJson(json::Object object)
{
    User user;
    // Unlike the other records, the readers here receive the object itself rather than a
    // json::Fields view.
    user.id = json::readInteger(object, "id");
    user.username = json::readText(object, "username");
    user.email = json::readText(object, "email");
    user.phone = json::readText(object, "phone");
    user.name = json::readText(object, "name");
    user.role = json::readText(object, "role");
    user.service = json::readText(object, "service");
    user.fcmtoken = json::readText(object, "fcmtoken");
    user.atelier = json::readRecord<Atelier>(object, "atelier");
    return user;
}

nlohmann::ordered_json User::toJson() const
{
    // ordered_json keeps the keys in this order. Service is not written, so the stored copy
    // carries no service.
    return {
        {"id", json::value(id)},
        {"username", json::value(username)},
        {"email", json::value(email)},
        {"phone", json::value(phone)},
        {"name", json::value(name)},
        {"role", json::value(role)},
        {"fcmtoken", json::value(fcmtoken)},
        {"atelier", atelier ? atelier->toJson() : nlohmann::ordered_json(nullptr)},
    };
}
