/*
 * Turns each request the Qt HTTP server parses into a RecordedRequest and passes it, with a
 * ReplyChannel for its socket, to the handler given to HttpEndpoint. Answers bypass the library's
 * response types: ReplyChannel::send writes the status line, headers and body straight onto the
 * socket. Plain bodies go out in one write. Generated or chunked bodies go to a BodyWriter that
 * the socket owns. Truncated answers and dropped connections are sent as asked. HttpEndpoint owns
 * the server subclass; useTls must run before listen, because listen adjusts the TLS servers it
 * finds after binding.
 */
#include "http_adapter.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>

#include <algorithm>

namespace fakebackend {

namespace {

// Gives the method token stored in RecordedRequest::method; any value not listed becomes
// "UNKNOWN".
QByteArray methodName(QHttpServerRequest::Method method)
{
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get:
        return "GET";
    case M::Put:
        return "PUT";
    case M::Delete:
        return "DELETE";
    case M::Post:
        return "POST";
    case M::Head:
        return "HEAD";
    case M::Options:
        return "OPTIONS";
    case M::Patch:
        return "PATCH";
    case M::Connect:
        return "CONNECT";
    case M::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Reason phrase for the status line; codes not listed get the word "Status", so 418 goes out as
// "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 419:
        return "Page Expired";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// Writes a body piece by piece: paced by a timer, or as fast as the connection drains. It lives on the socket, so
// that a connection the client closes ends the writing.
class BodyWriter final : public QObject
{
public:
    // The size is generatedBytes when positive, else the body length, and the chunk defaults to
    // 256 KiB; with an interval one chunk goes per timer tick, otherwise bytesWritten tops the
    // queue up.
    BodyWriter(QTcpSocket *socket, const Answer &answer)
        : QObject(socket), m_socket(socket), m_body(answer.body),
          m_size(answer.generatedBytes > 0 ? answer.generatedBytes : answer.body.size()),
          m_generated(answer.generatedBytes > 0), m_chunk(answer.chunkBytes > 0 ? answer.chunkBytes : 256 * 1024),
          m_interval(answer.chunkIntervalMs), m_close(answer.withoutContentLength)
    {
        // The pattern repeats "0123456789" to at least chunk + 10 bytes, so reading length bytes
        // from any start offset 0 to 9 stays inside it; a chunk of 4 gives a 20-byte pattern.
        if (m_generated) {
            m_pattern.reserve(m_chunk + 10);
            while (m_pattern.size() < m_chunk + 10)
                m_pattern += "0123456789";
        }
        if (m_interval > 0) {
            auto *timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this] { writeChunk(); });
            timer->start(m_interval);
        } else {
            connect(socket, &QIODevice::bytesWritten, this, [this] { fill(); });
            fill();
        }
    }

private:
    // Keeps a few chunks queued on the socket, no more.
    void fill()
    {
        // Stops once four chunks are pending; with 256 KiB chunks up to 1 MiB waits on the socket,
        // and each bytesWritten signal calls this again.
        while (m_sent < m_size && m_socket->bytesToWrite() < 4 * qint64(m_chunk))
            writeChunk();
    }

    void writeChunk()
    {
        // A timer tick can still arrive after the last chunk, before deleteLater has run.
        if (m_sent >= m_size)
            return;
        // Starting the pattern at m_sent % 10 makes byte n of a generated body always the digit n
        // % 10; after 7 bytes, the next chunk begins "789012". Sizes of 10 with a chunk of 4 go
        // out as 4, 4, 2.
        const qint64 length = std::min<qint64>(m_chunk, m_size - m_sent);
        if (m_generated)
            m_socket->write(m_pattern.constData() + m_sent % 10, length);
        else
            m_socket->write(m_body.constData() + m_sent, length);
        m_sent += length;
        if (m_sent >= m_size) {
            if (m_close)
                m_socket->disconnectFromHost(); // written bytes are flushed first
            // Deleting the writer also deletes its timer, which is its child.
            deleteLater();
        }
    }

