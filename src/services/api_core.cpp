/*
 * Builds and runs back-end requests: the server root and the addresses derived from it, the header
 * sets, and the encoding of form, JSON and multipart bodies. The exchange coroutine reads the
 * session, assembles the headers and body pieces, runs one HttpExchange and collects its status,
 * headers and body. answerUtf8 then turns the body into UTF-8 by the charset its content type
 * names. The failure-text readers pull messages out of the parsed answer. A file-scope counter
 * rises and falls with each RequestUnderWay's lifetime.
 */
#include "services/api_core.h"

#include "services/base_service.h"
#include "services/signal_awaiter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <array>

using namespace Qt::StringLiterals;

namespace api {
namespace {

QUrl &rootStorage()
{
    // A function-local static, so the root is built from the build setting on first use;
    // setServerRoot replaces it for every later caller.
    static QUrl root(QStringLiteral(OURLETTE_SERVER_URL));
    return root;
}

class ExchangeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Scans the ';'-separated parameters, and the first one starting with "charset=" (in any case)
// wins. Its value is lowercased and unquoted, so `text/html; Charset="UTF-8"` gives "utf-8".
// Without such a parameter the result is empty.
QByteArray charsetOf(const QByteArray &contentType)
{
    for (QByteArray parameter : contentType.split(';')) {
        parameter = parameter.trimmed();
        if (parameter.toLower().startsWith("charset=")) {
            QByteArray value = parameter.mid(8).trimmed().toLower();
            // The size check keeps a lone '"', which both starts and ends with a quote, from being
            // cut to a negative length.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

enum class Charset { Utf8, Latin1, Ascii };

Charset charsetFor(const Answer &answer)
{
    // The request's own flag overrides whatever the content type says.
    if (answer.answerInUtf8)
        return Charset::Utf8;
    const QByteArray charset = charsetOf(answer.contentType);
    if (charset.isEmpty()) {
        // Only the bare media type counts here: "application/json; x=1" reads as UTF-8. Any other
        // type, including an absent content type (one empty segment), reads as Latin-1.
        const QByteArray mime = answer.contentType.split(';').constFirst().trimmed().toLower();
        return mime == "application/json" ? Charset::Utf8 : Charset::Latin1;
    }
    if (charset == "utf-8" || charset == "utf8")
        return Charset::Utf8;
    if (charset == "us-ascii" || charset == "ascii")
        return Charset::Ascii;
    // Any other charset name, e.g. "windows-1252", falls back to Latin-1.
    return Charset::Latin1;
}

} // namespace

QUrl serverRoot()
{
    return rootStorage();
}

void setServerRoot(const QUrl &root)
{
    rootStorage() = root;
}

QString serverRootText()
{
    QString text = rootStorage().toString(QUrl::FullyEncoded);
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QUrl address(const QString &pathBelowApi)
{
    // In strict mode a disallowed character makes the address invalid, and exchange then throws
    // before sending anything.
    return QUrl(serverRootText() + u"/api"_s + pathBelowApi, QUrl::StrictMode);
}

std::optional<QUrl> pictureAddress(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QUrl root = serverRoot();
    // The path as held: a blank, an accent or a lone "%" is sent percent-encoded, an escape already there is kept.
    const QUrl joined(serverRootText() + path, QUrl::TolerantMode);
    if (!sameOrigin(joined, root))
        return std::nullopt;
    return joined;
}

bool sameOrigin(const QUrl &url, const QUrl &origin)
{
    const int defaultPort = origin.scheme() == u"https"_s ? 443 : 80;
    return url.isValid() && url.scheme() == origin.scheme() && url.host() == origin.host()
        && url.port(defaultPort) == origin.port(defaultPort) && url.userInfo().isEmpty();
}

HeaderList plainHeaders()
{
    return ApiResponseHeaders::setHeaders();
}

HeaderList tokenHeaders(const QString &token)
{
    return ApiResponseHeaders::setHeadersToken(token);
}

HeaderList jsonHeaders(const QString &token)
{
    return {{"Authorization"_ba, "Bearer "_ba + token.toUtf8()}, {"Content-Type"_ba, "application/json"_ba}};
}

HeaderList jsonHeadersWithAccept(const QString &token)
{
    HeaderList headers = jsonHeaders(token);
    headers.append({"Accept"_ba, "application/json"_ba});
    return headers;
}

HeaderList multipartHeaders(const QString &token)
{
    return {{"Accept"_ba, "application/json"_ba},
            {"Authorization"_ba, "Bearer "_ba + token.toUtf8()},
            {"Content-Type"_ba, "multipart/form-data"_ba}};
}

QByteArray encodeForm(const FormBody &form)
{
    QByteArray bytes;
    // Pairs are joined with '&' in the given order; an empty form gives empty bytes.
    for (const auto &[key, value] : form.fields) {
        if (!bytes.isEmpty())
            bytes += '&';
        bytes += QUrl::toPercentEncoding(key);
        bytes += '=';
        bytes += QUrl::toPercentEncoding(value);
    }
    return bytes;
}

QByteArray quotedFileName(const QString &fileName)
{
    QByteArray bytes = fileName.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return bytes;
}

MultipartBody multipartBody(const QList<std::pair<QString, QString>> &fields,
                            const QList<std::pair<QString, QString>> &textParts, const QList<FilePart> &files)
{
    MultipartBody body;
    // Letters and digits only, so that the Content-Type parameter never needs quoting.
    std::array<quint32, 6> random{};
    // Six 32-bit words are 24 bytes, which become 48 hex characters after the prefix.
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    body.boundary
        = "ourlette-"_ba + QByteArray(reinterpret_cast<const char *>(random.data()), qsizetype(sizeof(random))).toHex();

    // Text accumulates here and is flushed as one piece before each file, so that each file
    // becomes a piece of its own, read from its device.
    QByteArray pending; // the bytes written since the last file
    auto openPart = [&](const QString &name, const QByteArray &more) {
        pending
            += "--" + body.boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedFileName(name) + '"' + more;
    };
    for (const auto &[name, value] : fields) {
        openPart(name, "\r\n\r\n");
        pending += value.toUtf8() + "\r\n";
    }
    for (const auto &[name, value] : textParts) {
        openPart(name, "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n");
        pending += value.toUtf8() + "\r\n";
    }
    for (const FilePart &file : files) {
        const QFileInfo info(file.path);
        // The file is opened here and its size read now, so an unreadable file throws before
        // anything is sent.
        auto device = std::make_shared<QFile>(file.path);
        if (!info.isFile() || !device->open(QIODevice::ReadOnly))
            throw ExchangeError("the file cannot be read");
        openPart(file.name,
                 "; filename=\"" + quotedFileName(info.fileName())
                     + "\"\r\nContent-Type: application/octet-stream\r\n\r\n");
        // The order matters: the part's headers (and all earlier text), then the file's device
        // with its size.
        body.pieces.append(BodyPiece{std::exchange(pending, {}), {}, 0});
        body.pieces.append(BodyPiece{{}, device, device->size()});
        // The CRLF that ends the file's part begins the next text, ahead of the next delimiter or
        // the closing one.
        pending = "\r\n";
    }
    pending += "--" + body.boundary + "--\r\n";
    body.pieces.append(BodyPiece{pending, {}, 0});
    return body;
}

namespace {
int requestsUnderWay = 0;
} // namespace

RequestUnderWay::RequestUnderWay()
{
    ++requestsUnderWay;
}

RequestUnderWay::~RequestUnderWay()
{
    --requestsUnderWay;
}

int RequestUnderWay::count()
{
    return requestsUnderWay;
}

Request pictureRequest(const QUrl &url)
{
    Request request;
    request.verb = "GET";
    request.url = url;
    request.answerLimit = pictureAnswerLimit;
    return request;
}

QCoro::Task<Answer> exchange(Needs needs, std::function<Request(const Session &)> build)
{
    // The count covers the session reading as well as the exchange itself.
    const RequestUnderWay underWay;
    Session session;
    // The token is read only when the operation needs it, and the atelier id only for
    // TokenAndAtelier.
    if (needs != Needs::Nothing)
        session.token = co_await base_service::getToken();
    if (needs == Needs::TokenAndAtelier)
        session.atelierId = co_await base_service::getAtelierId();
    const Request request = build(session);
    if (!request.url.isValid())
        throw ExchangeError("invalid address");

    HeaderList headers;
    // The caller's headers are copied in order. A JSON body's plain "application/json" gains its
    // charset, and a multipart body's Content-Type is dropped in favour of the one carrying the
    // boundary.
    for (const auto &[name, value] : request.headers) {
        // A JSON body goes out as UTF-8, and says so.
        if (std::holds_alternative<JsonBody>(request.body) && name.compare("Content-Type", Qt::CaseInsensitive) == 0
            && value == "application/json")
            headers.append({name, "application/json; charset=utf-8"_ba});
        else if (std::holds_alternative<MultipartBody>(request.body)
                 && name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue; // set below, with the boundary
        else
            headers.append({name, value});
    }
    BodyPieces pieces;
    if (const auto *form = std::get_if<FormBody>(&request.body)) {
        // A form body adds its own Content-Type, naming UTF-8 to match the percent-encoded bytes.
        headers.append({"Content-Type"_ba, "application/x-www-form-urlencoded; charset=utf-8"_ba});
        pieces.append(BodyPiece{encodeForm(*form), {}, 0});
    } else if (const auto *jsonBody = std::get_if<JsonBody>(&request.body)) {
        pieces.append(BodyPiece{QByteArray::fromStdString(jsonBody->object.dump()), {}, 0});
    } else if (const auto *multipart = std::get_if<MultipartBody>(&request.body)) {
        headers.append({"Content-Type"_ba, "multipart/form-data; boundary="_ba + multipart->boundary});
        pieces = multipart->pieces;
    }

    // Deletion goes through the event loop rather than happening at once when the coroutine frame
    // ends.
    std::unique_ptr<HttpExchange, void (*)(HttpExchange *)> http(
        new HttpExchange(request.verb, request.url, std::move(headers), request.answerLimit, std::move(pieces)),
        [](HttpExchange *done) { done->deleteLater(); });
    // The body is taken as it arrives, so that a long answer is copied (and its memory first touched) a little at a
    // time between other events rather than all at once at the end. An announced length is within the limit.
    QByteArray body;
    QObject::connect(http.get(), &HttpExchange::bodyReceived, http.get(),
                     [&body, exchange = http.get()](const QByteArray &piece) {
                         // The reservation is made once, on the first piece. For example, an
                         // announced 1,000,000 bytes gives one allocation instead of repeated
                         // growth.
                         const qint64 announced = exchange->announcedLength();
                         if (body.isEmpty() && announced > 0)
                             body.reserve(qsizetype(announced));
                         body += piece;
                     });
    http->start(); // every outcome is reported from the event loop, after the wait below is set up
    co_await nextEmission(http.get(), &HttpExchange::finished);
    // Only a transport failure throws here. Any status that arrived, 404 or 500 included, is
    // returned for the status table to handle.
    if (http->failure() != HttpExchange::Failure::None)
        throw ExchangeError(http->errorString().toStdString());

    Answer answer;
    answer.status = http->status();
    answer.contentType = http->header("Content-Type");
    answer.location = http->header("Location");
    answer.body = std::move(body);
    // The request's flag travels with the answer, so that answerUtf8 honours it.
    answer.answerInUtf8 = request.answerInUtf8;
    co_return answer;
}

QByteArray answerUtf8(const Answer &answer)
{
    switch (charsetFor(answer)) {
    case Charset::Utf8:
        return answer.body; // the JSON reader validates UTF-8 itself
    case Charset::Ascii:
        // A single byte above 0x7F fails the whole answer.
        for (char c : answer.body) {
            if (static_cast<unsigned char>(c) > 0x7f)
                throw ExchangeError("not ASCII");
        }
        return answer.body;
    case Charset::Latin1:
        break;
    }
    // Latin-1 maps each byte to the code point of the same value, so this decoding cannot fail.
    return QString::fromLatin1(answer.body).toUtf8();
}

QString textUnder(json::Object object, std::string_view key)
{
    // An absent or null key gives the generic text rather than an empty one.
    auto text = json::readText(object, key);
    return text ? *text : failure::generic;
}

json::Object requiredObject(json::Object object, std::string_view key)
{
    auto value = json::readObjectValue(object, key);
    if (!value)
        throw json::Error("object expected");
    return *value;
}

QString firstFieldError(json::Object object)
{
    auto errors = json::readObjectValue(object, "errors");
    if (!errors)
        return failure::generic;
    // Only the first field of "errors" is looked at; if its list is empty, the loop breaks and the
    // generic text is returned.
    for (auto [key, messages] : *errors) {
        (void)key;
        simdjson::dom::array list;
        if (messages.get_array().get(list) != simdjson::SUCCESS)
            throw json::Error("list of texts expected");
        // Returns on the first element, so only the first message of that field is used.
        for (json::Element first : list) {
            std::string_view text;
            if (first.get_string().get(text) != simdjson::SUCCESS)
                throw json::Error("text expected");
            return json::toQString(text);
        }
        break;
    }
    return failure::generic;
}

} // namespace api
