/*
 * Records a measurement for a customer from a JSON map of measures supplied by the caller. The
 * body is sent as it stands, once it has been checked to be an object. A status table reads the
 * answer: 200 and 201 share one success handler, and 400 and 404 fall back to fixed texts when the
 * server gives no message.
 */
#include "services/customer/measurement_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace measurement_service {
namespace {

// The answer's "message", or the fallback when it is absent or null.
QString messageOr(json::Object answer, const QString &fallback)
{
    return json::readText(answer, "message").value_or(fallback);
}

} // namespace

QCoro::Task<ApiResponse<Measurement>> addMeasurement(int customerId, nlohmann::ordered_json body)
{
    auto build = [customerId, body](const api::Session &session) {
        // The check runs inside the builder, so an array or scalar body throws json::Error before
        // any request is made.
        if (!body.is_object())
            throw json::Error("the measures must be a map");
        return api::Request{"POST", api::address(u"/customers/"_s + QString::number(customerId) + u"/measurements"_s),
                            api::jsonHeadersWithAccept(session.token), api::JsonBody{body}};
    };
    auto saved = [](ApiResponse<Measurement> &response, json::Object answer) {
        // Takes the object under "measurement", or else the object under "customer", which
        // requiredObject is asked for.
        auto measurement = json::readObjectValue(answer, "measurement");
        if (!measurement)
            measurement = api::requiredObject(answer, "customer");
        response.data = Measurement::fromJson(*measurement);
        response.message = messageOr(answer, u"Mesure enregistrée avec succès."_s);
    };
    api::StatusTable<Measurement> table{
        {200, saved},
        {201, saved},
        {400,
         [](ApiResponse<Measurement> &response, json::Object answer) {
             response.error = messageOr(answer, u"Requête invalide."_s);
         }},
        api::fixedFailure<Measurement>(401, failure::authorisation),
        {404,
         [](ApiResponse<Measurement> &response, json::Object answer) {
             response.error = messageOr(answer, u"Ressource introuvable."_s);
         }},
    };
    co_return co_await api::perform<Measurement>(api::Needs::Token, build, std::move(table));
}

} // namespace measurement_service
