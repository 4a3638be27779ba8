#pragma once

#include "models/user.h"
#include "providers/async_value.h"

#include <QCoroTask>

#include <optional>

using UserState = AsyncValue<std::optional<User>>;

// The signed-in user: the stored copy at first, then the server's.
class UserNotifier final : public StateNotifier<UserState>
{
    Q_OBJECT
public:
    // Starts the first load at once.
    explicit UserNotifier(QObject *parent = nullptr);

    // Reads the current user from the server and publishes it (or the error text); returns it, or no user.
    QCoro::Task<std::optional<User>> fetchUser();
    // Clears the stored sign-in state and publishes no user. Sends nothing to the server.
    QCoro::Task<void> logoutUser();

private:
    QCoro::Task<void> build();
};

// The application-wide user holder, created on first use.
UserNotifier &userProvider();
