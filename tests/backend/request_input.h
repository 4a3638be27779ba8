#pragma once

#include "backend_store.h"
#include "http_types.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace fakebackend {

struct MultipartPart
{
    HeaderList headers;
    QString name; // from Content-Disposition
    std::optional<QString> fileName; // present for file parts (as sent, quotes unescaped)
    QByteArray contentType; // empty when the part has none
    QByteArray data;
};

struct UploadedFile
{
    QString field; // the part's name, without a trailing "[]"
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// The fields of a request body, whatever its kind: a JSON object as sent, or the texts of a form or of the text parts
// of a multipart body ("key[]" collects a list under "key"), and the files of a multipart body.
struct RequestInput
{
    Json fields = Json::object();
    QList<UploadedFile> files;
    QString problem; // set when the body cannot be read as its content type says
};

RequestInput readInput(const RecordedRequest &request);

// application/x-www-form-urlencoded: %XX escapes and '+' as a blank, texts in UTF-8.
Json decodeForm(QByteArrayView body);
QByteArray percentDecoded(QByteArrayView text, bool plusAsBlank);

// A parameter of a header value such as `multipart/form-data; boundary="x"` or `text/plain; charset=latin1`;
// none when absent.
std::optional<QByteArray> headerParameter(QByteArrayView headerValue, QByteArrayView parameter);
// The media type of a Content-Type value, lower case, without parameters.
QByteArray mediaType(QByteArrayView headerValue);

// None when the body is not a well-formed multipart body for this boundary.
std::optional<QList<MultipartPart>> parseMultipart(const QByteArray &body, const QByteArray &boundary);

} // namespace fakebackend
