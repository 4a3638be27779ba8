#pragma once

#include "models/catalogue_model_category.h"
#include "models/catalogue_model_image.h"
#include "support/optional_text.h"

#include <QList>

// A garment model of a catalogue.
struct CatalogueModel
{
    std::optional<int> id;
    OptionalText name;
    OptionalText slug;
    OptionalText description;
    OptionalText basePrice; // text form, "0.00" when the answer has none
    OptionalText couturePrice; // text form, "0.00" when the answer has none
    OptionalText difficultyLevel;
    OptionalText tags;
    std::optional<int> isPublic;
    std::optional<QList<CatalogueModelImage>> images;
    std::optional<QList<CatalogueModelCategory>> categories;

    static CatalogueModel fromJson(json::Object object);
};
