#pragma once

// A listener on 127.0.0.1 that answers each request with bytes given as they are, then ends the connection in a
// given way: for the faults of the network that a real server never shows (a reset, a TLS connection cut without
// its closing message, a peer gone silent).

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>

class QTcpServer;

namespace testsupport {

class RawServer : public QObject
{
    Q_OBJECT

public:
    enum class Transport { Plain, Tls }; // Tls: with the fake back-end's certificate
    enum class End {
        Close, // a clean end: the TLS closing message, then the TCP close
        BareClose, // the TCP close alone (over TLS, as an attacker on the path can inject it)
        Reset, // a TCP reset
        Silent, // nothing more: the connection stays open
    };
    Q_ENUM(Transport)
    Q_ENUM(End)

    RawServer(Transport transport, QByteArray answer, End end);
    ~RawServer() override;

    // "http://127.0.0.1:PORT" or "https://…", without a trailing slash.
    QUrl rootUrl() const;
    quint16 port() const;
    int connections() const { return m_connections; }
    int requests() const { return m_requests; } // whole requests read
    // The local ports of the clients that connected, the last one last.
    QList<quint16> clientPorts() const { return m_clientPorts; }

private:
    void serve();

    Transport m_transport;
    QByteArray m_answer;
    End m_end;
    std::unique_ptr<QTcpServer> m_server;
    int m_connections = 0;
    int m_requests = 0;
    QList<quint16> m_clientPorts;
};

} // namespace testsupport
