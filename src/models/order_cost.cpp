/*
 * Builds an OrderCost from a JSON object, keeping id, type and amount and dropping description
 * through discardText.
 */
#include "models/order_cost.h"

OrderCost OrderCost::fromJson(json::Object object)
{
    const json::Fields fields(object);
    OrderCost cost;
    cost.id = json::readInteger(fields, "id");
    cost.type = json::readText(fields, "type");
    cost.amount = json::readText(fields, "amount");
    json::discardText(fields, "description");
    return cost;
}
