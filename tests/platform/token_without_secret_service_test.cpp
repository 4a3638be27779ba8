// A desktop without a secret service, or without a session bus at all: the token of a sign-in is kept for the run,
// every request carries it, and nothing of it reaches the disk. The executable runs once in each setting.

#include "fake_backend.h"
#include "keychain_process.h"
#include "platform/keychain_secret_store.h"
#include "services/base_service.h"
#include "services/customer/customer_service.h"
#include "services/user/auth_service.h"
#include "services/user/user_service.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every byte the process's preference folder holds.
QByteArray preferenceBytes()
{
    base_service::preferences().sync();
    QByteArray bytes;
    QDirIterator files(QFileInfo(base_service::preferences().fileName()).absolutePath(), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

} // namespace

class TokenWithoutSecretServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::prepareKeychainProcess(); }
    void init() { testsupport::resetApplicationState(); }

    // The secret service cannot be used here: the setting this executable is run in.
    void theSecretServiceIsOutOfReach()
    {
        KeychainSecretStore store(u"Ourlette-test"_s);
        QCOMPARE(testsupport::await(store.write(u"probe"_s, u"x"_s)), SecretStore::Outcome::Unavailable);
    }

    void signedInRequestsCarryTheToken()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret-pass"_s);
        const ApiResponse<User> signIn = testsupport::await(auth_service::login(u"awa"_s, u"secret-pass"_s));
        QCOMPARE(signIn.error, std::nullopt);
        const QString token = signIn.token.value_or(QString());
        QVERIFY(token.size() > 8);
        testsupport::await(base_service::saveToken(token));
        base_service::saveValue(base_service::atelierIdKey, *signIn.data->atelier->id);

        QCOMPARE(testsupport::await(base_service::getToken()), token);
        QCOMPARE(testsupport::await(user_service::getUserDetails()).error, std::nullopt);
        QCOMPARE(testsupport::await(customer_service::getCustomers()).error, std::nullopt);
        const auto requests = backend->requests();
        QCOMPARE(requests.size(), 3);
        for (qsizetype i = 1; i < requests.size(); ++i)
            QCOMPARE(requests[i].header("Authorization"), "Bearer " + token.toUtf8());
        QVERIFY(!preferenceBytes().contains(token.toUtf8()));

        // Signing out forgets it: the next request is not signed in.
        testsupport::await(base_service::logout());
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        QCOMPARE(testsupport::await(user_service::getUserDetails()).error, failure::authorisation);
    }

    // The next run starts without it: the user signs in again.
    void theNextRunHasNoToken()
    {
        testsupport::await(base_service::saveToken(u"jeton-de-la-session"_s));
        QCOMPARE(testsupport::await(base_service::getToken()), u"jeton-de-la-session"_s);
        base_service::setSecretStore(std::make_unique<KeychainSecretStore>(u"Ourlette-test"_s));
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        QVERIFY(!preferenceBytes().contains("jeton-de-la-session"));
    }
};

QTEST_GUILESS_MAIN(TokenWithoutSecretServiceTest)
#include "token_without_secret_service_test.moc"
