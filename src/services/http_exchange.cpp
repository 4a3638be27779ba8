#include "services/http_exchange.h"

#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace api {
namespace {

// How much of the request waits in the connection at a time while a body is streamed.
constexpr qint64 writeWindow = qint64(256) << 10;
// Bounds on what a server may send before the body: longer heads or lines are not answers this client reads.
constexpr qsizetype maxHeadBytes = qsizetype(64) << 10;
constexpr qsizetype maxHeaderCount = 200;
constexpr qsizetype maxChunkLine = 1024;

bool isTokenChar(char c)
{
    static constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    const auto u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && separators.find(c) == std::string_view::npos;
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A header value may hold neither a line break nor a NUL: it could not start a header or a request of its own.
bool isSafeValue(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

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
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    return target;
}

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

HttpExchange::HttpExchange(QByteArray verb, QUrl url, HeaderList headers, BodyPieces body, QObject *parent)
    : QObject(parent), m_verb(std::move(verb)), m_url(std::move(url)), m_headers(std::move(headers)),
      m_body(std::move(body))
{
}

HttpExchange::~HttpExchange()
{
    closeSocket();
}

QByteArray HttpExchange::header(QByteArrayView name) const
{
    for (const auto &[key, value] : m_answerHeaders) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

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

    QAbstractSocket *socket = nullptr;
    if (secure) {
        auto *ssl = new QSslSocket(this);
        connect(ssl, &QSslSocket::encrypted, this, &HttpExchange::connected);
        // Certificate faults are never ignored: the handshake fails, and this keeps why.
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &error : errors)
                texts.append(error.errorString());
            m_tlsError = texts.join(u"; "_s);
        });
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        connect(socket, &QAbstractSocket::connected, this, &HttpExchange::connected);
    }
    m_socket = socket;
    m_counted = true;
    ++openExchanges();
    socket->setReadBufferSize(readChunk);
    connect(socket, &QIODevice::readyRead, this, &HttpExchange::readArrived);
    connect(socket, &QIODevice::bytesWritten, this, &HttpExchange::writeMore);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::socketFailed);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpExchange::socketClosed);

    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    if (auto *ssl = qobject_cast<QSslSocket *>(socket))
        ssl->connectToHostEncrypted(m_url.host(), port);
    else
        socket->connectToHost(m_url.host(), port);
}

void HttpExchange::abort()
{
    m_reported = true; // nothing more is said
    if (!m_finished) {
        m_finished = true;
        m_failure = Failure::Aborted;
    }
    closeSocket();
}

void HttpExchange::connected()
{
    if (m_finished || m_requestWritten || !m_socket)
        return;
    m_requestWritten = true;
    qint64 size = 0;
    for (const BodyPiece &piece : std::as_const(m_body))
        size += piece.size();
    QByteArray head = m_verb + ' ' + targetOf(m_url) + " HTTP/1.1\r\n";
    head += "Host: " + hostHeaderOf(m_url, qobject_cast<QSslSocket *>(m_socket.data()) != nullptr) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_headers))
        head += name + ": " + value + "\r\n";
    if (size > 0 || m_verb == "POST" || m_verb == "PUT" || m_verb == "PATCH")
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
    writeMore();
}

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
        const QByteArray chunk = left > 0 ? piece.file->read(std::min(left, writeWindow)) : QByteArray();
        if (left > 0 && chunk.isEmpty())
            return fail(Failure::BodyUnreadable,
                        u"Le fichier « %1 » n'a pas pu être lu jusqu'au bout"_s.arg(piece.file->fileName()));
        m_socket->write(chunk);
        m_pieceOffset += chunk.size();
        if (m_pieceOffset >= piece.fileSize) {
            piece.file->close();
            ++m_nextPiece;
            m_pieceOffset = 0;
        }
    }
}

void HttpExchange::readArrived()
{
    if (m_finished || !m_socket)
        return;
    // What was handled is dropped before more is taken, so that the buffer never grows with a long body.
    if (m_pos > 0) {
        m_in.remove(0, m_pos);
        m_pos = 0;
    }
    m_in += m_socket->readAll();
    parse();
}

