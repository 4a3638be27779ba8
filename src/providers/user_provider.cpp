#include "providers/user_provider.h"

#include "providers/list_notifier.h"
#include "providers/provider_scope.h"
#include "services/base_service.h"
#include "services/user/user_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

UserNotifier::UserNotifier(QObject *parent) : StateNotifier(UserState::loading(), parent)
{
    build();
}

QCoro::Task<void> UserNotifier::build()
{
    QPointer<UserNotifier> self(this);
    const QString stored = base_service::preferences().value(base_service::userKey).toString();
    if (!stored.isEmpty()) {
        try {
            const QByteArray text = stored.toUtf8();
            const json::Document document(std::string_view(text.constData(), std::size_t(text.size())));
            setState(UserState::data(User::fromJson(document.object())));
        } catch (const json::Error &) {
            setState(UserState::error(u"Copie locale de l'utilisateur illisible"_s));
            co_return;
        }
    }
    std::optional<User> user = co_await fetchUser();
    if (self)
        setState(UserState::data(std::move(user)));
}

QCoro::Task<std::optional<User>> UserNotifier::fetchUser()
{
    QPointer<UserNotifier> self(this);
    ApiResponse<User> response = co_await user_service::getUserDetails();
    if (!self)
        co_return std::nullopt;
    if (response.error) {
        setState(UserState::error(*response.error));
        co_return std::nullopt;
    }
    setState(UserState::data(response.data));
    co_return response.data;
}

QCoro::Task<void> UserNotifier::logoutUser()
{
    QPointer<UserNotifier> self(this);
    // The lists of the workshop signed out of are dropped at once, and again once the store is cleared, so that
    // nothing loaded meanwhile with the old token outlives the sign-out; each list loads afresh when next watched.
    ListHolder::resetAll();
    co_await base_service::logout();
    ListHolder::resetAll();
    if (self)
        setState(UserState::data(std::nullopt));
}

UserNotifier &userProvider()
{
    return ProviderScope::root().get<UserNotifier>();
}
