#pragma once

#include "providers/made_per_list.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringMatcher>
#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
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
        ++m_loads;
        m_keys = keysFor(m_records);
        m_cards.clear();
        m_cards.resize(std::size_t(m_records.size()));
        m_heights.assign(std::size_t(m_records.size()), 0);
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
        std::unique_ptr<Card> &card = m_cards[source];
        if (!card)
            card = std::make_unique<Card>(m_cardOf(m_records.at(qsizetype(source))));
        return *card;
    }
    // A key for the card at a shown row, the same whatever the query, another once the records are set again.
    qint64 cardKey(int row) const { return (qint64(m_loads) << 32) | quint32(m_shown.at(std::size_t(row))); }
    // How many records are held, whatever the query.
    int recordCount() const { return int(m_records.size()); }

    // The height of the card at a shown row, as `measure` gives it from the record: measured once per record for as
    // long as the same records are held, whatever the query, so that laying every row out reads one short table
    // and not the records. A list is measured by one `measure`.
    using Measure = int (*)(const Record &);
    int rowHeight(int row, Measure measure) const { return heightOf(std::size_t(m_shown[std::size_t(row)]), measure); }
    // The heights of the first `heights.size()` shown rows, likewise.
    void rowHeights(std::span<int> heights, Measure measure) const
    {
        for (std::size_t row = 0; row < heights.size(); ++row)
            heights[row] = heightOf(std::size_t(m_shown[row]), measure);
    }

    // Folds the keys of `records` on a worker thread, for the next list of these very records to find them made
    // (a screen made later then touches no fresh memory for them in its first frame); nullptr lets the last keys
    // go with their list.
    static void prepare(const QList<Record> *records, KeysOf keysOf)
    {
        keySlot().prepare(records, [keysOf](const QList<Record> &list) { return fold(list, keysOf); });
    }

