#pragma once

#include "models/transaction.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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

    // The day read from a date text (any of the lenient forms) lies within the period. No date is never in.
    bool contains(const std::optional<QString> &dateText) const;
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

// The transaction's own date or one of its instalments' dates lies in the period (always, with no period).
bool matchesPeriod(const Transaction &transaction, const Period &period);
// What was paid within the period: with no period the paid amount; else the instalments paid within it when there
// are any, else the paid amount when the transaction's own date is in the period.
double paidInPeriod(const Transaction &transaction, const Period &period);
// The instalments to show on a tile: all of them with no period, else those paid within it.
QList<PaymentInstallment> instalmentsShown(const Transaction &transaction, const Period &period);

// The transactions of the direction filter and the period, in their order.
QList<Transaction> listed(const QList<Transaction> &transactions, const QString &filter, const Period &period);

struct Totals
{
    double received = 0;
    double spent = 0;
    double toCollect = 0; // what the listed incomes still owe, whatever the period
    double balance() const { return received - spent; }
};
Totals totals(const QList<Transaction> &listedTransactions, const Period &period);

// The tile's title: the category label, with the employee for a salary and the order and customer for a sale.
QString tileTitle(const Transaction &transaction);

struct StatusLook
{
    QString label;
    QColor colour;
};
// The status badge of a tile ("partially_paid" reads "Partielle").
StatusLook tileStatus(const std::optional<QString> &status);
// The status of the transaction file ("partially_paid" reads "Partiellement payée").
StatusLook fileStatus(const std::optional<QString> &status);

} // namespace transaction_figures
