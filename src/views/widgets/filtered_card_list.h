#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

// A stored text as a search key: an absent one is empty.
inline QStringView searchKey(const std::optional<QString> &text)
{
    return text ? QStringView(*text) : QStringView();
}

// The records of a card list, in the order the server delivered them, filtered by a search query: a record stays
// when one of its lower-cased search keys contains the query. The keys are lower-cased once, when the records come;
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

    void setRecords(const QList<Record> &records)
    {
        beginResetModel();
        m_records = records;
        ++m_loads;
        foldKeys();
        m_cards.assign(std::size_t(m_records.size()), std::nullopt);
        applyQuery(QString());
        endResetModel();
    }

    // `query` is compared as given (the screen lower-cases what is typed); empty keeps every record.
    void setQuery(const QString &query)
    {
        if (query == m_query)
            return;
        beginResetModel();
        const QString previous = std::exchange(m_query, query);
        applyQuery(previous);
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
    // A key for the card at a shown row, the same whatever the query, another once the records are set again.
    qint64 cardKey(int row) const { return (qint64(m_loads) << 32) | quint32(m_shown.at(std::size_t(row))); }
    // How many records are held, whatever the query.
    int recordCount() const { return int(m_records.size()); }

private:
    // Every record's lower-cased keys, once per load, one after the other in one text: a key ends where the next
    // begins, and a separator between them keeps a query from matching across two keys.
    void foldKeys()
    {
        m_folded.clear();
        m_keyBounds.clear();
        m_firstKey.clear();
        m_firstKey.reserve(std::size_t(m_records.size()) + 1);
        for (const Record &record : std::as_const(m_records)) {
            m_firstKey.push_back(m_keyBounds.size());
            for (const QStringView key : m_keysOf(record)) {
                const qsizetype start = m_folded.size();
                appendFolded(key);
                m_keyBounds.push_back({start, m_folded.size()});
                m_folded += separator;
            }
        }
        m_firstKey.push_back(m_keyBounds.size());
        m_folded.squeeze();
    }

    // Appends `key` lower-cased: a text of ASCII letters in place, any other as the toolkit lower-cases it.
    void appendFolded(QStringView key)
    {
        const bool ascii = std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            m_folded += key.toString().toLower();
            return;
        }
        const qsizetype start = m_folded.size();
        m_folded.resize(start + key.size());
        QChar *folded = m_folded.data() + start;
        for (const QChar c : key) {
            const char16_t unit = c.unicode();
            *folded++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit);
        }
    }

    bool matches(std::size_t record, QStringView query, bool acrossKeys) const
    {
        const std::size_t first = m_firstKey[record];
        const std::size_t last = m_firstKey[record + 1];
        if (first == last)
            return false;
        const QStringView folded(m_folded);
        if (acrossKeys) {
            // The query holds no separator, so a match lies within one key: one search covers them all.
            const qsizetype start = m_keyBounds[first].first;
            return folded.sliced(start, m_keyBounds[last - 1].second - start).contains(query);
        }
        for (std::size_t key = first; key < last; ++key) {
            const auto [start, end] = m_keyBounds[key];
            if (folded.sliced(start, end - start).contains(query))
                return true;
        }
        return false;
    }

    // Rows for m_query. A query that contains the previous one keeps only records that the previous one kept, so
    // only those are searched again.
    void applyQuery(const QString &previous)
    {
        if (m_query.isEmpty()) {
            m_shown.resize(m_firstKey.empty() ? 0 : m_firstKey.size() - 1);
            std::iota(m_shown.begin(), m_shown.end(), 0);
            return;
        }
        const bool acrossKeys = !m_query.contains(separator);
        if (!previous.isEmpty() && m_query.contains(previous)) {
            std::erase_if(m_shown, [&](int record) { return !matches(std::size_t(record), m_query, acrossKeys); });
            return;
        }
        m_shown.clear();
        const std::size_t count = m_firstKey.empty() ? 0 : m_firstKey.size() - 1;
        for (std::size_t record = 0; record < count; ++record) {
            if (matches(record, m_query, acrossKeys))
                m_shown.push_back(int(record));
        }
    }

    static constexpr QChar separator = QChar(u'\0');

    CardOf m_cardOf;
    KeysOf m_keysOf;
    QList<Record> m_records;
    QString m_folded; // every key lower-cased, each followed by the separator
    std::vector<std::pair<qsizetype, qsizetype>> m_keyBounds; // each key's start and end in m_folded
    std::vector<std::size_t> m_firstKey; // each record's first key in m_keyBounds, then the number of keys
    std::vector<int> m_shown; // indexes into m_records
    mutable std::vector<std::optional<Card>> m_cards;
    QString m_query;
    quint32 m_loads = 0; // how many times records were set
};
