#pragma once

// The reading rules that turn the values of a back-end answer into record fields. Every factory is a plain
// sequence of calls to these; a value of the wrong kind throws json::Error, which the service guard turns into
// the connection failure text.

#include "support/optional_text.h"

#include <QList>
#include <QString>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace json {

using Object = simdjson::dom::object;
using Element = simdjson::dom::element;

// Nesting deeper than this is refused while parsing, so that a hostile answer cannot exhaust anything.
inline constexpr std::size_t maxDepth = 64;

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A parsed answer. Elements point into the parser, so the document must outlive them.
class Document
{
public:
    // Parses UTF-8 bytes; throws Error when they are not one JSON value.
    explicit Document(std::string_view utf8);
    Element root() const { return m_root; }
    // The root as an object; throws Error when it is not one.
    Object object() const;

private:
    std::unique_ptr<simdjson::dom::parser> m_parser;
    Element m_root;
};

// The value under `key`, or nothing when the key is absent. Null is returned as it is.
std::optional<Element> find(Object object, std::string_view key);

QString toQString(std::string_view text);

// The text form of a value whatever its kind: a string unchanged, a number in its shortest decimal form (an
// integer-valued decimal keeps one decimal, 5.0), null and absent as nothing.
std::optional<QString> textFormOf(Element value);

// integer: a JSON integer or null.
std::optional<int> readInteger(Object object, std::string_view key);
// text: a JSON string or null.
std::optional<QString> readText(Object object, std::string_view key);
// text form: any scalar in its text form; absent or null gives "null".
QString readTextForm(Object object, std::string_view key);
// text form or zero: as text form, but absent or null gives "0.00".
QString readTextFormOrZero(Object object, std::string_view key);
// The object under `key`, nothing when absent or null; throws when it is something else.
std::optional<Object> readObjectValue(Object object, std::string_view key);
// The list under `key`, nothing when absent or null; throws when it is something else.
std::optional<simdjson::dom::array> readArrayValue(Object object, std::string_view key);
// An element that must be an object.
Object asObject(Element value);

// object of a record: absent or null leaves the field absent; otherwise read by the record's factory.
template<typename Record>
std::optional<Record> readRecord(Object object, std::string_view key)
{
    if (auto value = readObjectValue(object, key))
        return Record::fromJson(*value);
    return std::nullopt;
}

// list of a record: absent or null gives an empty list; every element must be an object.
template<typename Record>
QList<Record> readRecordList(Object object, std::string_view key)
{
    QList<Record> records;
    if (auto array = readArrayValue(object, key)) {
        records.reserve(qsizetype(array->size()));
        for (Element element : *array)
            records.append(Record::fromJson(asObject(element)));
    }
    return records;
}

// --- Reading a record's fields in one pass -------------------------------------------------------------------
//
// The factories of the business records read an object through `Fields`, which walks the object once and indexes
// its members by key, so that every field costs one hashed look-up whatever the width of the object; and while a
// list answer is read (readRequiredList, readListAnswer), repeated short texts share one QString (see TextSharing).

// A cheap hash of a key from its length and its first and last two bytes: keys are short and a collision only costs
// one more comparison.
constexpr std::uint32_t hashKey(std::string_view text)
{
    const std::size_t n = text.size();
    if (n == 0)
        return 0;
    const auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(text[i])); };
    const std::uint32_t mixed = byte(0) | byte(n > 1 ? 1 : 0) << 8 | byte(n - 1) << 16 | byte(n > 1 ? n - 2 : 0) << 24;
    return (mixed ^ std::uint32_t(n) * 0x9E3779B1u) * 0x85EBCA6Bu;
}

// A key of a record's format; a string literal converts to it with its hash computed when compiling.
class Key
{
public:
    template<std::size_t N>
    consteval Key(const char (&text)[N]) : m_text(text, N - 1), m_hash(hashKey(m_text))
    {
    }
    std::string_view text() const { return m_text; }
    std::uint32_t hash() const { return m_hash; }

private:
    std::string_view m_text;
    std::uint32_t m_hash;
};

