/*
 * Builds a PaymentInstallment from a JSON object: amount_paid goes through readTextForm, and
 * payment_date and payment_method through readText, each field being stored.
 */
#include "models/payment_installment.h"

PaymentInstallment PaymentInstallment::fromJson(json::Object object)
{
    const json::Fields fields(object);
    PaymentInstallment installment;
    installment.id = json::readInteger(fields, "id");
    installment.amountPaid = json::readTextForm(fields, "amount_paid");
    installment.paymentDate = json::readText(fields, "payment_date");
    installment.paymentMethod = json::readText(fields, "payment_method");
    return installment;
}
