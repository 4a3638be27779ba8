// The bearer token in the system's secret service, never in the preference file.

#include "keychain_process.h"
#include "platform/keychain_secret_store.h"
#include "services/base_service.h"
#include "test_support.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// A secret service that refuses every use, as on a desktop without one.
class UnavailableSecretStore final : public SecretStore
{
public:
    // Every operation of this store reports Unavailable, and read also gives an empty value, so
    // base_service sees the secret service as missing.
    QCoro::Task<ReadResult> read(QString) override { co_return ReadResult{Outcome::Unavailable, {}}; }
    QCoro::Task<Outcome> write(QString, QString) override { co_return Outcome::Unavailable; }
    QCoro::Task<Outcome> remove(QString) override { co_return Outcome::Unavailable; }
};

// Calls sync() first so that pending settings reach the file before it is read. An unopenable file
// yields an empty array, which would make the absence checks pass trivially.
QByteArray preferenceFileBytes()
{
    base_service::preferences().sync();
    QFile file(base_service::preferences().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class SecretStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole process, so the keychain store installed here stays in place unless
    // a test swaps it.
    void initTestCase() { testsupport::prepareKeychainProcess(); }
    // Runs before each test, so tokens and preferences left by one test do not leak into the next.
    void init() { testsupport::resetApplicationState(); }

    void tokenLivesInTheSecretServiceOnly()
    {
        const QString token = u"tok-5f3a9c1e"_s;
        testsupport::await(base_service::saveToken(token));
        base_service::saveValue(base_service::atelierIdKey, 4);
        QCOMPARE(testsupport::await(base_service::getToken()), token);
        QVERIFY(!preferenceFileBytes().contains(token.toUtf8()));
        QVERIFY(preferenceFileBytes().contains("atelierId"));

        // Found again by a fresh store object, as after a restart.
        KeychainSecretStore reopened(u"Ourlette-test"_s);
        // A second store object under the same service name reads the entry straight from the
        // system service, bypassing base_service.
        const SecretStore::ReadResult stored = testsupport::await(reopened.read(u"token"_s));
        QCOMPARE(stored.outcome, SecretStore::Outcome::Done);
        QCOMPARE(stored.value, token);

        testsupport::await(base_service::logout());
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        QCOMPARE(testsupport::await(reopened.read(u"token"_s)).outcome, SecretStore::Outcome::NotFound);
    }

    void plainTokenOfAnEarlierStoreIsReadThenReplaced()
    {
        // Puts a token in the preference file in plain text. getToken must still return it, and
        // saving a new token must delete that key.
        base_service::saveValue(base_service::tokenKey, u"ancien"_s);
        QCOMPARE(testsupport::await(base_service::getToken()), u"ancien"_s);
        testsupport::await(base_service::saveToken(u"nouveau"_s));
        QCOMPARE(testsupport::await(base_service::getToken()), u"nouveau"_s);
        QVERIFY(!base_service::preferences().contains(base_service::tokenKey));
        QVERIFY(!preferenceFileBytes().contains("ancien"));
    }

    void withoutSecretServiceTheTokenStaysInMemory()
    {
        // With this store, saveToken cannot persist anything, yet getToken is expected to return
        // the value saved in this run.
        base_service::setSecretStore(std::make_unique<UnavailableSecretStore>());
        testsupport::await(base_service::saveToken(u"volatile"_s));
        QCOMPARE(testsupport::await(base_service::getToken()), u"volatile"_s);
        QVERIFY(!preferenceFileBytes().contains("volatile"));
        // The next run has no token: the user signs in again.
        base_service::setSecretStore(std::make_unique<UnavailableSecretStore>());
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        // Restores the keychain store, because initTestCase does not run again for later tests.
        base_service::setSecretStore(std::make_unique<KeychainSecretStore>(u"Ourlette-test"_s));
    }
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "secret_store_test.moc"
