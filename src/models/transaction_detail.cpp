/*
 * Builds a TransactionItem from a JSON object. Discount goes through readTextFormOrZero, unlike
 * the other amounts, and product becomes a nested Product, with its category, through readRecord.
 */
#include "models/transaction_detail.h"

TransactionItem TransactionItem::fromJson(json::Object object)
{
    const json::Fields fields(object);
    TransactionItem item;
    item.id = json::readInteger(fields, "id");
    item.quantity = json::readTextForm(fields, "quantity");
    item.unitPrice = json::readTextForm(fields, "unit_price");
    item.discount = json::readTextFormOrZero(fields, "discount");
    item.total = json::readTextForm(fields, "total");
    item.notes = json::readText(fields, "notes");
    item.product = json::readRecord<Product>(fields, "product");
    return item;
}
