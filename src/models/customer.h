#pragma once

#include "models/measurement_profile.h"
#include "models/transaction.h"

// A customer of the workshop with the people measured for it and its transactions.
struct Customer
{
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> company;
    std::optional<QString> address;
    std::optional<QString> notes;
    std::optional<QList<MeasurementProfile>> measurementProfiles;
    std::optional<QList<Transaction>> transactions;

    static Customer fromJson(json::Object object);
};
