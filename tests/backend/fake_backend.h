#pragma once

#include "backend_store.h"
#include "http_types.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>

namespace fakebackend {

class Api;
class HttpEndpoint;
class ReplyChannel;

// A stand-in for the workshop's back-end server on 127.0.0.1, over TLS (certificate signed by caCertificates())
// or plain http. It records every request, answers with the real behaviour of a stateful in-memory server, and lets
// a test put scripted answers in place of that behaviour.
class FakeBackend : public QObject
{
    Q_OBJECT

public:
    enum class Transport { Tls, PlainHttp };

    explicit FakeBackend(Transport transport = Transport::Tls, QObject *parent = nullptr);
    ~FakeBackend() override;

    bool listen(quint16 port = 0); // on 127.0.0.1
    quint16 port() const { return m_port; }
    QUrl rootUrl() const; // "https://127.0.0.1:PORT" (no trailing slash)
    Transport transport() const { return m_transport; }

    static QList<QSslCertificate> caCertificates(); // the CA the server's certificate is signed by
    // The server's side of TLS (its certificate and key), for other listeners that stand in for the server.
    static QSslConfiguration tlsConfiguration();

    // The next request with this method and path gets this reply instead of the real behaviour (one-shot; several
    // scripts for one route are used in order). The path is compared decoded and without the query.
    void scriptNext(const QByteArray &method, const QString &path, const ScriptedReply &reply);
    int pendingScripts() const;
    void clearScripts();

    QList<RecordedRequest> requests() const; // every request received, in order
    void clearRequests();

    Store &store();

    // An account that can sign in, with its user record and its workshop (made when missing).
    void addAccount(const QString &username, const QString &password, const AccountInfo &info = AccountInfo::demo());
    QString issueToken(const QString &username); // lets tests start already signed in

Q_SIGNALS:
    void requestReceived(const fakebackend::RecordedRequest &request);

private:
    struct Script
    {
        QByteArray method;
        QString path;
        ScriptedReply reply;
    };

    void onRequest(RecordedRequest request, const ReplyChannel &channel);

    Transport m_transport;
    quint16 m_port = 0;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Api> m_api;
    std::unique_ptr<HttpEndpoint> m_endpoint;
    QList<RecordedRequest> m_requests;
    QList<Script> m_scripts;
};

} // namespace fakebackend
