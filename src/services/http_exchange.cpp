/*
 * Carries one HTTP/1.1 request over a socket opened for it alone. start() checks the address, verb
 * and headers, arms a watch timer and connects over TCP or TLS. Once connected, sendRequest()
 * writes the head, and writeMore() feeds the body in windows as the socket drains. Arriving bytes
 * go into the AnswerReader, whose events become headReceived(), bodyReceived() and progressed().
 * Every ending, whether success, failure or timeout, goes through end(), which closes the socket
 * at once but emits finished() on a later event-loop turn. The count of open exchanges and the
 * time bounds are shared by every exchange in the process.
 */
#include "services/http_exchange.h"

#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace api {
namespace {

// How much of the request waits in the connection at a time while a body is streamed.
constexpr qint64 writeWindow = qint64(256) << 10;

// TCP keep-alive: a peer that has vanished (a cable pulled, a router that forgot the connection) is found after a
// minute of quiet and six unanswered probes ten seconds apart, two minutes in all.
constexpr int keepAliveIdleSeconds = 60;
constexpr int keepAliveIntervalSeconds = 10;
constexpr int keepAliveProbes = 6;

// Holds the bounds each new exchange copies in its constructor, and setTimeBounds() writes them.
// Exchanges already built keep their own copy in m_bounds, so a change only affects later ones.
HttpExchange::TimeBounds &timeBounds()
{
    static HttpExchange::TimeBounds bounds;
    return bounds;
}

// Whether the peer ended the connection with a close rather than a reset, read on a descriptor of the socket.
bool closedByPeer(int descriptor)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    // A negative descriptor (the duplicate was never made) or a failed query counts as a reset, so
    // the end is not taken as clean.
    if (descriptor < 0 || getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    // A close leaves the connection waiting for our own; a reset ends it at once.
    return info.tcpi_state == TCP_CLOSE_WAIT;
}

// Errors not listed here, proxy and TLS ones aside, become Other.
HttpExchange::Failure failureOf(QAbstractSocket::SocketError error)
{
    using E = QAbstractSocket::SocketError;
    using F = HttpExchange::Failure;
    switch (error) {
    case E::HostNotFoundError:
        return F::HostNotFound;
    case E::ConnectionRefusedError:
        return F::ConnectionRefused;
    case E::NetworkError:
        return F::Unreachable;
    case E::SocketTimeoutError:
        return F::TimedOut;
    case E::ProxyAuthenticationRequiredError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyConnectionTimeoutError:
    case E::ProxyNotFoundError:
    case E::ProxyProtocolError:
        return F::Proxy;
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
        return F::Tls;
    case E::RemoteHostClosedError:
        return F::Closed;
    default:
        return F::Other;
    }
}

// The request target: the path and the query as the address holds them, encoded.
QByteArray targetOf(const QUrl &url)
{
    // Stripping the scheme, authority and fragment leaves the path and the query. An address with
    // no path and a query x=1 comes out as ?x=1, and the prepended slash makes it /?x=1.
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    return target;
}

// A host holding a colon, an IPv6 literal, is bracketed. The port is added only when it is set and
// differs from the scheme's default: port 8443 over https gives host:8443, while 443 gives the
// bare host.
QByteArray hostHeaderOf(const QUrl &url, bool secure)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port();
    if (port != -1 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);
    return host;
}

// Raised in start() and lowered in closeSocket(). m_counted makes each exchange lower it at most
// once.
int &openExchanges()
{
    static int count = 0;
    return count;
}

} // namespace

int HttpExchange::openCount()
{
    return openExchanges();
}

void HttpExchange::setTimeBounds(TimeBounds bounds)
{
    timeBounds() = bounds;
}

// The time bounds are copied here, so a later setTimeBounds() does not change this exchange's
// timers.
HttpExchange::HttpExchange(QByteArray verb, QUrl url, HeaderList headers, qint64 answerLimit, BodyPieces body,
                           QObject *parent)
    : QObject(parent), m_verb(std::move(verb)), m_url(std::move(url)), m_headers(std::move(headers)),
      m_answerLimit(answerLimit), m_body(std::move(body)), m_bounds(timeBounds())
{
}

