#pragma once

#include "models/customer.h"
#include "models/order_cost.h"
#include "models/order_item.h"
#include "models/order_statut.h"
#include "models/transaction.h"

// An order with its customer, lines, extra costs, status history and sale transaction.
struct Order
{
    std::optional<int> id;
    std::optional<QString> ref; // the order number shown to the user
    std::optional<QString> status;
    std::optional<QString> priorityLevel;
    std::optional<QString> deliveryDate;
    std::optional<QString> actualDeliveryDate;
    std::optional<int> estimatedDuration;
    std::optional<QString> embroideryCost; // text form, "0.00" when the answer has none
    std::optional<QString> otherCost; // text form, "0.00" when the answer has none
    std::optional<QString> totalCost; // text form
    std::optional<QString> customerNotes;
    std::optional<QString> internalNotes;
    std::optional<Customer> customer;
    std::optional<QList<OrderItem>> orderItems;
    std::optional<QList<OrderCost>> orderCosts;
    std::optional<QList<OrderStatut>> orderStatuts;
    std::optional<Transaction> saleTransaction;
    std::optional<QString> createdAt;

    static Order fromJson(json::Object object);
};
