/*
 * Wraps the employee endpoints: the atelier's list, creation and update. Creation and update
 * gather their arguments in one EmployeeFields, turn it into the same JSON body through bodyOf(),
 * and read the answer through the same status table. They differ in verb (POST or PUT), in path
 * and in headers, the update using jsonHeaders() where creation uses jsonHeadersWithAccept().
 */
#include "services/others/employee_service.h"

#include "services/api_core.h"
#include "support/decimal.h"

using namespace Qt::StringLiterals;

namespace employee_service {
namespace {

// Every field goes out as a string: the rate through decimal::toWire(), and isExternal through
// std::to_string, so 1 is sent as "1" and 0 as "0".
nlohmann::ordered_json bodyOf(const EmployeeFields &fields)
{
    nlohmann::ordered_json json;
    json["name"] = fields.name.toStdString();
    json["phone"] = fields.phone.toStdString();
    json["email"] = fields.email.toStdString();
    json["address"] = fields.address.toStdString();
    json["role"] = fields.role.toStdString();
    json["type"] = fields.type.toStdString();
    json["salary_rate"] = decimal::toWire(fields.salaryRate).toStdString();
    json["payment_cycle"] = fields.paymentCycle.toStdString();
    json["is_external"] = std::to_string(fields.isExternal);
    return json;
}

// Shared by creation and update. The saved employee is read from "employee" on 200, and texts from
// "message" on 400 and 404.
api::StatusTable<Employee> savedEmployeeTable()
{
    return {api::recordSuccess<Employee>(200, "employee"), api::failureText<Employee>(400, "message"),
            api::fixedFailure<Employee>(401, failure::authorisation), api::failureText<Employee>(404, "message")};
}

} // namespace

QCoro::Task<ApiResponse<QList<Employee>>> getEmployees()
{
    auto build = [](const api::Session &session) {
        return api::Request{"GET",
                            api::address(u"/employees/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    // The list is read from "employees" on 200; the atelier id in the path comes from the session.
    api::StatusTable<QList<Employee>> table{api::listSuccess<Employee>(200, "employees"),
                                            api::fixedFailure<QList<Employee>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<Employee>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Employee>> addEmployee(QString name, QString phone, QString email, QString address,
                                               QString role, QString type, double salaryRate, QString paymentCycle,
                                               int isExternal)
{
    // The fields are copied into the lambda, so they outlive the caller's arguments while the
    // coroutine waits.
    const EmployeeFields fields{name, phone, email, address, role, type, salaryRate, paymentCycle, isExternal};
    auto build = [fields](const api::Session &session) {
        return api::Request{"POST", api::address(u"/employees"_s), api::jsonHeadersWithAccept(session.token),
                            api::JsonBody{bodyOf(fields)}};
    };
    co_return co_await api::perform<Employee>(api::Needs::Token, build, savedEmployeeTable());
}

QCoro::Task<ApiResponse<Employee>> updateEmployee(int employeeId, QString name, QString phone, QString email,
                                                  QString address, QString role, QString type, double salaryRate,
                                                  QString paymentCycle, int isExternal)
{
    const EmployeeFields fields{name, phone, email, address, role, type, salaryRate, paymentCycle, isExternal};
    // The id names the employee in the path, not in the body.
    auto build = [employeeId, fields](const api::Session &session) {
        return api::Request{"PUT", api::address(u"/employees/"_s + QString::number(employeeId)),
                            api::jsonHeaders(session.token), api::JsonBody{bodyOf(fields)}};
    };
    co_return co_await api::perform<Employee>(api::Needs::Token, build, savedEmployeeTable());
}

} // namespace employee_service
