#pragma once

// The one road of every request to the workshop's back-end: the address, the header set, the body, one
// exchange, and the dispatch of the answer's status onto the operation's table.

#include "models/api_response.h"
#include "models/json_reading.h"
#include "services/http_exchange.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace api {

// The server's root address (the build setting, unless a test points the core elsewhere).
QUrl serverRoot();
void setServerRoot(const QUrl &root);
// The root address as text, to which picture and logo paths are appended as they are.
QString serverRootText();
// The address of a REST path below "/api", for example address(u"/customers/3").
QUrl address(const QString &pathBelowApi);
// The address of a picture or logo: the root address followed directly by the record's path, whatever characters
// the path holds. Nothing when the path is empty or when the joined address leaves the root's scheme, host or port
// ("@other.host/x.jpg", ":8080/x.jpg").
std::optional<QUrl> pictureAddress(const QString &path);
// Whether `url` is a valid address on the scheme, host and port of `origin`, without user information.
bool sameOrigin(const QUrl &url, const QUrl &origin);

// The header sets.
HeaderList plainHeaders();
HeaderList tokenHeaders(const QString &token);
HeaderList jsonHeaders(const QString &token);
HeaderList jsonHeadersWithAccept(const QString &token);
HeaderList multipartHeaders(const QString &token);

// The body kinds.
struct FormBody
{
    QList<std::pair<QString, QString>> fields; // in the order sent
};
struct JsonBody
{
    nlohmann::ordered_json object;
};
struct MultipartBody
{
    QByteArray boundary;
    BodyPieces pieces; // the bytes on the wire, the files streamed from disk
};
using Body = std::variant<std::monostate, FormBody, JsonBody, MultipartBody>;

// Form bytes: every key and value percent-encoded ("+" and "&" arrive intact).
QByteArray encodeForm(const FormBody &form);

// A file sent in a multipart body, read from its path while the request is written.
struct FilePart
{
    QString name; // the part's name, e.g. "media[]"
    QString path;
};
// A multipart/form-data body: the text fields, then the text parts ("text/plain; charset=utf-8"), then the file
// parts ("application/octet-stream", named after the last segment of their path), in the order given. Each file
// is opened and its size read here, one after another, and streamed from disk while sending. Throws when a file
// is not a readable regular file, so that nothing is sent.
MultipartBody multipartBody(const QList<std::pair<QString, QString>> &fields,
                            const QList<std::pair<QString, QString>> &textParts, const QList<FilePart> &files);
// A file name as it stands between the quotes of a Content-Disposition header: UTF-8, with '"', CR and LF escaped
// as %22, %0D and %0A.
QByteArray quotedFileName(const QString &fileName);

// The most an answer's body may hold, by kind of answer, far above what a workshop's real answers hold; past it the
// answer fails and nothing of it is kept. JSON answers are held whole in memory and then parsed: 10,000 orders make
// 21 MB, so 256 MiB is more than ten times the records of the busiest workshop. A picture is read whole and decoded:
// a 48 MP phone photograph is under 25 MB, a 12 MP PNG under 40 MB. The report streams to disk: a workbook filled
// to the spreadsheet's last row on each of its thirteen sheets weighs some hundreds of MB.
inline constexpr qint64 jsonAnswerLimit = qint64(256) << 20;
inline constexpr qint64 pictureAnswerLimit = qint64(64) << 20;
inline constexpr qint64 reportAnswerLimit = qint64(4) << 30;

struct Request
{
    QByteArray verb; // "GET", "POST", "PUT", "DELETE"
    QUrl url;
    HeaderList headers;
    Body body;
    bool answerInUtf8 = false; // decode the answer as UTF-8 whatever its content type says
    qint64 answerLimit = jsonAnswerLimit;
};

struct Answer
{
    int status = 0;
    QByteArray contentType;
    QByteArray location; // where a redirect points
    QByteArray body;
    bool answerInUtf8 = false;
};

// The stored sign-in state an operation needs.
struct Session
{
    QString token;
    int atelierId = 0;
};
enum class Needs { Nothing, Token, TokenAndAtelier };

// Marks a request under way for as long as it lives: from the reading of the session to the handling of the answer.
// A handler that starts another request at once starts it before its own ends, so the count never passes through
// zero between them.
class RequestUnderWay final
{
public:
    RequestUnderWay();
    ~RequestUnderWay();
    RequestUnderWay(const RequestUnderWay &) = delete;
    RequestUnderWay &operator=(const RequestUnderWay &) = delete;

    // How many requests are under way now.
    static int count();
};

// A GET of a picture or logo address: no authorisation, no other header, the answer capped as a picture's.
Request pictureRequest(const QUrl &url);

// Reads the session, builds the request and performs the one exchange. Throws on any failure before an answer
// with a status arrives.
QCoro::Task<Answer> exchange(Needs needs, std::function<Request(const Session &)> build);

// The answer's text as UTF-8 bytes, decoded by the charset its content type names (UTF-8, Latin-1, ASCII);
// without one, UTF-8 for "application/json" and Latin-1 otherwise. Throws when the bytes do not decode.
QByteArray answerUtf8(const Answer &answer);

// Texts of failure answers. Each throws json::Error on a value of the wrong kind; a key that is absent or null
// gives the generic text, so that a failure is never taken for a success.
QString textUnder(json::Object object, std::string_view key);
QString firstFieldError(json::Object object);
// The object under `key`; throws json::Error when it is absent, null or not an object.
json::Object requiredObject(json::Object object, std::string_view key);

