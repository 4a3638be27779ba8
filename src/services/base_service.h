#pragma once

#include "services/secret_store.h"

#include <QCoroTask>
#include <QSettings>
#include <QString>

#include <memory>

// The stored sign-in state: "token" (in the secret store), "userId", "atelierId", "atelierSlug" and "user"
// (in the preference store). Every reader reads the store each time it is called.
namespace base_service {

inline const QString tokenKey = QStringLiteral("token");
inline const QString userIdKey = QStringLiteral("userId");
inline const QString atelierIdKey = QStringLiteral("atelierId");
inline const QString atelierSlugKey = QStringLiteral("atelierSlug");
inline const QString userKey = QStringLiteral("user");
// Set by a sign-out whose secret could not be removed: no token is read until the next sign-in stores one.
inline const QString signedOutKey = QStringLiteral("signedOut");

// The one preference store of the process (organisation and application "Ourlette").
QSettings &preferences();

// Where the token is kept; the application installs the system's secret store at start-up. Without one, the
// token lives in memory for this run only.
void setSecretStore(std::unique_ptr<SecretStore> store);

QCoro::Task<QString> getToken();
QCoro::Task<int> getAtelierId();
QCoro::Task<QString> getAtelierSlug();
// Removes every key of the preference store and the protected token; sends nothing to the server. When the token
// cannot be removed, one key is left that says signed out.
QCoro::Task<bool> logout();

// Writers for the sign-in screen, each completed (written through) before it returns.
// The token goes to the secret store; when that cannot be used it is kept in memory for this run only and the
// user signs in again at the next start. It is never written in the clear.
QCoro::Task<void> saveToken(QString token);
void saveValue(const QString &key, const QVariant &value);

} // namespace base_service
