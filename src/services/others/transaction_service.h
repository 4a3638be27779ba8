#pragma once

#include "models/api_response.h"
#include "models/transaction.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

namespace transaction_service {

// The workshop's money movements, with their items, payments and related order or employee.
QCoro::Task<ApiResponse<QList<Transaction>>> getTransactions();
// Records a money movement. No related type is sent as null; `items` (a JSON list the caller built, e.g. the
// purchase lines) and `notes` are sent as null when absent. `data` holds the transaction recorded.
QCoro::Task<ApiResponse<Transaction>> addTransaction(std::optional<QString> relatedType, int relatedId, QString type,
                                                     QString category, double amount, double discount,
                                                     double paidAmount, QString paymentMethod, QString transactionDate,
                                                     std::optional<nlohmann::ordered_json> items,
                                                     std::optional<QString> notes);
QCoro::Task<ApiResponse<>> cancelTransaction(int transactionId);

} // namespace transaction_service
