#pragma once

#include "models/api_response.h"
#include "models/measurement.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

namespace measurement_service {

// Records a set of measures for a customer. `body` is the map the form built ("atelier_id", the profile, the
// measures filled as JSON numbers, the notes), sent as it stands; it must be a JSON object.
QCoro::Task<ApiResponse<Measurement>> addMeasurement(int customerId, nlohmann::ordered_json body);

} // namespace measurement_service
