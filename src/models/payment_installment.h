#pragma once

#include "models/json_reading.h"
#include "support/optional_text.h"

#include <QString>

#include <optional>

// One payment towards a transaction.
struct PaymentInstallment
{
    std::optional<int> id;
    OptionalText amountPaid; // text form
    OptionalText paymentDate;
    OptionalText paymentMethod;

    static PaymentInstallment fromJson(json::Object object);
};
