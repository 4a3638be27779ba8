/*
 * Turns employee codes into the French labels the screens show and back again, and derives pay
 * figures and texts from an employee's transactions. The label functions and their reverses map
 * fixed pairs of text. Amounts go through the decimal helpers, so an absent or unreadable amount
 * counts as 0. historyOrder reads each date once into a sort key and returns positions into the
 * list it was given, so that list must stay unchanged while the positions are used.
 */
#include "domain/employee_figures.h"

#include "support/dates.h"
#include "support/decimal.h"
#include "support/money_text.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace employee_figures {

namespace {

// Only counts of 2 and more get the ending: 1 → "", 3 → "s".
QString plural(int count)
{
    return count >= 2 ? u"s"_s : QString();
}

} // namespace

QString typeLabel(const OptionalText &type)
{
    // An absent code equals none of the codes and falls through to value_or, which gives an empty
    // text.
    if (type == u"salary"_s)
        return u"Salarié"_s;
    if (type == u"contractor"_s)
        return u"Entrepreneur"_s;
    if (type == u"hourly"_s)
        return u"Honoraire"_s;
    return type.value_or(QString());
}

QString cycleLabel(const OptionalText &cycle)
{
    if (cycle == u"monthly"_s)
        return u"Par mois"_s;
    if (cycle == u"weekly"_s)
        return u"Par semaine"_s;
    return cycle.value_or(QString());
}

// Reverses typeLabel for its three codes; labels outside them give an empty code.
QString typeCodeOf(const QString &label)
{
    if (label == u"Salarié"_s)
        return u"salary"_s;
    if (label == u"Entrepreneur"_s)
        return u"contractor"_s;
    if (label == u"Honoraire"_s)
        return u"hourly"_s;
    return QString();
}

QString cycleCodeOf(const QString &label)
{
    if (label == u"Par mois"_s)
        return u"monthly"_s;
    if (label == u"Par semaine"_s)
        return u"weekly"_s;
    return QString();
}

// Sums every transaction whatever its status; a transaction counts as pending by its status text
// alone.
Figures figuresOf(const QList<Transaction> &transactions)
{
    Figures figures;
    for (const Transaction &transaction : transactions) {
        figures.paid += amountOf(transaction.paidAmount);
        figures.due += amountOf(transaction.amount);
        figures.pending += isPendingStatus(transaction.status) ? 1 : 0;
    }
    return figures;
}

const QList<Transaction> &transactionsOf(const Employee &employee)
{
    // A static empty list lets the function return a reference even when the employee has none.
    static const QList<Transaction> none;
    return employee.transactions ? *employee.transactions : none;
}

OptionalText cardRate(const OptionalText &salaryRate)
{
    // Only the exact text "0" hides the rate; another spelling of zero goes on to the reader.
    if (!salaryRate || *salaryRate == u"0"_s)
        return std::nullopt;
    const std::optional<double> rate = decimal::read(*salaryRate);
    return (rate ? money_text::wholeUnits(*rate) : u"-"_s) + u" FCFA"_s;
}

QString contractRate(const OptionalText &salaryRate)
{
    return money_text::wholeFcfa(amountOf(salaryRate));
}

QString pendingTransactions(int count)
{
    if (count < 1)
        return QString();
    return QString::number(count) + u" transaction"_s + plural(count) + u" en attente"_s;
}

QString pendingPayments(int count)
{
    if (count < 1)
        return QString();
    const QString s = plural(count);
    // The ending goes on both words: 3 → "3 paiements en attente ou incomplets".
    return QString::number(count) + u" paiement"_s + s + u" en attente ou incomplet"_s + s;
}

std::vector<qsizetype> historyOrder(const QList<Transaction> &transactions)
{
    struct Keyed
    {
        qint64 day; // the Julian day; unreadable dates sort below every real day
        qsizetype position;
    };
    // The smallest value sorts last under the descending order used below.
    constexpr qint64 unreadable = std::numeric_limits<qint64>::min();
    std::vector<Keyed> keys;
    keys.reserve(std::size_t(transactions.size()));
    for (qsizetype i = 0; i < transactions.size(); ++i) {
        qint64 day = unreadable;
        if (const OptionalText &text = transactions[i].transactionDate) {
            // Day-month-year is tried first; ISO is tried only when that fails.
            std::optional<QDate> date = dates::readDayMonthYear(*text);
            if (!date)
                date = dates::readIso(*text);
            if (date && date->isValid())
                day = date->toJulianDay();
        }
        keys.push_back({day, i});
    }
    // The stable sort runs newest first and keeps list order on equal days. With days 10,
    // unreadable, 12 at positions 0, 1, 2, the result is 2, 0, 1.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed &a, const Keyed &b) { return a.day > b.day; });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const Keyed &key : keys)
        order.push_back(key.position);
    return order;
}

} // namespace employee_figures
