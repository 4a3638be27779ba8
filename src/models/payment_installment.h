#pragma once

#include "models/json_reading.h"

#include <QString>

#include <optional>

// One payment towards a transaction.
struct PaymentInstallment
{
    std::optional<int> id;
    std::optional<QString> amountPaid; // text form
    std::optional<QString> paymentDate;
    std::optional<QString> paymentMethod;

    static PaymentInstallment fromJson(json::Object object);
};