// Releases the counted slot, the duplicated descriptor and the socket even when the exchange is
// destroyed mid-flight; no finished() follows from this path.
HttpExchange::~HttpExchange()
{
    closeSocket();
}

QByteArray HttpExchange::header(QByteArrayView name) const
{
    return m_reader ? m_reader->header(name) : QByteArray();
}

// A refusal calls fail() before any socket or timer exists. fail() goes through end(), so even a
// refusal reaches the caller later from the event loop and never from inside start().
void HttpExchange::start()
{
    const QString scheme = m_url.scheme();
    const bool secure = scheme == u"https"_s;
    if (!m_url.isValid() || (!secure && scheme != u"http"_s) || m_url.host().isEmpty())
        return fail(Failure::Refused, u"Adresse invalide"_s);
    if (!isToken(m_verb))
        return fail(Failure::Refused, u"Méthode invalide"_s);
    for (const auto &[name, value] : m_headers) {
        if (!isToken(name) || !isSafeValue(value))
            return fail(Failure::Refused, u"En-tête invalide"_s);
    }

    // The reader is told whether the verb is HEAD, since an answer to HEAD carries no body
    // whatever its headers announce, and it is given the size limit.
    m_reader.emplace(m_verb == "HEAD", m_answerLimit);
    m_watch = new QTimer(this);
    m_watch->setSingleShot(true);
    connect(m_watch, &QTimer::timeout, this, &HttpExchange::timedOut);
    // The setUp bound covers the name lookup, TCP and TLS. sendRequest() restarts the same timer
    // with the silence bound.
    m_watch->start(m_bounds.setUp);

    QAbstractSocket *socket = nullptr;
    if (secure) {
        // Over TLS the request waits for encrypted() rather than connected(), which is why
        // tcpConnected() does not send on an SSL socket.
        auto *ssl = new QSslSocket(this);
        connect(ssl, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        // Certificate faults are never ignored: the handshake fails, and this keeps why.
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &error : errors)
                texts.append(error.errorString());
            // Only the last batch reported is kept. socketFailed() prefers this text over the
            // socket's generic one for a Tls failure.
            m_tlsError = texts.join(u"; "_s);
        });
        // Over TLS only the closing message ends the connection cleanly: a bare TCP close can come from anyone on
        // the path. The toolkit reports both alike but for this alert.
        connect(ssl, &QSslSocket::alertReceived, this, [this](QSsl::AlertLevel, QSsl::AlertType type, const QString &) {
            if (type == QSsl::AlertType::CloseNotify)
                m_closeNotified = true;
        });
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
    }
    m_socket = socket;
    m_counted = true;
    ++openExchanges();
    // Limits how much the socket buffers, so each readAll() in readArrived() hands the reader at
    // most about readChunk bytes.
    socket->setReadBufferSize(readChunk);
    connect(socket, &QAbstractSocket::connected, this, &HttpExchange::tcpConnected);
    connect(socket, &QIODevice::readyRead, this, &HttpExchange::readArrived);
    // Bytes taken by the network count as activity for the silence timer, and they free room in
    // the write window for the next body chunk.
    connect(socket, &QIODevice::bytesWritten, this, [this] {
        heard();
        writeMore();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::socketFailed);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpExchange::socketClosed);

    // An address without a port takes the scheme's default, 443 or 80.
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    if (auto *ssl = qobject_cast<QSslSocket *>(socket))
        ssl->connectToHostEncrypted(m_url.host(), port);
    else
        socket->connectToHost(m_url.host(), port);
}

// Setting m_reported first means that an emission end() has already queued finds it set and stays
// silent. An exchange that has already finished keeps its earlier outcome; only an unfinished one
// becomes Aborted.
void HttpExchange::abort()
{
    m_reported = true; // nothing more is said
    if (!m_finished) {
        m_finished = true;
        m_failure = Failure::Aborted;
    }
    closeSocket();
}

