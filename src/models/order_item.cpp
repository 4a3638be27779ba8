/*
 * Builds an OrderItem from a JSON object. Name and description go through readText, and quantity,
 * unit_price and subtotal through readTextForm. Difficulty_level, unit_cost and notes are passed
 * to the discard readers and not stored.
 */
#include "models/order_item.h"

OrderItem OrderItem::fromJson(json::Object object)
{
    const json::Fields fields(object);
    OrderItem item;
    item.id = json::readInteger(fields, "id");
    item.name = json::readText(fields, "name");
    item.description = json::readText(fields, "description");
    item.quantity = json::readTextForm(fields, "quantity");
    item.unitPrice = json::readTextForm(fields, "unit_price");
    item.subtotal = json::readTextForm(fields, "subtotal");
    json::discardText(fields, "difficulty_level");
    json::discardTextForm(fields, "unit_cost");
    json::discardText(fields, "notes");
    return item;
}
