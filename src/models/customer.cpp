/*
 * Reads a customer, with its measurement profiles and transactions as nested record lists, from
 * one JSON object.
 */
#include "models/customer.h"

Customer Customer::fromJson(json::Object object)
{
    // Short texts are shared across records while a text-sharing scope is active on this thread.
    const json::Fields fields(object);
    Customer customer;
    customer.id = json::readInteger(fields, "id");
    customer.name = json::readText(fields, "name");
    customer.phone = json::readText(fields, "phone");
    customer.email = json::readText(fields, "email");
    customer.company = json::readText(fields, "company");
    customer.address = json::readText(fields, "address");
    customer.notes = json::readText(fields, "notes");
    customer.measurementProfiles = json::readRecordList<MeasurementProfile>(fields, "measurement_profiles");
    customer.transactions = json::readRecordList<Transaction>(fields, "transactions");
    return customer;
}
