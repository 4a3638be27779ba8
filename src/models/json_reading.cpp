#include "models/json_reading.h"

#include "support/decimal.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

namespace {

// What the value found under a key holds, wherever it was found: nothing when the key is absent or null, an error
// for a value of another kind.
std::optional<int> integerOf(std::optional<Element> value)
{
    if (!value || value->is_null())
        return std::nullopt;
    int64_t number = 0;
    if (value->get_int64().get(number) != simdjson::SUCCESS || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        throw Error("integer expected");
    return int(number);
}

std::optional<std::string_view> textOf(std::optional<Element> value)
{
    if (!value || value->is_null())
        return std::nullopt;
    std::string_view text;
    if (value->get_string().get(text) != simdjson::SUCCESS)
        throw Error("text expected");
    return text;
}

std::optional<Object> objectOf(std::optional<Element> value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return asObject(*value);
}

std::optional<simdjson::dom::array> arrayOf(std::optional<Element> value)
{
    if (!value || value->is_null())
        return std::nullopt;
    simdjson::dom::array array;
    if (value->get_array().get(array) != simdjson::SUCCESS)
        throw Error("list expected");
    return array;
}

// The text form of a scalar, nothing for null; its texts, integers and decimals made by `Texts`.
template<typename Texts>
typename Texts::Form textFormWith(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
        return std::nullopt;
    case simdjson::dom::element_type::STRING:
        return Texts::text(value.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return Texts::integer(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return Texts::integer(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return Texts::number(value.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case simdjson::dom::element_type::ARRAY:
    case simdjson::dom::element_type::OBJECT:
        break;
    }
    throw Error("scalar expected");
}

// Texts made afresh.
struct PlainTexts
{
    using Form = std::optional<QString>;
    static QString text(std::string_view utf8) { return toQString(utf8); }
    template<typename Integer>
    static QString integer(Integer value)
    {
        return QString::number(value);
    }
    static QString number(double value) { return decimal::toWire(value); }
};

} // namespace

std::optional<QString> textFormOf(Element value)
{
    return textFormWith<PlainTexts>(value);
}

std::optional<int> readInteger(Object object, std::string_view key)
{
    return integerOf(find(object, key));
}

std::optional<QString> readText(Object object, std::string_view key)
{
    if (auto text = textOf(find(object, key)))
        return toQString(*text);
    return std::nullopt;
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
    return objectOf(find(object, key));
}

std::optional<simdjson::dom::array> readArrayValue(Object object, std::string_view key)
{
    return arrayOf(find(object, key));
}

} // namespace json

// --- One-pass fields and shared texts ----------------------------------------------------------------------------

namespace json {

namespace {

std::uint32_t slotOf(std::uint32_t hash, std::uint32_t mask)
{
    return (hash ^ hash >> 15) & mask;
}

} // namespace

Fields::Fields(Object object) : m_object(object)
{
    const std::size_t size = object.size();
    if (size < scanBelow || size > maxSlots / 2)
        return;
    std::uint32_t slots = 16;
    while (slots < 2 * size)
        slots *= 2;
    m_mask = slots - 1;
    m_indexed = true;
    for (std::uint32_t i = 0; i < slots; ++i)
        m_slots[i].key = nullptr;
    for (auto field = object.begin(), end = object.end(); field != end; ++field) {
        const std::string_view key = field.key();
        std::uint32_t i = slotOf(hashKey(key), m_mask);
        bool seen = false;
        while (m_slots[i].key) {
            if (m_slots[i].length == key.size() && std::memcmp(m_slots[i].key, key.data(), key.size()) == 0) {
                seen = true; // the first of a repeated key wins
                break;
            }
            i = (i + 1) & m_mask;
        }
        if (seen)
            continue;
        m_slots[i].key = key.data();
        m_slots[i].length = std::uint32_t(key.size());
        m_slots[i].value = field.value();
    }
}

std::optional<Element> Fields::find(Key key) const
{
    if (!m_indexed)
        return json::find(m_object, key.text());
    const std::string_view text = key.text();
    for (std::uint32_t i = slotOf(key.hash(), m_mask); m_slots[i].key; i = (i + 1) & m_mask) {
        if (m_slots[i].length == text.size() && std::memcmp(m_slots[i].key, text.data(), text.size()) == 0)
            return m_slots[i].value;
    }
    return std::nullopt;
}

// Open addressing over the UTF-8 bytes of each text, copied into the table's own store (a list answer read element
// by element reuses the parser's buffers).
struct TextSharing::Table
{
    struct Entry
    {
        const char *bytes = nullptr;
        std::uint32_t length = 0;
        std::uint32_t hash = 0;
        OptionalText text;
    };

    // The texts that repeat (codes, dates, amounts, names) show up early in a list; past this many the rest are
    // mostly unique and are no longer remembered, which keeps the table near 1 MB.
    static constexpr std::size_t maxEntries = std::size_t(1) << 14;

    std::vector<Entry> entries = std::vector<Entry>(1024);
    std::size_t used = 0;
    std::vector<std::unique_ptr<char[]>> store;
    std::size_t storeLeft = 0;

    static std::uint32_t hashOf(std::string_view bytes)
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
        const char *p = bytes.data();
        std::size_t n = bytes.size();
        while (n >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 32;
            p += 8;
            n -= 8;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 29;
        return std::uint32_t(hash);
    }

    const char *keep(std::string_view bytes)
    {
        constexpr std::size_t chunk = 16384;
        if (storeLeft < bytes.size()) {
            store.push_back(std::make_unique<char[]>(chunk));
            storeLeft = chunk;
        }
        char *at = store.back().get() + (chunk - storeLeft);
        std::memcpy(at, bytes.data(), bytes.size());
        storeLeft -= bytes.size();
        return at;
    }

    void grow()
    {
        std::vector<Entry> old(entries.size() * 2);
        old.swap(entries);
        const std::size_t mask = entries.size() - 1;
        for (Entry &entry : old) {
            if (!entry.bytes)
                continue;
            std::size_t i = entry.hash & mask;
            while (entries[i].bytes)
                i = (i + 1) & mask;
            entries[i] = std::move(entry);
        }
    }

    // The shared text for `bytes`, made by `make` the first time.
    template<typename Make>
    OptionalText share(std::string_view bytes, Make make)
    {
        const std::uint32_t hash = hashOf(bytes);
        const std::size_t mask = entries.size() - 1;
        std::size_t i = hash & mask;
        for (; entries[i].bytes; i = (i + 1) & mask) {
            const Entry &entry = entries[i];
            if (entry.hash == hash && entry.length == bytes.size()
                && std::memcmp(entry.bytes, bytes.data(), bytes.size()) == 0)
                return entry.text;
        }
        OptionalText text = make();
        if (used >= maxEntries)
            return text;
        Entry &entry = entries[i];
        entry.bytes = keep(bytes);
        entry.length = std::uint32_t(bytes.size());
        entry.hash = hash;
        entry.text = text;
        if (++used * 2 > entries.size())
            grow();
        return text;
    }
};

namespace {

thread_local TextSharing::Table *activeTable = nullptr;

// A text of the document, shared when a scope is active and the text is short.
OptionalText documentText(std::string_view utf8)
{
    if (activeTable && utf8.size() <= TextSharing::maxLength && !utf8.empty())
        return activeTable->share(utf8, [utf8] { return toQString(utf8); });
    return toQString(utf8);
}

// A text made from ASCII bytes in a local buffer.
OptionalText madeText(std::string_view ascii)
{
    if (activeTable)
        return activeTable->share(ascii,
                                  [ascii] { return QString::fromLatin1(ascii.data(), qsizetype(ascii.size())); });
    return QString::fromLatin1(ascii.data(), qsizetype(ascii.size()));
}

// The same text as decimal::toWire (plain digits in the usual range, the exponent form for the extremes, a whole
// number keeping one decimal), written into a buffer so that it can be shared before any QString is made.
OptionalText decimalText(double value)
{
    const double magnitude = std::fabs(value);
    const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21) ? std::chars_format::fixed
                                                                                  : std::chars_format::general;
    std::array<char, 72> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 2, value, format);
    if (ec != std::errc())
        return decimal::toWire(value);
    std::string_view text(buffer.data(), std::size_t(end - buffer.data()));
    if (std::isfinite(value) && text.find_first_of(".e") == std::string_view::npos) {
        *end++ = '.';
        *end++ = '0';
        text = std::string_view(buffer.data(), std::size_t(end - buffer.data()));
    }
    return madeText(text);
}

template<typename Number>
OptionalText integerText(Number value)
{
    std::array<char, 24> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    static_cast<void>(ec); // 24 characters hold every 64-bit integer
    return madeText(std::string_view(buffer.data(), std::size_t(end - buffer.data())));
}

// Texts shared while a scope is active.
struct DocumentTexts
{
    using Form = OptionalText;
    static OptionalText text(std::string_view utf8) { return documentText(utf8); }
    template<typename Integer>
    static OptionalText integer(Integer value)
    {
        return integerText(value);
    }
    static OptionalText number(double value) { return decimalText(value); }
};

// The text form of a scalar, shared like the texts; nothing for null.
OptionalText sharedTextFormOf(Element value)
{
    return textFormWith<DocumentTexts>(value);
}

} // namespace

TextSharing::TextSharing()
{
    if (activeTable)
        return;
    m_table = std::make_unique<Table>();
    activeTable = m_table.get();
}

TextSharing::~TextSharing()
{
    if (m_table)
        activeTable = nullptr;
}

SharedTexts::SharedTexts() : m_table(std::make_unique<TextSharing::Table>()) { }

SharedTexts::~SharedTexts() = default;

SharedTexts::Use::Use(SharedTexts &texts) : m_previous(activeTable)
{
    activeTable = texts.m_table.get();
}

SharedTexts::Use::~Use()
{
    activeTable = m_previous;
}

std::optional<int> readInteger(const Fields &fields, Key key)
{
    return integerOf(fields.find(key));
}

OptionalText readText(const Fields &fields, Key key)
{
    if (auto text = textOf(fields.find(key)))
        return documentText(*text);
    return std::nullopt;
}

namespace {

OptionalText textFormOr(const Fields &fields, Key key, const OptionalText &fallback)
{
    auto value = fields.find(key);
    OptionalText text = value ? sharedTextFormOf(*value) : std::nullopt;
    return text ? text : fallback;
}

} // namespace

OptionalText readTextForm(const Fields &fields, Key key)
{
    static const OptionalText null(QStringLiteral("null"));
    return textFormOr(fields, key, null);
}

OptionalText readTextFormOrZero(const Fields &fields, Key key)
{
    static const OptionalText zero(QStringLiteral("0.00"));
    return textFormOr(fields, key, zero);
}

std::optional<Object> readObjectValue(const Fields &fields, Key key)
{
    return objectOf(fields.find(key));
}

std::optional<simdjson::dom::array> readArrayValue(const Fields &fields, Key key)
{
    return arrayOf(fields.find(key));
}

void discardInteger(const Fields &fields, Key key)
{
    static_cast<void>(integerOf(fields.find(key)));
}

void discardText(const Fields &fields, Key key)
{
    static_cast<void>(textOf(fields.find(key)));
}

void discardTextForm(const Fields &fields, Key key)
{
    auto value = fields.find(key);
    if (value && (value->is_array() || value->is_object()))
        throw Error("scalar expected");
}

// --- List answers read element by element --------------------------------------------------------------------

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A parser for spans of the answer: each nested `levels` deep in the whole answer, so that nesting is capped as
// when the answer is parsed whole.
std::unique_ptr<simdjson::dom::parser> spanParser(std::size_t capacity, std::size_t levels)
{
    auto parser = std::make_unique<simdjson::dom::parser>();
    if (parser->allocate(std::max<std::size_t>(capacity, 64), maxDepth - levels) != simdjson::SUCCESS)
        throw Error("cannot allocate the parser");
    return parser;
}

Element parseSpan(simdjson::dom::parser &parser, std::string_view span)
{
    Element value;
    if (parser.parse(span.data(), span.size(), true).get(value) != simdjson::SUCCESS)
        throw Error("not JSON");
    return value;
}

} // namespace

// Finds where values end without building anything; simdjson then checks every value found.
class ListAnswer::Scanner
{
public:
    explicit Scanner(std::string_view text) : m_begin(text.data()), m_end(text.data() + text.size()), m_at(m_begin) { }

