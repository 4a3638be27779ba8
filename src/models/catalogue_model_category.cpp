/*
 * Reads a model category's number, name and description from a JSON object; absent or null keys
 * stay empty.
 */
#include "models/catalogue_model_category.h"

CatalogueModelCategory CatalogueModelCategory::fromJson(json::Object object)
{
    const json::Fields fields(object);
    CatalogueModelCategory category;
    category.id = json::readInteger(fields, "id");
    category.name = json::readText(fields, "name");
    category.description = json::readText(fields, "description");
    return category;
}
