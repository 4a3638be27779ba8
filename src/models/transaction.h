#pragma once

#include "models/payment_installment.h"
#include "models/transaction_detail.h"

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
    std::optional<QString> type; // "income" or "expense"
    std::optional<QString> relatedType; // "Order", "Employee" or absent
    std::optional<int> relatedId;
    Related related;
    std::optional<QString> category;
    std::optional<QString> amount; // text form
    std::optional<QString> discount; // text form ("null" when the answer has none)
    std::optional<QString> currency;
    std::optional<QString> status;
    std::optional<QString> paidAmount; // text form
    std::optional<QString> paymentMethod;
    std::optional<QString> transactionDate;
    std::optional<QString> notes;
    std::optional<QList<TransactionItem>> transactionItems;
    std::optional<QList<PaymentInstallment>> payments;

    // The related record, or null when the transaction holds none of that kind.
    const Order *relatedOrder() const;
    const Employee *relatedEmployee() const;

    static Transaction fromJson(json::Object object);
};

// A transaction whose payment is still awaited in whole or in part: status "pending", "unpaid" or "partially_paid".
bool isPendingStatus(const std::optional<QString> &status);
