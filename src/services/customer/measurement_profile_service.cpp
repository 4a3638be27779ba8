/*
 * Creates, updates and deletes a customer's measurement profiles, building each JSON request from
 * the token alone. Creation and update share savedProfileTable, so for both a 400 or a 422
 * surfaces the server's "message" as the error. Deletion goes to the profile's "/force" sub-path
 * and reads its answer with a table of its own.
 */
#include "services/customer/measurement_profile_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace measurement_profile_service {
namespace {

api::StatusTable<MeasurementProfile> savedProfileTable()
{
    // Success reads the saved profile under "profile"; unlike deletion, this table has no 404 row.
    return {api::recordSuccess<MeasurementProfile>(200, "profile"),
            api::failureText<MeasurementProfile>(400, "message"),
            api::fixedFailure<MeasurementProfile>(401, failure::authorisation),
            api::failureText<MeasurementProfile>(422, "message")};
}

// profileId 9 gives "/customers/measurement-profiles/9"; update and deletion both build on this
// path.
QString profilePath(int profileId)
{
    return u"/customers/measurement-profiles/"_s + QString::number(profileId);
}

} // namespace

QCoro::Task<ApiResponse<MeasurementProfile>> addMeasurementProfile(int customerId, QString name, QString relation,
                                                                   int birthYear, QString gender, QString notes)
{
    auto build = [=](const api::Session &session) {
        nlohmann::ordered_json body;
        // Numbers are sent as JSON strings: customerId 42 and birthYear 30 go out as "42" and
        // "30".
        body["customer_id"] = std::to_string(customerId);
        body["name"] = name.toStdString();
        body["relation"] = relation.toStdString();
        body["birth_year"] = std::to_string(birthYear);
        body["gender"] = gender.toStdString();
        body["notes"] = notes.toStdString();
        return api::Request{"POST", api::address(u"/customers/measurement-profiles"_s), api::jsonHeaders(session.token),
                            api::JsonBody{std::move(body)}};
    };
    co_return co_await api::perform<MeasurementProfile>(api::Needs::Token, build, savedProfileTable());
}

QCoro::Task<ApiResponse<MeasurementProfile>> updateMeasurementProfile(int profileId, QString name, QString relation,
                                                                      int birthYear, QString gender, QString notes)
{
    auto build = [=](const api::Session &session) {
        // The update body is the creation body without customer_id, since the path names the
        // profile.
        nlohmann::ordered_json body;
        body["name"] = name.toStdString();
        body["relation"] = relation.toStdString();
        body["birth_year"] = std::to_string(birthYear);
        body["gender"] = gender.toStdString();
        body["notes"] = notes.toStdString();
        return api::Request{"PUT", api::address(profilePath(profileId)), api::jsonHeaders(session.token),
                            api::JsonBody{std::move(body)}};
    };
    co_return co_await api::perform<MeasurementProfile>(api::Needs::Token, build, savedProfileTable());
}

QCoro::Task<ApiResponse<>> deleteMeasurementProfile(int profileId)
{
    auto build = [profileId](const api::Session &session) {
        // Deletion targets "/force" below the profile and sends JSON headers with an empty body.
        return api::Request{
            "DELETE", api::address(profilePath(profileId) + u"/force"_s), api::jsonHeaders(session.token), {}};
    };
    // Deletion answers a 400 and a 404 with the server's "message"; a 422 has no row here.
    api::StatusTable<std::monostate> table{api::messageSuccess<std::monostate>(200),
                                           api::failureText<std::monostate>(400, "message"),
                                           api::fixedFailure<std::monostate>(401, failure::authorisation),
                                           api::failureText<std::monostate>(404, "message")};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace measurement_profile_service
