// The road every request takes: header sets, body bytes, the charset of answers, failure texts.

#include "fake_backend.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "services/order/order_service.h"
#include "services/user/auth_service.h"
#include "services/user/user_service.h"
#include "support/decimal.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

using namespace Qt::StringLiterals;
using fakebackend::ScriptedReply;

namespace {

ScriptedReply jsonAnswer(const QByteArray &body)
{
    return {200, {{"Content-Type", "application/json"}}, body};
}

} // namespace

class ApiCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::prepareProcess(); }
    void init() { testsupport::resetApplicationState(); }

    void headerSetsAreExact()
    {
        QCOMPARE(ApiResponseHeaders::setHeaders(), (HeaderList{{"Accept", "application/json"}}));
        QCOMPARE(ApiResponseHeaders::setHeadersToken(u""_s),
                 (HeaderList{{"Accept", "application/json"}, {"Authorization", "Bearer "}}));
        QCOMPARE(api::jsonHeadersWithAccept(u"t"_s),
                 (HeaderList{{"Authorization", "Bearer t"},
                             {"Content-Type", "application/json"},
                             {"Accept", "application/json"}}));
    }

    void withoutSignInTheTokenIsEmptyAndTheServerSays401()
    {
        testsupport::Backend backend;
        const ApiResponse<User> response = testsupport::await(user_service::getUserDetails());
        QCOMPARE(response.error, failure::authorisation);
        QVERIFY(!response.data);
        const auto requests = backend->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, "GET");
        QCOMPARE(requests[0].path, u"/api/user"_s);
        QCOMPARE(requests[0].query, QString());
        // Our own headers come in the order of the set (the server trims the blank after "Bearer"; the bytes on the
        // wire are checked below).
        QList<QByteArray> ours;
        for (const auto &[name, value] : requests[0].headers) {
            if (name == "Accept" || name == "Authorization")
                ours.append(name + ": " + value);
        }
        QCOMPARE(ours, (QList<QByteArray>{"Accept: application/json", "Authorization: Bearer"}));
        QVERIFY(!requests[0].hasHeader("Cookie"));
    }

    // The bytes on the wire, read by a bare socket: servers trim the blank after "Bearer", the client must not.
    void requestBytesOnTheWire()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QByteArray received;
        connect(&listener, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = listener.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&received, socket] {
                received += socket->readAll();
                if (received.contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
            });
        });
        api::setServerRoot(QUrl(u"http://127.0.0.1:%1"_s.arg(listener.serverPort())));
        QCOMPARE(testsupport::await(user_service::getUserDetails()).error, failure::authorisation);
        QVERIFY2(received.startsWith("GET /api/user HTTP/1.1\r\n"), received.constData());
        QVERIFY2(received.contains("\r\nAccept: application/json\r\nAuthorization: Bearer \r\n"), received.constData());
        QVERIFY(!received.contains("Cookie"));
    }

    void formBodyIsPercentEncodedInOrder()
    {
        testsupport::Backend backend;
        testsupport::await(auth_service::login(u"a b+c&d=é"_s, u"p+ss&w=rd%"_s));
        const auto request = backend->requests().constLast();
        QCOMPARE(request.body, "username=a%20b%2Bc%26d%3D%C3%A9&password=p%2Bss%26w%3Drd%25");
        QCOMPARE(request.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        QVERIFY(!request.hasHeader("Authorization"));
    }

    void answerCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedError");
        const QByteArray latin = "{\"error\":\"Acc\xe8s refus\xe9\"}";
        const QByteArray utf8 = "{\"error\":\"Acc\xc3\xa8s refus\xc3\xa9\"}";
        QTest::newRow("json without charset is UTF-8") << "application/json"_ba << utf8 << u"Accès refusé"_s;
        QTest::newRow("named UTF-8") << "text/plain; charset=UTF-8"_ba << utf8 << u"Accès refusé"_s;
        QTest::newRow("named Latin-1") << "application/json; charset=iso-8859-1"_ba << latin << u"Accès refusé"_s;
        QTest::newRow("other type without charset is Latin-1") << "text/html"_ba << latin << u"Accès refusé"_s;
        QTest::newRow("unknown charset is Latin-1")
            << "application/json; charset=koi8-r"_ba << latin << u"Accès refusé"_s;
        QTest::newRow("ASCII with a high byte fails")
            << "application/json; charset=us-ascii"_ba << latin << failure::connection;
        QTest::newRow("invalid UTF-8 fails") << "application/json"_ba << latin << failure::connection;
        QTest::newRow("not JSON") << "application/json"_ba
                                  << "<html>401</html>"_ba << failure::connection;
        QTest::newRow("a list, not an object") << "application/json"_ba
                                               << "[1]"_ba << failure::connection;
        QTest::newRow("a number under the key") << "application/json"_ba
                                                << "{\"error\":5}"_ba << failure::connection;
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
        backend->scriptNext("POST", u"/api/login"_s, {401, {{"Content-Type", contentType}}, body});
        const ApiResponse<User> response = testsupport::await(auth_service::login(u"u"_s, u"p"_s));
        QCOMPARE(response.error, expectedError);
    }

    void unreachableServerGivesTheConnectionText()
    {
        quint16 port = 0;
        {
            testsupport::Backend backend;
            port = backend->port();
        }
        api::setServerRoot(QUrl(u"https://127.0.0.1:%1"_s.arg(port)));
        const auto response = testsupport::await(user_service::getUserDetails());
        QCOMPARE(response.error, failure::connection);
    }

    void redirectToAnotherOriginIsNotFollowed()
    {
        testsupport::Backend backend;
        testsupport::Backend elsewhere;
        api::setServerRoot(backend->rootUrl());
        backend.signInAs(u"demo"_s);
        backend->scriptNext("GET", u"/api/user"_s,
                            {302, {{"Location", (elsewhere->rootUrl().toString() + u"/api/user"_s).toUtf8()}}, {}});
        const auto response = testsupport::await(user_service::getUserDetails());
        QCOMPARE(response.error, failure::generic);
        QVERIFY(elsewhere->requests().isEmpty());
    }

    void cookiesAreNeitherKeptNorSent()
    {
        testsupport::Backend backend;
        backend->scriptNext("POST", u"/api/logout"_s,
                            {200,
                             {{"Content-Type", "application/json"}, {"Set-Cookie", "session=abc; Path=/"}},
                             R"({"message":"ok"})"});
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
        backend->scriptNext("GET", u"/api/orders/1"_s, jsonAnswer(testsupport::longOrderAnswer(20000)));
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        QTimer ticker;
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
        QCOMPARE(response.data->at(9999).ref, u"CMD-10000"_s);
        QVERIFY2(longestGap * 3 < total, qPrintable(u"longest gap %1 ms of %2 ms"_s.arg(longestGap).arg(total)));
    }

    // A long answer that goes wrong after many slices fails whole, with the connection text.
    void brokenLongListGivesTheConnectionText_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray whole = testsupport::longOrderAnswer(15000);
        const QByteArray open = whole.chopped(2) + ','; // the list still open after its 15000 orders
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
        QTest::newRow("nested beyond the limit") << open + R"({"customer":)" + QByteArray(100000, '[') + "}]}";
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
        QVERIFY(!response.data);
    }

    void overlappingCallsEachGetTheirOwnAnswer()
    {
        testsupport::Backend backend;
        backend->scriptNext("POST", u"/api/login"_s,
                            {401, {{"Content-Type", "application/json"}}, R"({"error":"lent"})", 300});
        backend->scriptNext("POST", u"/api/login"_s,
                            {401, {{"Content-Type", "application/json"}}, R"({"error":"vif"})"});
        auto slow = auth_service::login(u"a"_s, u"b"_s);
        QTRY_COMPARE(backend->requests().size(), 1);
        auto quick = auth_service::login(u"c"_s, u"d"_s);
        QCOMPARE(testsupport::await(std::move(quick)).error, u"vif"_s);
        QCOMPARE(testsupport::await(std::move(slow)).error, u"lent"_s);
    }

    void decimalsForTheWire_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole keeps one decimal") << 1500.0 << u"1500.0"_s;
        QTest::newRow("shortest form") << 12.5 << u"12.5"_s;
        QTest::newRow("no binary noise") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        QTest::newRow("negative") << -250.75 << u"-250.75"_s;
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
        QTest::newRow("point") << u"12.5"_s << 12.5;
        QTest::newRow("blanks around") << u" 300 "_s << 300.0;
        QTest::newRow("comma is unreadable") << u"12,5"_s << 0.0;
        QTest::newRow("nan") << u"nan"_s << 0.0;
        QTest::newRow("infinity") << u"inf"_s << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("text after the number") << u"12abc"_s << 0.0;
        QTest::newRow("negative") << u"-12.75"_s << -12.75;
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
        std::mt19937_64 random(20261215);
        for (int n = 0; n < 20000; ++n) {
            const int digitCount = 1 + int(random() % 15);
            std::string text = std::to_string(random() % 1'000'000'000'000'000ULL).substr(0, digitCount);
            const std::size_t point = random() % (text.size() + 1);
            if (point < text.size())
                text.insert(point, 1, '.');
            if (random() % 2)
                text.insert(0, 1, '-');
            double expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            const double read = decimal::readOrZero(QString::fromStdString(text));
            QVERIFY2(std::memcmp(&read, &expected, sizeof read) == 0, text.c_str());
        }
    }
};

QTEST_GUILESS_MAIN(ApiCoreTest)
#include "api_core_test.moc"