void HttpExchange::tcpConnected()
{
    if (m_finished || !m_socket)
        return;
    // The duplicate, made close-on-exec, stays valid after the toolkit closes its own descriptor,
    // so endedCleanly() can still query the TCP state after a disconnect. If duplication fails, it
    // is -1 and the keep-alive timings are left untuned.
    m_descriptor = fcntl(int(m_socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    if (m_descriptor >= 0) {
        setsockopt(m_descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &keepAliveIdleSeconds, sizeof keepAliveIdleSeconds);
        setsockopt(m_descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &keepAliveIntervalSeconds,
                   sizeof keepAliveIntervalSeconds);
        setsockopt(m_descriptor, IPPROTO_TCP, TCP_KEEPCNT, &keepAliveProbes, sizeof keepAliveProbes);
    }
    if (!qobject_cast<QSslSocket *>(m_socket.data()))
        sendRequest();
}

void HttpExchange::sendRequest()
{
    // The head is written once only. The flag also switches on heard() and writeMore().
    if (m_finished || m_requestWritten || !m_socket)
        return;
    m_requestWritten = true;
    m_watch->start(m_bounds.silence);
    // Content-Length sums the pieces, and a file counts its stored fileSize. A file that has since
    // shrunk then fails in writeMore() rather than sending a body shorter than announced.
    qint64 size = 0;
    for (const BodyPiece &piece : std::as_const(m_body))
        size += piece.size();
    QByteArray head = m_verb + ' ' + targetOf(m_url) + " HTTP/1.1\r\n";
    head += "Host: " + hostHeaderOf(m_url, qobject_cast<QSslSocket *>(m_socket.data()) != nullptr) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_headers))
        head += name + ": " + value + "\r\n";
    // POST, PUT and PATCH always carry a length, as Content-Length: 0 when the body is empty.
    if (size > 0 || m_verb == "POST" || m_verb == "PUT" || m_verb == "PATCH")
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    // With one request per connection, the server's close can end an answer that has no length,
    // which socketClosed() leaves the reader to judge.
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
    writeMore();
}

// Keeps about writeWindow bytes queued in the socket, and bytesWritten calls it again as the queue
// drains. A bytes piece is written whole; a file gives at most writeWindow bytes per pass. For
// example, with the head queued and a 1 MiB file, one pass reads 256 KiB, the queue passes the
// window, and the loop stops until the network takes some.
void HttpExchange::writeMore()
{
    while (m_socket && !m_finished && m_requestWritten && m_nextPiece < m_body.size()
           && m_socket->bytesToWrite() < writeWindow) {
        BodyPiece &piece = m_body[m_nextPiece];
        if (!piece.file) {
            m_socket->write(piece.bytes);
            ++m_nextPiece;
            continue;
        }
        const qint64 left = piece.fileSize - m_pieceOffset;
        // A file piece of size zero gives an empty chunk and is closed at once without being read.
        const QByteArray chunk = left > 0 ? piece.file->read(std::min(left, writeWindow)) : QByteArray();
        // Reading nothing while bytes remain means the file ended early or could not be read. The
        // exchange fails rather than send fewer bytes than Content-Length announced.
        if (left > 0 && chunk.isEmpty())
            return fail(Failure::BodyUnreadable,
                        u"Le fichier « %1 » n'a pas pu être lu jusqu'au bout"_s.arg(piece.file->fileName()));
        m_socket->write(chunk);
        m_pieceOffset += chunk.size();
        // The file is closed once its announced size has been sent, and the offset starts again at
        // zero for the next piece.
        if (m_pieceOffset >= piece.fileSize) {
            piece.file->close();
            ++m_nextPiece;
            m_pieceOffset = 0;
        }
    }
}

// Before the request is written the setUp bound must run unbroken, so only later activity restarts
// the timer.
void HttpExchange::heard()
{
    if (m_requestWritten && !m_finished)
        m_watch->start(m_bounds.silence);
}

void HttpExchange::readArrived()
{
    if (m_finished || !m_socket)
        return;
    heard();
    m_reader->add(m_socket->readAll());
    readAnswer();
}

