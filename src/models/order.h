#pragma once

#include "models/boxed_optional.h"
#include "models/customer.h"
#include "models/order_cost.h"
#include "models/order_item.h"
#include "models/order_statut.h"
#include "models/transaction.h"
#include "support/optional_text.h"

// An order with its customer, lines, extra costs, status history and sale transaction. The customer and the sale
// transaction are boxed (used as std::optional): the order that a transaction carries has neither, and held inline
// they would cost 720 bytes of absent fields in each of those orders.
struct Order
{
    std::optional<int> id;
    OptionalText ref; // the order number shown to the user
    OptionalText status;
    OptionalText priorityLevel;
    OptionalText deliveryDate;
    OptionalText actualDeliveryDate;
    std::optional<int> estimatedDuration;
    OptionalText embroideryCost; // text form, "0.00" when the answer has none
    OptionalText otherCost; // text form, "0.00" when the answer has none
    OptionalText totalCost; // text form
    OptionalText customerNotes;
    OptionalText internalNotes;
    BoxedOptional<Customer> customer;
    std::optional<QList<OrderItem>> orderItems;
    std::optional<QList<OrderCost>> orderCosts;
    std::optional<QList<OrderStatut>> orderStatuts;
    BoxedOptional<Transaction> saleTransaction;
    OptionalText createdAt;

    static Order fromJson(json::Object object);
    // The order that a transaction carries, as its screens show it: without its status history, its extra costs
    // and its sale transaction (the transaction itself), which would otherwise be held once more for every sale.
    // The values left out are checked all the same.
    static Order relatedFromJson(json::Object object);
};
