/*
 * Builds the request header lists, each asking for a JSON answer.
 */
#include "models/api_response.h"

HeaderList ApiResponseHeaders::setHeaders()
{
    return {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
}

HeaderList ApiResponseHeaders::setHeadersToken(const QString &token)
{
    // Accept comes first; the token is sent as UTF-8 after "Bearer ".
    return {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
            {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()}};
}
