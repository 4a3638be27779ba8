/*
 * Fetches and creates the model categories of the signed-in workshop. Both functions build their
 * request from the session's token and workshop id, so both run with Needs::TokenAndAtelier. Each
 * hands api::perform a status table that reads the list under "categories" or the created record
 * under "category".
 */
#include "services/catalogue/model_category_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace model_category_service {

QCoro::Task<ApiResponse<QList<CatalogueModelCategory>>> getModelCategories()
{
    auto build = [](const api::Session &session) {
        // The workshop id ends the path: atelierId 7 gives "/catalogues/model-categorie/7".
        return api::Request{"GET",
                            api::address(u"/catalogues/model-categorie/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    api::StatusTable<QList<CatalogueModelCategory>> table{
        api::listSuccess<CatalogueModelCategory>(200, "categories"),
        api::fixedFailure<QList<CatalogueModelCategory>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<CatalogueModelCategory>>(api::Needs::TokenAndAtelier, build,
                                                                   std::move(table));
}

QCoro::Task<ApiResponse<CatalogueModelCategory>> addModelCategory(QString name, QString description)
{
    auto build = [=](const api::Session &session) {
        // Creation sends the workshop as the "atelier_id" form field instead of in the path.
        return api::Request{"POST", api::address(u"/catalogues/model-categorie"_s), api::tokenHeaders(session.token),
                            api::FormBody{{{u"atelier_id"_s, QString::number(session.atelierId)},
                                           {u"name"_s, name},
                                           {u"description"_s, description}}}};
    };
    // A 404 passes on the server's "error" text and a 422 its "errors" text; the listing has
    // neither row.
    api::StatusTable<CatalogueModelCategory> table{
        api::recordSuccess<CatalogueModelCategory>(200, "category"),
        api::fixedFailure<CatalogueModelCategory>(401, failure::authorisation),
        api::failureText<CatalogueModelCategory>(404, "error"),
        api::failureText<CatalogueModelCategory>(422, "errors")};
    co_return co_await api::perform<CatalogueModelCategory>(api::Needs::TokenAndAtelier, build, std::move(table));
}

} // namespace model_category_service
