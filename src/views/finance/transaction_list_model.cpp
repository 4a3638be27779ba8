/*
 * Turns ledger rows into tile texts and height shapes for the transactions list, and serves them
 * through a Qt list model. setListing replaces the ledger, the row indices into it and the period
 * inside one model reset, dropping every cached tile. tileAt builds a tile on first request and
 * caches it by row, while shapeAt recomputes the shape on each call without building texts. The
 * delegate sizes a row from the shape and paints it from the tile, so TileShape::of and
 * TransactionTile::of must agree on which instalments and warnings appear.
 */
#include "views/finance/transaction_list_model.h"

#include "support/money_text.h"
#include "views/base/icons.h"
#include "views/base/theme.h"

using namespace Qt::StringLiterals;
namespace figures = transaction_figures;

TransactionTile TransactionTile::of(const figures::Ledger &ledger, qsizetype i, const figures::Period &period)
{
    const Transaction &transaction = ledger.transaction(i);
    const figures::Ledger::Entry &entry = ledger.entry(i);
    TransactionTile tile;
    // A transaction with no id gets 0.
    tile.id = transaction.id.value_or(0);
    tile.income = entry.income;
    tile.colour = tile.income ? colours::green : colours::red;
    tile.arrow = tile.income ? icons::arrowDownward : icons::arrowUpward;
    tile.title = figures::tileTitle(transaction);
    tile.date = transaction.transactionDate.value_or(u"-"_s);
    tile.status = figures::tileStatus(transaction.status);

    const double total = entry.total;
    const double paid = entry.paid;
    const double inPeriod = figures::paidInPeriod(ledger, entry, period);
    // The headline is the amount paid within the period, signed by direction, not the transaction
    // total.
    tile.amount = (tile.income ? u"+"_s : u"-"_s) + money_text::wholeFcfa(inPeriod);
    QStringList detail;
    // "total : paid" appears only under a period whose share differs from the whole paid amount,
    // and "/ total" appears whenever the headline differs from the total. For example, total 3000,
    // paid 2000 and 500 in the period gives "total : 2000 / 3000".
    if (!period.all && inPeriod != paid)
        detail.append(u"total : "_s + money_text::wholeUnits(paid));
    if (inPeriod != total)
        detail.append(u"/ "_s + money_text::wholeUnits(total));
    tile.detail = detail.join(u' ');

    const TileShape shape = TileShape::of(ledger, i, period);
    // The box appears only when the shape found more than one instalment with at least one shown,
    // and its heading counts the shown ones.
    if (shape.instalmentLines) {
        tile.instalmentsHeading = (period.all ? u"Versements ("_s : u"Versements sur la période ("_s)
            + QString::number(*shape.instalmentLines) + u")"_s;
        for (qsizetype k = 0; k < entry.paymentCount; ++k) {
            const figures::Ledger::Payment &payment = ledger.payment(entry, k);
            if (!figures::instalmentShown(payment, period))
                continue;
            // Texts come from the transaction's payment list at the same index k as the ledger
            // payment, so both lists must be in the same order.
            const PaymentInstallment &shown = transaction.payments->at(k);
            tile.instalments.append(
                {shown.paymentDate.value_or(u"-"_s), shown.paymentMethod, money_text::wholeFcfa(payment.amount)});
        }
    }

    // The two warnings exclude each other: nothing paid on an income, or part paid in either
    // direction. An unpaid expense, or a fully paid or overpaid transaction, gets no warning.
    if (paid == 0 && tile.income)
        tile.warnings.append({u"Non encaissé"_s, colours::red});
    if (paid > 0 && paid < total) {
        tile.warnings.append(
            {u"Partiel : "_s + money_text::wholeUnits(paid) + u" / "_s + money_text::wholeUnits(total) + u" FCFA"_s,
             colours::orange});
    }
    return tile;
}

TileShape TileShape::of(const figures::Ledger &ledger, qsizetype i, const figures::Period &period)
{
    const figures::Ledger::Entry &entry = ledger.entry(i);
    TileShape shape;
    if (entry.paymentCount > 1) {
        int shown = 0;
        for (qsizetype k = 0; k < entry.paymentCount; ++k)
            shown += figures::instalmentShown(ledger.payment(entry, k), period) ? 1 : 0;
        if (shown > 0)
            shape.instalmentLines = shown;
    }
    // Counts the same two warning conditions as TransactionTile::of, so the height reserved
    // matches the chips painted.
    shape.warnings = (entry.paid == 0 && entry.income ? 1 : 0) + (entry.paid > 0 && entry.paid < entry.total ? 1 : 0);
    return shape;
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

void TransactionListModel::setListing(std::shared_ptr<const figures::Ledger> ledger, std::vector<qsizetype> rows,
                                      const figures::Period &period)
{
    beginResetModel();
    m_ledger = std::move(ledger);
    m_rows = std::move(rows);
    m_period = period;
    // Cached tiles describe the old rows, so they are dropped inside the reset before views ask
    // again.
    m_tiles.clear();
    endResetModel();
}

int TransactionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

const TransactionTile &TransactionListModel::tileAt(int row) const
{
    auto found = m_tiles.find(row);
    if (found == m_tiles.end())
        found = m_tiles.emplace(row, TransactionTile::of(*m_ledger, m_rows.at(std::size_t(row)), m_period)).first;
    return found->second;
}

TileShape TransactionListModel::shapeAt(int row) const
{
    return TileShape::of(*m_ledger, m_rows.at(std::size_t(row)), m_period);
}

QVariant TransactionListModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range rows return an empty variant instead of reaching tileAt, where m_rows.at would
    // throw.
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return tileAt(index.row()).title;
    case Qt::AccessibleTextRole:
        return tileAt(index.row()).accessibleText();
    default:
        return {};
    }
}
