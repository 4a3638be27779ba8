/*
 * Implements SecretStore over QtKeychain. read, write and remove each build one job for the
 * store's service name and a key, run it until its finished signal, and map its error onto
 * Outcome.
 */
#include "platform/keychain_secret_store.h"

#include "services/signal_awaiter.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

template<typename Job>
std::unique_ptr<Job, void (*)(Job *)> makeJob(const QString &service, const QString &key)
{
    // deleteLater leaves the deletion to the event loop. With autoDelete off, this pointer is the
    // job's only owner, so error() and textData() can still be read after finished.
    auto job = std::unique_ptr<Job, void (*)(Job *)>(new Job(service), [](Job *j) { j->deleteLater(); });
    job->setAutoDelete(false);
    // The secret is never stored outside the system keychain when the keychain is unavailable.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

template<typename Job>
QCoro::Task<QKeychain::Error> run(Job *job)
{
    job->start();
    co_await nextEmission(job, &QKeychain::Job::finished);
    co_return job->error();
}

SecretStore::Outcome outcomeOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Outcome::Done;
    case QKeychain::EntryNotFound:
        return SecretStore::Outcome::NotFound;
    default:
        // Every other QtKeychain error, such as access denied or no backend, counts as
        // Unavailable.
        return SecretStore::Outcome::Unavailable;
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<SecretStore::ReadResult> KeychainSecretStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const Outcome outcome = outcomeOf(co_await run(job.get()));
    // The text is taken only on Done; NotFound or Unavailable return an empty string.
    co_return ReadResult{outcome, outcome == Outcome::Done ? job->textData() : QString()};
}

QCoro::Task<SecretStore::Outcome> KeychainSecretStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_return outcomeOf(co_await run(job.get()));
}

QCoro::Task<SecretStore::Outcome> KeychainSecretStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const Outcome outcome = outcomeOf(co_await run(job.get()));
    // Removing a key that is not there counts as Done, so remove can be repeated without error.
    co_return outcome == Outcome::NotFound ? Outcome::Done : outcome;
}
