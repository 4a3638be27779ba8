#include "fake_backend.h"

#include <QElapsedTimer>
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
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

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
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<QNetworkAccessManager> m_manager;

    QNetworkRequest request(const QString &pathAndQuery, const QList<std::pair<QByteArray, QByteArray>> &headers = {},
                            bool trustCa = true) const
    {
        QNetworkRequest req(QUrl(m_backend->rootUrl().toString() + pathAndQuery));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        if (trustCa)
            ssl.addCaCertificates(FakeBackend::caCertificates());
        req.setSslConfiguration(ssl);
        for (const auto &[name, value] : headers)
            req.setRawHeader(name, value);
        return req;
    }

    Result send(const QByteArray &verb, const QNetworkRequest &req, const QByteArray &body = {}, int timeoutMs = 10000)
    {
        QNetworkReply *reply = m_manager->sendCustomRequest(req, verb, body);
        Result result;
        connect(reply, &QNetworkReply::sslErrors, this,
                [&result](const QList<QSslError> &errors) { result.sslErrors = errors; });
        QSignalSpy finished(reply, &QNetworkReply::finished);
        result.finished = finished.wait(timeoutMs);
        if (!result.finished) {
            reply->abort();
        }
        result.error = reply->error();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.headers = reply->rawHeaderPairs();
        if (result.finished)
            result.body = reply->readAll();
        reply->deleteLater();
        return result;
    }

    Result send(const QByteArray &verb, const QString &path, const QByteArray &token = {}, const QByteArray &form = {})
    {
        QList<std::pair<QByteArray, QByteArray>> headers{{"Accept", "application/json"}};
        if (!token.isNull())
            headers.emplaceBack("Authorization", "Bearer " + token);
        if (!form.isNull())
            headers.emplaceBack("Content-Type", "application/x-www-form-urlencoded");
        return send(verb, request(path, headers), form);
    }

    QByteArray signIn()
    {
        const Result login
            = send("POST", u"/api/login"_s, {}, formBody({{u"username"_s, u"awa"_s}, {u"password"_s, u"secret-1"_s}}));
        return QByteArray::fromStdString(login.json()["token"].get<std::string>());
    }

