#pragma once

#include "models/employee.h"
#include "providers/list_notifier.h"

// The workshop's employees.
class EmployeeNotifier final : public ListNotifier<Employee>
{
    Q_OBJECT
public:
    explicit EmployeeNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllEmployees() { return load(); }
};

// The employee with one id, picked from employeeProvider(): the empty record while the list loads or has failed, or
// when it holds no such employee.
class SingleEmployeeNotifier final : public SingleRecordNotifier<Employee>
{
    Q_OBJECT
public:
    using SingleRecordNotifier::SingleRecordNotifier;
};

// The application-wide holder, created (and loading) on first use.
EmployeeNotifier &employeeProvider();
// The family's member for `employeeId`, created on first use and kept; it follows every change of the list.
SingleEmployeeNotifier &singleEmployeeProvider(int employeeId);
