#pragma once

#include "models/transaction.h"
#include "views/finance/transaction_figures.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// What one transaction's tile shows for the period of the tab.
struct TransactionTile
{
    struct Instalment
    {
        QString date; // as received, "-" when absent
        std::optional<QString> method; // as received, when present
        QString amount; // "1500 FCFA"
    };
    struct Warning
    {
        QString text;
        QColor colour;
    };

    int id = 0;
    bool income = false;
    QColor colour; // green for an income, red otherwise
    char16_t arrow = 0;
    QString title;
    QString date; // as received, "-" when absent
    transaction_figures::StatusLook status;
    QString amount; // "+1500 FCFA"
    QString detail; // "total : 2000 / 3000", or empty
    QString instalmentsHeading; // empty: no instalments box
    QList<Instalment> instalments;
    QList<Warning> warnings;

    static TransactionTile of(const Transaction &transaction, const transaction_figures::Period &period);
    // Every text of the tile, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// The listed transactions of the tab, one tile each; the rows expose the tile's text in Qt::AccessibleTextRole and
// its title in Qt::DisplayRole.
class TransactionListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setTransactions(const QList<Transaction> &listed, const transaction_figures::Period &period);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const TransactionTile &tileAt(int row) const { return m_tiles.at(row); }

private:
    QList<TransactionTile> m_tiles;
};