void HttpExchange::socketFailed()
{
    if (m_finished || !m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError)
        return socketClosed();
    const Failure kind = failureOf(error);
    if (kind == Failure::Tls && m_tlsError)
        return fail(kind, *m_tlsError);
    fail(kind, m_socket->errorString());
}

void HttpExchange::socketClosed()
{
    if (m_finished || !m_socket)
        return;
    // What arrived before the end is read first.
    while (!m_finished && m_socket && m_socket->bytesAvailable() > 0)
        readArrived();
    if (m_finished)
        return;
    if (m_stage == Stage::UntilClose)
        return complete();
    if (m_stage == Stage::StatusLine && m_in.size() == m_pos && m_status == 0)
        return fail(Failure::Closed, u"La connexion a été fermée par le serveur sans réponse"_s);
    fail(Failure::Closed, u"La connexion a été coupée avant la fin de la réponse"_s);
}

bool HttpExchange::parse()
{
    for (;;) {
        if (m_finished)
            return false;
        const qsizetype available = m_in.size() - m_pos;
        switch (m_stage) {
        case Stage::StatusLine:
        case Stage::Headers:
            if (!parseHead())
                return false;
            break;
        case Stage::LengthBody:
        case Stage::ChunkData: {
            const qsizetype length = qsizetype(std::min<qint64>(m_remaining, available));
            if (length == 0)
                return false;
            deliver(length);
            m_remaining -= length;
            if (m_remaining == 0) {
                if (m_stage == Stage::LengthBody)
                    complete();
                else
                    m_stage = Stage::ChunkEnd;
            }
            break;
        }
        case Stage::ChunkEnd:
            if (available < 2)
                return false;
            if (m_in.at(m_pos) != '\r' || m_in.at(m_pos + 1) != '\n')
                return fail(Failure::BadAnswer, u"Réponse illisible (découpage en morceaux)"_s), false;
            m_pos += 2;
            m_stage = Stage::ChunkSize;
            break;
        case Stage::ChunkSize: {
            const qsizetype end = m_in.indexOf("\r\n", m_pos);
            if (end < 0) {
                if (available > maxChunkLine)
                    return fail(Failure::BadAnswer, u"Réponse illisible (découpage en morceaux)"_s), false;
                return false;
            }
            QByteArray line = m_in.mid(m_pos, end - m_pos);
            m_pos = end + 2;
            if (const qsizetype extension = line.indexOf(';'); extension >= 0)
                line.truncate(extension);
            line = line.trimmed();
            bool ok = false;
            const qint64 size = line.toLongLong(&ok, 16);
            if (!ok || size < 0 || line.isEmpty() || line.startsWith('+') || line.startsWith('-'))
                return fail(Failure::BadAnswer, u"Réponse illisible (découpage en morceaux)"_s), false;
            m_remaining = size;
            m_stage = size == 0 ? Stage::Trailers : Stage::ChunkData;
            break;
        }
        case Stage::Trailers: {
            const qsizetype end = m_in.indexOf("\r\n", m_pos);
            if (end < 0) {
                if (available > maxHeadBytes)
                    return fail(Failure::BadAnswer, u"Réponse illisible (découpage en morceaux)"_s), false;
                return false;
            }
            const bool last = end == m_pos;
            m_pos = end + 2;
            if (last)
                complete();
            break;
        }
        case Stage::UntilClose:
            if (available == 0)
                return false;
            deliver(available);
            break;
        case Stage::Done:
            return false;
        }
    }
}