private Q_SLOTS:
    void init()
    {
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->listen());
        m_backend->addAccount(u"awa"_s, u"secret-1"_s);
        m_manager = std::make_unique<QNetworkAccessManager>();
    }

    void cleanup()
    {
        m_manager.reset();
        m_backend.reset();
    }

    void servesTlsVerifiedAgainstItsCa()
    {
        QCOMPARE(m_backend->rootUrl().scheme(), u"https"_s);
        QCOMPARE(m_backend->rootUrl().toString(), u"https://127.0.0.1:%1"_s.arg(m_backend->port()));

        // Without the CA the certificate must not be accepted (the check is real, not switched off).
        const Result untrusted = send("GET", request(u"/api/user"_s, {}, false));
        QCOMPARE(untrusted.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(!untrusted.sslErrors.isEmpty());
        QVERIFY(m_backend->requests().isEmpty());

        m_manager = std::make_unique<QNetworkAccessManager>(); // no connection kept from the refused handshake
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
        QCOMPARE(m_backend->requests().size(), 1);
    }

    void servesPlainHttp()
    {
        FakeBackend plain(FakeBackend::Transport::PlainHttp);
        QVERIFY(plain.listen());
        QCOMPARE(plain.rootUrl().scheme(), u"http"_s);
        plain.scriptNext("GET", u"/ping"_s, ScriptedReply::jsonText(200, R"({"ok":true})"));
        const Result result = send("GET", QNetworkRequest(QUrl(plain.rootUrl().toString() + u"/ping"_s)));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body, R"({"ok":true})");
    }

    void recordsRequestAsReceived()
    {
        const QByteArray body("\x00\xff\xe9 raw + body&x=%41", 21);
        QNetworkRequest req = request(u"/api/some%20where/%C3%A9t%C3%A9?start_date=01/01/2026&x=a%20b+c"_s,
                                      {{"X-First", "1"}, {"accept", "application/json"}, {"X-Mixed-Case", "Ab"}});
        req.setRawHeader("Content-Type", "application/octet-stream");
        m_backend->scriptNext("PUT", u"/api/some where/été"_s, ScriptedReply::jsonText(200, "{}"));
        QCOMPARE(send("PUT", req, body).status, 200);

        QCOMPARE(m_backend->requests().size(), 1);
        const RecordedRequest recorded = m_backend->requests().constFirst();
        QCOMPARE(recorded.method, "PUT");
        QCOMPARE(recorded.path, u"/api/some where/été"_s);
        QCOMPARE(recorded.query, u"start_date=01/01/2026&x=a%20b+c"_s);
        QCOMPARE(recorded.body, body);
        QCOMPARE(recorded.header("x-mixed-case"), "Ab");
        QCOMPARE(recorded.header("Content-Length"), "21");

        // our headers keep their order and their spelling
        QList<QByteArray> names;
        for (const auto &[name, value] : recorded.headers) {
            if (name == "X-First" || name == "accept" || name == "X-Mixed-Case")
                names.append(name);
        }
        QCOMPARE(names, (QList<QByteArray>{"X-First", "accept", "X-Mixed-Case"}));

        m_backend->clearRequests();
        QVERIFY(m_backend->requests().isEmpty());
    }

    void scriptedRepliesAreOneShotAndInOrder()
    {
        ScriptedReply latin1;
        latin1.headers = {{"Content-Type", "text/plain; charset=latin1"}, {"X-Custom", "yes"}};
        latin1.body = "caf\xe9 cr\xe8me";
        m_backend->scriptNext("GET", u"/api/user"_s, latin1);
        ScriptedReply empty;
        empty.status = 201;
        m_backend->scriptNext("GET", u"/api/user"_s, empty);
        QCOMPARE(m_backend->pendingScripts(), 2);

        const Result first = send("GET", u"/api/user"_s);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.header("Content-Type"), "text/plain; charset=latin1");
        QCOMPARE(first.header("X-Custom"), "yes");
        QCOMPARE(first.body, "caf\xe9 cr\xe8me");

        // a script for another method of the same path does not match (it would take the 201 below)
        QVERIFY(send("POST", u"/api/user"_s).status != 201);

        const Result second = send("GET", u"/api/user"_s);
        QCOMPARE(second.status, 201);
        QVERIFY(second.body.isEmpty());

        // scripts used up: the real behaviour again (no token)
        QCOMPARE(send("GET", u"/api/user"_s).status, 401);
        QCOMPARE(m_backend->pendingScripts(), 0);
    }

    void scriptedReplyWithoutContentLength()
    {
        ScriptedReply reply;
        reply.headers = {{"Content-Type", "application/octet-stream"}};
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
        delayed.delayMs = 400;
        m_backend->scriptNext("GET", u"/api/user"_s, delayed);
        QElapsedTimer timer;
        timer.start();
        const Result late = send("GET", u"/api/user"_s);
        QVERIFY2(timer.elapsed() >= 390, QByteArray::number(timer.elapsed()));
        QCOMPARE(late.status, 200);
        QCOMPARE(late.body, R"({"message":"tard"})");

        ScriptedReply never;
        never.neverAnswer = true;
        m_backend->scriptNext("GET", u"/api/user"_s, never);
        const Result hanging = send("GET", request(u"/api/user"_s), {}, 600);
        QVERIFY(!hanging.finished);
        QCOMPARE(hanging.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(m_backend->requests().size(), 2);

        // the server still answers other requests meanwhile
        QCOMPARE(send("GET", u"/api/user"_s).status, 401);
    }

    void signInReadUserSignOut()
    {
        const QString password = u"p@ss+wörd&=%20 x"_s;
        m_backend->addAccount(u"kofi mensah"_s, password);
        const Result login = send("POST", u"/api/login"_s, {},
                                  formBody({{u"username"_s, u"kofi mensah"_s}, {u"password"_s, password}}));
        QCOMPARE(login.status, 200);
        QVERIFY(login.header("Content-Type").startsWith("application/json"));
        const Json answer = login.json();
        const QByteArray token = QByteArray::fromStdString(answer["token"].get<std::string>());
        QVERIFY(token.size() >= 20);
        const Json &user = answer["user"];
        QCOMPARE(text(user["username"]), u"kofi mensah"_s);
        QVERIFY(user["id"].is_number_integer());
        for (const char *key : {"id", "name", "username", "phone", "email", "role", "service", "fcmtoken", "atelier"})
            QVERIFY2(user.contains(key), key);
        const Json &atelier = user["atelier"];
        QVERIFY(atelier["id"].is_number_integer());
        QVERIFY(atelier["is_activated"].is_number_integer());
        QVERIFY(atelier["slug"].is_string());
        QCOMPARE(text(atelier["logo"]), u"/storage/logos/atelier-1.png"_s);

        // the logo is served without authorisation
        const Result logo = send("GET", request(QString::fromStdString(atelier["logo"].get<std::string>())));
        QCOMPARE(logo.status, 200);
        QVERIFY(logo.body.startsWith("\x89PNG\r\n\x1a\n"));

        // two sign-ins give two different tokens, both valid
        const QByteArray other = signIn();
        QVERIFY(other != token);

        const Result current = send("GET", u"/api/user"_s, token);
        QCOMPARE(current.status, 200);
        QCOMPARE(text(current.json()["user"]["username"]), u"kofi mensah"_s);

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
        QTest::addColumn<QByteArray>("key"); // the answer's key that carries the text

        QTest::newRow("wrong password") << formBody({{u"username"_s, u"awa"_s}, {u"password"_s, u"nope"_s}}) << 401
                                        << QByteArray("error");
        QTest::newRow("unknown user") << formBody({{u"username"_s, u"zoe"_s}, {u"password"_s, u"secret-1"_s}}) << 401
                                      << QByteArray("error");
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
        m_backend->addAccount(u"off"_s, u"secret-1"_s, inactive);

        const Result result = send("POST", u"/api/login"_s, {}, form);
        QCOMPARE(result.status, status);
        const Json answer = result.json();
        QVERIFY(!answer.contains("token"));
        if (status == 422) {
            const Json &errors = answer["errors"];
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
        if (!authorization.isNull())
            headers.emplaceBack("Authorization", authorization);
        const Result result = send(verb, request(path, headers));
        QCOMPARE(result.status, 401);
        QCOMPARE(text(result.json()["message"]), u"Unauthenticated."_s);
    }

    void unknownRouteIsJson404()
    {
        const Result result = send("GET", u"/api/nowhere"_s, signIn());
        QCOMPARE(result.status, 404);
        QVERIFY(result.json()["message"].is_string());
    }
};

QTEST_GUILESS_MAIN(FakeBackendTest)
#include "fake_backend_test.moc"
