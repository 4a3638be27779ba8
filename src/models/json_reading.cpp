#include "models/json_reading.h"

#include "support/decimal.h"

#include <limits>

namespace json {

Document::Document(std::string_view utf8) : m_parser(std::make_unique<simdjson::dom::parser>())
{
    if (m_parser->allocate(std::max<std::size_t>(utf8.size(), 64), maxDepth) != simdjson::SUCCESS)
        throw Error("cannot allocate the parser");
    if (m_parser->parse(utf8.data(), utf8.size(), true).get(m_root) != simdjson::SUCCESS)
        throw Error("not JSON");
}

Object Document::object() const
{
    return asObject(m_root);
}

Object asObject(Element value)
{
    Object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw Error("object expected");
    return object;
}

std::optional<Element> find(Object object, std::string_view key)
{
    Element value;
    if (object.at_key(key).get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<QString> textFormOf(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
        return std::nullopt;
    case simdjson::dom::element_type::STRING:
        return toQString(value.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return decimal::toWire(value.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case simdjson::dom::element_type::ARRAY:
    case simdjson::dom::element_type::OBJECT:
        break;
    }
    throw Error("scalar expected");
}

std::optional<int> readInteger(Object object, std::string_view key)
{
    auto value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    int64_t number = 0;
    if (value->get_int64().get(number) != simdjson::SUCCESS || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        throw Error("integer expected");
    return int(number);
}

std::optional<QString> readText(Object object, std::string_view key)
{
    auto value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    std::string_view text;
    if (value->get_string().get(text) != simdjson::SUCCESS)
        throw Error("text expected");
    return toQString(text);
}

QString readTextForm(Object object, std::string_view key)
{
    auto value = find(object, key);
    auto text = value ? textFormOf(*value) : std::nullopt;
    return text ? *text : QStringLiteral("null");
}

QString readTextFormOrZero(Object object, std::string_view key)
{
    auto value = find(object, key);
    auto text = value ? textFormOf(*value) : std::nullopt;
    return text ? *text : QStringLiteral("0.00");
}

std::optional<Object> readObjectValue(Object object, std::string_view key)
{
    auto value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return asObject(*value);
}

std::optional<simdjson::dom::array> readArrayValue(Object object, std::string_view key)
{
    auto value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    simdjson::dom::array array;
    if (value->get_array().get(array) != simdjson::SUCCESS)
        throw Error("list expected");
    return array;
}

} // namespace json
