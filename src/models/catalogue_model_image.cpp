/*
 * Reads a model picture from a JSON object and writes it back under the same four keys.
 */
#include "models/catalogue_model_image.h"

#include "models/json_writing.h"

CatalogueModelImage CatalogueModelImage::fromJson(json::Object object)
{
    const json::Fields fields(object);
    CatalogueModelImage image;
    image.id = json::readInteger(fields, "id");
    image.mediaType = json::readText(fields, "media_type");
    image.mediaUrl = json::readText(fields, "media_url");
    // is_primary must be an integer in int range; any other non-null kind throws json::Error.
    image.isPrimary = json::readInteger(fields, "is_primary");
    return image;
}

nlohmann::ordered_json CatalogueModelImage::toJson() const
{
    return {
        {"id", json::value(id)},
        {"media_type", json::value(mediaType)},
        {"media_url", json::value(mediaUrl)},
        {"is_primary", json::value(isPrimary)},
    };
}
