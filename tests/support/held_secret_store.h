#pragma once

#include "services/secret_store.h"
#include "views/widgets/pending_result.h"

#include <QHash>
#include <QString>

namespace testsupport {

// Keeps secrets in memory, as a process without a system secret store does; a test can hold the writes or the
// removals until it lets them go, as a slow system store would, or have removals refused, as a locked one does.
class HeldSecretStore final : public SecretStore
{
public:
    HeldSecretStore()
    {
        releaseWrites();
        releaseRemovals();
    }

    QCoro::Task<ReadResult> read(QString key) override
    {
        ++reads;
        auto it = m_values.constFind(key);
        co_return it == m_values.cend() ? ReadResult{Outcome::NotFound, {}} : ReadResult{Outcome::Done, *it};
    }
    QCoro::Task<Outcome> write(QString key, QString value) override
    {
        ++writesStarted;
        co_await wait(m_writes);
        m_values.insert(key, value);
        co_return Outcome::Done;
    }
    QCoro::Task<Outcome> remove(QString key) override
    {
        ++removalsStarted;
        co_await wait(m_removals);
        if (refuseRemovals)
            co_return Outcome::Unavailable;
        m_values.remove(key);
        co_return Outcome::Done;
    }

    void holdWrites() { m_writes = PendingResult<bool>(); }
    void releaseWrites() { m_writes.complete(true); }
    void holdRemovals() { m_removals = PendingResult<bool>(); }
    void releaseRemovals() { m_removals.complete(true); }
    // Everything held let go, and removals taken again.
    void releaseAll()
    {
        refuseRemovals = false;
        releaseWrites();
        releaseRemovals();
    }

    QString value(const QString &key) const { return m_values.value(key); }

    int reads = 0;
    int writesStarted = 0;
    int removalsStarted = 0;
    bool refuseRemovals = false;

private:
    static QCoro::Task<void> wait(PendingResult<bool> gate)
    {
        if (!gate.isDone())
            co_await gate;
    }

    QHash<QString, QString> m_values;
    PendingResult<bool> m_writes;
    PendingResult<bool> m_removals;
};

} // namespace testsupport
