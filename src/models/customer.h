#pragma once

#include "models/measurement_profile.h"
#include "models/transaction.h"
#include "support/optional_text.h"

// A customer of the workshop with the people measured for it and its transactions.
struct Customer
{
    std::optional<int> id;
    OptionalText name;
    OptionalText phone;
    OptionalText email;
    OptionalText company;
    OptionalText address;
    OptionalText notes;
    std::optional<QList<MeasurementProfile>> measurementProfiles;
    std::optional<QList<Transaction>> transactions;

    static Customer fromJson(json::Object object);
};