    // Left as a raw pointer because the writer is the socket's child and cannot outlive it.
    QTcpSocket *m_socket;
    QByteArray m_body;
    QByteArray m_pattern;
    qint64 m_size;
    bool m_generated;
    int m_chunk;
    int m_interval;
    bool m_close;
    // Bytes written so far: the offset into the body and the phase of the pattern.
    qint64 m_sent = 0;
};

ReplyChannel::ReplyChannel(QTcpSocket *socket) : m_socket(socket) { }

QObject *ReplyChannel::context() const
{
    return m_socket.data();
}

// The Connected check also covers a socket that is already closing. dropConnection closes without
// sending a single byte.
void ReplyChannel::send(const Answer &answer) const
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (answer.dropConnection) {
        m_socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    bool hasLength = false;
    // A Content-Length the caller supplied, in any letter case, is sent as given and no second one
    // is added.
    for (const auto &[name, value] : answer.headers) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            hasLength = true;
        head += name + ": " + value + "\r\n";
    }
    // Without a length the body ends at close. Otherwise the announced length is generatedBytes
    // when positive, so a generated 1000-byte body announces 1000 while body itself is empty.
    if (answer.withoutContentLength)
        head += "Connection: close\r\n";
    else if (!hasLength)
        head += "Content-Length: "
            + QByteArray::number(answer.generatedBytes > 0 ? answer.generatedBytes : answer.body.size()) + "\r\n";
    head += "\r\n";
    m_socket->write(head);
    // The headers keep the full length, so a 100-byte body cut after 10 announces 100, sends 10
    // and closes.
    if (answer.cutBodyAfter >= 0) {
        m_socket->write(answer.body.left(answer.cutBodyAfter));
        m_socket->disconnectFromHost(); // written bytes are flushed first
        return;
    }
    if (answer.chunkBytes > 0 || answer.generatedBytes > 0) {
        // Not kept anywhere: the writer is parented to the socket and deletes itself once done.
        new BodyWriter(m_socket, answer);
        return;
    }
    m_socket->write(answer.body);
    if (answer.withoutContentLength)
        m_socket->disconnectFromHost(); // written bytes are flushed first
}

class HttpEndpoint::Server final : public QAbstractHttpServer
{
public:
    explicit Server(Handler handler) : m_handler(std::move(handler)) { }

protected:
    // Copies the request out, path decoded and query left encoded, then always returns true, so
    // the handler alone decides when and how the channel answers.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        RecordedRequest recorded;
        recorded.method = methodName(request.method());
        const QUrl url = request.url();
        recorded.path = url.path(QUrl::FullyDecoded);
        recorded.query = url.query(QUrl::FullyEncoded);
        const auto headers = request.headers();
        recorded.headers.reserve(headers.size());
        for (const auto &header : headers)
            recorded.headers.append({header.first, header.second});
        recorded.body = request.body();
        m_handler(std::move(recorded), ReplyChannel(socket));
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override
    {
        // The same wire writer produces a fixed JSON 404.
        ReplyChannel(socket).send(Answer{404, {{"Content-Type", "application/json"}}, R"({"message":"Not Found"})"});
    }

private:
    Handler m_handler;
};

HttpEndpoint::HttpEndpoint(Handler handler) : m_server(std::make_unique<Server>(std::move(handler))) { }

HttpEndpoint::~HttpEndpoint() = default;

void HttpEndpoint::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    // Accepts TLS 1.2 and later only.
    m_server->sslSetup(certificate, key, QSsl::TlsV1_2OrLater);
}

quint16 HttpEndpoint::listen(const QHostAddress &address, quint16 port)
{
    // On success this is the bound port; with port 0 the system chooses one, which the caller
    // learns from here.
    const quint16 bound = m_server->listen(address, port);
    // The toolkit's server drops a connection whose handshake takes over 5 s; on a loaded machine, or under a
    // profiler, the client's side of the handshake can take longer than that without anything being wrong.
    for (QSslServer *tls : m_server->findChildren<QSslServer *>())
        tls->setHandshakeTimeout(60'000);
    return bound;
}

} // namespace fakebackend
