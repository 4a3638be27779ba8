// The user holder: first load, reload and sign-out.

#include "fake_backend.h"
#include "providers/user_provider.h"
#include "services/base_service.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using fakebackend::ScriptedReply;

namespace {
// Builds a JSON answer with the given status and body, held back by delayMs milliseconds.
ScriptedReply jsonReply(int status, const QByteArray &body, int delayMs = 0)
{
    return {status, {{"Content-Type", "application/json"}}, body, delayMs};
}

// What a holder's state shows, as a short text: "loading", "error:<text>", "none" or "<username>/<service>".
QString describe(const UserState &state)
{
    // Loading and error are checked before the value. The value is an optional, and an empty one
    // means no user.
    if (state.isLoading())
        return u"loading"_s;
    if (state.hasError())
        return u"error:"_s + state.errorText();
    const std::optional<User> &user = *state.value();
    if (!user)
        return u"none"_s;
    // A missing service shows as "-", so "copie/-" is the stored user, who has none. Username
    // "serveur" with service "Coupe" gives "serveur/Coupe".
    return user->username.value_or(u"?"_s) + u'/' + user->service.value_or(u"-"_s);
}

} // namespace

class UserProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::prepareProcess(); }
    void init() { testsupport::resetApplicationState(); }

    void firstLoadShowsTheStoredCopyThenTheServersUser()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s);
        // A copy is stored under the user key before the holder exists. The server's answer is
        // held back 200 ms so the copy can be seen first.
        base_service::saveValue(base_service::userKey, uR"({"id":1,"username":"copie","atelier":null})"_s);
        backend->scriptNext("GET", u"/api/user"_s,
                            jsonReply(200, R"({"user":{"id":1,"username":"serveur","service":"Coupe"}})", 200));

        UserNotifier &notifier = userProvider();
        // The stored copy is shown at once, before any event is processed.
        QCOMPARE(describe(notifier.state()), u"copie/-"_s);
        QStringList seen;
        connect(&notifier, &Notifier::changed, this, [&] { seen.append(describe(notifier.state())); });
        // Two notifications, both with the server's user. The watcher was connected after the copy
        // was shown, so the copy is not in the list.
        QTRY_COMPARE(seen, (QStringList{u"serveur/Coupe"_s, u"serveur/Coupe"_s}));
    }

    void failedFirstLoadEndsWithNoUser_data()
    {
        QTest::addColumn<bool>("withStoredCopy");
        QTest::newRow("no stored copy") << false;
        QTest::newRow("stored copy") << true;
    }
    void failedFirstLoadEndsWithNoUser()
    {
        QFETCH(bool, withStoredCopy);
        // There is no sign-in here, so requests carry no token and the server answers 401.
        testsupport::Backend backend;
        // With a stored copy the expected notifications are the same, and the first load still
        // ends with no user instead of the copy.
        if (withStoredCopy)
            base_service::saveValue(base_service::userKey, uR"({"id":1,"username":"copie"})"_s);
        UserNotifier &notifier = userProvider();
        QStringList seen;
        connect(&notifier, &Notifier::changed, this, [&] { seen.append(describe(notifier.state())); });
        // The reload's error is replaced at once by the first load's end: no user.
        QTRY_COMPARE(seen, (QStringList{u"error:Autorisation requière"_s, u"none"_s}));
    }

    void reloadFailureHoldsTheErrorText()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s);
        UserNotifier &notifier = userProvider();
        // The fake server gives the added account "awa" the service "Direction", as this check
        // expects.
        QTRY_COMPARE(describe(notifier.state()), u"awa/Direction"_s);
        backend->scriptNext("GET", u"/api/user"_s, jsonReply(401, "{}"));
        // fetchUser yields an empty optional on failure, while the holder keeps the error text in
        // its state.
        const std::optional<User> reloaded = testsupport::await(notifier.fetchUser());
        QVERIFY(!reloaded);
        QCOMPARE(describe(notifier.state()), u"error:Autorisation requière"_s);
    }

    void overlappingReloadsLastToFinishWins()
    {
        testsupport::Backend backend;
        // The test expects an account that was never added to leave the holder with no user after
        // its first load.
        backend.signInAs(u"x"_s);
        UserNotifier &notifier = userProvider();
        QTRY_COMPARE(describe(notifier.state()), u"none"_s);
        backend->scriptNext("GET", u"/api/user"_s, jsonReply(200, R"({"user":{"username":"lent"}})", 300));
        backend->scriptNext("GET", u"/api/user"_s, jsonReply(200, R"({"user":{"username":"vif"}})"));
        // Both reloads start before either is awaited. The slow one takes the 300 ms script
        // because it is sent first.
        auto slow = notifier.fetchUser();
        auto quick = notifier.fetchUser();
        testsupport::await(std::move(quick));
        QCOMPARE(describe(notifier.state()), u"vif/-"_s);
        testsupport::await(std::move(slow));
        // The slow reload finishes last and overwrites the quick one's user.
        QCOMPARE(describe(notifier.state()), u"lent/-"_s);
    }

    void logoutClearsTheStoreAndTheUser()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s);
        // A slug and an unrelated key are stored so the checks below can see that logout clears
        // more than the session's own keys.
        base_service::saveValue(base_service::atelierSlugKey, u"elegance"_s);
        base_service::saveValue(u"unrelated"_s, 5);
        UserNotifier &notifier = userProvider();
        QTRY_COMPARE(describe(notifier.state()), u"awa/Direction"_s);
        const int before = backend->requests().size();
        testsupport::await(notifier.logoutUser());
        QCOMPARE(describe(notifier.state()), u"none"_s);
        // Logout sends nothing to the server.
        QCOMPARE(backend->requests().size(), before);
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        QCOMPARE(testsupport::await(base_service::getAtelierId()), 0);
        QCOMPARE(testsupport::await(base_service::getAtelierSlug()), QString());
        // Every preference key is gone, "unrelated" included.
        QVERIFY(base_service::preferences().allKeys().isEmpty());
    }
};

QTEST_GUILESS_MAIN(UserProviderTest)
#include "user_provider_test.moc"
