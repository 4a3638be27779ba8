#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <utility>

namespace fakebackend {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method; // "GET", "POST", ...
    QString path; // decoded path, e.g. "/api/customers/3"
    QString query; // raw query string, without '?'
    HeaderList headers; // as received, in order, names as sent
    QByteArray body; // raw bytes

    // First value of the header, the name compared without regard to case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
};

// One answer as it goes on the wire.
struct Answer
{
    int status = 200;
    HeaderList headers;
    QByteArray body;
    // Send no Content-Length: the body ends when the server closes the connection.
    bool withoutContentLength = false;
};

// An answer that a test puts in place of the real behaviour of a route.
struct ScriptedReply
{
    int status = 200;
    HeaderList headers; // e.g. {"Content-Type", "application/json; charset=latin1"}
    QByteArray body;
    int delayMs = 0; // answer after this delay
    bool neverAnswer = false; // keep the connection open and never answer
    bool withoutContentLength = false; // no Content-Length; the connection is closed after the body

    // A JSON answer with "Content-Type: application/json".
    static ScriptedReply json(int status, const nlohmann::ordered_json &value);
    static ScriptedReply jsonText(int status, const QByteArray &text);

    Answer answer() const;
};

} // namespace fakebackend
