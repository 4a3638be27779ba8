#pragma once

// What the benchmarks that open real screens share: the fake back-end of the tests on a thread of its own, as a
// server on another machine would answer, a signed-in session against it, and running the event loop until a
// condition holds.

#include "fake_backend.h"
#include "services/api_core.h"
#include "services/base_service.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSettings>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace benchsupport {

// Runs the event loop until `done` holds; false after `timeout`.
inline bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(2);
    if (!done())
        loop.exec();
    return done();
}

inline void runFor(std::chrono::milliseconds time)
{
    QDeadlineTimer deadline(time);
    runUntil([&] { return deadline.hasExpired(); }, time + std::chrono::seconds(1));
}

// The fake back-end, living on a thread of its own.
class BackendThread
{
public:
    BackendThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        onServer([this] {
            m_server = std::make_unique<fakebackend::FakeBackend>();
            if (!m_server->listen())
                qFatal("the fake back-end cannot listen");
            m_server->addAccount(QStringLiteral("amina"), QStringLiteral("secret1"));
            m_token = m_server->issueToken(QStringLiteral("amina"));
            m_root = m_server->rootUrl();
        });
    }
    ~BackendThread()
    {
        QThread *mainThread = QThread::currentThread();
        onServer([this, mainThread] {
            m_server.reset();
            m_context.moveToThread(mainThread);
        });
        m_thread.quit();
        m_thread.wait();
    }
    BackendThread(const BackendThread &) = delete;
    BackendThread &operator=(const BackendThread &) = delete;

    void onServer(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }
    fakebackend::FakeBackend &server() { return *m_server; }
    QString token() const { return m_token; }
    QUrl root() const { return m_root; }

    // The next answer to `method` `path`, sent exactly as given.
    void scriptJson(const QByteArray &method, const QString &path, const QByteArray &body)
    {
        onServer([&] { m_server->scriptNext(method, path, fakebackend::ScriptedReply::jsonText(200, body)); });
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<fakebackend::FakeBackend> m_server;
    QString m_token;
    QUrl m_root;
};

// A user signed in to the workshop 1 of a back-end on its own thread, with throw-away preferences: made after the
// application object, gone before it.
class SignedInSession
{
public:
    SignedInSession()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(fakebackend::FakeBackend::caCertificates());
        QSslConfiguration::setDefaultConfiguration(configuration);
        api::setServerRoot(m_backend.root());
        QCoro::waitFor(base_service::saveToken(m_backend.token()));
        base_service::saveValue(base_service::atelierIdKey, 1);
    }

    BackendThread &backend() { return m_backend; }

private:
    QTemporaryDir m_preferences;
    BackendThread m_backend;
};

} // namespace benchsupport
