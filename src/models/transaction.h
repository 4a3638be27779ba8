#pragma once

#include "models/payment_installment.h"
#include "models/transaction_detail.h"
#include "support/optional_text.h"

#include <QList>

#include <memory>
#include <optional>
#include <variant>

struct Order;
struct Employee;

// A money movement, income or expense, with the order or the employee it concerns.
struct Transaction
{
    // Nothing, the related order or the related employee. Records are never changed once read, so copies of a
    // transaction share the related record.
    using Related = std::variant<std::monostate, std::shared_ptr<const Order>, std::shared_ptr<const Employee>>;

    std::optional<int> id;
    OptionalText type; // "income" or "expense"
    OptionalText relatedType; // "Order", "Employee" or absent
    std::optional<int> relatedId;
    Related related;
    OptionalText category;
    OptionalText amount; // text form
    OptionalText discount; // text form ("null" when the answer has none)
    OptionalText currency;
    OptionalText status;
    OptionalText paidAmount; // text form
    OptionalText paymentMethod;
    OptionalText transactionDate;
    OptionalText notes;
    std::optional<QList<TransactionItem>> transactionItems;
    std::optional<QList<PaymentInstallment>> payments;

    // The related record, or null when the transaction holds none of that kind.
    const Order *relatedOrder() const;
    const Employee *relatedEmployee() const;

    static Transaction fromJson(json::Object object);
};

// A transaction whose payment is still awaited in whole or in part: status "pending", "unpaid" or "partially_paid".
bool isPendingStatus(const OptionalText &status);
