/*
 * Uploads pictures to an existing model and deletes one picture by its id. The upload is a
 * multipart POST whose only plain field is the model id, with one "media[]" file part per path.
 * The deletion is a DELETE with no body. Both run with the token alone.
 */
#include "services/catalogue/model_image_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace model_image_service {

QCoro::Task<ApiResponse<>> creatModelImages(int modelId, QStringList picturePaths)
{
    auto build = [=](const api::Session &session) {
        QList<api::FilePart> pictures;
        for (const QString &path : picturePaths)
            pictures.append({u"media[]"_s, path});
        api::Request request{"POST", api::address(u"/catalogues/model-image"_s), api::multipartHeaders(session.token),
                             api::multipartBody({{u"model_id"_s, QString::number(modelId)}}, {}, pictures)};
        request.answerInUtf8 = true;
        return request;
    };
    api::StatusTable<std::monostate> table{
        api::messageSuccess<std::monostate>(200),
        api::fixedFailure<std::monostate>(401, failure::authorisation),
        {422,
         [](ApiResponse<> &response, json::Object answer) {
             if (auto message = json::readText(answer, "message"))
                 response.message = *message;
             response.error = api::textUnder(answer, "errors");
         }},
    };
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> deleteModelImage(int imageId)
{
    auto build = [imageId](const api::Session &session) {
        return api::Request{"DELETE",
                            api::address(u"/catalogues/model-image/"_s + QString::number(imageId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    // Deletion refuses with the server's 404 "error" and 422 "errors" texts, as model deletion
    // does.
    api::StatusTable<std::monostate> table{
        api::messageSuccess<std::monostate>(200), api::fixedFailure<std::monostate>(401, failure::authorisation),
        api::failureText<std::monostate>(404, "error"), api::failureText<std::monostate>(422, "errors")};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace model_image_service
