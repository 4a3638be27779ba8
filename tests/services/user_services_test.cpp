// Sign-in, sign-out, the current user and the password change against the fake back-end.

#include "fake_backend.h"
#include "service_test_case.h"
#include "services/base_service.h"
#include "services/user/auth_service.h"
#include "services/user/user_service.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using fakebackend::ScriptedReply;

namespace {
// The user as the back-end sends it, with a nested workshop, nulls in optional text fields and
// accented text. Tests wrap it under "user" to build login and user-detail bodies, and
// storedCopyOfTheUser parses it on its own.
const QByteArray userJson
    = R"({"id":7,"username":"awa","email":"a@b.tg","phone":"90","name":"Awa","role":"admin",)"
      R"("service":"Coupe","fcmtoken":null,"atelier":{"id":3,"name":"Élégance","slug":"elegance",)"
      R"("description":null,"phone":null,"email":null,"address":"Lomé","logo":"/l.png",)"
      R"("cachet":null,"is_activated":1}})";

// Always labels the body as JSON, so between cases only the status and the body vary;
// jsonReply(401, body) gives {401, {Content-Type: application/json}, body}.
ScriptedReply jsonReply(int status, const QByteArray &body)
{
    return {status, {{"Content-Type", "application/json"}}, body};
}

// The four service calls the status table drives; each needs a call in run and a route in routeOf,
// so a new operation must be added to both.
enum class Operation { Login, Logout, UserDetails, ChangePassword };

// What the table compares for every operation: only the fields that all four responses share.
struct Outcome
{
    std::optional<QString> error;
    std::optional<QString> message;
    // Whether the response carried parsed data; logout and password change have none, so run
    // always leaves this false for them.
    bool hasData = false;
};

// Calls the service for `operation` with fixed arguments, waits for it, and copies its error,
// message and presence of data; the final return is reached only for a value outside the enum.
Outcome run(Operation operation)
{
    switch (operation) {
    case Operation::Login: {
        auto r = testsupport::await(auth_service::login(u"awa"_s, u"secret"_s));
        return {r.error, r.message, r.data.has_value()};
    }
    case Operation::Logout: {
        auto r = testsupport::await(auth_service::logoutUser());
        return {r.error, r.message, false};
    }
    case Operation::UserDetails: {
        auto r = testsupport::await(user_service::getUserDetails());
        return {r.error, r.message, r.data.has_value()};
    }
    case Operation::ChangePassword: {
        auto r = testsupport::await(user_service::changePassword(u"a"_s, u"b"_s, u"c"_s));
        return {r.error, r.message, false};
    }
    }
    return {};
}

// The method and path each operation is expected to send; statusTables scripts the fake back-end
// to answer there once, so a call sent elsewhere would not get the scripted reply.
QPair<QByteArray, QString> routeOf(Operation operation)
{
    switch (operation) {
    case Operation::Login:
        return {"POST", u"/api/login"_s};
    case Operation::Logout:
        return {"POST", u"/api/logout"_s};
    case Operation::UserDetails:
        return {"GET", u"/api/user"_s};
    case Operation::ChangePassword:
        return {"POST", u"/api/user/change-password"_s};
    }
    return {};
}
} // namespace

// QFETCH and QTEST can only carry Operation and optional texts in table columns once these types
// are declared.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(std::optional<QString>)

