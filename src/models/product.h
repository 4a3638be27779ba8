#pragma once

#include "models/product_categorie.h"

// A product or a service.
struct Product
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> type; // "product" or "service"
    std::optional<QString> unit;
    std::optional<QString> stockQuantity; // text form
    std::optional<QString> costPrice; // text form
    std::optional<ProductCategorie> category;

    static Product fromJson(json::Object object);
};
