/*
 * Binds the employee list holder to the employee service's fetch. Single-employee members are
 * picked from that same application-wide list.
 */
#include "providers/employee_provider.h"

#include "services/others/employee_service.h"

EmployeeNotifier::EmployeeNotifier(QObject *parent) : ListNotifier(&employee_service::getEmployees, parent) { }

EmployeeNotifier &employeeProvider()
{
    return watchList<EmployeeNotifier>();
}

SingleEmployeeNotifier &singleEmployeeProvider(int employeeId)
{
    return watchRecord<SingleEmployeeNotifier, EmployeeNotifier>(employeeId);
}
