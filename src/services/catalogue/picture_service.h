#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include <optional>

// The pictures of the server (model pictures), fetched without authorisation, each on a connection of its own and
// asked for once: a connection that breaks ends the fetch with a failure, never with a second request.
namespace picture_service {

// How many redirects a picture's address may go through.
inline constexpr int maxRedirects = 10;

// The bytes of the picture at `url`: the body of a 200 answer that is not empty. A redirect (301, 302, 303, 307,
// 308) is followed with a new GET when it stays on the scheme, host and port of `url`; one elsewhere, one past
// maxRedirects, any other answer or a failed exchange give nothing. Never throws.
QCoro::Task<std::optional<QByteArray>> fetchPicture(QUrl url);

} // namespace picture_service
