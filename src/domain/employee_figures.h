#pragma once

#include "models/employee.h"
#include "support/decimal.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What the employee list and the employee file show of an employee: the labels of its codes and the figures drawn
// from the transactions of its pay. Amounts are read from the records' text, an absent or unreadable one counting 0.
namespace employee_figures {

// "salary" → "Salarié", "contractor" → "Entrepreneur", "hourly" → "Honoraire", any other code itself ("" when
// absent).
QString typeLabel(const OptionalText &type);
// "monthly" → "Par mois", "weekly" → "Par semaine", any other code itself ("" when absent).
QString cycleLabel(const OptionalText &cycle);

// The choices the entry and edit forms offer, in their order, and the codes they are sent as.
inline const QStringList typeChoices{QStringLiteral("Salarié"), QStringLiteral("Entrepreneur")};
inline const QStringList cycleChoices{QStringLiteral("Par mois"), QStringLiteral("Par semaine")};
// "Salarié" → "salary", "Entrepreneur" → "contractor", "Honoraire" → "hourly", any other label "".
QString typeCodeOf(const QString &label);
// "Par mois" → "monthly", "Par semaine" → "weekly", any other label "".
QString cycleCodeOf(const QString &label);

using decimal::amountOf;

struct Figures
{
    double paid = 0; // every transaction's paid amount, whatever its status
    double due = 0; // every transaction's amount
    int pending = 0;
};
Figures figuresOf(const QList<Transaction> &transactions);
// The transactions of an employee (none when the list is absent).
const QList<Transaction> &transactionsOf(const Employee &employee);

// The card's rate: nothing when the employee has no rate or the text "0"; else the rate rounded to whole units, or
// "-" when it is not a number, followed by " FCFA".
OptionalText cardRate(const OptionalText &salaryRate);
// The file's "Taux de salaire": the rate rounded to whole units, 0 when absent or not a number, and " FCFA".
QString contractRate(const OptionalText &salaryRate);

// "1 transaction en attente", "3 transactions en attente"; empty below 1.
QString pendingTransactions(int count);
// "1 paiement en attente ou incomplet", "3 paiements en attente ou incomplets"; empty below 1.
QString pendingPayments(int count);

// The pay history newest first: by the day each transaction's date denotes ("dd/MM/yyyy", else ISO), those whose
// date cannot be read (or is absent) last; transactions of one day keep the order of the list.
// The positions of the transactions in that order.
std::vector<qsizetype> historyOrder(const QList<Transaction> &transactions);

} // namespace employee_figures
