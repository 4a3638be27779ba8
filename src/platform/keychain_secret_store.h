#pragma once

#include "services/secret_store.h"

// The system's secret service (through QtKeychain), never with a plain-text fallback.
class KeychainSecretStore final : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Ourlette"));

    QCoro::Task<ReadResult> read(QString key) override;
    QCoro::Task<Outcome> write(QString key, QString value) override;
    QCoro::Task<Outcome> remove(QString key) override;

private:
    QString m_service;
};
