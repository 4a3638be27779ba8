#pragma once

// Small helpers of the employee and manual-entry screen tests: employees and their pay put in the fake back-end's
// store.

#include "fake_backend.h"

namespace stafftest {

using fakebackend::Json;
using fakebackend::Table;

// A transaction of an employee's pay, with its instalments (amounts paid, each with a date and a method).
struct Pay
{
    Json amount;
    Json paid;
    Json status;
    Json date;
    Json notes = Json();
    std::vector<std::pair<const char *, Json>> instalments = {}; // amount paid, method
};

inline qint64 addEmployee(fakebackend::Store &store, Json fields, const std::vector<Pay> &pay = {})
{
    Json row{{"atelier_id", 1}};
    for (auto &[key, value] : fields.items())
        row[key] = value;
    const qint64 id = store.insert(Table::Employees, std::move(row))["id"].get<qint64>();
    for (const Pay &p : pay) {
        const qint64 t = store
                             .insert(Table::Transactions,
                                     Json{{"atelier_id", 1},
                                          {"type", "expense"},
                                          {"related_type", "Employee"},
                                          {"related_id", id},
                                          {"category", "salary"},
                                          {"amount", p.amount},
                                          {"paid_amount", p.paid},
                                          {"status", p.status},
                                          {"transaction_date", p.date},
                                          {"notes", p.notes},
                                          {"is_canceled", 0}})["id"]
                             .get<qint64>();
        for (const auto &[amount, method] : p.instalments)
            store.insert(Table::Payments,
                         Json{{"transaction_id", t},
                              {"amount_paid", amount},
                              {"payment_date", "01/03/2024"},
                              {"payment_method", method}});
    }
    return id;
}

} // namespace stafftest
