/*
 * Fetches and creates the signed-in workshop's product categories through api::perform. Each
 * function builds its request from the session it is handed, and a status table decides how each
 * answer status is read into the ApiResponse.
 */
#include "services/product/product_category_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace product_category_service {

QCoro::Task<ApiResponse<QList<ProductCategorie>>> getCategories()
{
    // The workshop id comes from the session passed to the lambda, so the path is built when
    // perform runs; atelier 7 gives /products/categories/7.
    auto build = [](const api::Session &session) {
        return api::Request{"GET",
                            api::address(u"/products/categories/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    api::StatusTable<QList<ProductCategorie>> table{
        api::listSuccess<ProductCategorie>(200, "categories"),
        api::fixedFailure<QList<ProductCategorie>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<ProductCategorie>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<ProductCategorie>> addProductCategory(QString name, QString description)
{
    // Name and description are captured by copy, and here the workshop id travels in the form body
    // rather than in the path.
    auto build = [=](const api::Session &session) {
        return api::Request{"POST", api::address(u"/products/categories"_s), api::tokenHeaders(session.token),
                            api::FormBody{{{u"atelier_id"_s, QString::number(session.atelierId)},
                                           {u"name"_s, name},
                                           {u"description"_s, description}}}};
    };
    // Besides 401, a 404 reads its failure text from "error" and a 422 reads it from "errors".
    api::StatusTable<ProductCategorie> table{api::recordSuccess<ProductCategorie>(200, "category"),
                                             api::fixedFailure<ProductCategorie>(401, failure::authorisation),
                                             api::failureText<ProductCategorie>(404, "error"),
                                             api::failureText<ProductCategorie>(422, "errors")};
    co_return co_await api::perform<ProductCategorie>(api::Needs::TokenAndAtelier, build, std::move(table));
}

} // namespace product_category_service
