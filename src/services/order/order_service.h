#pragma once

#include "models/api_response.h"
#include "models/order.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

namespace order_service {

// The elements of the two lists an order is created with, numbers kept as JSON numbers.
// An order line: "name", "quantity" (a whole number), "unit_price" (a decimal).
nlohmann::ordered_json orderItem(const QString &name, int quantity, double unitPrice);
// An extra cost: "type", "amount" (a decimal) and, only when it is not empty, "description".
nlohmann::ordered_json orderCost(const QString &type, double amount, const QString &description);

// The workshop's orders, with their customers, lines, costs, history and sale transactions.
QCoro::Task<ApiResponse<QList<Order>>> getOrders();
// Creates an order; `orderItems` and `orderCosts` are JSON lists (null counts as an empty list) sent as they
// stand. `data` holds the order created.
QCoro::Task<ApiResponse<Order>> addOrder(int customerId, QString deadline, QString priorityLevel, double totalCost,
                                         nlohmann::ordered_json orderItems, nlohmann::ordered_json orderCosts,
                                         QString note);
QCoro::Task<ApiResponse<>> changeOrderStatut(int orderId, QString status, QString comment);

} // namespace order_service
