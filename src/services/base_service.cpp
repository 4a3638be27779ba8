#include "services/base_service.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace base_service {
namespace {

// Keeps secrets in memory only: the store of a process that has no system secret store.
class MemorySecretStore final : public SecretStore
{
public:
    QCoro::Task<ReadResult> read(QString key) override
    {
        auto it = m_values.constFind(key);
        co_return it == m_values.cend() ? ReadResult{Outcome::NotFound, {}} : ReadResult{Outcome::Done, *it};
    }
    QCoro::Task<Outcome> write(QString key, QString value) override
    {
        m_values.insert(key, value);
        co_return Outcome::Done;
    }
    QCoro::Task<Outcome> remove(QString key) override
    {
        m_values.remove(key);
        co_return Outcome::Done;
    }

private:
    QHash<QString, QString> m_values;
};

struct State
{
    std::unique_ptr<SecretStore> secrets = std::make_unique<MemorySecretStore>();
    // The token of this run when the secret store refused it.
    std::optional<QString> tokenInMemory;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

QSettings &preferences()
{
    static QSettings settings(u"Ourlette"_s, u"Ourlette"_s);
    return settings;
}

void setSecretStore(std::unique_ptr<SecretStore> store)
{
    state().secrets = std::move(store);
    state().tokenInMemory.reset();
}

QCoro::Task<QString> getToken()
{
    // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty the kept token after one read.
    if (state().tokenInMemory)
        co_return QString(*state().tokenInMemory);
    // After a sign-out whose secret could not be removed, what is left in the secret store signs nobody in.
    if (preferences().value(signedOutKey).toBool())
        co_return QString();
    const SecretStore::ReadResult stored = co_await state().secrets->read(tokenKey);
    if (stored.outcome == SecretStore::Outcome::Done)
        co_return stored.value;
    // A plain entry left by an earlier version is still honoured until the next sign-in replaces it.
    co_return preferences().value(tokenKey).toString();
}

QCoro::Task<int> getAtelierId()
{
    co_return preferences().value(atelierIdKey, 0).toInt();
}

QCoro::Task<QString> getAtelierSlug()
{
    co_return preferences().value(atelierSlugKey).toString();
}

QCoro::Task<bool> logout()
{
    preferences().clear();
    state().tokenInMemory.reset();
    // Signed out before the secret is asked to go: its removal can be refused (a locked keyring whose unlock prompt
    // is dismissed) or never end (the application quits while the prompt waits), and the token left behind must not
    // sign the next start in.
    preferences().setValue(signedOutKey, true);
    preferences().sync();
    const SecretStore::Outcome removed = co_await state().secrets->remove(tokenKey);
    if (removed == SecretStore::Outcome::Done) {
        preferences().remove(signedOutKey);
        preferences().sync();
    }
    co_return true;
}

QCoro::Task<void> saveToken(QString token)
{
    const SecretStore::Outcome outcome = co_await state().secrets->write(tokenKey, token);
    if (outcome == SecretStore::Outcome::Done) {
        state().tokenInMemory.reset();
        preferences().remove(signedOutKey);
    } else {
        state().tokenInMemory = token;
        co_await state().secrets->remove(tokenKey);
    }
    preferences().remove(tokenKey);
    preferences().sync();
}

void saveValue(const QString &key, const QVariant &value)
{
    preferences().setValue(key, value);
    preferences().sync();
}

} // namespace base_service
