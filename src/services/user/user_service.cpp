/*
 * Reads the signed-in user's details and changes its password. Both requests need only the stored
 * token, not a workshop id.
 */
#include "services/user/user_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace user_service {

QCoro::Task<ApiResponse<User>> getUserDetails()
{
    auto build = [](const api::Session &session) {
        return api::Request{"GET", api::address(u"/user"_s), api::tokenHeaders(session.token), {}};
    };
    // A 200 answer without a "user" object throws json::Error instead of giving an empty user.
    auto readUser = [](json::Object answer) {
        auto user = json::readObjectValue(answer, "user");
        if (!user)
            throw json::Error("user expected");
        return User::fromJson(*user);
    };
    api::StatusTable<User> table{api::success<User>(200, readUser, false),
                                 api::fixedFailure<User>(401, failure::authorisation)};
    co_return co_await api::perform<User>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> changePassword(QString currentPassword, QString newPassword, QString confirmation)
{
    // The three password texts are captured by copy and sent as form fields.
    auto build = [currentPassword, newPassword, confirmation](const api::Session &session) {
        return api::Request{"POST", api::address(u"/user/change-password"_s), api::tokenHeaders(session.token),
                            api::FormBody{{{u"current_password"_s, currentPassword},
                                           {u"new_password"_s, newPassword},
                                           {u"new_password confirmation"_s, confirmation}}}};
    };
    // On 401 and 403 the failure text comes from "message", where sign-in reads "error"; a 422
    // goes to the per-field failure reading.
    api::StatusTable<std::monostate> table{
        api::success<std::monostate>(200, nullptr), api::failureText<std::monostate>(401, "message"),
        api::failureText<std::monostate>(403, "message"), api::fieldFailure<std::monostate>(422)};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace user_service