bool HttpExchange::parseHead()
{
    for (;;) {
        const qsizetype end = m_in.indexOf("\r\n", m_pos);
        if (end < 0) {
            if (m_headBytes + (m_in.size() - m_pos) > maxHeadBytes)
                return fail(Failure::BadAnswer, u"Réponse illisible (en-tête trop long)"_s), false;
            return false;
        }
        const QByteArray line = m_in.mid(m_pos, end - m_pos);
        m_headBytes += end + 2 - m_pos;
        m_pos = end + 2;
        if (m_headBytes > maxHeadBytes)
            return fail(Failure::BadAnswer, u"Réponse illisible (en-tête trop long)"_s), false;

        if (m_stage == Stage::StatusLine) {
            // "HTTP/1.1 200 OK": the version, three digits, and a reason that is not read.
            const bool shaped = line.startsWith("HTTP/1.") && line.size() >= 12 && line.at(8) == ' '
                && std::all_of(line.begin() + 9, line.begin() + 12, [](char c) { return c >= '0' && c <= '9'; })
                && (line.size() == 12 || line.at(12) == ' ');
            if (!shaped)
                return fail(Failure::BadAnswer, u"Réponse illisible (ligne d'état)"_s), false;
            m_status = line.mid(9, 3).toInt();
            m_answerHeaders.clear();
            m_stage = Stage::Headers;
            continue;
        }

        if (!line.isEmpty()) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)) || m_answerHeaders.size() >= maxHeaderCount)
                return fail(Failure::BadAnswer, u"Réponse illisible (en-tête)"_s), false;
            m_answerHeaders.append({line.left(colon), line.mid(colon + 1).trimmed()});
            continue;
        }

        // The end of the head. An interim answer ("100 Continue") is followed by the real one.
        if (m_status >= 100 && m_status < 200) {
            if (m_status == 101)
                return fail(Failure::BadAnswer, u"Réponse illisible (changement de protocole)"_s), false;
            m_stage = Stage::StatusLine;
            m_status = 0;
            m_headBytes = 0;
            continue;
        }
        m_noBody = m_verb == "HEAD" || m_status == 204 || m_status == 304;

        QList<QByteArray> lengths;
        QByteArray codings;
        for (const auto &[name, value] : std::as_const(m_answerHeaders)) {
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                lengths.append(value);
            else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
                codings += (codings.isEmpty() ? "" : ",") + value;
        }
        if (m_noBody) {
            m_stage = Stage::Done;
        } else if (!codings.isEmpty()) {
            const QByteArray last = codings.split(',').constLast().trimmed().toLower();
            m_stage = last == "chunked" ? Stage::ChunkSize : Stage::UntilClose;
        } else if (!lengths.isEmpty()) {
            for (const QByteArray &value : std::as_const(lengths)) {
                const bool digits = !value.isEmpty() && value.size() <= 18
                    && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (!digits || value != lengths.constFirst())
                    return fail(Failure::BadAnswer, u"Réponse illisible (longueur)"_s), false;
            }
            m_announced = lengths.constFirst().toLongLong();
            m_remaining = m_announced;
            m_stage = Stage::LengthBody;
        } else {
            m_stage = Stage::UntilClose;
        }

        Q_EMIT headReceived();
        if (m_finished)
            return false;
        if (m_stage == Stage::Done || (m_stage == Stage::LengthBody && m_remaining == 0))
            complete();
        return !m_finished;
    }
}

void HttpExchange::deliver(qsizetype length)
{
    QByteArray piece;
    if (m_pos == 0 && length == m_in.size()) {
        piece = std::move(m_in);
        m_in.clear();
    } else {
        piece = m_in.mid(m_pos, length);
        m_pos += length;
    }
    m_received += piece.size();
    Q_EMIT bodyReceived(piece);
    if (!m_finished)
        Q_EMIT progressed(m_received, m_announced);
}

void HttpExchange::complete()
{
    if (m_finished)
        return;
    m_stage = Stage::Done;
    end();
}

void HttpExchange::fail(Failure failure, const QString &text)
{
    if (m_finished)
        return;
    m_failure = failure;
    m_errorString = text;
    end();
}

void HttpExchange::end()
{
    m_finished = true;
    closeSocket();
    QTimer::singleShot(0, this, [this] {
        if (!std::exchange(m_reported, true))
            Q_EMIT finished();
    });
}

void HttpExchange::closeSocket()
{
    if (std::exchange(m_counted, false))
        --openExchanges();
    QAbstractSocket *socket = m_socket.data();
    if (!socket)
        return;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    // The socket may be the one whose signal is being handled.
    socket->setParent(nullptr);
    socket->deleteLater();
}

} // namespace api
