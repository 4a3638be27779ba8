#pragma once

// One HTTP/1.1 request on a connection of its own, opened for it and closed once the answer has been read or the
// request has failed. The request is written once and never again: a connection that breaks, at whatever point,
// ends the exchange with a failure, and the user decides whether to try again.

#include "models/api_response.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QAbstractSocket;

namespace api {

// A piece of a request body: bytes, or a file opened beforehand that is streamed from disk while sending.
struct BodyPiece
{
    QByteArray bytes;
    std::shared_ptr<QFile> file;
    qint64 fileSize = 0;

    qint64 size() const { return file ? fileSize : bytes.size(); }
};
using BodyPieces = QList<BodyPiece>;

class HttpExchange final : public QObject
{
    Q_OBJECT

public:
    // Why an exchange failed, by kind.
    enum class Failure {
        None,
        HostNotFound, // the name does not resolve
        ConnectionRefused,
        Unreachable, // no route to the host or network
        Proxy, // the proxy cannot be found or reached
        TimedOut,
        Closed, // the connection ended before the whole answer arrived
        Tls, // the secure connection could not be set up or was broken
        BadAnswer, // what came back is not an HTTP answer this client reads
        Refused, // the request cannot be written (an address or header this client will not send)
        BodyUnreadable, // a file of the body could not be read to its end
        Aborted,
        Other,
    };
    Q_ENUM(Failure)

    HttpExchange(QByteArray verb, QUrl url, HeaderList headers, BodyPieces body = {}, QObject *parent = nullptr);
    ~HttpExchange() override;

    // Connects and sends the request. Every outcome, a refusal to send included, is reported from the event loop
    // through finished().
    void start();
    // Closes the connection at once; finished() is not emitted.
    void abort();

    // Known once headReceived() has been emitted.
    int status() const { return m_status; }
    QByteArray header(QByteArrayView name) const; // the first value, the name compared without regard to case
    qint64 announcedLength() const { return m_announced; } // -1 when the answer gives no length

    bool isFinished() const { return m_finished; }
    Failure failure() const { return m_failure; }
    QString errorString() const { return m_errorString; }

    // At most this much of the answer is taken from the connection at a time, so that one turn of the event loop
    // never has a long stretch of it to handle.
    static constexpr qint64 readChunk = qint64(1) << 20;

    // How many exchanges of the process have a connection open or being opened.
    static int openCount();

Q_SIGNALS:
    void headReceived();
    // A piece of the answer's body, as it arrives, already freed of its transfer framing.
    void bodyReceived(const QByteArray &piece);
    // Bytes of the body received so far, and the announced total (-1 when unknown).
    void progressed(qint64 received, qint64 total);
    // Once: the whole answer has arrived (failure() is None) or the exchange failed.
    void finished();

private:
    enum class Stage { StatusLine, Headers, LengthBody, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    void connected();
    void writeMore();
    void readArrived();
    void socketFailed();
    void socketClosed();
    bool parse();
    bool parseHead();
    void deliver(qsizetype length);
    void complete();
    void fail(Failure failure, const QString &text);
    void end();
    void closeSocket();

    QByteArray m_verb;
    QUrl m_url;
    HeaderList m_headers;
    BodyPieces m_body;
    qsizetype m_nextPiece = 0;
    qint64 m_pieceOffset = 0;

    QPointer<QAbstractSocket> m_socket;
    bool m_counted = false;
    bool m_requestWritten = false;
    bool m_finished = false;
    bool m_reported = false;
    std::optional<QString> m_tlsError;

    Stage m_stage = Stage::StatusLine;
    QByteArray m_in;
    qsizetype m_pos = 0;
    qint64 m_remaining = 0; // of the body or of the current chunk
    int m_status = 0;
    HeaderList m_answerHeaders;
    qint64 m_announced = -1;
    qint64 m_received = 0;
    qsizetype m_headBytes = 0;
    bool m_noBody = false;

    Failure m_failure = Failure::None;
    QString m_errorString;
};

} // namespace api
