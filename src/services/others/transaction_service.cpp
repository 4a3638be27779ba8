/*
 * Wraps the transaction endpoints: the atelier's list, creating a transaction with its optional
 * link, items and notes, and cancelling one. Each call builds its request in a lambda handed to
 * api::perform() and pairs it with a status table saying how each answer is read.
 */
#include "services/others/transaction_service.h"

#include "services/api_core.h"
#include "support/decimal.h"

using namespace Qt::StringLiterals;

namespace transaction_service {
namespace {

// An absent text becomes JSON null rather than an empty string, so absent and empty stay distinct
// in the body.
nlohmann::ordered_json textOrNull(const std::optional<QString> &text)
{
    if (!text)
        return nullptr;
    return text->toStdString();
}

} // namespace

QCoro::Task<ApiResponse<QList<Transaction>>> getTransactions()
{
    auto build = [](const api::Session &session) {
        return api::Request{"GET",
                            api::address(u"/transactions/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    api::StatusTable<QList<Transaction>> table{api::listSuccess<Transaction>(200, "transactions"),
                                               api::fixedFailure<QList<Transaction>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<Transaction>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Transaction>> addTransaction(std::optional<QString> relatedType, int relatedId, QString type,
                                                     QString category, double amount, double discount,
                                                     double paidAmount, QString paymentMethod, QString transactionDate,
                                                     std::optional<nlohmann::ordered_json> items,
                                                     std::optional<QString> notes)
{
    auto build = [=](const api::Session &session) {
        // Items, when given, must be a list or null. An object or a number throws while the
        // request is built, so it is never sent.
        if (items && !items->is_array() && !items->is_null())
            throw json::Error("the items must be a list");
        nlohmann::ordered_json body;
        body["related_type"] = textOrNull(relatedType);
        // The related id goes out as a string, even when relatedType is absent.
        body["related_id"] = std::to_string(relatedId);
        body["type"] = type.toStdString();
        body["category"] = category.toStdString();
        // The amounts go out as decimal strings through decimal::toWire().
        body["amount"] = decimal::toWire(amount).toStdString();
        body["discount"] = decimal::toWire(discount).toStdString();
        body["paid_amount"] = decimal::toWire(paidAmount).toStdString();
        body["payment_method"] = paymentMethod.toStdString();
        body["transaction_date"] = transactionDate.toStdString();
        // Absent items and items given as null both go out as null, and a list goes out as it
        // stands. addOrder() differs here: there, null becomes an empty list.
        body["items"] = items ? *items : nlohmann::ordered_json(nullptr);
        body["notes"] = textOrNull(notes);
        return api::Request{"POST", api::address(u"/transactions"_s), api::jsonHeadersWithAccept(session.token),
                            api::JsonBody{std::move(body)}};
    };
    api::StatusTable<Transaction> table{
        api::recordSuccess<Transaction>(200, "transaction"), api::failureText<Transaction>(400, "message"),
        api::fixedFailure<Transaction>(401, failure::authorisation), api::failureText<Transaction>(404, "message")};
    co_return co_await api::perform<Transaction>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> cancelTransaction(int transactionId)
{
    // Cancelling sends no body; the id in the path names the transaction.
    auto build = [transactionId](const api::Session &session) {
        return api::Request{"PUT",
                            api::address(u"/transactions/"_s + QString::number(transactionId) + u"/cancel"_s),
                            api::tokenHeaders(session.token),
                            {}};
    };
    // Only 200 and 401 are mapped, and success carries just a message.
    api::StatusTable<std::monostate> table{api::messageSuccess<std::monostate>(200),
                                           api::fixedFailure<std::monostate>(401, failure::authorisation)};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace transaction_service
