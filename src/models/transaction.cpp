/*
 * Reads a Transaction from a JSON object and gives typed access to the record it concerns.
 * fromJson reads related_type first and hands it to readRelated, which picks the factory for
 * "related" and stores the result behind a shared pointer in the Related variant. The remaining
 * fields, item lines and payments follow. relatedOrder and relatedEmployee look inside that
 * variant, and isPendingStatus classifies a status code.
 */
#include "models/transaction.h"

#include "models/employee.h"
#include "models/order.h"

using namespace Qt::StringLiterals;

namespace {

// The related record is read by the factory that the related type names, exactly "Order" (as a related order) or
// "Employee"; for any other type "related" is left unexamined.
Transaction::Related readRelated(const json::Fields &fields, const OptionalText &relatedType)
{
    // The comparison is exact: "order" in lower case matches neither branch, and the variant stays
    // empty.
    if (relatedType == u"Order"_s) {
        // A related type of "Order" with no object under "related" falls through to the empty
        // variant below rather than failing.
        if (auto value = json::readObjectValue(fields, "related"))
            return std::make_shared<const Order>(Order::relatedFromJson(*value));
    } else if (relatedType == u"Employee"_s) {
        if (auto employee = json::readSharedRecord<Employee>(fields, "related"))
            return employee;
    }
    return {};
}

} // namespace

const Order *Transaction::relatedOrder() const
{
    // get_if gives null when the variant holds the empty state or the employee, so an Employee
    // transaction yields null here.
    const auto *order = std::get_if<std::shared_ptr<const Order>>(&related);
    return order ? order->get() : nullptr;
}

const Employee *Transaction::relatedEmployee() const
{
    const auto *employee = std::get_if<std::shared_ptr<const Employee>>(&related);
    return employee ? employee->get() : nullptr;
}

Transaction Transaction::fromJson(json::Object object)
{
    const json::Fields fields(object);
    Transaction transaction;
    // related_type must be read before readRelated, because it chooses which factory reads
    // "related".
    transaction.relatedType = json::readText(fields, "related_type");
    transaction.related = readRelated(fields, transaction.relatedType);
    transaction.id = json::readInteger(fields, "id");
    transaction.type = json::readText(fields, "type");
    transaction.relatedId = json::readInteger(fields, "related_id");
    transaction.category = json::readText(fields, "category");
    transaction.amount = json::readTextForm(fields, "amount");
    transaction.discount = json::readTextForm(fields, "discount");
    json::discardText(fields, "discount_comment");
    transaction.currency = json::readText(fields, "currency");
    transaction.status = json::readText(fields, "status");
    transaction.paidAmount = json::readTextForm(fields, "paid_amount");
    transaction.paymentMethod = json::readText(fields, "payment_method");
    transaction.transactionDate = json::readText(fields, "transaction_date");
    transaction.notes = json::readText(fields, "notes");
    json::discardInteger(fields, "is_canceled");
    json::discardText(fields, "created_at");
    transaction.transactionItems = json::readRecordList<TransactionItem>(fields, "transaction_items");
    transaction.payments = json::readRecordList<PaymentInstallment>(fields, "payments");
    return transaction;
}

// This is an exact, case-sensitive match on three codes: "paid" or "Pending" gives false.
bool isPendingStatus(const OptionalText &status)
{
    return status == u"pending"_s || status == u"unpaid"_s || status == u"partially_paid"_s;
}
