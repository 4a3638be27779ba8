#pragma once

// One HTTP/1.1 request on a connection of its own, opened for it and closed once the answer has been read or the
// request has failed. The request is written once and never again: a connection that breaks, at whatever point,
// ends the exchange with a failure, and the user decides whether to try again. A connection that goes silent, or an
// answer larger than its kind allows, ends it too, so that no hostile or dead peer holds a request for ever.

#include "models/api_response.h"
#include "services/answer_reader.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QAbstractSocket;
class QTimer;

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
        TimedOut, // the connection was not set up in time, or went silent
        Closed, // the connection ended, or was cut or reset, before the whole answer arrived
        Tls, // the secure connection could not be set up or was broken
        BadAnswer, // what came back is not an HTTP answer this client reads, or is larger than allowed
        Refused, // the request cannot be written (an address or header this client will not send)
        BodyUnreadable, // a file of the body could not be read to its end
        Aborted,
        Other,
    };
    Q_ENUM(Failure)

    // An answer whose body is longer than `answerLimit` bytes fails (the limits by kind of answer are in api_core.h).
    HttpExchange(QByteArray verb, QUrl url, HeaderList headers, qint64 answerLimit, BodyPieces body = {},
                 QObject *parent = nullptr);
    ~HttpExchange() override;

    // Connects and sends the request. Every outcome, a refusal to send included, is reported from the event loop
    // through finished().
    void start();
    // Closes the connection at once; finished() is not emitted.
    void abort();

    // Known once headReceived() has been emitted.
    int status() const { return m_reader ? m_reader->status() : 0; }
    QByteArray header(QByteArrayView name) const; // the first value, the name compared without regard to case
    qint64 announcedLength() const { return m_reader ? m_reader->announcedLength() : -1; } // -1: no length

    bool isFinished() const { return m_finished; }
    Failure failure() const { return m_failure; }
    QString errorString() const { return m_errorString; }

    // At most this much of the answer is taken from the connection at a time, so that one turn of the event loop
    // never has a long stretch of it to handle. Kept small: the toolkit's TLS socket passes all it holds through
    // its decryption buffers at once, and larger amounts make them grow (a fresh allocation, a copy and a wipe
    // each time) where a small one reuses them.
    static constexpr qint64 readChunk = qint64(64) << 10;

    // How many exchanges of the process have a connection open or being opened.
    static int openCount();

    // How long setting up a connection may take (the name, TCP and TLS), and how long a connection set up may stay
    // silent (no byte of the answer received and none of the request taken by the network) before the exchange
    // fails. They hold for exchanges made afterwards; tests shorten them, and {} gives the usual ones back.
    struct TimeBounds
    {
        std::chrono::milliseconds setUp = std::chrono::seconds(30);
        std::chrono::milliseconds silence = std::chrono::minutes(5);
    };
    static void setTimeBounds(TimeBounds bounds);

Q_SIGNALS:
    void headReceived();
    // A piece of the answer's body, as it arrives, already freed of its transfer framing.
    void bodyReceived(const QByteArray &piece);
    // Bytes of the body received so far, and the announced total (-1 when unknown).
    void progressed(qint64 received, qint64 total);
    // Once: the whole answer has arrived (failure() is None) or the exchange failed.
    void finished();

private:
    void tcpConnected();
    void sendRequest();
    void heard();
    void writeMore();
    void readArrived();
    void readAnswer();
    void socketFailed();
    void socketClosed();
    bool endedCleanly() const;
    void timedOut();
    void complete();
    void fail(Failure failure, const QString &text);
    void end();
    void closeSocket();

    QByteArray m_verb;
    QUrl m_url;
    HeaderList m_headers;
    qint64 m_answerLimit;
    BodyPieces m_body;
    qsizetype m_nextPiece = 0;
    qint64 m_pieceOffset = 0;

    QPointer<QAbstractSocket> m_socket;
    // A second descriptor of the connection's socket, which outlives the socket's own: it tells a reset from a
    // close once the socket has been closed (the toolkit reads both as the end of the stream).
    int m_descriptor = -1;
    QTimer *m_watch = nullptr;
    TimeBounds m_bounds;
    bool m_counted = false;
    bool m_requestWritten = false;
    bool m_closeNotified = false; // the TLS closing message has arrived
    bool m_finished = false;
    bool m_reported = false;
    std::optional<QString> m_tlsError;

    std::optional<AnswerReader> m_reader;

    Failure m_failure = Failure::None;
    QString m_errorString;
};

} // namespace api
