#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

// The records of a card list, in the order the server delivered them, filtered by a search query: a record stays
// when one of its lower-cased search keys contains the query. Each card is made when first asked for. Rows expose
// the card's visible text in Qt::AccessibleTextRole and its name in Qt::DisplayRole, so `Card` needs a `name` and
// an `accessibleText()`.
template<typename Record, typename Card>
class FilteredCardList : public QAbstractListModel
{
public:
    using CardOf = Card (*)(const Record &);
    using KeysOf = QStringList (*)(const Record &); // as stored; they are lower-cased here

    FilteredCardList(CardOf cardOf, KeysOf keysOf, QObject *parent)
        : QAbstractListModel(parent), m_cardOf(cardOf), m_keysOf(keysOf)
    {
    }

    void setRecords(const QList<Record> &records)
    {
        beginResetModel();
        m_records = records;
        m_keys.clear();
        m_keys.reserve(std::size_t(m_records.size()));
        for (const Record &record : std::as_const(m_records)) {
            QStringList keys = m_keysOf(record);
            for (QString &key : keys)
                key = key.toLower();
            m_keys.push_back(std::move(keys));
        }
        m_cards.assign(std::size_t(m_records.size()), std::nullopt);
        applyQuery();
        endResetModel();
    }

    // `query` is compared as given (the screen lower-cases what is typed); empty keeps every record.
    void setQuery(const QString &query)
    {
        if (query == m_query)
            return;
        beginResetModel();
        m_query = query;
        applyQuery();
        endResetModel();
    }
    QString query() const { return m_query; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_shown.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return cardAt(index.row()).name;
        case Qt::AccessibleTextRole:
            return cardAt(index.row()).accessibleText();
        default:
            return {};
        }
    }

    // The record and its card at a shown row.
    const Record &recordAt(int row) const { return m_records.at(m_shown.at(std::size_t(row))); }
    const Card &cardAt(int row) const
    {
        const std::size_t source = std::size_t(m_shown.at(std::size_t(row)));
        std::optional<Card> &card = m_cards[source];
        if (!card)
            card = m_cardOf(m_records.at(qsizetype(source)));
        return *card;
    }
    // How many records are held, whatever the query.
    int recordCount() const { return int(m_records.size()); }

private:
    void applyQuery()
    {
        m_shown.clear();
        m_shown.reserve(m_keys.size());
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_query.isEmpty() || std::any_of(m_keys[i].cbegin(), m_keys[i].cend(), [this](const QString &key) {
                    return key.contains(m_query);
                }))
                m_shown.push_back(int(i));
        }
    }

    CardOf m_cardOf;
    KeysOf m_keysOf;
    QList<Record> m_records;
    std::vector<QStringList> m_keys; // lower-cased, one list per record
    std::vector<int> m_shown; // indexes into m_records
    mutable std::vector<std::optional<Card>> m_cards;
    QString m_query;
};
