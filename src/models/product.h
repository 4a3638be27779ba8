#pragma once

#include "models/product_categorie.h"
#include "support/optional_text.h"

// A product or a service.
struct Product
{
    std::optional<int> id;
    OptionalText name;
    OptionalText type; // "product" or "service"
    OptionalText unit;
    OptionalText stockQuantity; // text form
    OptionalText costPrice; // text form
    std::optional<ProductCategorie> category;

    static Product fromJson(json::Object object);
};
