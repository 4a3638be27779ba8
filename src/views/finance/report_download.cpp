#include "views/finance/report_download.h"

#include "services/api_core.h"

#include <QNetworkRequest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace report_download {
namespace {

std::chrono::milliseconds &stallTimeout()
{
    static std::chrono::milliseconds timeout = std::chrono::minutes(2);
    return timeout;
}

// What Qt keeps of the body in memory before the file takes it: the download streams, whatever its size.
constexpr qint64 readBufferSize = 1 << 20;

} // namespace

QString mapDownloadError(bool timedOut, int status, QNetworkReply::NetworkError error, const QString &message)
{
    if (timedOut)
        return u"Délai d'attente dépassé. Vérifiez votre connexion."_s;
    if (status != 0 && (status < 200 || status > 299)) {
        if (status == 401 || status == 403)
            return u"Accès refusé (erreur %1)."_s.arg(status);
        if (status == 404)
            return u"Endpoint introuvable (404)."_s;
        if (status == 500)
            return u"Erreur serveur (500). Réessayez plus tard."_s;
        return u"Erreur HTTP %1."_s.arg(status);
    }
    switch (error) {
    case QNetworkReply::TimeoutError:
        return u"Délai d'attente dépassé. Vérifiez votre connexion."_s;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return u"Pas de connexion réseau."_s;
    default:
        return u"Erreur : "_s + (message.isEmpty() ? u"null"_s : message);
    }
}

Download::Download(const QUrl &url, const QString &token, const QString &target, QObject *parent)
    : QObject(parent), m_url(url), m_token(token), m_target(target), m_watchdog(new QTimer(this))
{
    m_watchdog->setSingleShot(true);
    connect(m_watchdog, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_reply)
            m_reply->abort(); // finished follows, and reports the time-out
    });
}

Download::~Download()
{
    abort();
}

void Download::setStallTimeout(std::chrono::milliseconds timeout)
{
    stallTimeout() = timeout;
}

void Download::start()
{
    m_file = std::make_unique<QSaveFile>(m_target);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString reason = m_file->errorString();
        m_file.reset();
        // Reported from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this, reason] { Q_EMIT finished(u"Erreur inattendue : "_s + reason); });
        return;
    }
    QNetworkRequest request(m_url);
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "multipart/form-data");
    // Within the server's origin only: the token never follows a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = api::network().get(request);
    reply->setReadBufferSize(readBufferSize);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &Download::onReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_watchdog->start(stallTimeout());
        if (statusOk())
            Q_EMIT progressed(received, total);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { m_watchdog->start(stallTimeout()); });
    connect(reply, &QNetworkReply::finished, this, &Download::onFinished);
    m_watchdog->start(stallTimeout());
}

void Download::abort()
{
    m_watchdog->stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    // Uncommitted: the temporary file goes, the target stays as it was.
    m_file.reset();
}

int Download::status() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

bool Download::statusOk() const
{
    const int code = status();
    return code >= 200 && code <= 299;
}

void Download::onReadyRead()
{
    if (!m_reply)
        return;
    m_watchdog->start(stallTimeout());
    const QByteArray chunk = m_reply->readAll();
    // The body of a failure answer is not the report.
    if (!statusOk() || !m_file || m_writeError)
        return;
    if (m_file->write(chunk) != chunk.size()) {
        m_writeError = m_file->errorString();
        m_reply->abort();
    }
}

void Download::onFinished()
{
    m_watchdog->stop();
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    onReadyRead();
    const int code = status();
    const QNetworkReply::NetworkError error = reply->error();
    const QString message = reply->errorString();
    m_reply = nullptr;
    reply->deleteLater();

    if (m_writeError)
        return fail(u"Erreur inattendue : "_s + *m_writeError);
    if (m_timedOut || error != QNetworkReply::NoError || code < 200 || code > 299)
        return fail(mapDownloadError(m_timedOut, code, error, message));
    if (!m_file->commit()) {
        const QString reason = m_file->errorString();
        m_file.reset();
        return fail(u"Erreur inattendue : "_s + reason);
    }
    m_file.reset();
    Q_EMIT finished(std::nullopt);
}

void Download::fail(const QString &text)
{
    m_file.reset();
    Q_EMIT finished(text);
}

} // namespace report_download