    std::size_t offset() const { return std::size_t(m_at - m_begin); }
    bool atEnd() const { return m_at == m_end; }

    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }

    // Skips blanks, then takes `c` if it comes next.
    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    void expect(char c)
    {
        if (!take(c))
            throw Error("not JSON");
    }

    char peek()
    {
        skipSpace();
        if (m_at == m_end)
            throw Error("not JSON");
        return *m_at;
    }

    // Skips one value starting here, returning where it began and how long it is.
    std::pair<std::size_t, std::size_t> skipValue()
    {
        const char first = peek();
        const char *start = m_at;
        if (first == '"') {
            skipString();
        } else if (first == '{' || first == '[') {
            skipNested();
        } else {
            while (m_at != m_end && !isSpace(*m_at) && *m_at != ',' && *m_at != '}' && *m_at != ']')
                ++m_at;
        }
        return {std::size_t(start - m_begin), std::size_t(m_at - start)};
    }

private:
    // At an opening quote: moves past the closing one.
    void skipString()
    {
        const char *from = m_at + 1;
        for (;;) {
            const auto *quote = static_cast<const char *>(std::memchr(from, '"', std::size_t(m_end - from)));
            if (!quote)
                throw Error("not JSON");
            std::size_t backslashes = 0;
            for (const char *p = quote; p > m_at + 1 && p[-1] == '\\'; --p)
                ++backslashes;
            from = quote + 1;
            if (backslashes % 2 == 0)
                break;
        }
        m_at = from;
    }

