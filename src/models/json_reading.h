#pragma once

// The reading rules that turn the values of a back-end answer into record fields. Every factory is a plain
// sequence of calls to these; a value of the wrong kind throws json::Error, which the service guard turns into
// the connection failure text.

#include <QList>
#include <QString>

#include <simdjson.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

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

// A list answer: the key must hold a list of objects (absent or null fails).
template<typename Record>
QList<Record> readRequiredList(Object object, std::string_view key)
{
    if (!readArrayValue(object, key))
        throw Error("list expected");
    return readRecordList<Record>(object, key);
}

} // namespace json
