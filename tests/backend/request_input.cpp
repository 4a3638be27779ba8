/*
 * Turns a recorded request's body into named fields, uploaded files and, when the body cannot be
 * read, a problem text, choosing the decoder from the Content-Type media type. readInput is the
 * entry point. JSON bodies are taken as they are, url-encoded bodies go through decodeForm and
 * percentDecoded, and multipart bodies go through parseMultipart. parseMultipart gets its boundary
 * from headerParameter and reads each part's headers with partHeaders and firstHeader. Form fields
 * and multipart text fields both pass through addField, so a "key[]" name gathers a list the same
 * way in both, and no state is kept between calls.
 */
#include "request_input.h"

using namespace Qt::StringLiterals;

namespace fakebackend {

namespace {

// Gives the value 0 to 15 of a hexadecimal digit in either case and -1 for any other character, so
// callers test for a negative result before using the value.
int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// A key ending in "[]" appends to a list stored under the key without the suffix, so
// "tags[]=a&tags[]=b" yields {"tags":["a","b"]}. Any other key overwrites, so with "a=1&a=2" the
// last value wins.
void addField(Json &fields, const QString &key, Json value)
{
    if (key.endsWith(u"[]"_s)) {
        const std::string name = key.chopped(2).toStdString();
        // A plain value already stored under the same name is replaced by a new list instead of
        // being appended to, so push_back is only ever called on an array.
        if (!fields.contains(name) || !fields[name].is_array())
            fields[name] = Json::array();
        fields[name].push_back(std::move(value));
        return;
    }
    fields[key.toStdString()] = std::move(value);
}

// Splits `a=1; b="x y"` style parameters; the first piece (before any ';') is skipped.
QList<std::pair<QByteArray, QByteArray>> parameters(QByteArrayView value)
{
    QList<std::pair<QByteArray, QByteArray>> result;
    // Everything up to the first ';' is the media type, not a parameter; with no ';' the list
    // stays empty.
    qsizetype i = value.indexOf(';');
    if (i < 0)
        return result;
    ++i;
    const qsizetype n = value.size();
    while (i < n) {
        // Skips blanks and the ';' of empty pieces, so "a=1;; b=2" still gives two parameters.
        while (i < n && (value[i] == ' ' || value[i] == '\t' || value[i] == ';'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && value[i] != '=' && value[i] != ';')
            ++i;
        // Names are trimmed and lower-cased; values keep their case.
        QByteArray name = value.sliced(nameStart, i - nameStart).trimmed().toByteArray().toLower();
        QByteArray parameterValue;
        if (i < n && value[i] == '=') {
            ++i;
            while (i < n && (value[i] == ' ' || value[i] == '\t'))
                ++i;
            // A quoted value may hold ';' and blanks, and a backslash takes the next byte
            // literally, so "a\"b" gives a"b. Without a closing quote the value runs to the end of
            // the input.
            if (i < n && value[i] == '"') {
                ++i;
                while (i < n && value[i] != '"') {
                    if (value[i] == '\\' && i + 1 < n)
                        ++i;
                    parameterValue += value[i];
                    ++i;
                }
                if (i < n)
                    ++i; // closing quote
                // Bytes after the closing quote and before the next ';' are dropped.
                while (i < n && value[i] != ';')
                    ++i;
            } else {
                const qsizetype start = i;
                while (i < n && value[i] != ';')
                    ++i;
                parameterValue = value.sliced(start, i - start).trimmed().toByteArray();
            }
        }
        // A piece without a name, such as the "=x" in "text/plain; =x", is dropped. Example:
        // `form-data; name="a b"; filename=x.txt` gives ("name","a b") and ("filename","x.txt").
        if (!name.isEmpty())
            result.append({name, parameterValue});
    }
    return result;
}

HeaderList partHeaders(QByteArrayView block)
{
    HeaderList headers;
    // Accepts both CRLF and bare LF line ends by splitting on '\n' and dropping a trailing '\r'.
    // Lines without a colon, or starting with one, are skipped; names keep their case and both
    // sides are trimmed.
    const QList<QByteArray> lines = block.toByteArray().split('\n');
    for (QByteArray text : lines) {
        if (text.endsWith('\r'))
            text.chop(1);
        const qsizetype colon = text.indexOf(':');
        if (colon <= 0)
            continue;
        headers.append({text.left(colon).trimmed(), text.mid(colon + 1).trimmed()});
    }
    return headers;
}

// Compares names without regard to case and returns the first match. An absent header gives an
// empty array, which headerParameter then reads as having no parameters.
QByteArray firstHeader(const HeaderList &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

// Decodes each %XX escape into one raw byte, so "a%2Bb" gives "a+b", while a '%' not followed by
// two hex digits, as in "50%", is copied unchanged. '+' becomes a blank only when plusAsBlank is
// set, so "a+b" then gives "a b".
QByteArray percentDecoded(QByteArrayView text, bool plusAsBlank)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '+' && plusAsBlank) {
            out += ' ';
        } else if (ch == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += ch;
        }
    }
    return out;
}

// Splits on '&' before decoding, so an encoded "%26" stays inside its value. Empty pieces from
// "a=1&&b=2" are skipped, a piece without '=' becomes a key with an empty string, and every value
// is stored as a JSON string.
Json decodeForm(QByteArrayView body)
{
    Json fields = Json::object();
    for (const QByteArray &pair : body.toByteArray().split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray rawKey = equals < 0 ? pair : pair.left(equals);
        const QByteArray rawValue = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        addField(fields, QString::fromUtf8(percentDecoded(rawKey, true)),
                 QString::fromUtf8(percentDecoded(rawValue, true)).toStdString());
    }
    return fields;
}

// Tells an absent parameter (nullopt) apart from one present with an empty value; when a name
// repeats, the first occurrence wins.
std::optional<QByteArray> headerParameter(QByteArrayView headerValue, QByteArrayView parameter)
{
    for (const auto &[name, value] : parameters(headerValue)) {
        if (QByteArrayView(name).compare(parameter, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Example: " Multipart/Form-Data ; boundary=x" gives "multipart/form-data".
QByteArray mediaType(QByteArrayView headerValue)
{
    const qsizetype semicolon = headerValue.indexOf(';');
    return (semicolon < 0 ? headerValue : headerValue.first(semicolon)).trimmed().toByteArray().toLower();
}

// Text before the first delimiter is skipped. Each pass starts at a delimiter: a following "--"
// closes the body and returns the parts gathered, possibly none. Otherwise the part runs from the
// line after the delimiter to the CRLF before the next delimiter, and that CRLF is not part of the
// data. A body that never reaches the closing delimiter gives nullopt. Example:
// "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b--" gives one part named "a"
// holding "1".
std::optional<QList<MultipartPart>> parseMultipart(const QByteArray &body, const QByteArray &boundary)
{
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    while (true) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parts; // closing delimiter
        // rest of the delimiter line
        const qsizetype lineEnd = body.indexOf("\r\n", position);
        if (lineEnd < 0)
            return std::nullopt;
        const qsizetype headersStart = lineEnd + 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersStart);
        if (next < 0)
            return std::nullopt;
        MultipartPart part;
        qsizetype dataStart = 0;
        // A blank line right after the delimiter line means the part has no headers, and its data
        // starts after that line.
        if (body.mid(headersStart, 2) == "\r\n") {
            dataStart = headersStart + 2; // a part without headers
        } else {
            // A header end found past the next delimiter belongs to a later part, so this part's
            // headers are unterminated.
            if (headersEnd < 0 || headersEnd > next)
                return std::nullopt;
            part.headers = partHeaders(QByteArrayView(body).sliced(headersStart, headersEnd - headersStart));
            dataStart = headersEnd + 4;
        }
        part.data = body.mid(dataStart, next - dataStart);
        const QByteArray disposition = firstHeader(part.headers, "Content-Disposition");
        // A part without a name parameter gets an empty name; a filename parameter, even an empty
        // one, marks the part as a file.
        part.name = QString::fromUtf8(headerParameter(disposition, "name").value_or(QByteArray()));
        if (const auto fileName = headerParameter(disposition, "filename"))
            part.fileName = QString::fromUtf8(*fileName);
        part.contentType = firstHeader(part.headers, "Content-Type");
        parts.append(std::move(part));
        // Moves to the start of the next delimiter, past its CRLF, so the next pass skips the
        // delimiter's length again.
        position = next + 2;
    }
}

// An empty body yields no fields and no problem whatever its type. Media types other than the
// three handled are left unread, also without a problem.
RequestInput readInput(const RecordedRequest &request)
{
    RequestInput input;
    const QByteArray contentType = request.header("Content-Type");
    const QByteArray type = mediaType(contentType);
    if (request.body.isEmpty())
        return input;
    if (type == "application/json" || type.endsWith("+json")) {
        // With exceptions turned off, malformed JSON gives a discarded value instead of throwing;
        // only an object is accepted, since fields must be keyed.
        Json parsed = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
        if (parsed.is_discarded())
            input.problem = u"Le corps de la requête n'est pas un JSON valide."_s;
        else if (!parsed.is_object())
            input.problem = u"Le corps de la requête doit être un objet JSON."_s;
        else
            input.fields = std::move(parsed);
    } else if (type == "application/x-www-form-urlencoded") {
        input.fields = decodeForm(request.body);
    } else if (type == "multipart/form-data") {
        // A missing boundary parameter becomes an empty boundary, which parseMultipart refuses, so
        // it reports the same problem as a malformed body.
        const auto parts
            = parseMultipart(request.body, headerParameter(contentType, "boundary").value_or(QByteArray()));
        if (!parts) {
            input.problem = u"Le corps multipart de la requête est illisible."_s;
            return input;
        }
        // File parts go to files in order, duplicates kept, named without a trailing "[]". Text
        // parts are read as UTF-8 and gathered with addField like form fields.
        for (const MultipartPart &part : *parts) {
            if (part.fileName)
                input.files.append({part.name.endsWith(u"[]"_s) ? part.name.chopped(2) : part.name, *part.fileName,
                                    part.contentType, part.data});
            else
                addField(input.fields, part.name, QString::fromUtf8(part.data).toStdString());
        }
    }
    return input;
}

} // namespace fakebackend