// One row of an operation's status table.
template<typename T>
struct Row
{
    int status;
    // Leaves `response` as it should be for this status; reads the answer's object only when given one.
    std::function<void(ApiResponse<T> &response, json::Object answer)> handle;
    bool readsBody = true;
    // Reads the data from the answer's whole text instead of `handle`, giving the event loop turns while it reads
    // (list answers are read a slice at a time).
    std::function<QCoro::Task<void>(ApiResponse<T> &response, QByteArray utf8)> readInSlices = {};
};
template<typename T>
using StatusTable = std::vector<Row<T>>;

// A status that always gives one fixed failure text.
template<typename T>
Row<T> fixedFailure(int status, const QString &text)
{
    return {status, [text](ApiResponse<T> &response, json::Object) { response.error = text; }, false};
}
// A status whose failure text is the answer's `key`, read as text.
template<typename T>
Row<T> failureText(int status, std::string_view key)
{
    return {status, [key](ApiResponse<T> &response, json::Object answer) { response.error = textUnder(answer, key); }};
}
// A status whose failure text is the first text of the first field of the answer's "errors" object.
template<typename T>
Row<T> fieldFailure(int status)
{
    return {status, [](ApiResponse<T> &response, json::Object answer) { response.error = firstFieldError(answer); }};
}
// A success: the data first, then the answer's "message" when it is there.
template<typename T>
Row<T> success(int status, std::function<T(json::Object)> read, bool readsMessage = true)
{
    return {status, [read, readsMessage](ApiResponse<T> &response, json::Object answer) {
                if (read)
                    response.data = read(answer);
                if (readsMessage) {
                    if (auto message = json::readText(answer, "message"))
                        response.message = *message;
                }
            }};
}

// Resumes the awaiting coroutine from the event loop once the events already waiting there (input, timers,
// painting) have been handled; at once when there is no event loop.
struct EventLoopTurn
{
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

// How long one slice of a long reading may keep the event loop waiting.
inline constexpr std::chrono::milliseconds sliceTime{8};

// Sets the response's data to the records of the list answer `utf8` under `key` (see json::ListDecoder), read a
// slice at a time with a turn of the event loop between slices, so that the window stays responsive while a long
// list is read. Throws as json::readListAnswer does, leaving the data unset.
template<typename Record>
QCoro::Task<void> readListInSlices(ApiResponse<QList<Record>> &response, QByteArray utf8, std::string_view key)
{
    json::ListDecoder<Record> decoder(std::string_view(utf8.constData(), std::size_t(utf8.size())), key);
    for (;;) {
        const QDeadlineTimer slice(sliceTime, Qt::PreciseTimer);
        if (decoder.readSome([&slice] { return slice.hasExpired(); }))
            break;
        co_await EventLoopTurn{};
    }
    response.data = decoder.take();
}

// A success whose data is the list under `key`: a list of objects, each read by the record's factory, in the
// server's order, a slice at a time. The key absent or null, or any element not an object, fails the whole answer.
template<typename Record>
Row<QList<Record>> listSuccess(int status, std::string_view key)
{
    return {status, nullptr, true, [key](ApiResponse<QList<Record>> &response, QByteArray utf8) {
                return readListInSlices<Record>(response, std::move(utf8), key);
            }};
}

// A success whose data is the record under `key` (which must hold an object), then the answer's "message".
template<typename Record>
Row<Record> recordSuccess(int status, std::string_view key)
{
    return success<Record>(status,
                           [key](json::Object answer) { return Record::fromJson(requiredObject(answer, key)); });
}
// A success that carries only the answer's "message".
template<typename T>
Row<T> messageSuccess(int status)
{
    return success<T>(status, nullptr);
}

// The table's row for `status`, or nullptr.
template<typename T>
const Row<T> *rowFor(const StatusTable<T> &table, int status)
{
    for (const Row<T> &row : table) {
        if (row.status == status)
            return &row;
    }
    return nullptr;
}

// Dispatches an answer onto the table (unlisted statuses give the generic text), for the rows read at once.
template<typename T>
void dispatch(ApiResponse<T> &response, const Answer &answer, const StatusTable<T> &table)
{
    const Row<T> *row = rowFor(table, answer.status);
    if (!row) {
        response.error = failure::generic;
        return;
    }
    if (!row->readsBody) {
        row->handle(response, {});
        return;
    }
    const QByteArray text = answerUtf8(answer);
    const json::Document document(std::string_view(text.constData(), std::size_t(text.size())));
    row->handle(response, document.object());
}

// The whole operation: never throws, always returns its own envelope.
template<typename T>
QCoro::Task<ApiResponse<T>> perform(Needs needs, std::function<Request(const Session &)> build, StatusTable<T> table)
{
    const RequestUnderWay underWay;
    ApiResponse<T> response;
    try {
        Answer answer = co_await exchange(needs, std::move(build));
        const Row<T> *row = rowFor(table, answer.status);
        if (row && row->readInSlices) {
            QByteArray utf8 = answerUtf8(answer);
            answer = Answer(); // the bytes are held once while the data is read
            co_await row->readInSlices(response, std::move(utf8));
        } else {
            dispatch(response, answer, table);
        }
    } catch (...) {
        response.error = failure::connection;
    }
    co_return response;
}

} // namespace api
