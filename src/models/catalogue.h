/*
 * Holds a catalogue read from a JSON answer, with the garment models listed in it.
 */
#pragma once

#include "models/catalogue_model.h"
#include "support/optional_text.h"

// A catalogue of garment models.
struct Catalogue
{
    std::optional<int> id;
    OptionalText name;
    OptionalText description;
    std::optional<QList<CatalogueModel>> models;

    static Catalogue fromJson(json::Object object);
};
