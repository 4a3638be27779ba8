#include "services/catalogue/picture_service.h"

#include "services/api_core.h"

#include <exception>
#include <functional>

namespace picture_service {
namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One GET of `url`, on a connection of its own, without authorisation; nothing when the exchange fails.
QCoro::Task<std::optional<api::Answer>> get(QUrl url)
{
    // A named builder: a lambda made inside the awaited expression would be destroyed twice by this compiler.
    std::function<api::Request(const api::Session &)> build
        = [url](const api::Session &) { return api::pictureRequest(url); };
    try {
        api::Answer answer = co_await api::exchange(api::Needs::Nothing, build);
        co_return answer;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<QByteArray>> fetchPicture(QUrl url)
{
    const QUrl origin = url;
    for (int redirects = 0;; ++redirects) {
        std::optional<api::Answer> answer = co_await get(url);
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
