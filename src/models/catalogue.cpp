/*
 * Reads a catalogue and its models through a Fields index of the object.
 */
#include "models/catalogue.h"

Catalogue Catalogue::fromJson(json::Object object)
{
    const json::Fields fields(object);
    Catalogue catalogue;
    catalogue.id = json::readInteger(fields, "id");
    catalogue.name = json::readText(fields, "name");
    // The slug is checked to be text or null, then dropped.
    json::discardText(fields, "slug");
    catalogue.description = json::readText(fields, "description");
    catalogue.models = json::readRecordList<CatalogueModel>(fields, "models");
    return catalogue;
}
