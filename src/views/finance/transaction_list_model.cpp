#include "views/finance/transaction_list_model.h"

#include "support/decimal.h"
#include "support/money_text.h"
#include "views/icons.h"
#include "views/theme.h"

using namespace Qt::StringLiterals;
namespace figures = transaction_figures;

TransactionTile TransactionTile::of(const Transaction &transaction, const figures::Period &period)
{
    TransactionTile tile;
    tile.id = transaction.id.value_or(0);
    tile.income = figures::isIncome(transaction);
    tile.colour = tile.income ? colours::green : colours::red;
    tile.arrow = tile.income ? icons::arrowDownward : icons::arrowUpward;
    tile.title = figures::tileTitle(transaction);
    tile.date = transaction.transactionDate.value_or(u"-"_s);
    tile.status = figures::tileStatus(transaction.status);

    const double total = figures::totalAmount(transaction);
    const double paid = figures::paidAmount(transaction);
    const double inPeriod = figures::paidInPeriod(transaction, period);
    tile.amount = (tile.income ? u"+"_s : u"-"_s) + money_text::wholeFcfa(inPeriod);
    QStringList detail;
    if (!period.all && inPeriod != paid)
        detail.append(u"total : "_s + money_text::wholeUnits(paid));
    if (inPeriod != total)
        detail.append(u"/ "_s + money_text::wholeUnits(total));
    tile.detail = detail.join(u' ');

    const QList<PaymentInstallment> shown = figures::instalmentsShown(transaction, period);
    if (transaction.payments.value_or(QList<PaymentInstallment>()).size() > 1 && !shown.isEmpty()) {
        tile.instalmentsHeading = (period.all ? u"Versements ("_s : u"Versements sur la période ("_s)
            + QString::number(shown.size()) + u")"_s;
        for (const PaymentInstallment &payment : shown) {
            tile.instalments.append(
                {payment.paymentDate.value_or(u"-"_s), payment.paymentMethod,
                 money_text::wholeFcfa(decimal::readOrZero(payment.amountPaid.value_or(QString())))});
        }
    }

    if (paid == 0 && tile.income)
        tile.warnings.append({u"Non encaissé"_s, colours::red});
    if (paid > 0 && paid < total) {
        tile.warnings.append(
            {u"Partiel : "_s + money_text::wholeUnits(paid) + u" / "_s + money_text::wholeUnits(total) + u" FCFA"_s,
             colours::orange});
    }
    return tile;
}

QString TransactionTile::accessibleText() const
{
    QStringList parts{title, date};
    if (!status.label.isEmpty())
        parts.append(status.label);
    parts.append(amount);
    if (!detail.isEmpty())
        parts.append(detail);
    if (!instalmentsHeading.isEmpty()) {
        parts.append(instalmentsHeading);
        for (const Instalment &instalment : instalments) {
            QString line = instalment.date;
            if (instalment.method)
                line += u" "_s + *instalment.method;
            parts.append(line + u" "_s + instalment.amount);
        }
    }
    for (const Warning &warning : warnings)
        parts.append(warning.text);
    return parts.join(u", "_s);
}

void TransactionListModel::setTransactions(const QList<Transaction> &listed, const figures::Period &period)
{
    beginResetModel();
    m_tiles.clear();
    m_tiles.reserve(listed.size());
    for (const Transaction &transaction : listed)
        m_tiles.append(TransactionTile::of(transaction, period));
    endResetModel();
}

int TransactionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant TransactionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tiles.size())
        return {};
    const TransactionTile &tile = m_tiles.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return tile.title;
    case Qt::AccessibleTextRole:
        return tile.accessibleText();
    default:
        return {};
    }
}
