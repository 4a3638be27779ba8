#pragma once

#include "domain/tone.h"
#include "models/transaction.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The French label of a transaction category code: "sale" → "Prestation de service", ...; any other code is its
// own label ("" for an absent category).
QString mapCategoryToFr(const QString &category);

// What the transactions tab lists and counts: the direction filter and the period, and the amounts derived from a
// transaction for that period.
namespace transaction_figures {

// A period of whole days, both ends included; `all` means no period applies (the days are kept meanwhile).
struct Period
{
    bool all = false;
    QDate start;
    QDate end;

    // The day lies within the period; an invalid day (no date, or one that could not be read) never does.
    bool contains(QDate day) const { return day.isValid() && day >= start && day <= end; }
    // Not in all-periods mode, and both ends are `today`.
    bool isToday(QDate today) const;
    // "Toutes les périodes", "Aujourd'hui, 15/03/2024", "15/03/2024" or "01/03 → 15/03/2024".
    QString label(QDate today) const;
};

// The direction filters, in the order of their chips.
inline const QString allFilter = QStringLiteral("Toutes");
inline const QString incomeFilter = QStringLiteral("Entrées");
inline const QString expenseFilter = QStringLiteral("Sorties");

double totalAmount(const Transaction &transaction);
double paidAmount(const Transaction &transaction);
bool isIncome(const Transaction &transaction);
bool isExpense(const Transaction &transaction);

// The transactions of the tab with what a period or a filter looks at (the days in any of the lenient forms, the
// amounts, the direction) read once when the list arrives, so that changing the period or the filter only compares.
class Ledger
{
public:
    struct Payment
    {
        QDate day; // invalid when absent or unreadable
        double amount = 0;
    };
    // 32 bytes: the ledger is held for as long as its list.
    struct Entry
    {
        QDate day; // the transaction's own date, invalid when absent or unreadable
        double total = 0;
        double paid = 0;
        quint32 firstPayment = 0; // into payments(), in the transaction's order
        quint32 paymentCount : 30 = 0;
        quint32 income : 1 = 0;
        quint32 expense : 1 = 0;
    };

    Ledger() = default;
    explicit Ledger(const QList<Transaction> &transactions);
    // The ledger of the list a holder keeps: the one made or prepared last serves again for as long as that very
    // list is shown (every screen shares it, none copies it); a new list gets a new ledger.
    static std::shared_ptr<const Ledger> of(const QList<Transaction> &transactions);
    // Reads the list the holder now keeps into its ledger on a worker thread, so that the screen that lists it
    // first finds it made; none (null) lets the ledger kept go, and the list it was made of with it.
    static void prepare(const QList<Transaction> *transactions);

    // The list it was read from.
    const QList<Transaction> &list() const { return m_transactions; }
    qsizetype size() const { return m_transactions.size(); }
    const Transaction &transaction(qsizetype i) const { return m_transactions.at(i); }
    const Entry &entry(qsizetype i) const { return m_entries[std::size_t(i)]; }
    const Payment &payment(const Entry &entry, qsizetype k) const
    {
        return m_payments[std::size_t(entry.firstPayment + k)];
    }

private:
    QList<Transaction> m_transactions;
    std::vector<Entry> m_entries;
    std::vector<Payment> m_payments;
};

// The transaction's own date or one of its instalments' dates lies in the period (always, with no period).
bool matchesPeriod(const Ledger &ledger, const Ledger::Entry &entry, const Period &period);
// What was paid within the period: with no period the paid amount; else the instalments paid within it when there
// are any, else the paid amount when the transaction's own date is in the period.
double paidInPeriod(const Ledger &ledger, const Ledger::Entry &entry, const Period &period);
// The instalment is shown on a tile: all of them with no period, else those paid within it.
inline bool instalmentShown(const Ledger::Payment &payment, const Period &period)
{
    return period.all || period.contains(payment.day);
}

struct Totals
{
    double received = 0;
    double spent = 0;
    double toCollect = 0; // what the listed incomes still owe, whatever the period
    double balance() const { return received - spent; }
};

// What the tab lists for a direction filter and a period: the ledger's indices of the transactions kept, in their
// order, and their totals.
struct Listing
{
    std::vector<qsizetype> rows;
    Totals totals;
};
Listing listed(const Ledger &ledger, const QString &filter, const Period &period);

// The tile's title: the category label, with the employee for a salary and the order and customer for a sale.
QString tileTitle(const Transaction &transaction);

// A status as a badge shows it: its label, in the colour of its tone.
struct StatusLook
{
    QString label;
    Tone tone = Tone::neutral;
};
// The status badge of a tile ("partially_paid" reads "Partielle").
StatusLook tileStatus(const OptionalText &status);
// The status of the transaction file ("partially_paid" reads "Partiellement payée").
StatusLook fileStatus(const OptionalText &status);

} // namespace transaction_figures
