/*
 * Listens on localhost over plain TCP or TLS. For each connection it gathers bytes until one whole
 * request has come, writes the fixed answer once, then ends the connection in the chosen way.
 * requestLength finds the end of the head and adds the Content-Length body. endWhenSent waits
 * until the plain and encrypted write buffers are empty, so the chosen end never cuts the answer
 * short. Counts of connections, whole requests and client ports are kept for tests to read.
 */
#include "raw_server.h"

#include "fake_backend.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace testsupport {
namespace {

// The length of a request whose head is whole in `received`, or -1 while the head is not.
qsizetype requestLength(const QByteArray &received)
{
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return -1;
    qsizetype body = 0;
    for (const QByteArray &line : received.left(headEnd).split('\n')) {
        // Lowering makes the match case-insensitive; 15 is the length of "content-length:", and
        // trimmed() drops the space and the "\r" left by splitting on "\n".
        if (line.toLower().startsWith("content-length:"))
            body = line.mid(15).trimmed().toLongLong();
    }
    // A head ending at index 40 with Content-Length: 5 gives 40 + 4 + 5 = 49; without that header
    // the request ends at 44.
    return headEnd + 4 + body;
}

// Ends the connection once what was written has left the socket's buffers.
void endWhenSent(QTcpSocket *socket, RawServer::End end)
{
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    if (socket->bytesToWrite() > 0 || (ssl && ssl->encryptedBytesToWrite() > 0)) {
        // Polls every 5 ms, with the socket as context so the retry is dropped if the socket is
        // deleted.
        QTimer::singleShot(5, socket, [socket, end] { endWhenSent(socket, end); });
        return;
    }
    // BareClose and Reset work on the descriptor below Qt: shutdown sends the TCP close without
    // the TLS closing message, and a zero-time SO_LINGER makes abort send a reset.
    const int descriptor = int(socket->socketDescriptor());
    switch (end) {
    case RawServer::End::Close:
        socket->disconnectFromHost();
        break;
    case RawServer::End::BareClose:
        ::shutdown(descriptor, SHUT_WR);
        break;
    case RawServer::End::Reset: {
        const linger now{1, 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
        break;
    }
    case RawServer::End::Silent:
        break;
    }
}

} // namespace

RawServer::RawServer(Transport transport, QByteArray answer, End end)
    : m_transport(transport), m_answer(std::move(answer)), m_end(end)
{
    if (transport == Transport::Tls) {
        auto *tls = new QSslServer;
        tls->setSslConfiguration(fakebackend::FakeBackend::tlsConfiguration());
        m_server.reset(tls);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &RawServer::serve);
    if (!m_server->listen(QHostAddress::LocalHost))
        qFatal("the raw server cannot listen");
}

RawServer::~RawServer() = default;

QUrl RawServer::rootUrl() const
{
    return QUrl(u"%1://127.0.0.1:%2"_s.arg(m_transport == Transport::Tls ? u"https"_s : u"http"_s).arg(port()));
}

quint16 RawServer::port() const
{
    return m_server->serverPort();
}

void RawServer::serve()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_clientPorts.append(socket->peerPort());
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        // The shared buffer and flag belong to this connection alone; once answered, later bytes
        // are read but ignored, so each connection counts at most one request.
        auto onRead = [this, socket, received, answered] {
            *received += socket->readAll();
            const qsizetype length = requestLength(*received);
            if (*answered || length < 0 || received->size() < length)
                return;
            *answered = true;
            ++m_requests;
            socket->write(m_answer);
            endWhenSent(socket, m_end);
        };
        connect(socket, &QTcpSocket::readyRead, socket, onRead);
        // Bytes may already be waiting before readyRead was connected, so they are read at once.
        onRead();
    }
}

} // namespace testsupport
