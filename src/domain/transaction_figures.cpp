/*
 * Reads transactions into the figures and texts of the transaction screens. A Ledger reads each
 * transaction's day, total, paid amount and kind once. It also flattens every transaction's
 * installments into one payments array, which each entry addresses by a first index and a count.
 * Ledger::of and Ledger::prepare go through one shared MadePerList slot. listed walks a ledger
 * under a kind filter and a Period and returns ledger indices with totals, relying on the
 * transaction's day or its payments' days. The remaining functions turn codes into French labels,
 * tile titles and tones.
 */
#include "domain/transaction_figures.h"

#include "models/customer.h"
#include "models/employee.h"
#include "models/order.h"
#include "support/dates.h"
#include "support/decimal.h"
#include "support/made_per_list.h"

using namespace Qt::StringLiterals;

// An unknown category comes back unchanged, and an empty one stays empty.
QString mapCategoryToFr(const QString &category)
{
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

// Any change to Entry that alters its size stops the build here.
static_assert(sizeof(Ledger::Entry) == 32);

namespace {

// Absent and unreadable amounts both count as 0.
double readAmount(const OptionalText &text)
{
    return text ? decimal::readOrZero(*text) : 0.0;
}

QString orDash(const OptionalText &text)
{
    return text ? *text : u"-"_s;
}

} // namespace

bool Period::isToday(QDate today) const
{
    // A period covering everything is never "today", even when its dates are today's.
    return !all && start == today && end == today;
}

// The checks run in order: all, today, a single day, then a range whose start omits the year.
QString Period::label(QDate today) const
{
    if (all)
        return u"Toutes les périodes"_s;
    if (isToday(today))
        return u"Aujourd'hui, "_s + start.toString(u"dd/MM/yyyy"_s);
    if (start == end)
        return start.toString(u"dd/MM/yyyy"_s);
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

Ledger::Ledger(const QList<Transaction> &transactions) : m_transactions(transactions)
{
    // An absent or unreadable date becomes an invalid QDate.
    const auto dayOf
        = [](const OptionalText &text) { return text ? dates::readLenient(*text).value_or(QDate()) : QDate(); };
    m_entries.reserve(std::size_t(transactions.size()));
    // Read through the shared list: a loop over the member itself would copy every record.
    for (const Transaction &transaction : std::as_const(m_transactions)) {
        Entry entry;
        entry.day = dayOf(transaction.transactionDate);
        entry.total = totalAmount(transaction);
        entry.paid = paidAmount(transaction);
        entry.income = isIncome(transaction);
        entry.expense = isExpense(transaction);
        // Taken before this transaction's installments are appended: with 2 and then 3
        // installments, the entries start at 0 and at 2.
        entry.firstPayment = quint32(m_payments.size());
        if (transaction.payments) {
            entry.paymentCount = quint32(transaction.payments->size());
            for (const PaymentInstallment &payment : *transaction.payments)
                m_payments.push_back({dayOf(payment.paymentDate), readAmount(payment.amountPaid)});
        }
        m_entries.push_back(entry);
    }
}

namespace {

// A function-local static, so of and prepare share one slot.
MadePerList<Transaction, Ledger> &ledgerSlot()
{
    static MadePerList<Transaction, Ledger> slot;
    return slot;
}

std::shared_ptr<const Ledger> makeLedger(const QList<Transaction> &transactions)
{
    return std::make_shared<const Ledger>(transactions);
}

} // namespace

std::shared_ptr<const Ledger> Ledger::of(const QList<Transaction> &transactions)
{
    return ledgerSlot().of(transactions, &makeLedger);
}

void Ledger::prepare(const QList<Transaction> *transactions)
{
    ledgerSlot().prepare(transactions, &makeLedger);
}

bool matchesPeriod(const Ledger &ledger, const Ledger::Entry &entry, const Period &period)
{
    // A transaction matches when its own day or the day of any one of its installments falls in
    // the period.
    if (period.all || period.contains(entry.day))
        return true;
    for (qsizetype k = 0; k < entry.paymentCount; ++k) {
        if (period.contains(ledger.payment(entry, k).day))
            return true;
    }
    return false;
}

double paidInPeriod(const Ledger &ledger, const Ledger::Entry &entry, const Period &period)
{
    if (period.all)
        return entry.paid;
    // With installments, only those dated inside the period count, not the recorded paid amount.
    // For 60 and 40 paid where only the 40 falls inside, the result is 40.
    if (entry.paymentCount > 0) {
        double sum = 0;
        for (qsizetype k = 0; k < entry.paymentCount; ++k) {
            const Ledger::Payment &payment = ledger.payment(entry, k);
            if (period.contains(payment.day))
                sum += payment.amount;
        }
        return sum;
    }
    // Without installments, the whole paid amount counts only if the transaction's day is inside.
    return period.contains(entry.day) ? entry.paid : 0.0;
}

Listing listed(const Ledger &ledger, const QString &filter, const Period &period)
{
    // Any filter other than these two lists both kinds.
    const bool incomesOnly = filter == incomeFilter;
    const bool expensesOnly = filter == expenseFilter;
    Listing listing;
    for (qsizetype i = 0; i < ledger.size(); ++i) {
        const Ledger::Entry &entry = ledger.entry(i);
        if ((incomesOnly && !entry.income) || (expensesOnly && !entry.expense) || !matchesPeriod(ledger, entry, period))
            continue;
        // Rows hold ledger indices, which stay valid only for this ledger.
        listing.rows.push_back(i);
        Totals &sums = listing.totals;
        if (entry.income) {
            sums.received += paidInPeriod(ledger, entry, period);
            // The amount still to collect is taken from the whole totals, not the period. An
            // overpayment, such as 100 due and 130 paid, adds nothing.
            const double due = entry.total - entry.paid;
            if (due > 0)
                sums.toCollect += due;
        } else if (entry.expense) {
            sums.spent += paidInPeriod(ledger, entry, period);
        }
    }
    return listing;
}

QString tileTitle(const Transaction &transaction)
{
    const QString category = transaction.category.value_or(QString());
    const QString label = mapCategoryToFr(category);
    // A salary title adds the employee's name; a sale title adds the order reference and, when
    // there is a customer, the customer's name. Missing texts show "-", and a missing employee or
    // order leaves just the label.
    if (category == u"salary"_s) {
        if (const Employee *employee = transaction.relatedEmployee())
            return label + u" / "_s + orDash(employee->name);
    } else if (category == u"sale"_s) {
        if (const Order *order = transaction.relatedOrder()) {
            QString title = label + u" / "_s + orDash(order->ref);
            if (order->customer)
                title += u" / "_s + orDash(order->customer->name);
            return title;
        }
    }
    return label;
}

namespace {

// An absent status gives an empty, neutral look; an unknown status is shown as it stands, also
// neutral.
StatusLook statusLook(const OptionalText &status, const QString &partialLabel)
{
    if (!status)
        return {QString(), Tone::neutral};
    if (*status == u"paid"_s)
        return {u"Payée"_s, Tone::positive};
    if (*status == u"partially_paid"_s)
        return {partialLabel, Tone::caution};
    if (*status == u"unpaid"_s)
        return {u"Impayée"_s, Tone::negative};
    if (*status == u"pending"_s)
        return {u"En attente"_s, Tone::neutral};
    return {*status, Tone::neutral};
}

} // namespace

// The tile and file looks differ only in the partial-payment label.
StatusLook tileStatus(const OptionalText &status)
{
    return statusLook(status, u"Partielle"_s);
}

StatusLook fileStatus(const OptionalText &status)
{
    return statusLook(status, u"Partiellement payée"_s);
}

} // namespace transaction_figures
