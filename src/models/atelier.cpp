/*
 * Reads the workshop from a JSON object and writes it back under the same keys, in a fixed order.
 */
#include "models/atelier.h"

#include "models/json_writing.h"

// Looks each key up directly in the object, without a Fields index; an absent or null key leaves
// the member empty, while a value of the wrong kind throws json::Error.
Atelier Atelier::fromJson(json::Object object)
{
    Atelier atelier;
    atelier.id = json::readInteger(object, "id");
    atelier.name = json::readText(object, "name");
    atelier.slug = json::readText(object, "slug");
    atelier.description = json::readText(object, "description");
    atelier.phone = json::readText(object, "phone");
    atelier.email = json::readText(object, "email");
    atelier.address = json::readText(object, "address");
    atelier.logo = json::readText(object, "logo");
    atelier.cachet = json::readText(object, "cachet");
    // is_activated must be a JSON integer within int range; a boolean throws.
    atelier.isActivated = json::readInteger(object, "is_activated");
    return atelier;
}

nlohmann::ordered_json Atelier::toJson() const
{
    return {
        {"id", json::value(id)},           {"name", json::value(name)},
        {"slug", json::value(slug)},       {"description", json::value(description)},
        {"phone", json::value(phone)},     {"email", json::value(email)},
        {"address", json::value(address)}, {"logo", json::value(logo)},
        {"cachet", json::value(cachet)},   {"is_activated", json::value(isActivated)},
    };
}
