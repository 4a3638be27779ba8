/*
 * Lists, creates and updates the customers of the signed-in workshop. Creation and update share
 * customerBody for their JSON body and savedCustomerTable for reading the answer. Both therefore
 * need the token and the workshop id, and both treat a 400 or a 404 alike. The listing puts the
 * workshop id in the path instead of the body.
 */
#include "services/customer/customer_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace customer_service {
namespace {

// Every field goes out as a JSON string, the workshop id too: atelierId 7 is sent as "7", not 7.
// The keys keep the order written here, since ordered_json preserves insertion order.
nlohmann::ordered_json customerBody(int atelierId, const QString &name, const QString &phone, const QString &email,
                                    const QString &address, const QString &notes)
{
    nlohmann::ordered_json body;
    body["atelier_id"] = std::to_string(atelierId);
    body["name"] = name.toStdString();
    body["phone"] = phone.toStdString();
    body["email"] = email.toStdString();
    body["address"] = address.toStdString();
    body["notes"] = notes.toStdString();
    return body;
}

api::StatusTable<Customer> savedCustomerTable()
{
    // A 400 and a 404 both set the error from the answer's "message"; success reads the saved
    // customer under "customer".
    return {api::recordSuccess<Customer>(200, "customer"), api::failureText<Customer>(400, "message"),
            api::fixedFailure<Customer>(401, failure::authorisation), api::failureText<Customer>(404, "message")};
}

} // namespace

QCoro::Task<ApiResponse<QList<Customer>>> getCustomers()
{
    // The workshop id ends the path: atelierId 7 gives "/customers/7".
    auto build = [](const api::Session &session) {
        return api::Request{"GET",
                            api::address(u"/customers/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    api::StatusTable<QList<Customer>> table{api::listSuccess<Customer>(200, "customers"),
                                            api::fixedFailure<QList<Customer>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<Customer>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Customer>> addCustomer(QString name, QString phone, QString email, QString address,
                                               QString notes)
{
    auto build = [=](const api::Session &session) {
        return api::Request{"POST", api::address(u"/customers"_s), api::jsonHeaders(session.token),
                            api::JsonBody{customerBody(session.atelierId, name, phone, email, address, notes)}};
    };
    co_return co_await api::perform<Customer>(api::Needs::TokenAndAtelier, build, savedCustomerTable());
}

QCoro::Task<ApiResponse<Customer>> updateCustomer(int customerId, QString name, QString phone, QString email,
                                                  QString address, QString notes)
{
    // An update still sends atelier_id in its body, so it needs the workshop even though the path
    // names the customer.
    auto build = [=](const api::Session &session) {
        return api::Request{"PUT", api::address(u"/customers/"_s + QString::number(customerId)),
                            api::jsonHeaders(session.token),
                            api::JsonBody{customerBody(session.atelierId, name, phone, email, address, notes)}};
    };
    co_return co_await api::perform<Customer>(api::Needs::TokenAndAtelier, build, savedCustomerTable());
}

} // namespace customer_service
