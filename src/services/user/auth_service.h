#pragma once

#include "models/api_response.h"
#include "models/user.h"

#include <QCoroTask>

namespace auth_service {

// Signs in; on success `data` holds the user (with its workshop) and `token` the bearer token.
QCoro::Task<ApiResponse<User>> login(QString username, QString password);
// Ends the sign-in on the server; the stored state is left to UserNotifier::logoutUser.
QCoro::Task<ApiResponse<>> logoutUser();

} // namespace auth_service
