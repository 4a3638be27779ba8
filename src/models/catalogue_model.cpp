/*
 * Reads a garment model from one JSON object through a Fields index.
 */
#include "models/catalogue_model.h"

CatalogueModel CatalogueModel::fromJson(json::Object object)
{
    const json::Fields fields(object);
    CatalogueModel model;
    model.id = json::readInteger(fields, "id");
    model.name = json::readText(fields, "name");
    model.slug = json::readText(fields, "slug");
    model.description = json::readText(fields, "description");
    // Prices keep the JSON scalar's text form, "0.00" when absent or null: 1500 reads "1500", a
    // decimal 1500.0 reads "1500.0", and an array or object throws.
    model.basePrice = json::readTextFormOrZero(fields, "base_price");
    model.couturePrice = json::readTextFormOrZero(fields, "couture_price");
    model.difficultyLevel = json::readText(fields, "difficulty_level");
    model.tags = json::readText(fields, "tags");
    model.isPublic = json::readInteger(fields, "is_public");
    // The single category record is discarded; the categories list is what is kept.
    json::discardRecord<CatalogueModelCategory>(fields, "category");
    model.categories = json::readRecordList<CatalogueModelCategory>(fields, "categories");
    model.images = json::readRecordList<CatalogueModelImage>(fields, "images");
    return model;
}
