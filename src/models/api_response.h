#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The headers of a request, in the order they are sent.
using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// The fixed failure texts of every service operation.
namespace failure {
inline const QString connection = QStringLiteral("Erreur de connexion/communication avec server");
inline const QString authorisation = QStringLiteral("Autorisation requière");
inline const QString generic
    = QStringLiteral("Une erreur s'est produite, assurez-vous des informations saisies et réessayez!");
} // namespace failure

// What the header sets have in common, independent of the data an envelope carries.
struct ApiResponseHeaders
{
    static HeaderList setHeaders();
    static HeaderList setHeadersToken(const QString &token);
};

// The result of every service operation. No error means success, whatever `data` holds.
template<typename T = std::monostate>
struct ApiResponse : ApiResponseHeaders
{
    std::optional<T> data;
    std::optional<QString> error;
    std::optional<QString> message;
    std::optional<QString> token;

    bool ok() const { return !error.has_value(); }
};
