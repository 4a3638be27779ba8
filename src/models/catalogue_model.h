#pragma once

#include "models/catalogue_model_category.h"
#include "models/catalogue_model_image.h"

#include <QList>

// A garment model of a catalogue.
struct CatalogueModel
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<QString> description;
    std::optional<QString> basePrice; // text form, "0.00" when the answer has none
    std::optional<QString> couturePrice; // text form, "0.00" when the answer has none
    std::optional<QString> difficultyLevel;
    std::optional<QString> tags;
    std::optional<int> isPublic;
    std::optional<QList<CatalogueModelImage>> images;
    std::optional<QList<CatalogueModelCategory>> categories;

    static CatalogueModel fromJson(json::Object object);
};
