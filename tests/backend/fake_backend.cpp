/*
 * Implements the fake server. The HttpEndpoint hands each incoming request to onRequest, which
 * records it, emits requestReceived, and then handles it in one of two ways. If a queued script
 * matches the method and path, that script is consumed. Otherwise the request goes to the Api
 * built over the Store, which the Api shares with addAccount and issueToken. A scripted reply can
 * be sent at once, sent after a delay on the channel's context, or never sent. The TLS identity
 * comes from the embedded certificate constants.
 */
#include "fake_backend.h"

#include "backend_api.h"
#include "fake_backend_certs.h"
#include "http_adapter.h"

#include <QSslKey>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace fakebackend {

// Names are compared ignoring case and the first match wins. A missing header returns an empty
// array, so it looks the same as a present header with an empty value. hasHeader tells the two
// apart.
QByteArray RecordedRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ScriptedReply ScriptedReply::json(int status, const nlohmann::ordered_json &value)
{
    // dump() with no indent gives compact text, which then gets the JSON Content-Type in jsonText.
    return jsonText(status, QByteArray::fromStdString(value.dump()));
}

ScriptedReply ScriptedReply::jsonText(int status, const QByteArray &text)
{
    // Only Content-Type is set. Every other field keeps its default, so callers can still add a
    // delay, a drop or a cut afterwards.
    ScriptedReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = text;
    return reply;
}

Answer ScriptedReply::answer() const
{
    // delayMs and neverAnswer are not copied into the Answer, because onRequest acts on them
    // before anything is sent.
    Answer answer{status, headers, body, withoutContentLength};
    answer.dropConnection = dropConnection;
    answer.cutBodyAfter = cutBodyAfter;
    return answer;
}

// m_api keeps a reference to *m_store. This works because m_store is declared, and therefore
// built, before m_api.
FakeBackend::FakeBackend(Transport transport, QObject *parent)
    : QObject(parent), m_transport(transport), m_store(std::make_unique<Store>()),
      m_api(std::make_unique<Api>(*m_store))
{
    m_endpoint = std::make_unique<HttpEndpoint>(
        [this](RecordedRequest request, const ReplyChannel &channel) { onRequest(std::move(request), channel); });
    // A plain-http backend never loads the certificate or key.
    if (m_transport == Transport::Tls) {
        const QSslConfiguration tls = tlsConfiguration();
        m_endpoint->useTls(tls.localCertificate(), tls.privateKey());
    }
}

QSslConfiguration FakeBackend::tlsConfiguration()
{
    // Starting from the default configuration keeps the platform's other settings. Only the
    // identity and the minimum protocol version (TLS 1.2) change.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(QByteArray(certs::serverPem), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(QByteArray(certs::serverKeyPem), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey));
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return configuration;
}

FakeBackend::~FakeBackend() = default;

bool FakeBackend::listen(quint16 port)
{
    // Port 0 lets the system pick a free port. The endpoint returns the bound port, and 0 there
    // counts as failure.
    m_port = m_endpoint->listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeBackend::rootUrl() const
{
    QUrl url;
    url.setScheme(m_transport == Transport::Tls ? u"https"_s : u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(m_port);
    return url;
}

QList<QSslCertificate> FakeBackend::caCertificates()
{
    return QSslCertificate::fromData(QByteArray(certs::caPem), QSsl::Pem);
}

void FakeBackend::scriptNext(const QByteArray &method, const QString &path, const ScriptedReply &reply)
{
    // The method is upper-cased so that scriptNext("get", …) matches. The path is kept as given
    // and later compared exactly with the request's path.
    m_scripts.append(Script{method.toUpper(), path, reply});
}

int FakeBackend::pendingScripts() const
{
    return static_cast<int>(m_scripts.size());
}

void FakeBackend::clearScripts()
{
    m_scripts.clear();
}

QList<RecordedRequest> FakeBackend::requests() const
{
    return m_requests;
}

void FakeBackend::clearRequests()
{
    m_requests.clear();
}

Store &FakeBackend::store()
{
    return *m_store;
}

void FakeBackend::addAccount(const QString &username, const QString &password, const AccountInfo &info)
{
    m_store->addAccount(username, password, info);
}

QString FakeBackend::issueToken(const QString &username)
{
    return m_store->issueToken(username);
}

void FakeBackend::onRequest(RecordedRequest request, const ReplyChannel &channel)
{
    m_requests.append(request);
    Q_EMIT requestReceived(request);

    // Scripts are scanned in the order they were added, so the earlier of two scripts for one
    // route is used first. A script for the same path with another method is skipped.
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        const Script &script = m_scripts.at(i);
        if (script.method != request.method || script.path != request.path)
            continue;
        // The reply is copied before removeAt, which would invalidate the script reference.
        const ScriptedReply reply = script.reply;
        m_scripts.removeAt(i);
        // The request stays recorded but no answer is ever sent, so the client waits until it
        // gives up.
        if (reply.neverAnswer)
            return;
        // Without a context object the delay is ignored and the reply goes out at once. The timer
        // lambda holds the channel and the built Answer by value, because onRequest returns long
        // before it fires.
        if (reply.delayMs > 0 && channel.context()) {
            QTimer::singleShot(reply.delayMs, channel.context(),
                               [channel, answer = reply.answer()] { channel.send(answer); });
            return;
        }
        channel.send(reply.answer());
        return;
    }
    // No script matched, so the stateful Api answers and its changes stay in the Store.
    channel.send(m_api->handle(request));
}

} // namespace fakebackend