// Drains the reader's events until it needs more bytes or the exchange ends. The m_finished checks
// matter because a slot on headReceived() or bodyReceived() may call abort(), after which nothing
// more is emitted.
void HttpExchange::readAnswer()
{
    while (!m_finished) {
        switch (m_reader->next()) {
        case AnswerReader::Event::NeedMore:
            return;
        case AnswerReader::Event::Head:
            Q_EMIT headReceived();
            break;
        case AnswerReader::Event::Body: {
            const QByteArray piece = m_reader->takePiece();
            Q_EMIT bodyReceived(piece);
            // Skipped if a bodyReceived() handler has ended the exchange.
            if (!m_finished)
                Q_EMIT progressed(m_reader->bodyReceived(), m_reader->announcedLength());
            break;
        }
        case AnswerReader::Event::Done:
            return complete();
        case AnswerReader::Event::Failed:
            return fail(Failure::BadAnswer, m_reader->error());
        }
    }
}

void HttpExchange::socketFailed()
{
    if (m_finished || !m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    // A close by the peer is an end of stream, not a fault, so an answer that the close delimits
    // can still complete.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return socketClosed();
    const Failure kind = failureOf(error);
    // For a TLS failure, the certificate errors gathered in start() say more than the socket's
    // generic text.
    if (kind == Failure::Tls && m_tlsError)
        return fail(kind, *m_tlsError);
    fail(kind, m_socket->errorString());
}

// Bytes still buffered when the disconnect is signalled are read first. The reader then decides,
// from whether the end was clean, if the close completes the answer or cuts it short.
void HttpExchange::socketClosed()
{
    if (m_finished || !m_socket)
        return;
    // What arrived before the end is read first.
    while (!m_finished && m_socket && m_socket->bytesAvailable() > 0)
        readArrived();
    if (m_finished)
        return;
    if (m_reader->closed(endedCleanly()) == AnswerReader::Event::Done)
        return complete();
    fail(Failure::Closed, m_reader->error());
}

// Over TLS only a close_notify alert counts as clean. Over TCP the duplicated descriptor is asked
// whether the peer closed (CLOSE_WAIT) rather than reset.
bool HttpExchange::endedCleanly() const
{
    if (qobject_cast<QSslSocket *>(m_socket.data()))
        return m_closeNotified;
    return closedByPeer(m_descriptor);
}

void HttpExchange::timedOut()
{
    if (m_finished)
        return;
    // Whether the request was written tells which bound ran out: setUp or silence.
    fail(Failure::TimedOut,
         m_requestWritten ? u"Le serveur ne répond plus"_s
                          : u"La connexion au serveur n'a pas pu être établie à temps"_s);
}

void HttpExchange::complete()
{
    if (m_finished)
        return;
    end();
}

void HttpExchange::fail(Failure failure, const QString &text)
{
    if (m_finished)
        return;
    // Only the first ending counts; later calls find m_finished set and are dropped.
    m_failure = failure;
    m_errorString = text;
    end();
}

// The socket is closed synchronously, but finished() is queued to the next event-loop turn so no
// handler runs inside a socket signal or inside start(). m_reported makes it fire at most once.
void HttpExchange::end()
{
    m_finished = true;
    closeSocket();
    QTimer::singleShot(0, this, [this] {
        if (!std::exchange(m_reported, true))
            Q_EMIT finished();
    });
}

// Each step checks or clears its own state, so a second call, such as the destructor's after
// end(), does nothing more.
void HttpExchange::closeSocket()
{
    if (std::exchange(m_counted, false))
        --openExchanges();
    if (m_watch)
        m_watch->stop();
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
    QAbstractSocket *socket = m_socket.data();
    if (!socket)
        return;
    m_socket = nullptr;
    // Disconnecting first keeps abort() below from re-entering socketFailed() or socketClosed().
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    // The socket may be the one whose signal is being handled.
    socket->setParent(nullptr);
    // Once unparented, the socket is not deleted by this exchange's destructor; deleteLater()
    // frees it once control is back in the event loop.
    socket->deleteLater();
}

} // namespace api
