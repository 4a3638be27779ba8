#pragma once

#include "services/http_exchange.h"

#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace report_download {

// The texts of a failed download, by kind: a connection not set up in time or gone silent, else the HTTP status when
// the answer had one outside 200-299 (0: none), else the kind of the connection's failure with its own message.
QString mapDownloadError(int status, api::HttpExchange::Failure failure, const QString &message);

// The one GET of the activity report (sent once, never again, whatever becomes of the connection), its body streamed
// into a temporary file beside `target` that replaces `target` only once the whole of a 2xx answer has arrived. A
// failure, an abort or the destruction of the object leaves no partial file and an earlier file at `target` as it was.
class Download final : public QObject
{
    Q_OBJECT
public:
    Download(const QUrl &url, const QString &token, const QString &target, QObject *parent = nullptr);
    ~Download() override;

    // Opens the temporary file and sends the request; a failure to open is reported through finished().
    void start();
    // Stops the transfer and discards what was received; finished() is not emitted.
    void abort();

    QString target() const { return m_target; }

    // The most the report may hold (api::reportAnswerLimit; tests lower it).
    static void setAnswerLimit(qint64 bytes);

Q_SIGNALS:
    // Bytes of the body received so far and the total the server announced (-1 when it sent no length).
    void progressed(qint64 received, qint64 total);
    // Nothing on success (the file is in place), else the text to show.
    void finished(const std::optional<QString> &error);

private:
    void onBody(const QByteArray &piece);
    void stopExchange();
    void onFinished();
    void fail(const QString &text);
    bool statusOk() const;

    QUrl m_url;
    QString m_token;
    QString m_target;
    std::unique_ptr<QSaveFile> m_file;
    QPointer<api::HttpExchange> m_exchange;
};

} // namespace report_download
