/*
 * Signs in and out against the server through api::perform. Sign-in needs no stored session and
 * sends plain headers, and its 200 entry reads the user and the optional token itself. Sign-out
 * needs only the stored token and expects no data back.
 */
#include "services/user/auth_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace auth_service {

QCoro::Task<ApiResponse<User>> login(QString username, QString password)
{
    auto build = [username, password](const api::Session &) {
        return api::Request{"POST", api::address(u"/login"_s), api::plainHeaders(),
                            api::FormBody{{{u"username"_s, username}, {u"password"_s, password}}}};
    };
    api::StatusTable<User> table{
        {200,
         [](ApiResponse<User> &response, json::Object answer) {
             auto user = json::readObjectValue(answer, "user");
             if (!user)
                 throw json::Error("user expected");
             User signedIn = User::fromJson(*user);
             // The stored sign-in state needs the user's id and its workshop's id.
             if (!signedIn.id || !signedIn.atelier || !signedIn.atelier->id) {
                 // A user that decodes but lacks these ids yields the generic failure with data
                 // left empty, so a partial sign-in never comes back.
                 response.error = failure::generic;
                 return;
             }
             response.data = std::move(signedIn);
             // A 200 answer without a token still keeps the user; response.token is set only when
             // the text is present.
             if (auto token = json::readText(answer, "token"))
                 response.token = *token;
         }},
        api::failureText<User>(401, "error"),
        api::failureText<User>(403, "error"),
        api::fieldFailure<User>(422),
    };
    co_return co_await api::perform<User>(api::Needs::Nothing, build, std::move(table));
}

QCoro::Task<ApiResponse<>> logoutUser()
{
    auto build = [](const api::Session &session) {
        return api::Request{"POST", api::address(u"/logout"_s), api::tokenHeaders(session.token), {}};
    };
    api::StatusTable<std::monostate> table{api::success<std::monostate>(200, nullptr),
                                           api::fieldFailure<std::monostate>(422)};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace auth_service
