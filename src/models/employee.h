#pragma once

#include "models/transaction.h"
#include "support/optional_text.h"

// An employee of the workshop with the transactions of its pay.
struct Employee
{
    std::optional<int> id;
    OptionalText name;
    OptionalText phone;
    OptionalText email;
    OptionalText address;
    OptionalText role;
    OptionalText type; // "salary", "contractor", "hourly"
    OptionalText salaryRate; // text form
    OptionalText paymentCycle;
    std::optional<QList<Transaction>> transactions;
    std::optional<int> isExternal; // 1 external, 0 not
    std::optional<int> isActive;

    static Employee fromJson(json::Object object);
};
