/*
 * Reads an employee and the transactions of its pay from one JSON object.
 */
#include "models/employee.h"

Employee Employee::fromJson(json::Object object)
{
    const json::Fields fields(object);
    Employee employee;
    employee.id = json::readInteger(fields, "id");
    employee.name = json::readText(fields, "name");
    employee.phone = json::readText(fields, "phone");
    employee.email = json::readText(fields, "email");
    employee.address = json::readText(fields, "address");
    employee.role = json::readText(fields, "role");
    employee.type = json::readText(fields, "type");
    // The rate keeps the scalar's text form, so a missing or null rate reads as the text "null"
    // and 25000 reads "25000".
    employee.salaryRate = json::readTextForm(fields, "salary_rate");
    employee.paymentCycle = json::readText(fields, "payment_cycle");
    employee.transactions = json::readRecordList<Transaction>(fields, "transactions");
    // Flags must be integers; a JSON boolean throws.
    employee.isExternal = json::readInteger(fields, "is_external");
    employee.isActive = json::readInteger(fields, "is_active");
    return employee;
}