    // At an opening bracket: moves past the bracket that closes it (which one is checked by the parser).
    void skipNested()
    {
        std::size_t depth = 0;
        while (m_at != m_end) {
            switch (*m_at) {
            case '"':
                skipString();
                continue;
            case '{':
            case '[':
                ++depth;
                break;
            case '}':
            case ']':
                if (--depth == 0) {
                    ++m_at;
                    return;
                }
                break;
            default:
                break;
            }
            ++m_at;
        }
        throw Error("not JSON");
    }

    const char *m_begin;
    const char *m_end;
    const char *m_at;
};

ListAnswer::ListAnswer(std::string_view utf8, std::string_view key)
    : m_text(utf8), m_key(key), m_scanner(std::make_unique<Scanner>(utf8))
{
}

ListAnswer::~ListAnswer() = default;

double ListAnswer::progress() const
{
    return m_text.empty() ? 1.0 : double(m_scanner->offset()) / double(m_text.size());
}

// Keys and values beside the list are checked with their own parser, one level down.
Element ListAnswer::check(std::size_t begin, std::size_t length)
{
    if (!m_other || m_other->capacity() < length)
        m_other = spanParser(length, 1);
    return parseSpan(*m_other, m_text.substr(begin, length));
}

// From the start of the answer to the first element of the list (or its end), checking what comes before it.
void ListAnswer::findList()
{
    Scanner &scanner = *m_scanner;
    scanner.expect('{');
    if (scanner.take('}'))
        throw Error("list expected");
    for (;;) {
        if (scanner.peek() != '"')
            throw Error("not JSON");
        const auto [keyBegin, keyLength] = scanner.skipValue();
        std::string_view name;
        if (check(keyBegin, keyLength).get_string().get(name) != simdjson::SUCCESS)
            throw Error("not JSON");
        scanner.expect(':');
        if (name == m_key) {
            if (!scanner.take('['))
                throw Error("list expected"); // null or anything else
            return;
        }
        const auto [begin, length] = scanner.skipValue();
        check(begin, length);
        if (!scanner.take(','))
            break;
    }
    scanner.expect('}');
    throw Error("list expected"); // absent
}

