/*
 * Records a payment against a transaction through the API. It is sent as form fields rather than
 * JSON, and the instalment recorded is read from the answer under "payment".
 */
#include "services/others/payment_service.h"

#include "services/api_core.h"
#include "support/decimal.h"

using namespace Qt::StringLiterals;

namespace payment_service {

QCoro::Task<ApiResponse<PaymentInstallment>> addPaymentInstallmment(int transactionId, double amountPaid,
                                                                    QString paymentMethod, QString paymentDate)
{
    // Every value is text in the form: the id as digits, the amount through decimal::toWire(), and
    // the method and date as given.
    auto build = [=](const api::Session &session) {
        return api::Request{"POST", api::address(u"/transactions/payment"_s), api::tokenHeaders(session.token),
                            api::FormBody{{{u"transaction_id"_s, QString::number(transactionId)},
                                           {u"amount_paid"_s, decimal::toWire(amountPaid)},
                                           {u"payment_method"_s, paymentMethod},
                                           {u"payment_date"_s, paymentDate}}}};
    };
    // A 422 answer carries its text under "errors" rather than "message", and the table reads it
    // from there.
    api::StatusTable<PaymentInstallment> table{api::recordSuccess<PaymentInstallment>(200, "payment"),
                                               api::fixedFailure<PaymentInstallment>(401, failure::authorisation),
                                               api::failureText<PaymentInstallment>(404, "message"),
                                               api::failureText<PaymentInstallment>(422, "errors")};
    co_return co_await api::perform<PaymentInstallment>(api::Needs::Token, build, std::move(table));
}

} // namespace payment_service
