/*
 * Derives the figures the transactions tab shows from raw transactions: French category labels,
 * whether a date falls in a period, paid and due amounts, the filtered listing and its totals,
 * tile titles and status badges. Amounts arrive as optional texts, and an absent one counts as
 * zero. Dates are read leniently, and a date that gives no valid day is never in a period. A
 * period with `all` set skips every date test, so the listing keeps every transaction of the
 * filter and totals count each paid amount whole. totals() sums only the list it is given,
 * normally the output of listed().
 */
#include "views/finance/transaction_figures.h"

#include "models/customer.h"
#include "models/employee.h"
#include "models/order.h"
#include "support/dates.h"
#include "support/decimal.h"
#include "views/theme.h"

using namespace Qt::StringLiterals;

QString mapCategoryToFr(const QString &category)
{
    // Matching is exact and case-sensitive, so "Sale" comes back unchanged.
    if (category == u"sale"_s)
        return u"Prestation de service"_s;
    if (category == u"purchase"_s)
        return u"Achat"_s;
    if (category == u"salary"_s)
        return u"Salaire"_s;
    if (category == u"contractor_payment"_s)
        return u"Paiement entrepreneur"_s;
    if (category == u"refund"_s)
        return u"Remboursement"_s;
    if (category == u"other"_s)
        return u"Autre"_s;
    return category;
}

