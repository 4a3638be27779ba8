#pragma once

#include "models/product.h"
#include "support/optional_text.h"

// A line of a transaction.
struct TransactionItem
{
    std::optional<int> id;
    OptionalText quantity; // text form
    OptionalText unitPrice; // text form
    OptionalText discount; // text form, "0.00" when the answer has none
    OptionalText total; // text form
    OptionalText notes;
    std::optional<Product> product;

    static TransactionItem fromJson(json::Object object);
};