private:
    static constexpr std::size_t keysPerRecord = std::tuple_size_v<SearchKeys>;

    // Every record's lower-cased keys, one after the other in one text, each followed by a separator that keeps a
    // query from matching across two keys: key k of record r starts at starts[r * 3 + k] and ends one before the
    // next start. Made once per list of records: the screens made again for the same list (a tab pressed again)
    // share it, and so touch no fresh memory for it.
    struct FoldedKeys
    {
        QList<Record> records; // what they were made from, kept so that the list stays where it is
        QString text;
        std::vector<quint32> starts; // one per key, then the text's size
        std::vector<quint64> characters; // per record, the characters of its keys (characterBit)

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
        // Sized once: a text grown key by key would touch each of its pages again at every doubling.
        qsizetype length = 0;
        for (const Record &record : records) {
            for (const QStringView key : keysOf(record))
                length += key.size() + 1;
        }
        made->text.reserve(length);
        made->starts.reserve(std::size_t(records.size()) * keysPerRecord + 1);
        made->characters.reserve(std::size_t(records.size()));
        for (const Record &record : records) {
            const qsizetype first = made->text.size();
            for (const QStringView key : keysOf(record)) {
                made->starts.push_back(quint32(made->text.size()));
                appendFolded(made->text, key);
                made->text += separator;
            }
            made->characters.push_back(charactersOf(QStringView(made->text).sliced(first)));
        }
        made->starts.push_back(quint32(made->text.size()));
        return made;
    }

    // Appends `key` lower-cased to `text`: ASCII in place, any other as the toolkit lower-cases it.
    static void appendFolded(QString &text, QStringView key)
    {
        const bool ascii = std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            text += key.toString().toLower();
            return;
        }
        const qsizetype start = text.size();
        text.resize(start + key.size());
        QChar *folded = text.data() + start;
        for (const QChar c : key) {
            const char16_t unit = c.unicode();
            *folded++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit);
        }
    }

    // The bit that stands for a folded character in a record's characters: one of its own for each lower-case
    // ASCII letter and digit, the others sharing the remaining bits. A record whose characters lack one of a
    // query's cannot hold it; one whose characters hold a letter or digit holds that one-character query.
    static constexpr quint64 characterBit(char16_t unit)
    {
        if (unit >= u'a' && unit <= u'z')
            return quint64(1) << (unit - u'a');
        if (unit >= u'0' && unit <= u'9')
            return quint64(1) << (26 + (unit - u'0'));
        return quint64(1) << (36 + unit % 28);
    }
    static constexpr bool hasOwnBit(char16_t unit)
    {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
    }
    static quint64 charactersOf(QStringView text)
    {
        quint64 characters = 0;
        for (const QChar c : text) {
            if (c != separator)
                characters |= characterBit(c.unicode());
        }
        return characters;
    }

    bool matches(std::size_t record, QStringView query, bool acrossKeys) const
    {
        const FoldedKeys &keys = *m_keys;
        // Keys `from` to `to` (excluded), with the separators between them.
        const auto span = [&keys](std::size_t from, std::size_t to) {
            const qsizetype start = keys.starts[from];
            return QStringView(keys.text).sliced(start, qsizetype(keys.starts[to]) - 1 - start);
        };
        const std::size_t first = record * keysPerRecord;
        // A query without the separator matches within one key: one search covers them all.
        if (acrossKeys)
            return span(first, first + keysPerRecord).contains(query);
        for (std::size_t key = first; key < first + keysPerRecord; ++key) {
            if (span(key, key + 1).contains(query))
                return true;
        }
        return false;
    }

    // Rows for m_query. A query that contains the previous one keeps only records that the previous one kept, so
    // only those are searched again.
    void applyQuery(const QString &previous)
    {
        const std::size_t count = m_keys ? (m_keys->starts.size() - 1) / keysPerRecord : 0;
        if (m_query.isEmpty()) {
            m_shown.resize(count);
            std::iota(m_shown.begin(), m_shown.end(), 0);
            return;
        }
        if (!m_keys) {
            m_shown.clear();
            return;
        }
        const bool acrossKeys = !m_query.contains(separator);
        const std::vector<quint64> &characters = m_keys->characters;
        const quint64 wanted = charactersOf(m_query);
        const auto lacks = [&](std::size_t record) { return (characters[record] & wanted) != wanted; };
        if (!previous.isEmpty() && m_query.contains(previous)) {
            std::erase_if(m_shown, [&](int record) {
                return lacks(std::size_t(record)) || !matches(std::size_t(record), m_query, acrossKeys);
            });
            return;
        }
        m_shown.clear();
        if (m_query.size() == 1 && hasOwnBit(m_query.front().unicode())) {
            // The first letter typed: the records' characters answer it alone.
            for (std::size_t record = 0; record < count; ++record) {
                if (!lacks(record))
                    m_shown.push_back(int(record));
            }
            return;
        }
        if (!acrossKeys) {
            for (std::size_t record = 0; record < count; ++record) {
                if (matches(record, m_query, acrossKeys))
                    m_shown.push_back(int(record));
            }
            return;
        }
        // One search through every record's keys at once: a query without the separator matches within one key,
        // and after a match the search goes on from the next record.
        const FoldedKeys &keys = *m_keys;
        const QStringView text(keys.text);
        const QStringMatcher matcher(m_query);
        const bool oneUnit = m_query.size() == 1;
        std::size_t record = 0;
        qsizetype from = 0;
        while (record < count) {
            const qsizetype at = oneUnit ? text.indexOf(m_query.front(), from) : matcher.indexIn(text, from);
            if (at < 0)
                break;
            while (qsizetype(keys.starts[(record + 1) * keysPerRecord]) <= at)
                ++record;
            m_shown.push_back(int(record));
            ++record;
            from = keys.starts[record * keysPerRecord];
        }
    }

    static constexpr QChar separator = QChar(u'\0');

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
    quint32 m_loads = 0; // how many times records were set
    mutable std::vector<quint16> m_heights; // by record, 0 until measured; forgotten with the records
};