// The members of one object, indexed by key. Like Object::at_key, a key present twice yields its first value.
class Fields
{
public:
    explicit Fields(Object object);
    Fields(const Fields &) = delete;
    Fields &operator=(const Fields &) = delete;

    // The value under `key`, or nothing when the key is absent. Null is returned as it is.
    std::optional<Element> find(Key key) const;

private:
    struct Slot
    {
        Slot() { }
        const char *key;
        std::uint32_t length;
        union {
            Element value; // set with `key`
        };
    };
    // Narrow objects are scanned, wide ones indexed; an object wider than the table is scanned too.
    static constexpr std::size_t scanBelow = 8;
    static constexpr std::size_t maxSlots = 64;
    Object m_object;
    std::uint32_t m_mask = 0; // slots in use minus one, when indexed
    bool m_indexed = false;
    std::array<Slot, maxSlots> m_slots;
};

// While one is alive on this thread, the text rules below hand out the same QString for equal short texts (codes,
// dates, amounts, payment methods, a customer's name repeated in each of its orders), so that a long list holds
// each of them once. A scope inside another one does nothing.
class TextSharing
{
public:
    TextSharing();
    ~TextSharing();
    TextSharing(const TextSharing &) = delete;
    TextSharing &operator=(const TextSharing &) = delete;

    // Texts of at most this many UTF-8 bytes are shared.
    static constexpr std::size_t maxLength = 24;

    struct Table;

private:
    std::unique_ptr<Table> m_table;
};

// integer, text, text form, text form or zero, as above.
std::optional<int> readInteger(const Fields &fields, Key key);
OptionalText readText(const Fields &fields, Key key);
OptionalText readTextForm(const Fields &fields, Key key);
OptionalText readTextFormOrZero(const Fields &fields, Key key);
std::optional<Object> readObjectValue(const Fields &fields, Key key);
std::optional<simdjson::dom::array> readArrayValue(const Fields &fields, Key key);

// read and discarded: the value is checked by the named rule, then thrown away.
void discardInteger(const Fields &fields, Key key);
void discardText(const Fields &fields, Key key);
void discardTextForm(const Fields &fields, Key key);

template<typename Record>
std::optional<Record> readRecord(const Fields &fields, Key key)
{
    if (auto value = readObjectValue(fields, key))
        return Record::fromJson(*value);
    return std::nullopt;
}

// object of a record, held through a pointer (for records that may contain themselves); null when absent.
template<typename Record>
std::shared_ptr<const Record> readSharedRecord(const Fields &fields, Key key)
{
    if (auto value = readObjectValue(fields, key))
        return std::make_shared<const Record>(Record::fromJson(*value));
    return nullptr;
}

template<typename Record>
void discardRecord(const Fields &fields, Key key)
{
    if (auto value = readObjectValue(fields, key))
        static_cast<void>(Record::fromJson(*value));
}

template<typename Record>
void discardRecordList(const Fields &fields, Key key)
{
    if (auto array = readArrayValue(fields, key)) {
        for (Element element : *array)
            static_cast<void>(Record::fromJson(asObject(element)));
    }
}

template<typename Record>
QList<Record> readRecordList(const Fields &fields, Key key)
{
    QList<Record> records;
    if (auto array = readArrayValue(fields, key)) {
        records.reserve(qsizetype(array->size()));
        for (Element element : *array)
            records.append(Record::fromJson(asObject(element)));
    }
    return records;
}

// A list answer: the key must hold a list of objects (absent or null fails). Repeated short texts of the records
// share their QString.
template<typename Record>
QList<Record> readRequiredList(Object object, std::string_view key)
{
    if (!readArrayValue(object, key))
        throw Error("list expected");
    TextSharing sharing;
    return readRecordList<Record>(object, key);
}

