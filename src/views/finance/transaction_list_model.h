#pragma once

#include "domain/transaction_figures.h"
#include "models/transaction.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// What one transaction's tile shows for the period of the tab.
struct TransactionTile
{
    struct Instalment
    {
        QString date; // as received, "-" when absent
        OptionalText method; // as received, when present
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

    // The tile of the ledger's transaction `i`.
    static TransactionTile of(const transaction_figures::Ledger &ledger, qsizetype i,
                              const transaction_figures::Period &period);
    // Every text of the tile, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// How tall a tile is: the lines of its instalments box (none: no box) and its warnings.
struct TileShape
{
    std::optional<int> instalmentLines;
    int warnings = 0;

    static TileShape of(const transaction_figures::Ledger &ledger, qsizetype i,
                        const transaction_figures::Period &period);
};

// The listed transactions of the tab, one tile each; the rows expose the tile's text in Qt::AccessibleTextRole and
// its title in Qt::DisplayRole. A tile's texts are made the first time the row is asked for (a view only asks for
// what it shows), and kept until the next listing.
class TransactionListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Lists `rows` of `ledger` (which the model keeps) for `period`.
    void setListing(std::shared_ptr<const transaction_figures::Ledger> ledger, std::vector<qsizetype> rows,
                    const transaction_figures::Period &period);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const TransactionTile &tileAt(int row) const;
    TileShape shapeAt(int row) const;

private:
    std::shared_ptr<const transaction_figures::Ledger> m_ledger;
    std::vector<qsizetype> m_rows;
    transaction_figures::Period m_period;
    // By row; the references handed out stay valid as it grows.
    mutable std::unordered_map<int, TransactionTile> m_tiles;
};