namespace transaction_figures {
namespace {

double readAmount(const std::optional<QString> &text)
{
    // An absent text reads as 0, so a transaction with no amount adds nothing to any sum.
    return text ? decimal::readOrZero(*text) : 0.0;
}

QString orDash(const std::optional<QString> &text)
{
    return text ? *text : u"-"_s;
}

} // namespace

bool Period::contains(const std::optional<QString> &dateText) const
{
    if (!dateText)
        return false;
    const std::optional<QDate> day = dates::readLenient(*dateText);
    // The lenient reader may give an invalid QDate, so validity is checked before comparing. Both
    // bounds are inclusive, so a one-day period contains exactly that day.
    return day && day->isValid() && *day >= start && *day <= end;
}

bool Period::isToday(QDate today) const
{
    return !all && start == today && end == today;
}

QString Period::label(QDate today) const
{
    if (all)
        return u"Toutes les périodes"_s;
    // Today is checked before the single-day case, so a one-day period on today gets the
    // "Aujourd'hui" prefix.
    if (isToday(today))
        return u"Aujourd'hui, "_s + start.toString(u"dd/MM/yyyy"_s);
    if (start == end)
        return start.toString(u"dd/MM/yyyy"_s);
    // A range drops the year from its start even when the two years differ. For example, 1 to 15
    // March 2024 gives "01/03 → 15/03/2024".
    return start.toString(u"dd/MM"_s) + u" → "_s + end.toString(u"dd/MM/yyyy"_s);
}

double totalAmount(const Transaction &transaction)
{
    return readAmount(transaction.amount);
}

double paidAmount(const Transaction &transaction)
{
    return readAmount(transaction.paidAmount);
}

bool isIncome(const Transaction &transaction)
{
    return transaction.type == u"income"_s;
}

bool isExpense(const Transaction &transaction)
{
    return transaction.type == u"expense"_s;
}

bool matchesPeriod(const Transaction &transaction, const Period &period)
{
    // The transaction's own date is tried first. Only when it is outside the period can an
    // instalment date bring the transaction in, so an old sale paid this week still lists.
    if (period.all || period.contains(transaction.transactionDate))
        return true;
    for (const PaymentInstallment &payment : transaction.payments.value_or(QList<PaymentInstallment>())) {
        if (period.contains(payment.paymentDate))
            return true;
    }
    return false;
}

double paidInPeriod(const Transaction &transaction, const Period &period)
{
    if (period.all)
        return paidAmount(transaction);
    const QList<PaymentInstallment> payments = transaction.payments.value_or(QList<PaymentInstallment>());
    // When instalments exist, they alone decide, even if the transaction's own date is in the
    // period. For example, 3000 paid as 1000 in February and 2000 in March gives 2000 for March.
    // With no instalments, the whole paid amount falls on the transaction date.
    if (!payments.isEmpty()) {
        double sum = 0;
        for (const PaymentInstallment &payment : payments) {
            if (period.contains(payment.paymentDate))
                sum += readAmount(payment.amountPaid);
        }
        return sum;
    }
    return period.contains(transaction.transactionDate) ? paidAmount(transaction) : 0.0;
}

QList<PaymentInstallment> instalmentsShown(const Transaction &transaction, const Period &period)
{
    const QList<PaymentInstallment> payments = transaction.payments.value_or(QList<PaymentInstallment>());
    // With no period the list is returned as received; absent payments give an empty list.
    if (period.all)
        return payments;
    QList<PaymentInstallment> shown;
    for (const PaymentInstallment &payment : payments) {
        if (period.contains(payment.paymentDate))
            shown.append(payment);
    }
    return shown;
}

QList<Transaction> listed(const QList<Transaction> &transactions, const QString &filter, const Period &period)
{
    QList<Transaction> kept;
    for (const Transaction &transaction : transactions) {
        // The income and expense filters drop the other type. Any other filter text, allFilter
        // included, keeps every type, even one that is neither income nor expense.
        if (filter == incomeFilter && !isIncome(transaction))
            continue;
        if (filter == expenseFilter && !isExpense(transaction))
            continue;
        if (matchesPeriod(transaction, period))
            kept.append(transaction);
    }
    return kept;
}

Totals totals(const QList<Transaction> &listedTransactions, const Period &period)
{
    Totals sums;
    for (const Transaction &transaction : listedTransactions) {
        if (isIncome(transaction)) {
            sums.received += paidInPeriod(transaction, period);
            // What is still owed counts in full whatever the period, and an overpaid income adds
            // nothing rather than reducing the sum. For example, total 5000 and paid 2000 gives
            // 3000.
            const double due = totalAmount(transaction) - paidAmount(transaction);
            if (due > 0)
                sums.toCollect += due;
        } else if (isExpense(transaction)) {
            // A transaction of any other type adds to no sum.
            sums.spent += paidInPeriod(transaction, period);
        }
    }
    return sums;
}

QString tileTitle(const Transaction &transaction)
{
    const QString category = transaction.category.value_or(QString());
    const QString label = mapCategoryToFr(category);
    // Only the salary and sale categories get a suffix, and only when the related employee or
    // order is present; otherwise the bare label is returned.
    if (category == u"salary"_s) {
        if (const Employee *employee = transaction.relatedEmployee())
            return label + u" / "_s + orDash(employee->name);
    } else if (category == u"sale"_s) {
        if (const Order *order = transaction.relatedOrder()) {
            QString title = label + u" / "_s + orDash(order->ref);
            // The customer part is added only when the order has a customer; a customer with no
            // name shows "-".
            if (order->customer)
                title += u" / "_s + orDash(order->customer->name);
            return title;
        }
    }
    return label;
}

namespace {

StatusLook statusLook(const std::optional<QString> &status, const QString &partialLabel)
{
    // Both status texts share this mapping and differ only in the partially paid label. No status
    // gives an empty grey label, and an unknown code shows as itself in grey.
    if (!status)
        return {QString(), colours::grey};
    if (*status == u"paid"_s)
        return {u"Payée"_s, colours::green};
    if (*status == u"partially_paid"_s)
        return {partialLabel, colours::orange};
    if (*status == u"unpaid"_s)
        return {u"Impayée"_s, colours::red};
    if (*status == u"pending"_s)
        return {u"En attente"_s, colours::grey};
    return {*status, colours::grey};
}

} // namespace

StatusLook tileStatus(const std::optional<QString> &status)
{
    return statusLook(status, u"Partielle"_s);
}

StatusLook fileStatus(const std::optional<QString> &status)
{
    return statusLook(status, u"Partiellement payée"_s);
}

} // namespace transaction_figures
