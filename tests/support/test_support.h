#pragma once

// Helpers shared by the tests: a private preference store, the fake back-end trusted over TLS and pointed at by
// the core, and waiting on coroutines.

#include <QByteArray>
#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace fakebackend {
class FakeBackend;
}

namespace testsupport {

// Once per test process, before anything reads the preferences: a throw-away preference folder, and the fake
// back-end's certificate authority trusted by the process.
void prepareProcess();

// Clears the preference store, the in-memory secrets and every shared holder.
void resetApplicationState();

// A fake back-end over TLS on 127.0.0.1 that the core talks to for as long as the fixture lives.
class Backend
{
public:
    Backend();
    ~Backend();
    fakebackend::FakeBackend &server() { return *m_server; }
    fakebackend::FakeBackend *operator->() { return m_server.get(); }

    // Stores a valid token for `username` and the workshop id, as a sign-in would.
    void signInAs(const QString &username, int atelierId = 1);

private:
    std::unique_ptr<fakebackend::FakeBackend> m_server;
};

// An order list answer, {"orders":[...]}, long enough to be read over many turns of the event loop: `count` orders
// with ids from 1, each with its customer and an item.
QByteArray longOrderAnswer(int count);

// Runs the event loop until the task is done, and returns its value.
template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace testsupport