class UserServicesTest : public testsupport::ServiceTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Each row scripts one status and body for one operation and states the error, message and
    // data flag the service must return; `none` means that field must be empty.
    void statusTables_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<bool>("hasData");
        const std::optional<QString> none;
        // Two fields, the first with two texts; the 422 rows expect "Nom requis", the first text
        // of the first field, so the order in which they are sent matters.
        const QByteArray twoFields = R"({"errors":{"username":["Nom requis","Trop court"],"password":["Vide"]}})";

        QTest::newRow("login 401 server text") << Operation::Login << 401 << R"({"error":"Identifiants"})"_ba
                                               << std::optional(u"Identifiants"_s) << none << false;
        QTest::newRow("login 403 server text") << Operation::Login << 403 << R"({"error":"Compte inactif"})"_ba
                                               << std::optional(u"Compte inactif"_s) << none << false;
        QTest::newRow("login 422 first text of first field")
            << Operation::Login << 422 << twoFields << std::optional(u"Nom requis"_s) << none << false;
        // A success status other than 200 is not read as a success: the generic failure is
        // expected even though the body holds a user.
        QTest::newRow("login 201 unhandled")
            << Operation::Login << 201 << R"({"user":{}})"_ba << std::optional(failure::generic) << none << false;
        // On a 200, a body that is not the expected JSON shape gives the connection failure, while
        // well-formed JSON lacking a user or workshop id gives the generic failure.
        QTest::newRow("login 200 not JSON")
            << Operation::Login << 200 << "OK"_ba << std::optional(failure::connection) << none << false;
        QTest::newRow("login 200 user of the wrong kind")
            << Operation::Login << 200 << R"({"user":"awa","token":"t"})"_ba << std::optional(failure::connection)
            << none << false;
        QTest::newRow("login 200 a number under a text key")
            << Operation::Login << 200 << R"({"user":{"id":1,"name":5,"atelier":{"id":1}},"token":"t"})"_ba
            << std::optional(failure::connection) << none << false;
        QTest::newRow("login 200 without workshop id is refused")
            << Operation::Login << 200 << R"({"user":{"id":1,"atelier":{"slug":"x"}},"token":"t"})"_ba
            << std::optional(failure::generic) << none << false;
        QTest::newRow("login 200 without user id is refused")
            << Operation::Login << 200 << R"({"user":{"atelier":{"id":1}},"token":"t"})"_ba
            << std::optional(failure::generic) << none << false;
        QTest::newRow("logout 200 message") << Operation::Logout << 200 << R"({"message":"Au revoir"})"_ba << none
                                            << std::optional(u"Au revoir"_s) << false;
        // For logout, a 401 is expected to give the generic text, not the server's
        // "Unauthenticated." message.
        QTest::newRow("logout 401 generic") << Operation::Logout << 401 << R"({"message":"Unauthenticated."})"_ba
                                            << std::optional(failure::generic) << none << false;
        QTest::newRow("logout 422 field")
            << Operation::Logout << 422 << twoFields << std::optional(u"Nom requis"_s) << none << false;
        // A 422 whose body has no errors object falls back to the generic text, not to the body's
        // message.
        QTest::newRow("logout 422 without errors gives generic")
            << Operation::Logout << 422 << R"({"message":"x"})"_ba << std::optional(failure::generic) << none << false;
        // The only row expecting data and no error: a 200 with a whole user.
        QTest::newRow("user 200") << Operation::UserDetails << 200 << "{\"user\":" + userJson + "}" << none << none
                                  << true;
        QTest::newRow("user 200 without user") << Operation::UserDetails << 200 << R"({"message":"x"})"_ba
                                               << std::optional(failure::connection) << none << false;
        // For the user details, 401 gives the authorisation failure, whereas login and password
        // change pass the server's text through.
        QTest::newRow("user 401") << Operation::UserDetails << 401 << "{}"_ba << std::optional(failure::authorisation)
                                  << none << false;
        QTest::newRow("user 500") << Operation::UserDetails << 500 << "{}"_ba << std::optional(failure::generic) << none
                                  << false;
        QTest::newRow("password 200") << Operation::ChangePassword << 200 << R"({"message":"Modifié"})"_ba << none
                                      << std::optional(u"Modifié"_s) << false;
        QTest::newRow("password 401 message") << Operation::ChangePassword << 401 << R"({"message":"Non"})"_ba
                                              << std::optional(u"Non"_s) << none << false;
        QTest::newRow("password 403 message")
            << Operation::ChangePassword << 403 << R"({"message":"Mot de passe actuel incorrect"})"_ba
            << std::optional(u"Mot de passe actuel incorrect"_s) << none << false;
        QTest::newRow("password 422 field")
            << Operation::ChangePassword << 422 << twoFields << std::optional(u"Nom requis"_s) << none << false;
        // A 200 whose message is a number is not a success: the connection failure is expected.
        QTest::newRow("password 200 message not text keeps failure")
            << Operation::ChangePassword << 200 << R"({"message":12})"_ba << std::optional(failure::connection) << none
            << false;
    }
    // Scripts the reply on the operation's route, runs the call and compares the three outcome
    // fields with the row. It also checks that exactly one request reached the back-end, so a
    // retry or extra call would fail the row.
    void statusTables()
    {
        QFETCH(Operation, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        testsupport::Backend backend;
        const auto [method, path] = routeOf(operation);
        backend->scriptNext(method, path, jsonReply(status, body));
        const Outcome outcome = run(operation);
        QTEST(outcome.error, "error");
        QTEST(outcome.message, "message");
        QTEST(outcome.hasData, "hasData");
        QCOMPARE(backend->requests().size(), 1);
    }

    // A whole 200 login must parse the nested and optional fields: the workshop's accented name,
    // is_activated kept as the number 1, and the null fcmtoken read as absent.
    void loginReadsUserAndToken()
    {
        testsupport::Backend backend;
        backend->scriptNext("POST", u"/api/login"_s, jsonReply(200, "{\"user\":" + userJson + R"(,"token":"tok"})"));
        const auto response = testsupport::await(auth_service::login(u"awa"_s, u"secret"_s));
        QVERIFY(!response.error);
        QCOMPARE(response.token, u"tok"_s);
        QCOMPARE(response.data->username, u"awa"_s);
        QCOMPARE(response.data->service, u"Coupe"_s);
        QCOMPARE(response.data->atelier->name, u"Élégance"_s);
        QCOMPARE(response.data->atelier->isActivated, 1);
        QVERIFY(!response.data->fcmtoken);
    }

    // A 200 user without a token is a successful login whose token is empty, not an error.
    void loginWithoutTokenSucceedsWithoutOne()
    {
        testsupport::Backend backend;
        backend->scriptNext("POST", u"/api/login"_s, jsonReply(200, "{\"user\":" + userJson + "}"));
        const auto response = testsupport::await(auth_service::login(u"awa"_s, u"secret"_s));
        QVERIFY(!response.error);
        QVERIFY(!response.token);
    }

    // Uses the fake back-end's own account handling instead of a scripted reply. It signs in and
    // stores the token so later calls send it, then reads the user and checks the last request
    // carried "Bearer " plus the token. After sign-out, a further user read must give the
    // authorisation failure.
    void realRoundTripWithTheServer()
    {
        testsupport::Backend backend;
        backend->addAccount(u"demo"_s, u"motdepasse"_s);
        auto login = testsupport::await(auth_service::login(u"demo"_s, u"motdepasse"_s));
        QVERIFY2(!login.error, qPrintable(login.error.value_or(QString())));
        QVERIFY(login.token && !login.token->isEmpty());
        testsupport::await(base_service::saveToken(*login.token));
        const auto user = testsupport::await(user_service::getUserDetails());
        QVERIFY(!user.error);
        QCOMPARE(user.data->username, u"demo"_s);
        QCOMPARE(backend->requests().constLast().header("Authorization"), "Bearer " + login.token->toUtf8());
        const auto logout = testsupport::await(auth_service::logoutUser());
        QVERIFY(!logout.error);
        QCOMPARE(testsupport::await(user_service::getUserDetails()).error, failure::authorisation);
    }

    // No reply is scripted; only the sent body is checked. "+" must be sent as %2B, and the
    // confirmation key with its space encoded as %20.
    void passwordChangeSendsTheBlankKey()
    {
        testsupport::Backend backend;
        testsupport::await(user_service::changePassword(u"ancien"_s, u"nouveau+1"_s, u"nouveau+1"_s));
        QCOMPARE(backend->requests().constLast().body,
                 "current_password=ancien&new_password=nouveau%2B1&new_password%20confirmation=nouveau%2B1");
    }

    // Parses userJson into a User and writes it back. The expected output is the input without
    // "service", so that field is read but not written. Once the workshop is reset, it is written
    // as null, not left out.
    void storedCopyOfTheUser()
    {
        const QByteArray text = userJson;
        const json::Document document(std::string_view(text.constData(), std::size_t(text.size())));
        User user = User::fromJson(document.object());
        QCOMPARE(QByteArray::fromStdString(user.toJson().dump()),
                 R"({"id":7,"username":"awa","email":"a@b.tg","phone":"90","name":"Awa","role":"admin",)"
                 R"("fcmtoken":null,"atelier":{"id":3,"name":"Élégance","slug":"elegance","description":null,)"
                 R"("phone":null,"email":null,"address":"Lomé","logo":"/l.png","cachet":null,"is_activated":1}})");
        user.atelier.reset();
        QVERIFY(user.toJson()["atelier"].is_null());
        QVERIFY(!user.toJson().contains("service"));
    }
};

QTEST_GUILESS_MAIN(UserServicesTest)
#include "user_services_test.moc"
