#pragma once

#include "support/made_per_list.h"
#include "support/optional_text.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

// A stored text as a search key: an absent one is empty.
inline QStringView searchKey(const OptionalText &text)
{
    return text ? QStringView(*text) : QStringView();
}

// The records of a card list, in the order the server delivered them, filtered by a search query: a record stays
// when one of its lower-cased search keys contains the query. The keys are lower-cased once per list of records;
// each card is made when first asked for. Rows expose the card's visible text in Qt::AccessibleTextRole and its name
// in Qt::DisplayRole, so `Card` needs a `name` and an `accessibleText()`.
template<typename Record, typename Card>
class FilteredCardList : public QAbstractListModel
{
public:
    using CardOf = Card (*)(const Record &);
    // A record's search keys, as stored (they are lower-cased here), each viewed in the record.
    using SearchKeys = std::array<QStringView, 3>;
    using KeysOf = SearchKeys (*)(const Record &);

    FilteredCardList(CardOf cardOf, KeysOf keysOf, QObject *parent)
        : QAbstractListModel(parent), m_cardOf(cardOf), m_keysOf(keysOf)
    {
    }
    ~FilteredCardList() override
    {
        m_keys.reset();
        m_records = {};
        releaseUnheldKeys();
    }

    void setRecords(const QList<Record> &records)
    {
        beginResetModel();
        m_records = records;
        m_keys = keysFor(m_records);
        m_cards.clear();
        m_cards.resize(std::size_t(m_records.size()));
        m_heights.assign(std::size_t(m_records.size()), 0);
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
        std::unique_ptr<Card> &card = m_cards[source];
        if (!card)
            card = std::make_unique<Card>(m_cardOf(m_records.at(qsizetype(source))));
        return *card;
    }
    // How many records are held, whatever the query.
    int recordCount() const { return int(m_records.size()); }

    // The height of the card at a shown row, as `measure` gives it from the record: measured once per record for as
    // long as the same records are held, whatever the query, so that laying the rows out again at each key reads
    // one short table and not the records. A list is measured by one `measure`.
    using Measure = int (*)(const Record &);
    int rowHeight(int row, Measure measure) const { return heightOf(std::size_t(m_shown[std::size_t(row)]), measure); }

    // Folds the keys of `records` on a worker thread, for the next list of these very records to find them made
    // (a screen made later then touches no fresh memory for them in its first frame); nullptr lets the last keys
    // go with their list.
    static void prepare(const QList<Record> *records, KeysOf keysOf)
    {
        keySlot().prepare(records, [keysOf](const QList<Record> &list) { return fold(list, keysOf); });
    }

private:
    // Every record's search keys lower-cased, by record. Made once per list of records: the screens made again for
    // the same list (a tab pressed again) share it.
    struct FoldedKeys
    {
        QList<Record> records; // what they were made from, kept so that the list stays where it is
        std::vector<std::array<QString, std::tuple_size_v<SearchKeys>>> keys;

        const QList<Record> &list() const { return records; }
    };

    // The keys made last, kept for the next list of the same records while another holder of their list (the
    // list's provider) keeps it, and those a worker is folding.
    static MadePerList<Record, FoldedKeys> &keySlot()
    {
        static MadePerList<Record, FoldedKeys> slot;
        return slot;
    }

    static void releaseUnheldKeys() { keySlot().releaseUnheld(); }

    std::shared_ptr<const FoldedKeys> keysFor(const QList<Record> &records) const
    {
        return keySlot().of(records, [this](const QList<Record> &list) { return fold(list, m_keysOf); });
    }

    static std::shared_ptr<const FoldedKeys> fold(const QList<Record> &records, KeysOf keysOf)
    {
        auto made = std::make_shared<FoldedKeys>();
        made->records = records;
        made->keys.reserve(std::size_t(records.size()));
        for (const Record &record : records) {
            const SearchKeys keys = keysOf(record);
            auto &folded = made->keys.emplace_back();
            std::transform(keys.begin(), keys.end(), folded.begin(),
                           [](QStringView key) { return key.toString().toLower(); });
        }
        return made;
    }

    // Rows for m_query: the records one of whose keys contains it, every record for an empty query.
    void applyQuery()
    {
        m_shown.clear();
        if (!m_keys)
            return;
        const auto holdsQuery = [this](const QString &key) { return key.contains(m_query); };
        for (std::size_t record = 0; record < m_keys->keys.size(); ++record) {
            const auto &keys = m_keys->keys[record];
            if (m_query.isEmpty() || std::any_of(keys.begin(), keys.end(), holdsQuery))
                m_shown.push_back(int(record));
        }
    }

    int heightOf(std::size_t record, Measure measure) const
    {
        quint16 &height = m_heights[record];
        if (height == 0)
            height = quint16(std::clamp(measure(m_records.at(qsizetype(record))), 0, 0xFFFF));
        return height;
    }

    CardOf m_cardOf;
    KeysOf m_keysOf;
    QList<Record> m_records;
    std::shared_ptr<const FoldedKeys> m_keys; // those of m_records
    std::vector<int> m_shown; // indexes into m_records
    mutable std::vector<std::unique_ptr<Card>> m_cards; // made when first asked for
    QString m_query;
    mutable std::vector<quint16> m_heights; // by record, 0 until measured; forgotten with the records
};
