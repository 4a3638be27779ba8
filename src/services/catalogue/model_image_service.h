#pragma once

#include "models/api_response.h"

#include <QCoroTask>
#include <QStringList>

namespace model_image_service {

// Adds pictures (paths of local files, uploaded as they are) to a model. An unreadable picture fails the whole
// upload before anything is sent. A refusal (422) carries both the server's message and its error text.
QCoro::Task<ApiResponse<>> creatModelImages(int modelId, QStringList picturePaths);
QCoro::Task<ApiResponse<>> deleteModelImage(int imageId);

} // namespace model_image_service
