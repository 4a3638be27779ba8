/*
 * Download streams the body of an authenticated GET into a QSaveFile at the target. The target is
 * committed only when the exchange ends without failure and with a 2xx status. Every outcome
 * arrives through finished, from the event loop: std::nullopt on success, otherwise a French
 * message. mapDownloadError builds the messages for HTTP and connection errors. The answer size
 * limit is shared by the whole process.
 */
#include "views/finance/report_download.h"

#include "services/api_core.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace report_download {
namespace {

qint64 &answerLimit()
{
    // The limit is initialised once from api::reportAnswerLimit. setAnswerLimit changes it only
    // for downloads started afterwards.
    static qint64 limit = api::reportAnswerLimit;
    return limit;
}

} // namespace

QString mapDownloadError(int status, api::HttpExchange::Failure failure, const QString &message)
{
    using Failure = api::HttpExchange::Failure;
    // A timeout is reported as such, whatever status came with it.
    if (failure == Failure::TimedOut)
        return u"Délai d'attente dépassé. Vérifiez votre connexion."_s;
    // A status of 0 means there was no HTTP answer. A non-2xx status takes precedence over the
    // connection failure, so 403 gives "Accès refusé (erreur 403).".
    if (status != 0 && (status < 200 || status > 299)) {
        if (status == 401 || status == 403)
            return u"Accès refusé (erreur %1)."_s.arg(status);
        if (status == 404)
            return u"Endpoint introuvable (404)."_s;
        if (status == 500)
            return u"Erreur serveur (500). Réessayez plus tard."_s;
        return u"Erreur HTTP %1."_s.arg(status);
    }
    // This point is reached only with no status or a 2xx one.
    switch (failure) {
    case Failure::HostNotFound:
    case Failure::ConnectionRefused:
    case Failure::Unreachable:
    case Failure::Proxy:
        return u"Pas de connexion réseau."_s;
    default:
        return u"Erreur : "_s + (message.isEmpty() ? u"null"_s : message);
    }
}

Download::Download(const QUrl &url, const QString &token, const QString &target, QObject *parent)
    : QObject(parent), m_url(url), m_token(token), m_target(target)
{
}

Download::~Download()
{
    // Aborting on destruction discards the uncommitted temporary file and stops the exchange.
    abort();
}

void Download::setAnswerLimit(qint64 bytes)
{
    answerLimit() = bytes;
}

void Download::start()
{
    m_file = std::make_unique<QSaveFile>(m_target);
    // Without the fallback, open fails when no temporary file can be made instead of writing
    // straight into the target.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString reason = m_file->errorString();
        m_file.reset();
        // Reported from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this, reason] { Q_EMIT finished(u"Erreur inattendue : "_s + reason); });
        return;
    }
    // No redirect is followed: the token never goes anywhere but the server's own address. The exchange bounds the
    // time of setting up and of silence ("Délai d'attente dépassé") and the size.
    auto *exchange = new api::HttpExchange("GET", m_url,
                                           {{"Authorization", "Bearer " + m_token.toUtf8()},
                                            {"Accept", "application/json"},
                                            {"Content-Type", "multipart/form-data"}},
                                           answerLimit(), {}, this);
    // m_exchange is cleared by stopExchange and onFinished, and the handlers ignore anything that
    // arrives once it is null.
    m_exchange = exchange;
    connect(exchange, &api::HttpExchange::bodyReceived, this, &Download::onBody);
    connect(exchange, &api::HttpExchange::progressed, this, [this](qint64 received, qint64 total) {
        // Progress is forwarded only while the status is 2xx, so an error body never shows as
        // download progress.
        if (statusOk())
            Q_EMIT progressed(received, total);
    });
    connect(exchange, &api::HttpExchange::finished, this, &Download::onFinished);
    exchange->start();
}

void Download::abort()
{
    stopExchange();
    // Uncommitted: the temporary file goes, the target stays as it was.
    m_file.reset();
}

void Download::stopExchange()
{
    if (api::HttpExchange *exchange = m_exchange) {
        m_exchange = nullptr;
        // Disconnecting first keeps the signals of the aborted exchange away from onBody and
        // onFinished. deleteLater allows this to run from inside one of the exchange's own
        // signals.
        disconnect(exchange, nullptr, this, nullptr);
        exchange->abort();
        exchange->deleteLater();
    }
}

bool Download::statusOk() const
{
    const int code = m_exchange ? m_exchange->status() : 0;
    return code >= 200 && code <= 299;
}

void Download::onBody(const QByteArray &piece)
{
    // The body of a failure answer is not the report.
    if (!m_exchange || !statusOk() || !m_file)
        return;
    // On a short write the exchange is stopped, and fail discards the partial temporary file.
    if (m_file->write(piece) != piece.size()) {
        const QString reason = m_file->errorString();
        stopExchange();
        fail(u"Erreur inattendue : "_s + reason);
    }
}

void Download::onFinished()
{
    api::HttpExchange *exchange = m_exchange;
    if (!exchange)
        return;
    const int code = exchange->status();
    const api::HttpExchange::Failure failure = exchange->failure();
    const QString message = exchange->errorString();
    // The exchange is cleared before anything is reported, so signals that come after it are
    // ignored.
    m_exchange = nullptr;
    exchange->deleteLater();

    // A failure of the connection is reported as such, even after a status: a report cut short is no report.
    if (failure != api::HttpExchange::Failure::None)
        return fail(mapDownloadError(code >= 200 && code <= 299 ? 0 : code, failure, message));
    if (code < 200 || code > 299)
        return fail(mapDownloadError(code, failure, message));
    // commit replaces the target with the temporary file. If it fails, the target keeps its old
    // contents.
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
