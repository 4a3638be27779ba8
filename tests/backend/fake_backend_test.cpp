/*
 * Tests the fake back-end through a real QNetworkAccessManager. Each test gets a fresh TLS
 * FakeBackend on a free local port with the account awa/secret-1. The send helpers wait for the
 * reply and gather status, headers, body and TLS errors into a Result, and tests then check the
 * HTTP answer, the recorded requests and later list reads. The cases cover scripted replies,
 * sign-in and tokens, the create/update/delete routes, multipart upload, the activity report and
 * the demo data generator. cleanup drops the manager before the backend, the reverse of the order
 * init makes them in.
 */
#include "demo_data.h"
#include "fake_backend.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

using namespace Qt::StringLiterals;
using fakebackend::FakeBackend;
using fakebackend::Json;
using fakebackend::RecordedRequest;
using fakebackend::ScriptedReply;

namespace {

// Everything a test reads from one reply. status stays 0 when no HTTP answer came, as with a
// refused handshake. body stays empty when the reply did not finish in time, and finished tells
// those cases apart.
struct Result
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;
    QList<QSslError> sslErrors;
    bool finished = false;

    Json json() const { return Json::parse(body.begin(), body.end()); }
    QByteArray header(QByteArrayView name) const
    {
        // Same lookup as RecordedRequest::header: the name ignores case, the first match wins, and
        // a missing header gives an empty array.
        for (const auto &[key, value] : headers) {
            if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    bool hasHeader(QByteArrayView name) const
    {
        for (const auto &header : headers) {
            if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

// A JSON string as text; anything else as its JSON form, so that a wrong kind shows in the comparison.
QString text(const Json &value)
{
    // Examples: the string "abc" gives abc, the number 7 gives 7, and null gives null. A number
    // therefore never compares equal to its quoted text.
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

// Builds a form-urlencoded body by percent-encoding each key and value and joining the pairs with
// '&'. For example, {username: "kofi mensah"} becomes username=kofi%20mensah, with spaces as %20
// and never '+'. An empty list returns a null array, which send() treats as no form at all, so no
// Content-Type is added.
QByteArray formBody(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace

class FakeBackendTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in every init. Each test function therefore starts with an empty store holding only
    // the awa account.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<QNetworkAccessManager> m_manager;

    QNetworkRequest request(const QString &pathAndQuery, const QList<std::pair<QByteArray, QByteArray>> &headers = {},
                            bool trustCa = true) const
    {
        // The path and query are appended to the root URL as text, so QUrl parses them together
        // with any percent-escapes still in place.
        QNetworkRequest req(QUrl(m_backend->rootUrl().toString() + pathAndQuery));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // With trustCa false only the default CA list is used. servesTlsVerifiedAgainstItsCa
        // relies on this to see the handshake refused.
        if (trustCa)
            ssl.addCaCertificates(FakeBackend::caCertificates());
        req.setSslConfiguration(ssl);
        for (const auto &[name, value] : headers)
            req.setRawHeader(name, value);
        return req;
    }

    Result send(const QByteArray &verb, const QNetworkRequest &req, const QByteArray &body = {}, int timeoutMs = 10000)
    {
        // sendCustomRequest lets one helper send any verb, including PUT and DELETE with a body.
        QNetworkReply *reply = m_manager->sendCustomRequest(req, verb, body);
        Result result;
        connect(reply, &QNetworkReply::sslErrors, this,
                [&result](const QList<QSslError> &errors) { result.sslErrors = errors; });
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // QSignalSpy::wait runs the event loop until finished is emitted or the timeout passes.
        result.finished = finished.wait(timeoutMs);
        if (!result.finished) {
            // On timeout the reply is aborted, which makes its error OperationCanceledError, and
            // the body is left unread.
            reply->abort();
        }
        result.error = reply->error();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.headers = reply->rawHeaderPairs();
        if (result.finished)
            result.body = reply->readAll();
        // deleteLater rather than delete, so the reply is not destroyed while one of its own
        // signals may still be in delivery.
        reply->deleteLater();
        return result;
    }

    Result send(const QByteArray &verb, const QString &path, const QByteArray &token = {}, const QByteArray &form = {})
    {
        // A null token means no Authorization header, and a null form means no Content-Type.
        // Passing {} for either therefore leaves that header out.
        QList<std::pair<QByteArray, QByteArray>> headers{{"Accept", "application/json"}};
        if (!token.isNull())
            headers.emplaceBack("Authorization", "Bearer " + token);
        if (!form.isNull())
            headers.emplaceBack("Content-Type", "application/x-www-form-urlencoded");
        return send(verb, request(path, headers), form);
    }

    Result sendJson(const QByteArray &verb, const QString &path, const QByteArray &token, const Json &body)
    {
        // Always authorised and always JSON. The body is the compact dump of the Json value.
        return send(verb,
                    request(path,
                            {{"Authorization", "Bearer " + token},
                             {"Content-Type", "application/json"},
                             {"Accept", "application/json"}}),
                    QByteArray::fromStdString(body.dump()));
    }

    // The list answer of a route, e.g. list("customers", token) reads GET /api/customers/1 -> "customers".
    Json list(const QString &route, const QByteArray &token, const char *key)
    {
        // Reads the list for workshop 1, the only one the awa account belongs to.
        const Result result = send("GET", u"/api/%1/1"_s.arg(route), token);
        if (result.status != 200)
            return Json();
        return result.json()[key];
    }

    QByteArray signIn()
    {
        // Signs in the awa account made in init. get<std::string> throws if the answer carries no
        // token, which fails the test.
        const Result login
            = send("POST", u"/api/login"_s, {}, formBody({{u"username"_s, u"awa"_s}, {u"password"_s, u"secret-1"_s}}));
        return QByteArray::fromStdString(login.json()["token"].get<std::string>());
    }

private Q_SLOTS:
    void init()
    {
        // The default transport is TLS, which request() answers by trusting the backend's CA.
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->listen());
        // AccountInfo::demo() is the default, so awa belongs to the demo workshop.
        m_backend->addAccount(u"awa"_s, u"secret-1"_s);
        m_manager = std::make_unique<QNetworkAccessManager>();
    }

    void cleanup()
    {
        // The manager goes first, so its replies and connections are gone before the server.
        m_manager.reset();
        m_backend.reset();
    }

    void servesTlsVerifiedAgainstItsCa()
    {
        // rootUrl has no trailing slash, so request() can append "/api/…" directly.
        QCOMPARE(m_backend->rootUrl().scheme(), u"https"_s);
        QCOMPARE(m_backend->rootUrl().toString(), u"https://127.0.0.1:%1"_s.arg(m_backend->port()));

        // Without the CA the certificate must not be accepted (the check is real, not switched off).
        const Result untrusted = send("GET", request(u"/api/user"_s, {}, false));
        // The handshake fails, so no HTTP request reaches onRequest, and requests() stays empty.
        QCOMPARE(untrusted.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(!untrusted.sslErrors.isEmpty());
        QVERIFY(m_backend->requests().isEmpty());

        m_manager = std::make_unique<QNetworkAccessManager>(); // no connection kept from the refused handshake
        // With the CA trusted, the unauthenticated /api/user reaches the Api and gets 401. What
        // matters here is that no TLS error was reported.
        QNetworkReply *reply = m_manager->get(request(u"/api/user"_s, {{"Accept", "application/json"}}));
        QList<QSslError> errors;
        connect(reply, &QNetworkReply::sslErrors, this, [&errors](const QList<QSslError> &e) { errors = e; });
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QVERIFY(errors.isEmpty());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
        QVERIFY(peer.subjectAlternativeNames().values(QSsl::IpAddressEntry).contains(u"127.0.0.1"_s));
        QCOMPARE(peer.issuerDisplayName(), FakeBackend::caCertificates().constFirst().subjectDisplayName());
        delete reply;
        // Only the request that got past the handshake was recorded.
        QCOMPARE(m_backend->requests().size(), 1);
    }

    void servesPlainHttp()
    {
        // A second, plain backend on the stack. It needs no account, because the script answers.
        FakeBackend plain(FakeBackend::Transport::PlainHttp);
        QVERIFY(plain.listen());
        QCOMPARE(plain.rootUrl().scheme(), u"http"_s);
        plain.scriptNext("GET", u"/ping"_s, ScriptedReply::jsonText(200, R"({"ok":true})"));
        // A bare QNetworkRequest with no SSL configuration, since the URL is http.
        const Result result = send("GET", QNetworkRequest(QUrl(plain.rootUrl().toString() + u"/ping"_s)));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body, R"({"ok":true})");
    }

    void recordsRequestAsReceived()
    {
        // The literal has 20 characters. Passing 21 also copies its terminating NUL, so the body
        // starts and ends with a zero byte and its Content-Length is 21.
        const QByteArray body("\x00\xff\xe9 raw + body&x=%41", 21);
        // The path is sent percent-encoded while the script is registered decoded, so a match
        // shows that the server decodes the path. The query must come back exactly as sent, still
        // encoded, with '+' left as it is.
        QNetworkRequest req = request(u"/api/some%20where/%C3%A9t%C3%A9?start_date=01/01/2026&x=a%20b+c"_s,
                                      {{"X-First", "1"}, {"accept", "application/json"}, {"X-Mixed-Case", "Ab"}});
        req.setRawHeader("Content-Type", "application/octet-stream");
        // Scripted, so the odd path does not have to be a real route.
        m_backend->scriptNext("PUT", u"/api/some where/été"_s, ScriptedReply::jsonText(200, "{}"));
        QCOMPARE(send("PUT", req, body).status, 200);

        QCOMPARE(m_backend->requests().size(), 1);
        const RecordedRequest recorded = m_backend->requests().constFirst();
        QCOMPARE(recorded.method, "PUT");
        QCOMPARE(recorded.path, u"/api/some where/été"_s);
        QCOMPARE(recorded.query, u"start_date=01/01/2026&x=a%20b+c"_s);
        QCOMPARE(recorded.body, body);
        // Lookups ignore case, while the stored names keep the client's spelling.
        QCOMPARE(recorded.header("x-mixed-case"), "Ab");
        // Content-Length is added by the network stack. 21 is the full byte length including the
        // trailing NUL.
        QCOMPARE(recorded.header("Content-Length"), "21");

        // our headers keep their order and their spelling
        QList<QByteArray> names;
        // Only the test's own headers are kept, because the client adds others such as Host and
        // Content-Length.
        for (const auto &[name, value] : recorded.headers) {
            if (name == "X-First" || name == "accept" || name == "X-Mixed-Case")
                names.append(name);
        }
        QCOMPARE(names, (QList<QByteArray>{"X-First", "accept", "X-Mixed-Case"}));

        // clearRequests only empties the log. The store is left as it is.
        m_backend->clearRequests();
        QVERIFY(m_backend->requests().isEmpty());
    }

    void scriptedRepliesAreOneShotAndInOrder()
    {
        // Built field by field instead of with jsonText, so it carries its own headers and a body
        // that is not UTF-8.
        ScriptedReply latin1;
        latin1.headers = {{"Content-Type", "text/plain; charset=latin1"}, {"X-Custom", "yes"}};
        latin1.body = "caf\xe9 cr\xe8me";
        m_backend->scriptNext("GET", u"/api/user"_s, latin1);
        // Only the status is set, so the reply has no headers and an empty body.
        ScriptedReply empty;
        empty.status = 201;
        m_backend->scriptNext("GET", u"/api/user"_s, empty);
        // Both scripts are for GET /api/user and are queued in order.
        QCOMPARE(m_backend->pendingScripts(), 2);

        const Result first = send("GET", u"/api/user"_s);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.header("Content-Type"), "text/plain; charset=latin1");
        QCOMPARE(first.header("X-Custom"), "yes");
        QCOMPARE(first.body, "caf\xe9 cr\xe8me");

        // a script for another method of the same path does not match (it would take the 201 below)
        QVERIFY(send("POST", u"/api/user"_s).status != 201);

        // The POST above did not consume this script, so the second GET still gets the 201.
        const Result second = send("GET", u"/api/user"_s);
        QCOMPARE(second.status, 201);
        QVERIFY(second.body.isEmpty());

        // scripts used up: the real behaviour again (no token)
        QCOMPARE(send("GET", u"/api/user"_s).status, 401);
        // Both scripts were used. The unmatched POST did not touch the queue.
        QCOMPARE(m_backend->pendingScripts(), 0);
    }

    void scriptedReplyWithoutContentLength()
    {
        ScriptedReply reply;
        reply.headers = {{"Content-Type", "application/octet-stream"}};
        // The 200000-byte body has to reach the client whole even though no length is announced.
        reply.body = QByteArray(200000, 'x');
        reply.withoutContentLength = true;
        m_backend->scriptNext("GET", u"/download"_s, reply);
        const Result result = send("GET", u"/download"_s);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QVERIFY(!result.hasHeader("Content-Length"));
        QCOMPARE(result.body.size(), 200000);
    }

    void delaysAndNeverAnswers()
    {
        ScriptedReply delayed = ScriptedReply::jsonText(200, R"({"message":"tard"})");
        // 400 ms, checked below with 10 ms of slack for timer precision.
        delayed.delayMs = 400;
        m_backend->scriptNext("GET", u"/api/user"_s, delayed);
        QElapsedTimer timer;
        timer.start();
        const Result late = send("GET", u"/api/user"_s);
        // The message shows the measured time if the check fails.
        QVERIFY2(timer.elapsed() >= 390, QByteArray::number(timer.elapsed()));
        QCOMPARE(late.status, 200);
        QCOMPARE(late.body, R"({"message":"tard"})");

        ScriptedReply never;
        never.neverAnswer = true;
        m_backend->scriptNext("GET", u"/api/user"_s, never);
        // A 600 ms timeout. The wait gives up, send aborts the reply, and its error becomes
        // OperationCanceledError.
        const Result hanging = send("GET", request(u"/api/user"_s), {}, 600);
        QVERIFY(!hanging.finished);
        QCOMPARE(hanging.error, QNetworkReply::OperationCanceledError);
        // Both requests are recorded, including the one that never got an answer.
        QCOMPARE(m_backend->requests().size(), 2);

        // the server still answers other requests meanwhile
        QCOMPARE(send("GET", u"/api/user"_s).status, 401);
    }

    void signInReadUserSignOut()
    {
        // Each of @, +, &, = and % must survive the form: formBody sends them as %40, %2B, %26,
        // %3D and %25, and ö as %C3%B6.
        const QString password = u"p@ss+wörd&=%20 x"_s;
        m_backend->addAccount(u"kofi mensah"_s, password);
        const Result login = send("POST", u"/api/login"_s, {},
                                  formBody({{u"username"_s, u"kofi mensah"_s}, {u"password"_s, password}}));
        QCOMPARE(login.status, 200);
        QVERIFY(login.header("Content-Type").startsWith("application/json"));
        const Json answer = login.json();
        const QByteArray token = QByteArray::fromStdString(answer["token"].get<std::string>());
        // At least 20 bytes long, so a token cannot be confused with an empty or made-up value.
        QVERIFY(token.size() >= 20);
        const Json &user = answer["user"];
        QCOMPARE(text(user["username"]), u"kofi mensah"_s);
        QVERIFY(user["id"].is_number_integer());
        // Every key must be present even when its value is null, because only contains() is
        // checked.
        for (const char *key : {"id", "name", "username", "phone", "email", "role", "service", "fcmtoken", "atelier"})
            QVERIFY2(user.contains(key), key);
        const Json &atelier = user["atelier"];
        QVERIFY(atelier["id"].is_number_integer());
        QVERIFY(atelier["is_activated"].is_number_integer());
        QVERIFY(atelier["slug"].is_string());
        // The workshop logo is a path relative to the root URL, so request() can take it directly.
        QCOMPARE(text(atelier["logo"]), u"/storage/logos/atelier-1.png"_s);

        // the logo is served without authorisation
        const Result logo = send("GET", request(QString::fromStdString(atelier["logo"].get<std::string>())));
        QCOMPARE(logo.status, 200);
        // The served file starts with the PNG signature.
        QVERIFY(logo.body.startsWith("\x89PNG\r\n\x1a\n"));

        // two sign-ins give two different tokens, both valid
        const QByteArray other = signIn();
        QVERIFY(other != token);

        const Result current = send("GET", u"/api/user"_s, token);
        QCOMPARE(current.status, 200);
        QCOMPARE(text(current.json()["user"]["username"]), u"kofi mensah"_s);

        // Logout revokes only the token it was sent with. The next lines show that awa's token
        // still works.
        const Result logout = send("POST", u"/api/logout"_s, token);
        QCOMPARE(logout.status, 200);
        QVERIFY(logout.json()["message"].is_string());
        QCOMPARE(send("GET", u"/api/user"_s, token).status, 401);
        QCOMPARE(send("GET", u"/api/user"_s, other).status, 200);

        // a token issued directly by a test works as well
        QCOMPARE(send("GET", u"/api/user"_s, m_backend->issueToken(u"awa"_s).toUtf8()).status, 200);
    }

    void signInFailures_data()
    {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<int>("status");
        // The answer's key that carries the message: "error" for 401 and 403, and the field name
        // inside "errors" for 422.
        QTest::addColumn<QByteArray>("key"); // the answer's key that carries the text

        QTest::newRow("wrong password") << formBody({{u"username"_s, u"awa"_s}, {u"password"_s, u"nope"_s}}) << 401
                                        << QByteArray("error");
        QTest::newRow("unknown user") << formBody({{u"username"_s, u"zoe"_s}, {u"password"_s, u"secret-1"_s}}) << 401
                                      << QByteArray("error");
        // Leaving out a field and sending it empty both give 422, keyed by that field.
        QTest::newRow("missing username")
            << formBody({{u"password"_s, u"secret-1"_s}}) << 422 << QByteArray("username");
        QTest::newRow("empty password") << formBody({{u"username"_s, u"awa"_s}, {u"password"_s, u""_s}}) << 422
                                        << QByteArray("password");
        QTest::newRow("inactive account")
            << formBody({{u"username"_s, u"off"_s}, {u"password"_s, u"secret-1"_s}}) << 403 << QByteArray("error");
    }

    void signInFailures()
    {
        QFETCH(QByteArray, form);
        QFETCH(int, status);
        QFETCH(QByteArray, key);
        auto inactive = fakebackend::AccountInfo::demo();
        inactive.active = false;
        // The inactive account is added in every row but used only by "inactive account".
        m_backend->addAccount(u"off"_s, u"secret-1"_s, inactive);

        const Result result = send("POST", u"/api/login"_s, {}, form);
        QCOMPARE(result.status, status);
        const Json answer = result.json();
        // No refusal may hand out a token.
        QVERIFY(!answer.contains("token"));
        if (status == 422) {
            const Json &errors = answer["errors"];
            // Only the first key of errors is checked, and its first message must be a string.
            QCOMPARE(QByteArray::fromStdString(errors.begin().key()), key);
            QVERIFY(errors.begin().value().front().is_string());
        } else {
            QVERIFY(answer[key.toStdString()].is_string());
        }
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("status");

        // A new password that is long enough and confirmed gives 200. Too short ("abc") or
        // mismatched gives 422. A wrong current password gives 403.
        QTest::newRow("changed") << u"secret-1"_s << u"nouveau 2"_s << u"nouveau 2"_s << 200;
        QTest::newRow("wrong current") << u"secret-9"_s << u"nouveau 2"_s << u"nouveau 2"_s << 403;
        QTest::newRow("too short") << u"secret-1"_s << u"abc"_s << u"abc"_s << 422;
        QTest::newRow("confirmation differs") << u"secret-1"_s << u"nouveau 2"_s << u"nouveau 3"_s << 422;
    }

    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, replacement);
        QFETCH(QString, confirmation);
        QFETCH(int, status);

        // Each data row starts from a fresh store, so secret-1 is always the current password
        // here.
        const QByteArray token = signIn();
        const Result result = send("POST", u"/api/user/change-password"_s, token,
                                   formBody({{u"current_password"_s, current},
                                             {u"new_password"_s, replacement},
                                             {u"new_password confirmation"_s, confirmation}}));
        QCOMPARE(result.status, status);
        const Json answer = result.json();
        if (status == 422)
            QCOMPARE(QString::fromStdString(answer["errors"].begin().key()), u"new_password"_s);
        else
            QVERIFY(answer["message"].is_string());

        // After the attempt exactly one password must work. If the change succeeded it is the new
        // one, otherwise secret-1. For "wrong current", working is secret-1 and refused is nouveau
        // 2.
        const QString working = status == 200 ? replacement : u"secret-1"_s;
        const QString refused = status == 200 ? u"secret-1"_s : replacement;
        QCOMPARE(
            send("POST", u"/api/login"_s, {}, formBody({{u"username"_s, u"awa"_s}, {u"password"_s, working}})).status,
            200);
        QCOMPARE(
            send("POST", u"/api/login"_s, {}, formBody({{u"username"_s, u"awa"_s}, {u"password"_s, refused}})).status,
            401);
    }

    void refusesWithoutValidToken_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("authorization");

        QTest::newRow("user, no header") << QByteArray("GET") << u"/api/user"_s << QByteArray();
        // A header that is present but empty after Bearer must be refused just like a missing one.
        QTest::newRow("user, empty bearer") << QByteArray("GET") << u"/api/user"_s << QByteArray("Bearer ");
        QTest::newRow("user, made-up token") << QByteArray("GET") << u"/api/user"_s << QByteArray("Bearer 1|abc");
        QTest::newRow("logout, no header") << QByteArray("POST") << u"/api/logout"_s << QByteArray();
        QTest::newRow("password, no header") << QByteArray("POST") << u"/api/user/change-password"_s << QByteArray();
    }

    void refusesWithoutValidToken()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, authorization);
        QList<std::pair<QByteArray, QByteArray>> headers{{"Accept", "application/json"}};
        // A null value (the "no header" rows) leaves Authorization out. "Bearer " is not null, so
        // it is sent.
        if (!authorization.isNull())
            headers.emplaceBack("Authorization", authorization);
        const Result result = send(verb, request(path, headers));
        QCOMPARE(result.status, 401);
        // The exact text is compared, not just its type.
        QCOMPARE(text(result.json()["message"]), u"Unauthenticated."_s);
    }

    void creationShowsInNextListRead()
    {
        const QByteArray token = m_backend->issueToken(u"awa"_s).toUtf8();
        // Compared with 0u because the JSON size() is unsigned. The store is empty apart from the
        // account.
        QCOMPARE(list(u"customers"_s, token, "customers").size(), 0u);

        // atelier_id is sent as a JSON string, the same way the other create bodies send their
        // ids.
        Json customer = Json::object({{"atelier_id", "1"},
                                      {"name", "Adjoa Kpodar"},
                                      {"phone", "+228 90 11 22 33"},
                                      {"email", ""},
                                      {"address", "Bè, Lomé"},
                                      {"notes", ""}});
        const Result created = sendJson("POST", u"/api/customers"_s, token, customer);
        QCOMPARE(created.status, 200);
        const Json answer = created.json();
        QVERIFY(answer["message"].is_string());
        QVERIFY(answer["customer"]["id"].is_number_integer());
        // The id returned on creation is used for the update and checked in the later list.
        const qint64 id = answer["customer"]["id"].get<qint64>();

        customer["name"] = "Adjoa Kpodar-Mensah";
        // The update reuses the same JSON with only the name changed.
        QCOMPARE(sendJson("PUT", u"/api/customers/%1"_s.arg(id), token, customer).status, 200);
        customer["name"] = "Kossi Agbéko";
        customer["phone"] = "+228 90 44 55 66";
        QCOMPARE(sendJson("POST", u"/api/customers"_s, token, customer).status, 200);

        const Json customers = list(u"customers"_s, token, "customers");
        QCOMPARE(customers.size(), 2u);
        // Newest first, so the customer created second comes first.
        QCOMPARE(text(customers[0]["name"]), u"Kossi Agbéko"_s); // newest first
        const Json &first = customers[1];
        // The update kept the record's id and position and changed only its name.
        QCOMPARE(first["id"].get<qint64>(), id);
        QCOMPARE(text(first["name"]), u"Adjoa Kpodar-Mensah"_s);
        QVERIFY(first["email"].is_null()); // empty texts are stored as null
        QVERIFY(first["measurement_profiles"].is_array());
        // Related lists are present as arrays even when they are empty.
        QVERIFY(first["transactions"].is_array());

        // another workshop's list is refused
        QCOMPARE(send("GET", u"/api/customers/2"_s, token).status, 403);
    }

    void deletionRemovesFromList()
    {
        const QByteArray token = m_backend->issueToken(u"awa"_s).toUtf8();
        // The customer is created inline, and only the "customer" object of the answer is kept.
        const Json customer = sendJson("POST", u"/api/customers"_s, token,
                                       Json::object({{"atelier_id", "1"},
                                                     {"name", "Afi"},
                                                     {"phone", "90000001"},
                                                     {"email", ""},
                                                     {"address", ""},
                                                     {"notes", ""}}))
                                  .json()["customer"];
        // Ids and the birth year are sent as strings, and birth_year comes back as the integer 7.
        const Result profile = sendJson("POST", u"/api/customers/measurement-profiles"_s, token,
                                        Json::object({{"customer_id", std::to_string(customer["id"].get<qint64>())},
                                                      {"name", "Léa"},
                                                      {"relation", "child"},
                                                      {"birth_year", "7"},
                                                      {"gender", "F"},
                                                      {"notes", ""}}));
        QCOMPARE(profile.status, 200);
        const qint64 profileId = profile.json()["profile"]["id"].get<qint64>();
        QCOMPARE(profile.json()["profile"]["birth_year"].get<qint64>(), 7);

        const Result measured
            = sendJson("POST", u"/api/customers/%1/measurements"_s.arg(customer["id"].get<qint64>()), token,
                       Json::object({{"atelier_id", "1"},
                                     {"measurement_profile_id", std::to_string(profileId)},
                                     {"epaule", 38.5},
                                     {"notes", nullptr}}));
        // This create answers 201, unlike the other creates here, which answer 200.
        QCOMPARE(measured.status, 201);
        // 38.5 is read back as the two-decimal string "38.50", and a measure that was not sent is
        // null.
        QCOMPARE(text(measured.json()["measurement"]["epaule"]), u"38.50"_s);
        QVERIFY(measured.json()["measurement"]["bas"].is_null());

        // The only customer is at index 0, and its profile carries the new measurement.
        Json profiles = list(u"customers"_s, token, "customers")[0]["measurement_profiles"];
        QCOMPARE(profiles.size(), 1u);
        QCOMPARE(profiles[0]["measurements"].size(), 1u);

        const QString path = u"/api/customers/measurement-profiles/%1/force"_s.arg(profileId);
        // The first deletion has an empty JSON body. The repeat below has no body and must find
        // nothing.
        QCOMPARE(sendJson("DELETE", path, token, Json::object()).status, 200);
        QCOMPARE(list(u"customers"_s, token, "customers")[0]["measurement_profiles"].size(), 0u);
        const Result again = send("DELETE", path, token);
        QCOMPARE(again.status, 404);
        QVERIFY(again.json()["message"].is_string());
    }

    void refusalsCarryTheirKeys_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("key");
        // keyIsText true means the key holds a string. false means an object mapping each field to
        // a list of messages.
        QTest::addColumn<bool>("keyIsText");

        const QByteArray json = "application/json";
        const QByteArray form = "application/x-www-form-urlencoded";
        // An empty name is refused with 400 and a message, not with a 422 errors object.
        QTest::newRow("customer without name")
            << QByteArray("POST") << u"/api/customers"_s << json
            << QByteArray(R"({"atelier_id":"1","name":"","phone":"9"})") << 400 << QByteArray("message") << true;
        QTest::newRow("unknown customer update")
            << QByteArray("PUT") << u"/api/customers/999"_s << json
            << QByteArray(R"({"atelier_id":"1","name":"A","phone":"9"})") << 404 << QByteArray("message") << true;
        QTest::newRow("profile of unknown customer")
            << QByteArray("POST") << u"/api/customers/measurement-profiles"_s << json
            << QByteArray(R"({"customer_id":"999","name":"A","relation":"self"})") << 422 << QByteArray("message")
            << true;
        // 31/02/2026 is not a real date, so the deadline cannot be read.
        QTest::newRow("order with unreadable deadline")
            << QByteArray("POST") << u"/api/orders"_s << json
            << QByteArray(R"({"customer_id":"1","deadline":"31/02/2026","priority_level":"low","total_cost":"1.0",)"
                          R"("order_items":[{"name":"Robe","quantity":1,"unit_price":1.0}],"oder_costs":[],"note":""})")
            << 400 << QByteArray("message") << true;
        // Transaction 1 exists in the demo data, so only the amount is at fault.
        QTest::newRow("payment above what is due")
            << QByteArray("POST") << u"/api/transactions/payment"_s << form
            << QByteArray(
                   "transaction_id=1&amount_paid=999999.0&payment_method=Esp%C3%A8ce&payment_date=01%2F01%2F2026")
            << 422 << QByteArray("errors") << true;
        QTest::newRow("payment of unknown transaction")
            << QByteArray("POST") << u"/api/transactions/payment"_s << form
            << QByteArray("transaction_id=77&amount_paid=1.0&payment_method=x&payment_date=01%2F01%2F2026") << 404
            << QByteArray("message") << true;
        QTest::newRow("product category without name")
            << QByteArray("POST") << u"/api/products/categories"_s << form
            << QByteArray("atelier_id=1&name=&description=") << 422 << QByteArray("errors") << true;
        // Workshop 2 is not awa's, and the answer is 404 with "error".
        QTest::newRow("catalogue of another workshop")
            << QByteArray("POST") << u"/api/catalogues"_s << form << QByteArray("atelier_id=2&name=A&description=")
            << 404 << QByteArray("error") << true;
        QTest::newRow("unknown catalogue deletion")
            << QByteArray("DELETE") << u"/api/catalogues/999/delete"_s << QByteArray() << QByteArray() << 404
            << QByteArray("error") << true;
        // A multipart body with a model_id and no file part.
        QTest::newRow("pictures without file")
            << QByteArray("POST") << u"/api/catalogues/model-image"_s << QByteArray("multipart/form-data; boundary=b")
            << QByteArray("--b\r\nContent-Disposition: form-data; "
                          "name=\"model_id\"\r\n\r\n1\r\n--b--\r\n")
            << 422 << QByteArray("errors") << true;
        // The only row whose key is an errors object and not a string.
        QTest::newRow("product with unknown category")
            << QByteArray("POST") << u"/api/products"_s << form
            << QByteArray("atelier_id=1&category_id=999&name=Fil&description=&type=product&unit=&cost_price=1.0&"
                          "selling_price=1.0&stock=1.0")
            << 422 << QByteArray("errors") << false;
        // The JSON is cut off after the colon, so it cannot be parsed.
        QTest::newRow("body that is not JSON") << QByteArray("POST") << u"/api/employees"_s << json
                                               << QByteArray("{\"name\":") << 400 << QByteArray("message") << true;
    }

    void refusalsCarryTheirKeys()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, key);
        QFETCH(bool, keyIsText);

        fakebackend::DemoOptions demo;
        // Size 2 is enough to give the store records such as transaction 1 for the rows to refer
        // to.
        demo.size = 2;
        fakebackend::fillDemoData(m_backend->store(), demo);
        const QByteArray token = m_backend->issueToken(u"awa"_s).toUtf8();
        QList<std::pair<QByteArray, QByteArray>> headers{{"Accept", "application/json"},
                                                         {"Authorization", "Bearer " + token}};
        // The DELETE row has no body, so it sends no Content-Type.
        if (!contentType.isEmpty())
            headers.emplaceBack("Content-Type", contentType);
        const Result result = send(verb, request(path, headers), body);
        QCOMPARE(result.status, status);
        const Json answer = result.json();
        // Prints the whole body if the key is missing.
        QVERIFY2(answer.contains(key.toStdString()), result.body.constData());
        const Json &value = answer[key.toStdString()];
        QCOMPARE(value.is_string(), keyIsText);
        if (!keyIsText) {
            QVERIFY(value.is_object());
            // The first field's first message must be a string.
            QVERIFY(value.begin().value().front().is_string());
        }
    }

    void orderPaymentsAndStatuses()
    {
        const QByteArray token = m_backend->issueToken(u"awa"_s).toUtf8();
        const Json customer = sendJson("POST", u"/api/customers"_s, token,
                                       Json::object({{"atelier_id", "1"},
                                                     {"name", "Edem"},
                                                     {"phone", "90000002"},
                                                     {"email", ""},
                                                     {"address", ""},
                                                     {"notes", ""}}))
                                  .json()["customer"];
        // Two Boubou at 10000 give a subtotal of 20000. The costs 4000 + 1000 bring the total to
        // 25000, which matches total_cost.
        const Json orderBody = Json::parse(R"({
            "customer_id": ")" + std::to_string(customer["id"].get<qint64>())
                                           + R"(",
            "deadline": "20/02/2026", "priority_level": "high", "total_cost": "25000.0",
            "order_items": [{"name": "Boubou", "quantity": 2, "unit_price": 10000.0}],
            "oder_costs": [{"type": "Broderie", "amount": 4000.0, "description": "fil doré"},
                           {"type": "Transport", "amount": 1000.0}],
            "note": "Pour le mariage"})");
        const Result created = sendJson("POST", u"/api/orders"_s, token, orderBody);
        QCOMPARE(created.status, 200);
        const Json order = created.json()["order"];
        const qint64 orderId = order["id"].get<qint64>();
        // The deadline is sent as dd/MM/yyyy and read back as the ISO delivery date 2026-02-20.
        QCOMPARE(text(order["delivery_date"]), u"2026-02-20"_s);
        QCOMPARE(text(order["order_costs"][0]["amount"]), u"4000.00"_s); // a JSON string, as it is read back
        // A cost sent without a description reads back as null.
        QVERIFY(order["order_costs"][1]["description"].is_null());
        QCOMPARE(text(order["order_items"][0]["subtotal"]), u"20000.00"_s);
        // embroidery_cost equals the Broderie cost of 4000.
        QCOMPARE(text(order["embroidery_cost"]), u"4000.00"_s);
        // There is no sale until a transaction is posted for this order.
        QVERIFY(order["sale_transaction"].is_null());
        QCOMPARE(text(order["customer"]["name"]), u"Edem"_s);

        // 10000 paid out of 25000 leaves the sale partially paid.
        const Json sale = Json::parse(R"({"related_type": "Order", "related_id": ")" + std::to_string(orderId) + R"(",
            "type": "income", "category": "sale", "amount": "25000.0", "discount": "0.0", "paid_amount": "10000.0",
            "payment_method": "Flooz", "transaction_date": "15/01/2026", "items": null, "notes": null})");
        const Result paid = sendJson("POST", u"/api/transactions"_s, token, sale);
        QCOMPARE(paid.status, 200);
        const Json transaction = paid.json()["transaction"];
        QCOMPARE(text(transaction["status"]), u"partially_paid"_s);
        QCOMPARE(text(transaction["related_type"]), u"Order"_s);
        QCOMPARE(transaction["related"]["id"].get<qint64>(), orderId);
        // A second sale on the same order is refused with 400.
        QCOMPARE(sendJson("POST", u"/api/transactions"_s, token, sale).status, 400); // one sale per order

        // The instalment of 15000 brings the paid total to 10000 + 15000 = 25000, the full amount.
        // That is why the sale later reads as paid with 2 payments.
        const Result instalment
            = send("POST", u"/api/transactions/payment"_s, token,
                   formBody({{u"transaction_id"_s, QString::number(transaction["id"].get<qint64>())},
                             {u"amount_paid"_s, u"15000.0"_s},
                             {u"payment_method"_s, u"Espèce"_s},
                             {u"payment_date"_s, u"20/01/2026"_s}}));
        QCOMPARE(instalment.status, 200);
        QCOMPARE(text(instalment.json()["payment"]["amount_paid"]), u"15000.00"_s);

        // The status change adds a second entry after the one made at creation.
        const Result changed = sendJson("POST", u"/api/orders/%1/change-statut"_s.arg(orderId), token,
                                        Json::object({{"status", "in_progress"}, {"comment", "Coupe commencée"}}));
        QCOMPARE(changed.status, 200);

        const Json orders = list(u"orders"_s, token, "orders");
        QCOMPARE(orders.size(), 1u);
        QCOMPARE(text(orders[0]["status"]), u"in_progress"_s);
        QCOMPARE(orders[0]["order_statuts"].size(), 2u);
        QCOMPARE(text(orders[0]["order_statuts"][1]["comment"]), u"Coupe commencée"_s);
        const Json &saleRead = orders[0]["sale_transaction"];
        QCOMPARE(text(saleRead["status"]), u"paid"_s);
        QCOMPARE(text(saleRead["paid_amount"]), u"25000.00"_s);
        QCOMPARE(saleRead["payments"].size(), 2u);

        const Json customers = list(u"customers"_s, token, "customers");
        // The sale also shows among the customer's transactions.
        QCOMPARE(customers[0]["transactions"].size(), 1u);

        // After the cancellation, the newest transaction in the list is cancelled.
        QCOMPARE(send("PUT", u"/api/transactions/%1/cancel"_s.arg(transaction["id"].get<qint64>()), token).status, 200);
        QCOMPARE(text(list(u"transactions"_s, token, "transactions")[0]["status"]), u"cancelled"_s);
    }

    void multipartModelUpload()
    {
        const QByteArray token = m_backend->issueToken(u"awa"_s).toUtf8();
        // The catalogue and the model category come from form posts, and their ids feed the
        // multipart fields.
        const Json catalogue
            = send("POST", u"/api/catalogues"_s, token,
                   formBody({{u"atelier_id"_s, u"1"_s}, {u"name"_s, u"Été"_s}, {u"description"_s, u""_s}}))
                  .json()["catalogue"];
        const Json category
            = send("POST", u"/api/catalogues/model-categorie"_s, token,
                   formBody({{u"atelier_id"_s, u"1"_s}, {u"name"_s, u"Robes"_s}, {u"description"_s, u""_s}}))
                  .json()["category"];

        // The multipart is given the reply as its parent after posting, so it is deleted together
        // with the reply.
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        const auto textPart = [multipart](const QByteArray &name, const QByteArray &value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + '"');
            part.setBody(value);
            multipart->append(part);
        };
        textPart("catalogue_id", QByteArray::number(catalogue["id"].get<qint64>()));
        textPart("name", "Robe « soleil »");
        textPart("description", "");
        textPart("base_price", "15000.0");
        textPart("couture_price", "5000.0");
        textPart("difficulty_level", "medium");
        textPart("tags", "");
        // The [] name marks a field that may repeat, here with a single category id.
        textPart("category_ids[]", QByteArray::number(category["id"].get<qint64>()));
        // The bytes include CRLF, a boundary-like line and a zero byte. The parser must split on
        // the real boundary and keep the exact length, and sizeof minus 1 drops the literal's
        // terminating NUL.
        static const char pictureBytes[] = "\xff\xd8\xff\xe0 not really a jpeg \r\n--boundary-like\r\n\x00\x01";
        const QByteArray picture(pictureBytes, sizeof pictureBytes - 1);
        QHttpPart file;
        // The filename contains escaped quotes, which must not end the parameter early.
        file.setRawHeader("Content-Disposition", "form-data; name=\"media[]\"; filename=\"photo \\\"1\\\".jpg\"");
        file.setRawHeader("Content-Type", "application/octet-stream");
        file.setBody(picture);
        multipart->append(file);

        QNetworkRequest req = request(u"/api/catalogues/model"_s,
                                      {{"Accept", "application/json"}, {"Authorization", "Bearer " + token}});
        // Set explicitly, with the boundary that QHttpMultiPart generated.
        req.setRawHeader("Content-Type", "multipart/form-data; boundary=" + multipart->boundary());
        QNetworkReply *reply = m_manager->post(req, multipart);
        multipart->setParent(reply);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QByteArray body = reply->readAll();
        delete reply;
        // Only the "model" object of the answer is checked.
        const Json model = Json::parse(body.begin(), body.end())["model"];
        QCOMPARE(text(model["name"]), u"Robe « soleil »"_s);
        QCOMPARE(text(model["base_price"]), u"15000.00"_s);
        // Empty tags are stored as null.
        QVERIFY(model["tags"].is_null());
        QCOMPARE(model["categories"].size(), 1u);
        QCOMPARE(text(model["categories"][0]["name"]), u"Robes"_s);
        QCOMPARE(model["images"].size(), 1u);
        // The single uploaded picture becomes the primary image.
        QCOMPARE(model["images"][0]["is_primary"].get<int>(), 1);

        // the picture is served, byte for byte, without authorisation
        const Result served = send("GET", request(text(model["images"][0]["media_url"])));
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, picture);
        // Uploaded as application/octet-stream, but served back as image/jpeg.
        QCOMPARE(served.header("Content-Type"), "image/jpeg");

        const Json catalogues = list(u"catalogues"_s, token, "catalogues");
        QCOMPARE(catalogues[0]["models"].size(), 1u);
        const qint64 imageId = model["images"][0]["id"].get<qint64>();
        QCOMPARE(send("DELETE", u"/api/catalogues/model-image/%1"_s.arg(imageId), token).status, 200);
        // Deleting the image also stops its file from being served.
        QCOMPARE(send("GET", request(text(model["images"][0]["media_url"]))).status, 404);
        QCOMPARE(list(u"catalogues"_s, token, "catalogues")[0]["models"][0]["images"].size(), 0u);
    }

    void activityReport_data()
    {
        QTest::addColumn<bool>("withLength");
        QTest::newRow("with Content-Length") << true;
        QTest::newRow("without Content-Length") << false;
    }

    void activityReport()
    {
        QFETCH(bool, withLength);
        fakebackend::DemoOptions demo;
        demo.size = 30;
        fakebackend::fillDemoData(m_backend->store(), demo);
        // Switches whether the report answer announces its length, one setting per data row.
        m_backend->store().setReportWithContentLength(withLength);
        const QByteArray token = m_backend->issueToken(u"awa"_s).toUtf8();

        const Result report
            = send("GET",
                   request(u"/api/atelier/1/transactions/export?start_date=01/01/2025&end_date=31/12/2026"_s,
                           {{"Authorization", "Bearer " + token},
                            {"Accept", "application/json"},
                            {"Content-Type", "multipart/form-data"}}));
        QCOMPARE(report.status, 200);
        QCOMPARE(report.hasHeader("Content-Length"), withLength);
        // An xlsx file is a zip archive, which is what this start and the sheet2 entry name check.
        QVERIFY(report.body.startsWith("PK\x03\x04"));
        QVERIFY(report.body.contains("xl/worksheets/sheet2.xml"));
        QVERIFY(report.body.contains("Avance sur commande"));
        // The filename is built from both dates in ISO form.
        QCOMPARE(report.header("Content-Disposition"),
                 "attachment; filename=\"bilan_activite_2025-01-01_2026-12-31.xlsx\"");

        // Day 32 cannot be read, so the answer is 422.
        QCOMPARE(send("GET", u"/api/atelier/1/transactions/export?start_date=32/01/2026&end_date=01/02/2026"_s, token)
                     .status,
                 422);
        // Workshop 2 is not awa's, so the answer is 403.
        QCOMPARE(send("GET", u"/api/atelier/2/transactions/export?start_date=01/01/2026&end_date=01/02/2026"_s, token)
                     .status,
                 403);
    }

    void demoDataIsDeterministicAndComplete()
    {
        fakebackend::DemoOptions options;
        options.size = 40;
        const std::string orders = fakebackend::demoListAnswer(fakebackend::ListRoute::Orders, options);
        // The same options must give byte-identical text.
        QCOMPARE(fakebackend::demoListAnswer(fakebackend::ListRoute::Orders, options), orders);
        options.seed = 2;
        // Only the seed changes here, and the text must differ.
        QVERIFY(fakebackend::demoListAnswer(fakebackend::ListRoute::Orders, options) != orders);

        const Json answer = Json::parse(orders)["orders"];
        // Size 40 gives 40 orders, each with the fixed counts promised for fillDemoData.
        QCOMPARE(answer.size(), 40u);
        for (const Json &order : answer) {
            QVERIFY(order["id"].is_number_integer());
            QCOMPARE(order["order_items"].size(), 3u);
            QCOMPARE(order["order_costs"].size(), 2u);
            for (const Json &cost : order["order_costs"])
                QVERIFY(cost["amount"].is_string());
            QCOMPARE(order["order_statuts"].size(), 3u);
            QVERIFY(order["customer"].is_object());
            QCOMPARE(order["sale_transaction"]["payments"].size(), 2u);
        }

        // every list route gives its key with records
        const std::pair<fakebackend::ListRoute, const char *> routes[] = {
            {fakebackend::ListRoute::Customers, "customers"},
            {fakebackend::ListRoute::Transactions, "transactions"},
            {fakebackend::ListRoute::Employees, "employees"},
            {fakebackend::ListRoute::Products, "products"},
            {fakebackend::ListRoute::ProductCategories, "categories"},
            {fakebackend::ListRoute::Catalogues, "catalogues"},
            {fakebackend::ListRoute::ModelCategories, "categories"},
        };
        // Every listed route must give a non-empty array under its key. Both category routes use
        // the key "categories".
        for (const auto &[route, key] : routes) {
            const Json list = Json::parse(fakebackend::demoListAnswer(route, options))[key];
            QVERIFY2(list.is_array() && !list.empty(), key);
        }

        // a served demo store answers the same text as the generator
        options.seed = 1;
        // The seed is back to 1 and the size is still 40, the same options that produced orders.
        fakebackend::fillDemoData(m_backend->store(), options);
        const Result served = send("GET", u"/api/orders/1"_s, m_backend->issueToken(u"awa"_s).toUtf8());
        // The served body must equal the generator's text byte for byte, not just in content.
        QCOMPARE(served.body.toStdString(), orders);
    }

    void unknownRouteIsJson404()
    {
        // Even with a valid token, an unknown route gives a JSON 404 with a message.
        const Result result = send("GET", u"/api/nowhere"_s, signIn());
        QCOMPARE(result.status, 404);
        QVERIFY(result.json()["message"].is_string());
    }
};

// No GUI is needed, and QTEST_GUILESS_MAIN provides the event loop that send waits on.
QTEST_GUILESS_MAIN(FakeBackendTest)
#include "fake_backend_test.moc"
