#pragma once

#include "models/transaction.h"

// An employee of the workshop with the transactions of its pay.
struct Employee
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> role;
    std::optional<QString> type; // "salary", "contractor", "hourly"
    std::optional<QString> salaryRate; // text form
    std::optional<QString> paymentCycle;
    std::optional<QList<Transaction>> transactions;
    std::optional<int> isExternal; // 1 external, 0 not
    std::optional<int> isActive;

    static Employee fromJson(json::Object object);
};