// A list answer read from its bytes one element at a time, so that a long answer never has more than one element
// parsed beside its bytes, and so that its reading can stop after any element and go on later. The whole answer is
// checked as Document and readRequiredList check it: one JSON object, nesting within maxDepth, the list under `key`
// (its first occurrence) holding only objects; anything else throws, at the latest when next() reaches the end.
class ListAnswer
{
public:
    // Reads nothing yet; the bytes must outlive the reader.
    ListAnswer(std::string_view utf8, std::string_view key);
    ~ListAnswer();
    ListAnswer(const ListAnswer &) = delete;
    ListAnswer &operator=(const ListAnswer &) = delete;

    // Parses the next element of the list; the object is valid until the next call. Nothing once the list is over,
    // and then the rest of the answer has been checked too.
    std::optional<Object> next();
    // The share of the answer's bytes read so far, from 0 to 1.
    double progress() const;

private:
    class Scanner;
    enum class Stage { Start, FirstElement, NextElement, Done };

    Element check(std::size_t begin, std::size_t length);
    void findList();
    void finish();
    Object parseElement(std::size_t begin, std::size_t length);

    std::string_view m_text;
    std::string_view m_key;
    Stage m_stage = Stage::Start;
    std::unique_ptr<Scanner> m_scanner;
    std::unique_ptr<simdjson::dom::parser> m_parser; // for the elements of the list
    std::unique_ptr<simdjson::dom::parser> m_other; // for the keys and the values beside the list
};

// The shared texts of one long reading that may pause and resume while other readings run: its table is active
// on this thread only while a Use of it is alive (a Use restores what was active before it).
class SharedTexts
{
public:
    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    class Use
    {
    public:
        explicit Use(SharedTexts &texts);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        TextSharing::Table *m_previous;
    };

private:
    std::unique_ptr<TextSharing::Table> m_table;
};

// The records of a list answer, read a few at a time (see ListAnswer): the reading can be spread over several
// calls of readSome(), between which other work runs.
template<typename Record>
class ListDecoder
{
public:
    ListDecoder(std::string_view utf8, std::string_view key) : m_answer(utf8, key) { }

    // Reads records until the answer is over (true) or `stop()`, asked every few records, says to pause (false).
    // Throws as ListAnswer does.
    template<typename Stop>
    bool readSome(Stop stop)
    {
        const SharedTexts::Use use(m_texts);
        for (;;) {
            for (int i = 0; i < recordsBetweenChecks; ++i) {
                std::optional<Object> element = m_answer.next();
                if (!element)
                    return true;
                if (m_records.size() == m_records.capacity())
                    reserveAhead();
                m_records.append(Record::fromJson(*element));
            }
            if (stop())
                return false;
        }
    }
    bool readAll()
    {
        return readSome([] { return false; });
    }
    QList<Record> take() { return std::move(m_records); }

private:
    static constexpr int recordsBetweenChecks = 16;

    // Room for the records the rest of the answer may hold, guessed from the share read so far, so that a long
    // list is moved to a larger block only a few times. At most twice the records read: an answer's first records
    // may be smaller than its others, and a block much larger than its list is resident as a whole when it is carved
    // from the memory that the previous list freed. The records are moved (QList::reserve would copy them).
    void reserveAhead()
    {
        const double read = m_answer.progress();
        const qsizetype size = m_records.size();
        qsizetype expected = 2 * size + 16;
        if (size >= 16 && read > 0)
            expected = std::min(expected, qsizetype(double(size) / read * 1.05) + 16);
        QList<Record> larger;
        larger.reserve(std::max(expected, size + 16));
        for (Record &record : m_records)
            larger.append(std::move(record));
        m_records = std::move(larger);
    }

    ListAnswer m_answer;
    SharedTexts m_texts;
    QList<Record> m_records;
};

template<typename Record>
QList<Record> readListAnswer(std::string_view utf8, std::string_view key)
{
    ListDecoder<Record> decoder(utf8, key);
    decoder.readAll();
    return decoder.take();
}

} // namespace json
