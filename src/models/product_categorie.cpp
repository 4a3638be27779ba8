/*
 * Builds a ProductCategorie from a JSON object, keeping its id, name and description as read.
 */
#include "models/product_categorie.h"

ProductCategorie ProductCategorie::fromJson(json::Object object)
{
    const json::Fields fields(object);
    ProductCategorie categorie;
    categorie.id = json::readInteger(fields, "id");
    categorie.name = json::readText(fields, "name");
    categorie.description = json::readText(fields, "description");
    return categorie;
}
