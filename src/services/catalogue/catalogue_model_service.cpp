/*
 * Sends the create, update, category replacement and delete requests for a catalogue model, one
 * function per request. Each function captures its arguments in a builder lambda that turns the
 * session's token into an api::Request. It pairs that builder with a status table saying how each
 * answer status fills the ApiResponse, and hands both to api::perform with Needs::Token. No
 * function here reads the workshop id: every request names the model or its catalogue directly.
 */
#include "services/catalogue/catalogue_model_service.h"

#include "services/api_core.h"
#include "support/decimal.h"

using namespace Qt::StringLiterals;

namespace catalogue_model_service {
namespace {

// Path of one model: modelId 12 gives "/catalogues/model/12". Update, category replacement and
// delete all use it, so changing it moves all three requests.
QString modelPath(int modelId)
{
    return u"/catalogues/model/"_s + QString::number(modelId);
}

} // namespace

QCoro::Task<ApiResponse<CatalogueModel>> creatCatalogueModel(QList<int> categoryIds, int catalogueId, QString name,
                                                             QString description, double basePrice, double couturePrice,
                                                             QString difficultyLevel, QStringList picturePaths)
{
    // Captures copies of every argument; of the session it reads only the token.
    auto build = [=](const api::Session &session) {
        QList<std::pair<QString, QString>> categories;
        // One form field per category, each named "category_ids[]": ids {3, 5} give two fields
        // with the values "3" and "5", and an empty list sends none.
        for (int id : categoryIds)
            categories.append({u"category_ids[]"_s, QString::number(id)});
        QList<api::FilePart> pictures;
        // Each local path becomes a file part named "media[]", in the order given.
        for (const QString &path : picturePaths)
            pictures.append({u"media[]"_s, path});
        // A multipart POST: the plain fields come first, then the repeated category fields, then
        // the files. Prices go through decimal::toWire rather than QString::number, and "tags" is
        // always sent as an empty field.
        api::Request request{"POST", api::address(u"/catalogues/model"_s), api::multipartHeaders(session.token),
                             api::multipartBody({{u"catalogue_id"_s, QString::number(catalogueId)},
                                                 {u"name"_s, name},
                                                 {u"description"_s, description},
                                                 {u"base_price"_s, decimal::toWire(basePrice)},
                                                 {u"couture_price"_s, decimal::toWire(couturePrice)},
                                                 {u"difficulty_level"_s, difficultyLevel},
                                                 {u"tags"_s, QString()}},
                                                categories, pictures)};
        request.answerInUtf8 = true;
        return request;
    };
    // Success reads the created model under the answer's "model"; a 401 gives the fixed
    // authorisation failure.
    api::StatusTable<CatalogueModel> table{api::recordSuccess<CatalogueModel>(200, "model"),
                                           api::fixedFailure<CatalogueModel>(401, failure::authorisation)};
    co_return co_await api::perform<CatalogueModel>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<CatalogueModel>> updateCatalogueModel(int modelId, QString slug, QString name,
                                                              QString description, double basePrice,
                                                              double couturePrice, QString difficultyLevel)
{
    // A PUT with a form body. Unlike creation, it sends the slug and leaves out the catalogue, the
    // categories and the pictures, which have requests of their own.
    auto build = [=](const api::Session &session) {
        return api::Request{"PUT", api::address(modelPath(modelId)), api::tokenHeaders(session.token),
                            api::FormBody{{{u"name"_s, name},
                                           {u"slug"_s, slug},
                                           {u"description"_s, description},
                                           {u"base_price"_s, decimal::toWire(basePrice)},
                                           {u"couture_price"_s, decimal::toWire(couturePrice)},
                                           {u"difficulty_level"_s, difficultyLevel}}}};
    };
    api::StatusTable<CatalogueModel> table{api::recordSuccess<CatalogueModel>(200, "model"),
                                           api::fixedFailure<CatalogueModel>(401, failure::authorisation)};
    co_return co_await api::perform<CatalogueModel>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> updateCatalogueModelCategories(int modelId, QList<int> categoryIds)
{
    auto build = [=](const api::Session &session) {
        nlohmann::ordered_json body;
        // Sets the key to an empty array first. Without this, an empty categoryIds would leave the
        // whole body null instead of sending "category_ids": [].
        body["category_ids"] = nlohmann::ordered_json::array();
        for (int id : categoryIds)
            body["category_ids"].push_back(id);
        return api::Request{"PUT", api::address(modelPath(modelId) + u"/categories"_s),
                            api::jsonHeadersWithAccept(session.token), api::JsonBody{std::move(body)}};
    };
    // The answer carries no record to read, so the result type is std::monostate.
    api::StatusTable<std::monostate> table{api::messageSuccess<std::monostate>(200),
                                           api::fixedFailure<std::monostate>(401, failure::authorisation)};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> deleteModel(int modelId)
{
    auto build = [modelId](const api::Session &session) {
        return api::Request{"DELETE", api::address(modelPath(modelId)), api::tokenHeaders(session.token), {}};
    };
    // Deletion adds two refusals: a 404 passes on the server's "error" text and a 422 its "errors"
    // text.
    api::StatusTable<std::monostate> table{
        api::messageSuccess<std::monostate>(200), api::fixedFailure<std::monostate>(401, failure::authorisation),
        api::failureText<std::monostate>(404, "error"), api::failureText<std::monostate>(422, "errors")};
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace catalogue_model_service