// From the end of the list to the end of the answer, checking what comes after it.
void ListAnswer::finish()
{
    Scanner &scanner = *m_scanner;
    while (scanner.take(',')) {
        if (scanner.peek() != '"')
            throw Error("not JSON");
        const auto [keyBegin, keyLength] = scanner.skipValue();
        if (!check(keyBegin, keyLength).is_string())
            throw Error("not JSON");
        scanner.expect(':');
        const auto [begin, length] = scanner.skipValue();
        check(begin, length);
    }
    scanner.expect('}');
    scanner.skipSpace();
    if (!scanner.atEnd())
        throw Error("not JSON");
}

Object ListAnswer::parseElement(std::size_t begin, std::size_t length)
{
    if (!m_parser || m_parser->capacity() < length) {
        // Grown by doubling, so that an answer whose elements widen as it goes reallocates only a few times.
        const std::size_t capacity
            = m_parser ? std::max(length, 2 * m_parser->capacity()) : std::max(length, std::size_t{4096});
        m_parser = spanParser(capacity, 2);
    }
    return asObject(parseSpan(*m_parser, m_text.substr(begin, length)));
}

std::optional<Object> ListAnswer::next()
{
    Scanner &scanner = *m_scanner;
    switch (m_stage) {
    case Stage::Start:
        findList();
        m_stage = Stage::FirstElement;
        if (scanner.take(']')) {
            finish();
            m_stage = Stage::Done;
            return std::nullopt;
        }
        break;
    case Stage::FirstElement:
    case Stage::NextElement:
        if (!scanner.take(',')) {
            scanner.expect(']');
            finish();
            m_stage = Stage::Done;
            return std::nullopt;
        }
        break;
    case Stage::Done:
        return std::nullopt;
    }
    m_stage = Stage::NextElement;
    if (scanner.peek() != '{')
        throw Error("object expected");
    const auto [begin, length] = scanner.skipValue();
    return parseElement(begin, length);
}

} // namespace json
