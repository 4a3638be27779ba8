#pragma once

#include "http_types.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <memory>

class QSslCertificate;
class QSslKey;

namespace fakebackend {

// Where the answer to one request goes. Cheap to copy; sending after the connection closed does nothing.
class ReplyChannel
{
public:
    explicit ReplyChannel(QTcpSocket *socket);

    void send(const Answer &answer) const;
    // The object that lives as long as the connection (for timers that answer later); null once closed.
    QObject *context() const;

private:
    QPointer<QTcpSocket> m_socket;
};

// The thin layer over the HTTP server library: it hands over every complete request with the channel for its answer,
// and writes answers itself, byte for byte.
class HttpEndpoint
{
public:
    using Handler = std::function<void(RecordedRequest, ReplyChannel)>;

    explicit HttpEndpoint(Handler handler);
    ~HttpEndpoint();
    HttpEndpoint(const HttpEndpoint &) = delete;
    HttpEndpoint &operator=(const HttpEndpoint &) = delete;

    // Call before listen().
    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    // The port listened on, 0 on failure.
    quint16 listen(const QHostAddress &address, quint16 port);

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

} // namespace fakebackend
