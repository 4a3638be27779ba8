// The road every request takes: header sets, body bytes, the charset of answers, failure texts.

#include "fake_backend.h"
#include "raw_server.h"
#include "service_test_case.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "services/catalogue/catalogue_service.h"
#include "services/catalogue/model_image_service.h"
#include "services/catalogue/picture_service.h"
#include "services/customer/customer_service.h"
#include "services/order/order_service.h"
#include "services/user/auth_service.h"
#include "services/user/user_service.h"
#include "support/decimal.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <QScopeGuard>

#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;
using fakebackend::ScriptedReply;

namespace {

// A 200 answer with a JSON content type and no delay.
ScriptedReply jsonAnswer(const QByteArray &body)
{
    return {200, {{"Content-Type", "application/json"}}, body};
}

// One operation of each verb and body kind, with the request it sends; it gives the envelope's error.
struct Operation
{
    // The method and path the fake server must record for the operation. The scripted answers are
    // keyed by the same pair.
    QByteArray method;
    QString path;
    // Starts the operation and yields the envelope's error text. It is given a picture file that
    // only the multipart upload uses.
    std::function<QCoro::Task<std::optional<QString>>(const QString &picture)> run;
};

// Keeps only the error, so operations with different payload types fit in one list.
template<typename T>
QCoro::Task<std::optional<QString>> errorOf(QCoro::Task<ApiResponse<T>> task)
{
    const ApiResponse<T> response = co_await std::move(task);
    co_return response.error;
}

const QList<Operation> &operations()
{
    // Built once. The order matches the names in the broken-connection data, so row index i picks
    // the i-th entry: GET, form POST, JSON POST, JSON PUT, DELETE, multipart POST.
    static const QList<Operation> list = {
        {"GET", u"/api/user"_s, [](const QString &) { return errorOf(user_service::getUserDetails()); }},
        {"POST", u"/api/login"_s, [](const QString &) { return errorOf(auth_service::login(u"u"_s, u"p"_s)); }},
        {"POST", u"/api/customers"_s,
         [](const QString &) {
             return errorOf(customer_service::addCustomer(u"Awa"_s, u"77"_s, u""_s, u""_s, u""_s));
         }},
        {"PUT", u"/api/customers/3"_s,
         [](const QString &) {
             return errorOf(customer_service::updateCustomer(3, u"Awa"_s, u"77"_s, u""_s, u""_s, u""_s));
         }},
        {"DELETE", u"/api/catalogues/4/delete"_s,
         [](const QString &) { return errorOf(catalogue_service::deleteCatalogue(4)); }},
        {"POST", u"/api/catalogues/model-image"_s,
         [](const QString &picture) { return errorOf(model_image_service::creatModelImages(5, {picture})); }},
    };
    return list;
}

// The body of the answer to the request, or nothing when the exchange failed.
QCoro::Task<std::optional<QByteArray>> bodyOf(std::function<api::Request(const api::Session &)> build)
{
    // Calls api::exchange with api::Needs::Nothing and the caller's own request builder, bypassing
    // the services. Any exception becomes an empty result, so the test can only tell a kept body
    // from a refused one.
    try {
        const api::Answer answer = co_await api::exchange(api::Needs::Nothing, std::move(build));
        co_return answer.body;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

// Unlike the other test classes, this one derives from testsupport::ServiceTestCase and declares
// no init slots of its own.
class ApiCoreTest : public testsupport::ServiceTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void headerSetsAreExact()
    {
        // The lists are exact, order included. The plain set has Accept only, the token set adds
        // Authorization after it, and the JSON set puts Authorization first and Accept last.
        QCOMPARE(ApiResponseHeaders::setHeaders(), (HeaderList{{"Accept", "application/json"}}));
        // An empty token still gives the Authorization header, as "Bearer " with its trailing
        // blank.
        QCOMPARE(ApiResponseHeaders::setHeadersToken(u""_s),
                 (HeaderList{{"Accept", "application/json"}, {"Authorization", "Bearer "}}));
        QCOMPARE(api::jsonHeadersWithAccept(u"t"_s),
                 (HeaderList{{"Authorization", "Bearer t"},
                             {"Content-Type", "application/json"},
                             {"Accept", "application/json"}}));
    }

    void withoutSignInTheTokenIsEmptyAndTheServerSays401()
    {
        // No sign-in, so the token read for the request is empty.
        testsupport::Backend backend;
        const ApiResponse<User> response = testsupport::await(user_service::getUserDetails());
        QCOMPARE(response.error, failure::authorisation);
        QVERIFY(!response.data);
        const auto requests = backend->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, "GET");
        QCOMPARE(requests[0].path, u"/api/user"_s);
        // No query string is added to the route.
        QCOMPARE(requests[0].query, QString());
        // Our own headers come in the order of the set (the server trims the blank after "Bearer"; the bytes on the
        // wire are checked below).
        QList<QByteArray> ours;
        // Only the two headers the client sets are kept, so headers added by the HTTP stack do not
        // disturb the order check.
        for (const auto &[name, value] : requests[0].headers) {
            if (name == "Accept" || name == "Authorization")
                ours.append(name + ": " + value);
        }
        QCOMPARE(ours, (QList<QByteArray>{"Accept: application/json", "Authorization: Bearer"}));
        // No cookie is sent on a first request.
        QVERIFY(!requests[0].hasHeader("Cookie"));
    }

    // The bytes on the wire, read by a bare socket: servers trim the blank after "Bearer", the client must not.
    void requestBytesOnTheWire()
    {
        // A bare TCP listener is used instead of the fake backend, so the request bytes are seen
        // before any HTTP parser can trim them.
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QByteArray received;
        connect(&listener, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = listener.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&received, socket] {
                received += socket->readAll();
                // The answer is written once the blank line that ends the head has arrived. A 401
                // with a two-byte body lets the call end with the authorisation text.
                if (received.contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
            });
        });
        // Points every service call at the listener's port on the loopback address.
        api::setServerRoot(QUrl(u"http://127.0.0.1:%1"_s.arg(listener.serverPort())));
        QCOMPARE(testsupport::await(user_service::getUserDetails()).error, failure::authorisation);
        QVERIFY2(received.startsWith("GET /api/user HTTP/1.1\r\n"), received.constData());
        // The blank after "Bearer" must be on the wire, and Authorization must follow Accept
        // directly.
        QVERIFY2(received.contains("\r\nAccept: application/json\r\nAuthorization: Bearer \r\n"), received.constData());
        QVERIFY(!received.contains("Cookie"));
    }

    void formBodyIsPercentEncodedInOrder()
    {
        testsupport::Backend backend;
        // The blank, plus, ampersand, equals, percent and non-ASCII letter each need escaping in a
        // form body.
        testsupport::await(auth_service::login(u"a b+c&d=é"_s, u"p+ss&w=rd%"_s));
        const auto request = backend->requests().constLast();
        // Fields keep their order, username first. A blank becomes %20 rather than +, and é
        // becomes its UTF-8 bytes %C3%A9.
        QCOMPARE(request.body, "username=a%20b%2Bc%26d%3D%C3%A9&password=p%2Bss%26w%3Drd%25");
        QCOMPARE(request.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        // Login sends no Authorization header at all, not even an empty Bearer.
        QVERIFY(!request.hasHeader("Authorization"));
    }

    void answerCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedError");
        // The same error text as Latin-1 and as UTF-8 bytes: è and é take one byte each in Latin-1
        // and two in UTF-8.
        const QByteArray latin = "{\"error\":\"Acc\xe8s refus\xe9\"}";
        const QByteArray utf8 = "{\"error\":\"Acc\xc3\xa8s refus\xc3\xa9\"}";
        // These rows cover the choice of charset. JSON without a charset is read as UTF-8, any
        // other type without one as Latin-1, and an unknown charset name falls back to Latin-1.
        QTest::newRow("json without charset is UTF-8") << "application/json"_ba << utf8 << u"Accès refusé"_s;
        QTest::newRow("named UTF-8") << "text/plain; charset=UTF-8"_ba << utf8 << u"Accès refusé"_s;
        QTest::newRow("named Latin-1") << "application/json; charset=iso-8859-1"_ba << latin << u"Accès refusé"_s;
        QTest::newRow("other type without charset is Latin-1") << "text/html"_ba << latin << u"Accès refusé"_s;
        QTest::newRow("unknown charset is Latin-1")
            << "application/json; charset=koi8-r"_ba << latin << u"Accès refusé"_s;
        // US-ASCII is held to strictly, so a byte above 127 makes the answer unreadable.
        QTest::newRow("ASCII with a high byte fails")
            << "application/json; charset=us-ascii"_ba << latin << failure::connection;
        // Latin-1 bytes under a JSON type without a charset are invalid UTF-8, and the answer
        // fails instead of being read some other way.
        QTest::newRow("invalid UTF-8 fails") << "application/json"_ba << latin << failure::connection;
        // An unreadable body, a top level that is not an object, or an error that is not text all
        // give the connection text, not the generic one.
        QTest::newRow("not JSON") << "application/json"_ba
                                  << "<html>401</html>"_ba << failure::connection;
        QTest::newRow("a list, not an object") << "application/json"_ba
                                               << "[1]"_ba << failure::connection;
        QTest::newRow("a number under the key") << "application/json"_ba
                                                << "{\"error\":5}"_ba << failure::connection;
        // A readable object whose error is absent or null gives the generic text.
        QTest::newRow("key absent gives the generic text") << "application/json"_ba
                                                           << "{}"_ba << failure::generic;
        QTest::newRow("key null gives the generic text") << "application/json"_ba
                                                         << "{\"error\":null}"_ba << failure::generic;
    }
    void answerCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedError);
        testsupport::Backend backend;
        // Every row is a 401 to login, so only the body and its content type decide the error
        // text.
        backend->scriptNext("POST", u"/api/login"_s, {401, {{"Content-Type", contentType}}, body});
        const ApiResponse<User> response = testsupport::await(auth_service::login(u"u"_s, u"p"_s));
        QCOMPARE(response.error, expectedError);
    }

    void unreachableServerGivesTheConnectionText()
    {
        // The backend is started only to take a free port, then destroyed, so nothing listens on
        // that port when the request is made.
        quint16 port = 0;
        {
            testsupport::Backend backend;
            port = backend->port();
        }
        // An https request to a closed port is refused before any TLS begins.
        api::setServerRoot(QUrl(u"https://127.0.0.1:%1"_s.arg(port)));
        const auto response = testsupport::await(user_service::getUserDetails());
        QCOMPARE(response.error, failure::connection);
    }

    // A connection that breaks is reported once, with the connection text, and the request is never sent again:
    // a server that stored a creation before the break must not get it twice.
    void brokenConnectionSendsNoSecondRequest_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("cut"); // false: dropped once the request is read; true: a 200 cut mid-body
        const QStringList names
            = {u"GET"_s, u"form POST"_s, u"JSON POST"_s, u"JSON PUT"_s, u"DELETE"_s, u"multipart POST"_s};
        // Each operation appears twice, giving twelve rows. The row's integer is the operation's
        // position in operations().
        for (int i = 0; i < names.size(); ++i) {
            QTest::addRow("%s, dropped before the answer", qPrintable(names[i])) << i << false;
            QTest::addRow("%s, answer cut mid-body", qPrintable(names[i])) << i << true;
        }
    }
    void brokenConnectionSendsNoSecondRequest()
    {
        QFETCH(int, operation);
        QFETCH(bool, cut);
        const Operation &call = operations().at(operation);
        QTemporaryDir folder;
        // A 300000-byte file for the multipart upload, so that request has a large body. The other
        // operations ignore it.
        const QString picture = folder.filePath(u"robe.png"_s);
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(300000, 'p'));
        }
        testsupport::Backend backend;
        backend.signInAs(u"demo"_s);
        // One answer whose fields satisfy every operation, so only the broken connection can make
        // the call fail.
        ScriptedReply broken = jsonAnswer(R"({"message":"ok","user":{"id":1},"customer":{"id":1},"token":"t"})");
        // cutBodyAfter sends a full 200 head but only 10 body bytes. dropConnection closes once
        // the request has been read.
        if (cut)
            broken.cutBodyAfter = 10;
        else
            broken.dropConnection = true;
        backend->scriptNext(call.method, call.path, broken);
        // Were the request sent again, it would get this answer, and the operation would succeed.
        backend->scriptNext(call.method, call.path, jsonAnswer(R"({"message":"ok"})"));

        const std::optional<QString> error = testsupport::await(call.run(picture));
        // The break is reported as the connection text for every verb, GET and DELETE included.
        QCOMPARE(error, failure::connection);
        QTest::qWait(100); // a second request would come within milliseconds
        const auto requests = backend->requests();
        // Exactly one request and the second script still pending: nothing was sent again.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, call.method);
        QCOMPARE(requests[0].path, call.path);
        QCOMPARE(backend->pendingScripts(), 1);
    }

    // The framing of an answer decides where its body ends; a body shorter than announced is no answer, and what is
    // not plainly an HTTP/1.x answer is refused.
    void answerFraming_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("expectedError");
        // Each row's bytes are the whole reply. Content-Length 13 is the size of {"error":"a"},
        // and d in hex is also 13.
        const QByteArray head = "HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\n";
        const QByteArray chunked = "Transfer-Encoding: chunked\r\n\r\n";
        const QByteArray error = "{\"error\":\"a\"}";
        QTest::newRow("length") << head + "Content-Length: 13\r\n\r\n{\"error\":\"a\"}" << u"a"_s;
        // Chunks of 5, 7 and 1 bytes, the first with an extension, join into {"error":"b"}. The
        // zero chunk ends the body.
        QTest::newRow("chunked") << head + chunked + "5;x=y\r\n{\"err\r\n7\r\nor\":\"b\"\r\n1\r\n}\r\n0\r\n\r\n"
                                 << u"b"_s;
        // Without a length or chunking the body runs to the close, which this server gives
        // cleanly.
        QTest::newRow("until the connection closes") << head + "\r\n{\"error\":\"c\"}" << u"c"_s;
        // The 100 Continue is skipped and the final answer is read after it.
        QTest::newRow("after an interim answer")
            << "HTTP/1.1 100 Continue\r\n\r\n" + head + "Content-Length: 13\r\n\r\n{\"error\":\"d\"}" << u"d"_s;
        // 40 bytes announced, 13 sent, then a close: a short body is refused.
        QTest::newRow("shorter than announced")
            << head + "Content-Length: 40\r\n\r\n{\"error\":\"e\"}" << failure::connection;
        // The 13-byte chunk arrives but the zero chunk never does, so the body is incomplete.
        QTest::newRow("last chunk missing") << head + chunked + "d\r\n{\"error\":\"f\"}\r\n" << failure::connection;
        // Conflicting lengths are refused even though one of them matches the body.
        QTest::newRow("two different lengths")
            << head + "Content-Length: 12\r\nContent-Length: 13\r\n\r\n{\"error\":\"g\"} " << failure::connection;
        QTest::newRow("not HTTP") << "SSH-2.0-OpenSSH\r\n\r\n"_ba << failure::connection;
        // The server closes without sending a single byte.
        QTest::newRow("closed without a word") << QByteArray() << failure::connection;

        // The head's bound holds over every interim answer and every trailer together.
        QByteArray interims;
        // 64 << 10 is 65536 bytes. The loop stops as soon as the repeated interim answers pass it,
        // so the bound is exceeded only when they are counted together.
        while (interims.size() <= (64 << 10))
            interims += "HTTP/1.1 100 Continue\r\n\r\n";
        QTest::newRow("interim answers past the head's bound")
            << interims + head + "Content-Length: 13\r\n\r\n" + error << failure::connection;
        QByteArray trailers;
        while (trailers.size() <= (64 << 10))
            trailers += "X-Bourrage: 0123456789abcdef\r\n";
        // Trailers past 65536 bytes after the last chunk are refused the same way.
        QTest::newRow("trailers past the head's bound") << head + chunked + "d\r\n" + error + "\r\n0\r\n" + trailers
                + "\r\n" << failure::connection;
        // A short trailer within the bound is read past, and the body is kept.
        QTest::newRow("trailers within the head's bound") << head + chunked + "d\r\n" + error
                + "\r\n0\r\nX-Fin: oui\r\n\r\n" << u"a"_s;

        const QByteArray rest = "Content-Type: application/json\r\nContent-Length: 13\r\n\r\n" + error;
        // HTTP/1.0 is accepted. Minor versions other than 0 and 1, a letter for the version, and
        // statuses outside 100 to 599 are refused.
        QTest::newRow("HTTP/1.0") << "HTTP/1.0 401 Unauthorized\r\n" + rest << u"a"_s;
        QTest::newRow("another minor version") << "HTTP/1.2 401 Unauthorized\r\n" + rest << failure::connection;
        QTest::newRow("a letter for the minor version")
            << "HTTP/1.x 401 Unauthorized\r\n" + rest << failure::connection;
        QTest::newRow("a status below 100") << "HTTP/1.1 099 Bizarre\r\n" + rest << failure::connection;
        QTest::newRow("a status above 599") << "HTTP/1.1 600 Bizarre\r\n" + rest << failure::connection;
        // The chunk size must be bare hex, with no 0x prefix and no blank on either side. Blanks
        // before a ";" extension are accepted.
        QTest::newRow("chunk size with 0x") << head + chunked + "0xd\r\n" + error + "\r\n0\r\n\r\n"
                                            << failure::connection;
        QTest::newRow("chunk size after a blank") << head + chunked + " d\r\n" + error + "\r\n0\r\n\r\n"
                                                  << failure::connection;
        QTest::newRow("chunk size with a blank after it") << head + chunked + "d \r\n" + error + "\r\n0\r\n\r\n"
                                                          << failure::connection;
        QTest::newRow("chunk extension after blanks") << head + chunked + "d ;x=y\r\n" + error + "\r\n0\r\n\r\n"
                                                      << u"a"_s;
        // A lone line feed inside a header value is refused.
        QTest::newRow("a bare line feed in a header value")
            << head + "X-Note: a\nb\r\nContent-Length: 13\r\n\r\n" + error << failure::connection;
        // Chunked coding is refused in an HTTP/1.0 answer.
        QTest::newRow("transfer coding in an HTTP/1.0 answer")
            << "HTTP/1.0 401 Unauthorized\r\nContent-Type: application/json\r\n" + chunked + "d\r\n" + error
                + "\r\n0\r\n\r\n"
            << failure::connection;
    }
    void answerFraming()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, expectedError);
        // The server sends the row's bytes as its reply and ends the connection with End::Close.
        testsupport::RawServer server(testsupport::RawServer::Transport::Plain, wire,
                                      testsupport::RawServer::End::Close);
        api::setServerRoot(server.rootUrl());
        QCOMPARE(testsupport::await(auth_service::login(u"u"_s, u"p"_s)).error, expectedError);
        QTest::qWait(50);
        // One connection only: no row, whether it failed or not, led to a second attempt.
        QCOMPARE(server.connections(), 1);
    }

    // An answer that runs until the close is whole only when the connection ends cleanly: a reset, or over TLS a
    // close without the TLS closing message (which anyone on the path can forge), cuts it.
    void answerEnd_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<testsupport::RawServer::End>("end");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<QString>("expectedError");
        using End = testsupport::RawServer::End;
        // A plain close completes a body read to the close, while a reset makes it a failure.
        QTest::newRow("plain, closed") << false << End::Close << false << u"c"_s;
        QTest::newRow("plain, reset mid-body") << false << End::Reset << false << failure::connection;
        // Over TLS only a close with the TLS closing message completes such a body. A bare TCP
        // close is still fine after a Content-Length body, because the length already marks its
        // end.
        QTest::newRow("TLS, closing message") << true << End::Close << false << u"c"_s;
        QTest::newRow("TLS, bare TCP close") << true << End::BareClose << false << failure::connection;
        QTest::newRow("TLS, reset mid-body") << true << End::Reset << false << failure::connection;
        QTest::newRow("TLS, bare TCP close after a whole length") << true << End::BareClose << true << u"c"_s;
    }
    void answerEnd()
    {
        QFETCH(bool, tls);
        QFETCH(testsupport::RawServer::End, end);
        QFETCH(bool, withLength);
        QFETCH(QString, expectedError);
        const QByteArray wire = "HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\n"_ba
            + (withLength ? "Content-Length: 13\r\n" : "") + "\r\n{\"error\":\"c\"}";
        testsupport::RawServer server(
            tls ? testsupport::RawServer::Transport::Tls : testsupport::RawServer::Transport::Plain, wire, end);
        api::setServerRoot(server.rootUrl());
        QCOMPARE(testsupport::await(auth_service::login(u"u"_s, u"p"_s)).error, expectedError);
        QTest::qWait(50);
        QCOMPARE(server.connections(), 1);
        // One connection and one request, whatever the ending.
        QCOMPARE(server.requests(), 1);
    }

    // A connection that is not set up in time, or that goes silent, ends the request with the connection text, and
    // the request is not sent again.
    void silentServerEndsTheRequest_data()
    {
        QTest::addColumn<bool>("tls"); // the server's side; the client always asks for what the server speaks
        QTest::addColumn<bool>("clientTls");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("requests");
        // Server plain and client TLS, so the handshake never completes and no request is sent.
        QTest::newRow("TLS never set up") << false << true << QByteArray() << 0;
        QTest::newRow("accepted, never answered") << true << true << QByteArray() << 1;
        QTest::newRow("accepted, never answered, plain") << false << false << QByteArray() << 1;
        // The head and part of the body arrive, then nothing, so the silence bound ends the
        // exchange.
        QTest::newRow("the head, then nothing")
            << true << true << "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"message\""_ba << 1;
    }
    void silentServerEndsTheRequest()
    {
        QFETCH(bool, tls);
        QFETCH(bool, clientTls);
        QFETCH(QByteArray, answer);
        QFETCH(int, requests);
        using namespace std::chrono_literals;
        // Each bound alone ends the exchange: the other one is far off.
        const bool settingUp = tls != clientTls;
        // settingUp is true only when the two sides disagree on TLS, the one row in which the
        // request is never sent. The set-up bound is then 300 ms and silence 60 s; in the other
        // rows it is the reverse.
        api::HttpExchange::setTimeBounds({.setUp = settingUp ? 300ms : 60s, .silence = settingUp ? 60s : 300ms});
        // The guard restores the default bounds even when a QCOMPARE returns early.
        const auto restore = qScopeGuard([] { api::HttpExchange::setTimeBounds({}); });
        testsupport::RawServer server(tls ? testsupport::RawServer::Transport::Tls
                                          : testsupport::RawServer::Transport::Plain,
                                      answer, testsupport::RawServer::End::Silent);
        QUrl root = server.rootUrl();
        // The scheme is forced per row, so a plain server can be asked for https.
        root.setScheme(clientTls ? u"https"_s : u"http"_s);
        api::setServerRoot(root);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(testsupport::await(user_service::getUserDetails()).error, failure::connection);
        // Far under the 60 s bound, which shows the short bound ended the exchange.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(100);
        QCOMPARE(server.connections(), 1);
        QCOMPARE(server.requests(), requests);
        // An openCount of zero shows the timed-out exchange has been closed.
        QCOMPARE(api::HttpExchange::openCount(), 0);
    }

    // Every connection asks the system to probe a quiet peer, so that a vanished one is found within two minutes.
    void keepAliveOnEveryConnection_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain") << false;
        QTest::newRow("TLS") << true;
    }
    void keepAliveOnEveryConnection()
    {
        QFETCH(bool, tls);
        testsupport::RawServer server(tls ? testsupport::RawServer::Transport::Tls
                                          : testsupport::RawServer::Transport::Plain,
                                      {}, testsupport::RawServer::End::Silent);
        // The exchange is driven directly against a silent server, so the connection stays open
        // while its socket is inspected.
        api::HttpExchange exchange("GET", QUrl(server.rootUrl().toString() + u"/api/user"_s), {}, 1000);
        exchange.start();
        QTRY_COMPARE(server.requests(), 1);
        // The client's socket is found among the process's descriptors by its port.
        const quint16 port = server.clientPorts().constLast();
        // clientPorts holds the source ports the server saw. The last one belongs to this
        // exchange, so the server's accepted socket, bound to the server port, cannot match.
        int found = 0;
        // Descriptors 0 to 4095 are tried. getsockname fails on those that are not sockets, and
        // only an IPv4 socket bound to the client port counts.
        for (int descriptor = 0; descriptor < 4096; ++descriptor) {
            sockaddr_in address{};
            socklen_t size = sizeof address;
            if (getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &size) != 0
                || address.sin_family != AF_INET || ntohs(address.sin_port) != port)
                continue;
            ++found;
            // Reads one integer option. A failed read leaves -1.
            auto option = [descriptor](int level, int name) {
                int value = -1;
                socklen_t length = sizeof value;
                getsockopt(descriptor, level, name, &value, &length);
                return value;
            };
            QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
            const int idle = option(IPPROTO_TCP, TCP_KEEPIDLE);
            // The time to notice a vanished peer is the idle time plus interval times probe count.
            // For example, 60 s idle with 6 probes 10 s apart gives 120.
            const int found120 = idle + option(IPPROTO_TCP, TCP_KEEPINTVL) * option(IPPROTO_TCP, TCP_KEEPCNT);
            // The idle time must be set above zero and the total must be at most 120 s.
            QVERIFY2(idle > 0 && found120 <= 120, qPrintable(u"%1 s"_s.arg(found120)));
        }
        // At least one socket must match, otherwise the loop checked nothing.
        QVERIFY(found > 0);
        // Abort ends the exchange, which the silent server would otherwise keep open.
        exchange.abort();
    }

    // An answer past its limit fails, whatever its framing; an announced length past it fails at once, before the
    // body comes.
    void answerLimit_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("kept");
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        // Exactly 16 bytes, equal to the limit of 16 the test sets on the request.
        const QByteArray sixteen = "{\"a\":\"01234567\"}";
        QTest::newRow("length at the limit") << head + "Content-Length: 16\r\n\r\n" + sixteen << true;
        // 17 bytes announced, so the answer is refused from its head alone.
        QTest::newRow("length past the limit") << head + "Content-Length: 17\r\n\r\n" + sixteen + ' ' << false;
        // A huge length followed by nothing. Only a refusal at the head can end this quickly,
        // since the server never closes.
        QTest::newRow("a huge length, then nothing") << head + "Content-Length: 100000000000\r\n\r\n" << false;
        // Two 8-byte chunks make 16 and pass. In the next row 8 plus 9 make 17 and fail.
        QTest::newRow("chunks at the limit") << head + "Transfer-Encoding: chunked\r\n\r\n8\r\n" + sixteen.left(8)
                + "\r\n8\r\n" + sixteen.mid(8)
                + "\r\n0\r\n\r\n" << true;
        QTest::newRow("chunks past the limit") << head + "Transfer-Encoding: chunked\r\n\r\n8\r\n" + sixteen.left(8)
                + "\r\n9\r\n" + sixteen.mid(8)
                + " \r\n0\r\n\r\n" << false;
        // The same 16 and 17 bytes, read until the close.
        QTest::newRow("until the close, at the limit") << head + "\r\n" + sixteen << true;
        QTest::newRow("until the close, past the limit") << head + "\r\n" + sixteen + ' ' << false;
    }
    void answerLimit()
    {
        QFETCH(QByteArray, wire);
        QFETCH(bool, kept);
        using namespace std::chrono_literals;
        // A failure that waited for the body would be ended by this bound instead, and the test would see it take it.
        api::HttpExchange::setTimeBounds({.silence = 20s});
        const auto restore = qScopeGuard([] { api::HttpExchange::setTimeBounds({}); });
        // The huge-length row ends silently, so the connection never closes and only the announced
        // length can end the exchange early.
        testsupport::RawServer server(testsupport::RawServer::Transport::Plain, wire,
                                      wire.contains("100000000000") ? testsupport::RawServer::End::Silent
                                                                    : testsupport::RawServer::End::Close);
        const QUrl url(server.rootUrl().toString() + u"/api/user"_s);
        std::function<api::Request(const api::Session &)> build = [url](const api::Session &) {
            api::Request request;
            request.verb = "GET";
            request.url = url;
            // The limit of 16 is set on the request itself, so no service code takes part.
            request.answerLimit = 16;
            return request;
        };
        QElapsedTimer clock;
        clock.start();
        const std::optional<QByteArray> body = testsupport::await(bodyOf(std::move(build)));
        // Well under the 20 s silence bound, so no refusal waited for a body.
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(body.has_value(), kept);
        if (kept)
            QCOMPARE(*body, "{\"a\":\"01234567\"}"_ba);
        // One request per row, and an openCount of zero shows no exchange was left open after a
        // refusal.
        QCOMPARE(server.requests(), 1);
        QCOMPARE(api::HttpExchange::openCount(), 0);
    }

    // A picture's address is the root followed by the path as held; any path that stays on the server is fetched
    // (and arrives as held), only a change of scheme, host or port is refused.
    void pictureAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address"); // after the root; empty: refused
        QTest::addColumn<QString>("received"); // the path and query as the server reads them
        QTest::newRow("plain") << u"/storage/a.png"_s << u"/storage/a.png"_s << u"/storage/a.png"_s;
        // A blank is escaped as %20 in the address and arrives decoded at the server.
        QTest::newRow("a blank") << u"/storage/robe ete.png"_s << u"/storage/robe%20ete.png"_s
                                 << u"/storage/robe ete.png"_s;
        // A lone percent is escaped to %25, while an existing %20 is left as it is instead of
        // being escaped twice.
        QTest::newRow("a lone percent") << u"/storage/100%.png"_s << u"/storage/100%25.png"_s << u"/storage/100%.png"_s;
        QTest::newRow("an escape already there")
            << u"/storage/robe%20ete.png"_s << u"/storage/robe%20ete.png"_s << u"/storage/robe ete.png"_s;
        QTest::newRow("accents") << u"/storage/modèle.jpg"_s << u"/storage/mod%C3%A8le.jpg"_s
                                 << u"/storage/modèle.jpg"_s;
        QTest::newRow("a query") << u"/storage/a.png?v=2"_s << u"/storage/a.png?v=2"_s << u"/storage/a.png?v=2"_s;
        // In the query the blank stays escaped when the server receives it.
        QTest::newRow("a blank in the query")
            << u"/storage/a.png?n=robe ete"_s << u"/storage/a.png?n=robe%20ete"_s << u"/storage/a.png?n=robe%20ete"_s;
        // An empty path is refused.
        QTest::newRow("empty") << QString() << QString() << QString();
        // Put right after the root, a leading @ would make the root user info and a leading :
        // would start a port, so both are refused. A path without a leading slash is refused as
        // well.
        QTest::newRow("another host") << u"@evil.example/x.jpg"_s << QString() << QString();
        QTest::newRow("user info, same host") << u"@127.0.0.1/x.jpg"_s << QString() << QString();
        QTest::newRow("another port") << u":8080/x.jpg"_s << QString() << QString();
        QTest::newRow("no leading slash") << u"storage/a.png"_s << QString() << QString();
    }
    void pictureAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        QFETCH(QString, received);
        testsupport::Backend backend;
        // pictureAddress gives an empty optional for a refused path.
        const std::optional<QUrl> url = api::pictureAddress(path);
        QCOMPARE(url.has_value(), !address.isEmpty());
        if (!url)
            return;
        // Compared in fully encoded form against the fake backend's root followed by the expected
        // suffix.
        QCOMPARE(url->toString(QUrl::FullyEncoded), backend->rootUrl().toString() + address);

        // Fetching must send exactly one request, whose path and query as the server read them
        // equal the received column.
        testsupport::await(picture_service::fetchPicture(*url));
        QCOMPARE(backend->requests().size(), 1);
        const fakebackend::RecordedRequest request = backend->requests().constFirst();
        // Rebuilds path?query the way the server read them, with no "?" when the query is empty.
        QCOMPARE(request.path + (request.query.isEmpty() ? QString() : u"?"_s + request.query), received);
    }

    void redirectToAnotherOriginIsNotFollowed()
    {
        testsupport::Backend backend;
        // A second backend that stands for another origin.
        testsupport::Backend elsewhere;
        api::setServerRoot(backend->rootUrl());
        backend.signInAs(u"demo"_s);
        // A 302 pointing to the other origin. The call ends with the generic text and the other
        // server receives nothing.
        backend->scriptNext("GET", u"/api/user"_s,
                            {302, {{"Location", (elsewhere->rootUrl().toString() + u"/api/user"_s).toUtf8()}}, {}});
        const auto response = testsupport::await(user_service::getUserDetails());
        QCOMPARE(response.error, failure::generic);
        QVERIFY(elsewhere->requests().isEmpty());
    }

    void cookiesAreNeitherKeptNorSent()
    {
        testsupport::Backend backend;
        // The logout answer sets a cookie, and the next request must not send it back.
        backend->scriptNext("POST", u"/api/logout"_s,
                            {200,
                             {{"Content-Type", "application/json"}, {"Set-Cookie", "session=abc; Path=/"}},
                             R"({"message":"ok"})"});
        // The service's logout call, answered by the scripted Set-Cookie reply.
        testsupport::await(auth_service::logoutUser());
        testsupport::await(user_service::getUserDetails());
        QVERIFY(!backend->requests().constLast().hasHeader("Cookie"));
    }

    // A long list answer is read in slices: the event loop keeps turning while it is read, and the list comes whole
    // and in the server's order.
    void longListIsReadBetweenEvents()
    {
        testsupport::Backend backend;
        backend.signInAs(u"demo"_s);
        // longOrderAnswer builds a body of 20000 orders. The ticker below measures how long the
        // event loop is blocked while it is read.
        backend->scriptNext("GET", u"/api/orders/1"_s, jsonAnswer(testsupport::longOrderAnswer(20000)));
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        QTimer ticker;
        // A precise 1 ms timer. Each tick keeps the largest gap seen since the previous tick.
        ticker.setTimerType(Qt::PreciseTimer);
        connect(&ticker, &QTimer::timeout, this, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        clock.start();
        ticker.start(1);
        const auto response = testsupport::await(order_service::getOrders());
        const qint64 total = clock.elapsed();
        QCOMPARE(response.error, std::nullopt);
        QCOMPARE(response.data->size(), 20000);
        QCOMPARE(response.data->first().id, 1);
        QCOMPARE(response.data->last().id, 20000);
        // Index 9999 is the 10000th order, whose ref must be CMD-10000.
        QCOMPARE(response.data->at(9999).ref, u"CMD-10000"_s);
        // The longest gap must be under a third of the total time, so reading the answer yields to
        // the loop rather than blocking it throughout.
        QVERIFY2(longestGap * 3 < total, qPrintable(u"longest gap %1 ms of %2 ms"_s.arg(longestGap).arg(total)));
    }

    // A long answer that goes wrong after many slices fails whole, with the connection text.
    void brokenLongListGivesTheConnectionText_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray whole = testsupport::longOrderAnswer(15000);
        // chopped(2) drops the closing "]}" of the list and its object, so the appended comma
        // leaves the list open for one more element.
        const QByteArray open = whole.chopped(2) + ','; // the list still open after its 15000 orders
        // The rows cut the body at points throughout, add text after it, or append a bad last
        // element. Each must fail whole rather than give a partial list.
        QTest::newRow("cut in the list") << whole.left(whole.size() / 2);
        QTest::newRow("cut before the last bracket") << whole.chopped(1);
        QTest::newRow("cut in the last text") << whole.left(whole.lastIndexOf("CMD-") + 3);
        QTest::newRow("list never closed") << whole.chopped(2) + '}';
        QTest::newRow("text after the answer") << whole + " x";
        QTest::newRow("a second answer after it") << whole + whole;
        QTest::newRow("an element that is not an object") << open + "5]}";
        QTest::newRow("null as the last element") << open + "null]}";
        QTest::newRow("a value of the wrong kind") << open + R"({"id":"15001"}]})";
        QTest::newRow("invalid UTF-8 in the last element") << open + "{\"status\":\"\xff\xfe\"}]}";
        // 100000 opening brackets nest past the reader's depth limit.
        QTest::newRow("nested beyond the limit") << open + R"({"customer":)" + QByteArray(100000, '[') + "}]}";
        // chopped(1) reopens the outer object after the list, so a bad key or value can follow it.
        QTest::newRow("a key after the list that is not text") << whole.chopped(1) + ",5:1}";
        QTest::newRow("a bad value after the list") << whole.chopped(1) + R"(,"message":tru})";
    }
    void brokenLongListGivesTheConnectionText()
    {
        QFETCH(QByteArray, body);
        testsupport::Backend backend;
        backend.signInAs(u"demo"_s);
        backend->scriptNext("GET", u"/api/orders/1"_s, jsonAnswer(body));
        const auto response = testsupport::await(order_service::getOrders());
        QCOMPARE(response.error, failure::connection);
        // No partial data reaches the caller.
        QVERIFY(!response.data);
    }

    void overlappingCallsEachGetTheirOwnAnswer()
    {
        testsupport::Backend backend;
        // The first login answer comes after 300 ms, the second at once.
        backend->scriptNext("POST", u"/api/login"_s,
                            {401, {{"Content-Type", "application/json"}}, R"({"error":"lent"})", 300});
        backend->scriptNext("POST", u"/api/login"_s,
                            {401, {{"Content-Type", "application/json"}}, R"({"error":"vif"})"});
        auto slow = auth_service::login(u"a"_s, u"b"_s);
        // The slow call must have taken the first script before the quick one is sent.
        QTRY_COMPARE(backend->requests().size(), 1);
        auto quick = auth_service::login(u"c"_s, u"d"_s);
        // Each call gets its own answer even though the quick one finishes first.
        QCOMPARE(testsupport::await(std::move(quick)).error, u"vif"_s);
        QCOMPARE(testsupport::await(std::move(slow)).error, u"lent"_s);
    }

    void decimalsForTheWire_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Whole values keep one decimal. Other values use the shortest form that reads back to the
        // same double, so 0.1 + 0.2 shows all its digits.
        QTest::newRow("whole keeps one decimal") << 1500.0 << u"1500.0"_s;
        QTest::newRow("shortest form") << 12.5 << u"12.5"_s;
        QTest::newRow("no binary noise") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        QTest::newRow("negative") << -250.75 << u"-250.75"_s;
        // 1e16 still gets plain digits with ".0", while 1e21 switches to an exponent.
        QTest::newRow("large stays in plain digits") << 1e16 << u"10000000000000000.0"_s;
        QTest::newRow("huge uses the exponent") << 1e21 << u"1e+21"_s;
    }
    void decimalsForTheWire()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(decimal::toWire(value), text);
    }

    void typedDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // readOrZero gives 0 for anything it cannot read whole: a comma, nan, inf, empty text,
        // trailing text, a lone sign or point, doubled signs, a blank after the sign, or two
        // points.
        QTest::newRow("point") << u"12.5"_s << 12.5;
        // Blanks around the number are accepted.
        QTest::newRow("blanks around") << u" 300 "_s << 300.0;
        QTest::newRow("comma is unreadable") << u"12,5"_s << 0.0;
        QTest::newRow("nan") << u"nan"_s << 0.0;
        QTest::newRow("infinity") << u"inf"_s << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("text after the number") << u"12abc"_s << 0.0;
        QTest::newRow("negative") << u"-12.75"_s << -12.75;
        // A single leading sign is accepted, and so is a point at either end.
        QTest::newRow("plus sign") << u"+5"_s << 5.0;
        QTest::newRow("point last") << u"5."_s << 5.0;
        QTest::newRow("point first") << u".5"_s << 0.5;
        QTest::newRow("a point alone") << u"."_s << 0.0;
        QTest::newRow("a sign alone") << u"-"_s << 0.0;
        QTest::newRow("plus then minus") << u"+-5"_s << 0.0;
        QTest::newRow("minus then plus") << u"-+5"_s << 0.0;
        QTest::newRow("two minus signs") << u"--5"_s << 0.0;
        QTest::newRow("sign after blank") << u"- 5"_s << 0.0;
        QTest::newRow("two points") << u"1.2.3"_s << 0.0;
        QTest::newRow("fifteen digits") << u"123456789012345"_s << 123456789012345.0;
        // Digits beyond double precision are read to the nearest double, and an exponent is
        // accepted.
        QTest::newRow("more digits than exact") << u"1234567890123456.5"_s << 1234567890123456.5;
        QTest::newRow("exponent") << u"1e3"_s << 1000.0;
    }
    void typedDecimals()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(decimal::readOrZero(text), value);
    }

    // Every plain decimal reads to the very double the standard reader gives, to the last bit.
    void plainDecimalsReadExactly()
    {
        // A fixed seed makes the 20000 cases the same on every run.
        std::mt19937_64 random(20261215);
        for (int n = 0; n < 20000; ++n) {
            // Each case takes 1 to 15 leading digits of a random number below 10^18. A point goes
            // at a random position or nowhere (when the position equals the length), and a minus
            // sign is added half the time.
            const int digitCount = 1 + int(random() % 15);
            std::string text = std::to_string(random() % 1'000'000'000'000'000ULL).substr(0, digitCount);
            const std::size_t point = random() % (text.size() + 1);
            if (point < text.size())
                text.insert(point, 1, '.');
            if (random() % 2)
                text.insert(0, 1, '-');
            double expected = 0;
            // std::from_chars gives the reference reading. memcmp compares the bit patterns, so
            // even the sign of a zero must match.
            std::from_chars(text.data(), text.data() + text.size(), expected);
            const double read = decimal::readOrZero(QString::fromStdString(text));
            QVERIFY2(std::memcmp(&read, &expected, sizeof read) == 0, text.c_str());
        }
    }
};

// A test main without a GUI that runs every slot, data rows included.
QTEST_GUILESS_MAIN(ApiCoreTest)
#include "api_core_test.moc"
