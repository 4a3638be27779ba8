#pragma once

#include "models/api_response.h"
#include "models/payment_installment.h"

#include <QCoroTask>

namespace payment_service {

// Records one payment towards a transaction; `data` holds the instalment recorded.
QCoro::Task<ApiResponse<PaymentInstallment>> addPaymentInstallmment(int transactionId, double amountPaid,
                                                                    QString paymentMethod, QString paymentDate);

} // namespace payment_service
