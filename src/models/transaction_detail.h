#pragma once

#include "models/product.h"

// A line of a transaction.
struct TransactionItem
{
    std::optional<int> id;
    std::optional<QString> quantity; // text form
    std::optional<QString> unitPrice; // text form
    std::optional<QString> discount; // text form, "0.00" when the answer has none
    std::optional<QString> total; // text form
    std::optional<QString> notes;
    std::optional<Product> product;

    static TransactionItem fromJson(json::Object object);
};
