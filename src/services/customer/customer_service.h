#pragma once

#include "models/api_response.h"
#include "models/customer.h"

#include <QCoroTask>

namespace customer_service {

// The workshop's customers, with their measurement profiles and transactions.
QCoro::Task<ApiResponse<QList<Customer>>> getCustomers();
// Creates a customer of the signed-in workshop; `data` holds it and `message` the server's text.
QCoro::Task<ApiResponse<Customer>> addCustomer(QString name, QString phone, QString email, QString address,
                                               QString notes);
QCoro::Task<ApiResponse<Customer>> updateCustomer(int customerId, QString name, QString phone, QString email,
                                                  QString address, QString notes);

} // namespace customer_service
