#pragma once

#include "models/api_response.h"
#include "models/employee.h"

#include <QCoroTask>

namespace employee_service {

// What a creation or an update of an employee sends.
struct EmployeeFields
{
    QString name;
    QString phone;
    QString email;
    QString address;
    QString role;
    QString type;
    double salaryRate = 0;
    QString paymentCycle;
    int isExternal = 0;
};

// The workshop's employees, with the transactions of their pay.
QCoro::Task<ApiResponse<QList<Employee>>> getEmployees();
// `type` and `paymentCycle` are codes ("salary", "monthly", ...); `isExternal` is 1 or 0.
QCoro::Task<ApiResponse<Employee>> addEmployee(QString name, QString phone, QString email, QString address,
                                               QString role, QString type, double salaryRate, QString paymentCycle,
                                               int isExternal);
QCoro::Task<ApiResponse<Employee>> updateEmployee(int employeeId, QString name, QString phone, QString email,
                                                  QString address, QString role, QString type, double salaryRate,
                                                  QString paymentCycle, int isExternal);

} // namespace employee_service
