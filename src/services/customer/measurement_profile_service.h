#pragma once

#include "models/api_response.h"
#include "models/measurement_profile.h"

#include <QCoroTask>

// The people measured for a customer.
namespace measurement_profile_service {

// `birthYear` carries the person's age, as the screens keep it.
QCoro::Task<ApiResponse<MeasurementProfile>> addMeasurementProfile(int customerId, QString name, QString relation,
                                                                   int birthYear, QString gender, QString notes);
QCoro::Task<ApiResponse<MeasurementProfile>> updateMeasurementProfile(int profileId, QString name, QString relation,
                                                                      int birthYear, QString gender, QString notes);
QCoro::Task<ApiResponse<>> deleteMeasurementProfile(int profileId);

} // namespace measurement_profile_service
