#include "services/catalogue/picture_service.h"

#include "services/api_core.h"
#include "services/http_exchange.h"
#include "services/signal_awaiter.h"

#include <memory>

namespace picture_service {
namespace {

// Room set aside at once for a picture whose length is announced; a longer one grows as it arrives.
constexpr qint64 maxReservedPicture = qint64(64) << 20;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Fetched
{
    int status = 0;
    QByteArray location;
    QByteArray body;
};

// One GET of `url`, on a connection of its own; nothing when the exchange fails.
QCoro::Task<std::optional<Fetched>> get(QUrl url)
{
    std::unique_ptr<api::HttpExchange, void (*)(api::HttpExchange *)> http(
        new api::HttpExchange("GET", std::move(url), {}), [](api::HttpExchange *done) { done->deleteLater(); });
    // The cap on a picture's answer belongs to this request.
    QByteArray body;
    QObject::connect(http.get(), &api::HttpExchange::bodyReceived, http.get(),
                     [&body, exchange = http.get()](const QByteArray &piece) {
                         const qint64 announced = exchange->announcedLength();
                         if (body.isEmpty() && announced > 0 && announced <= maxReservedPicture)
                             body.reserve(qsizetype(announced));
                         body += piece;
                     });
    http->start(); // every outcome is reported from the event loop, after the wait below is set up
    co_await nextEmission(http.get(), &api::HttpExchange::finished);
    if (http->failure() != api::HttpExchange::Failure::None)
        co_return std::nullopt;
    co_return Fetched{http->status(), http->header("Location"), std::move(body)};
}

} // namespace

QCoro::Task<std::optional<QByteArray>> fetchPicture(QUrl url)
{
    const api::RequestUnderWay underWay;
    const QUrl origin = url;
    for (int redirects = 0;; ++redirects) {
        std::optional<Fetched> answer = co_await get(url);
        if (!answer)
            co_return std::nullopt;
        if (answer->status == 200) {
            if (answer->body.isEmpty())
                co_return std::nullopt;
            co_return std::move(answer->body);
        }
        if (!isRedirect(answer->status) || answer->location.isEmpty() || redirects == maxRedirects)
            co_return std::nullopt;
        // Never to another scheme, host or port: the picture's address was checked to stay on the server.
        const QUrl next = url.resolved(QUrl::fromEncoded(answer->location, QUrl::TolerantMode));
        if (!api::sameOrigin(next, origin))
            co_return std::nullopt;
        url = next;
    }
}

} // namespace picture_service
