/*
 * Wraps the order endpoints of the API. Each call builds its request in a lambda handed to
 * api::perform(), which receives the session, and pairs it with a table saying how the answer is
 * read for each status. getOrders() needs the atelier id, which goes into the path, while
 * addOrder() and changeOrderStatut() need only the token. orderItem() and orderCost() build the
 * list elements that addOrder() sends.
 */
#include "services/order/order_service.h"

#include "services/api_core.h"
#include "support/decimal.h"

using namespace Qt::StringLiterals;

namespace order_service {
namespace {

// A caller's list as it goes out: null is an empty list, anything else but a list is refused before sending.
nlohmann::ordered_json listForTheWire(const nlohmann::ordered_json &list)
{
    // Null becomes [] so a list always goes out. Any other non-list, such as an object, throws
    // json::Error while the request is being built, so no request is made from it.
    if (list.is_null())
        return nlohmann::ordered_json::array();
    if (!list.is_array())
        throw json::Error("a list is expected");
    return list;
}

} // namespace

// Quantity and price stay JSON numbers here, unlike the order's total, which addOrder() sends as a
// decimal string.
nlohmann::ordered_json orderItem(const QString &name, int quantity, double unitPrice)
{
    nlohmann::ordered_json item;
    item["name"] = name.toStdString();
    item["quantity"] = quantity;
    item["unit_price"] = unitPrice;
    return item;
}

nlohmann::ordered_json orderCost(const QString &type, double amount, const QString &description)
{
    nlohmann::ordered_json cost;
    cost["type"] = type.toStdString();
    cost["amount"] = amount;
    // An empty description is left out rather than sent as an empty string.
    if (!description.isEmpty())
        cost["description"] = description.toStdString();
    return cost;
}

QCoro::Task<ApiResponse<QList<Order>>> getOrders()
{
    // The atelier id comes from the session, which is why this call asks for TokenAndAtelier.
    auto build = [](const api::Session &session) {
        return api::Request{"GET",
                            api::address(u"/orders/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    // A 200 answer's list is read from its "orders" key; 401 gives the fixed authorisation
    // failure.
    api::StatusTable<QList<Order>> table{api::listSuccess<Order>(200, "orders"),
                                         api::fixedFailure<QList<Order>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<Order>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Order>> addOrder(int customerId, QString deadline, QString priorityLevel, double totalCost,
                                         nlohmann::ordered_json orderItems, nlohmann::ordered_json orderCosts,
                                         QString note)
{
    // Captures by copy, so the lambda owns its arguments while the coroutine waits.
    auto build = [=](const api::Session &session) {
        nlohmann::ordered_json body;
        // The customer id goes out as a string (42 as "42"), and the total as a string from
        // decimal::toWire().
        body["customer_id"] = std::to_string(customerId);
        body["deadline"] = deadline.toStdString();
        body["priority_level"] = priorityLevel.toStdString();
        body["total_cost"] = decimal::toWire(totalCost).toStdString();
        body["order_items"] = listForTheWire(orderItems);
        // The key is kept as it stands; renaming it changes what the server receives.
        body["oder_costs"] = listForTheWire(orderCosts);
        body["note"] = note.toStdString();
        return api::Request{"POST", api::address(u"/orders"_s), api::jsonHeadersWithAccept(session.token),
                            api::JsonBody{std::move(body)}};
    };
    // 200 returns the new order under "order"; 400 and 404 carry their text in "message".
    api::StatusTable<Order> table{api::recordSuccess<Order>(200, "order"), api::failureText<Order>(400, "message"),
                                  api::fixedFailure<Order>(401, failure::authorisation),
                                  api::failureText<Order>(404, "message")};
    co_return co_await api::perform<Order>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> changeOrderStatut(int orderId, QString status, QString comment)
{
    auto build = [=](const api::Session &session) {
        nlohmann::ordered_json body;
        body["status"] = status.toStdString();
        body["comment"] = comment.toStdString();
        return api::Request{"POST", api::address(u"/orders/"_s + QString::number(orderId) + u"/change-statut"_s),
                            api::jsonHeadersWithAccept(session.token), api::JsonBody{std::move(body)}};
    };
    // Success carries only a message and no record, hence std::monostate.
    api::StatusTable<std::monostate> table{api::messageSuccess<std::monostate>(200),
                                           api::failureText<std::monostate>(400, "message"),
                                           api::fixedFailure<std::monostate>(401, failure::authorisation),
                                           api::failureText<std::monostate>(404, "message")};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace order_service
