#pragma once

// Small helpers of the order screen tests: orders and their sale transactions put in the fake back-end's store.

#include "fake_backend.h"

namespace ordertest {

// An order of workshop 1 for the customer (none for 0), with the given fields.
inline qint64 addOrder(fakebackend::Store &store, qint64 customerId, const fakebackend::Json &fields)
{
    fakebackend::Json row{{"atelier_id", 1}};
    if (customerId)
        row["customer_id"] = customerId;
    for (auto &[key, value] : fields.items())
        row[key] = value;
    return store.insert(fakebackend::Table::Orders, std::move(row))["id"].get<qint64>();
}

// The order's sale transaction, with the given fields over plausible ones (10000.00 XOF, nothing discounted, not
// cancelled).
inline qint64 addSale(fakebackend::Store &store, qint64 orderId, const fakebackend::Json &fields = {})
{
    fakebackend::Json row{{"atelier_id", 1},       {"type", "income"},   {"related_type", "Order"},
                          {"related_id", orderId}, {"category", "sale"}, {"amount", "10000.00"},
                          {"discount", "0.00"},    {"currency", "XOF"},  {"is_canceled", 0}};
    for (auto &[key, value] : fields.items())
        row[key] = value;
    return store.insert(fakebackend::Table::Transactions, std::move(row))["id"].get<qint64>();
}

} // namespace ordertest
