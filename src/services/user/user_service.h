/*
 * Declares the calls that fetch the signed-in user and change its password.
 */
#pragma once

#include "models/api_response.h"
#include "models/user.h"

#include <QCoroTask>

namespace user_service {

QCoro::Task<ApiResponse<User>> getUserDetails();
QCoro::Task<ApiResponse<>> changePassword(QString currentPassword, QString newPassword, QString confirmation);

} // namespace user_service
