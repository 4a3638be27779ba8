#pragma once

// Reads one HTTP/1.x answer from its bytes as they arrive: the head, then the body freed of its framing, or why it
// is not an answer this client reads. It holds no connection: whoever reads the connection hands it the bytes and
// says how the connection ended.

#include "models/api_response.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace api {

// A token of HTTP (a verb, a header's name).
bool isToken(QByteArrayView text);
// Neither a line break nor a NUL: text that can start no header, request or answer of its own.
bool isSafeValue(QByteArrayView text);

class AnswerReader final
{
public:
    enum class Event {
        NeedMore, // nothing more can be read from the bytes given so far
        Head, // the final answer's head has been read
        Body, // a piece of the body: takePiece()
        Done, // the whole answer has been read
        Failed, // error() says why; nothing more is read
    };

    // The bounds on what a server may send before the body (all heads of interim answers and the trailers counted
    // together): longer heads, longer lines or more headers are not answers this client reads.
    static constexpr qsizetype maxHeadBytes = qsizetype(64) << 10;
    static constexpr qsizetype maxHeaderCount = 200;
    static constexpr qsizetype maxChunkLine = 1024;

    // `noBodyExpected`: the answer to a HEAD request, which has no body whatever its head says. A body longer than
    // `bodyLimit` bytes fails the answer.
    AnswerReader(bool noBodyExpected, qint64 bodyLimit);

    void add(QByteArray bytes);
    // What the bytes given so far hold next. Done and Failed are given again at every later call.
    Event next();
    // The connection has ended, cleanly or not (reset, or cut without the secure connection's closing message). Only
    // an answer whose body runs until the close needs this to end; it ends well only on a clean end. Call it once
    // next() has given NeedMore.
    Event closed(bool clean);

    QByteArray takePiece() { return std::exchange(m_piece, {}); }

    int status() const { return m_headRead ? m_status : 0; } // the final answer's, once its head is read
    const HeaderList &headers() const { return m_headers; }
    QByteArray header(QByteArrayView name) const; // the first value, the name compared without regard to case
    qint64 announcedLength() const { return m_announced; } // -1 when the answer gives no length
    qint64 bodyReceived() const { return m_received; }
    QString error() const { return m_error; }

private:
    enum class Stage { StatusLine, Headers, LengthBody, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    Event readHead();
    Event endOfHead();
    std::optional<Event> readChunkSize(); // nothing: read on
    Event piece(qint64 length);
    Event fail(const QString &text);

    bool m_noBodyExpected;
    qint64 m_bodyLimit;

    Stage m_stage = Stage::StatusLine;
    bool m_failed = false;
    bool m_anyByte = false;
    QByteArray m_in;
    qsizetype m_pos = 0;
    qint64 m_remaining = 0; // of the body or of the current chunk
    int m_status = 0;
    bool m_version10 = false;
    bool m_headRead = false;
    HeaderList m_headers;
    qint64 m_announced = -1;
    qint64 m_received = 0;
    qsizetype m_headBytes = 0;
    QByteArray m_piece;
    QString m_error;
};

} // namespace api
