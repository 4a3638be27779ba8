/*
 * Lists, creates, updates and deletes the signed-in workshop's catalogues. Each function builds an
 * api::Request from the session inside a lambda and lets api::perform run it against a status
 * table. The three changing requests share changeTable, so their 401, 404 and 422 handling stays
 * alike. Listing and creation read the workshop id from the session and so ask for
 * Needs::TokenAndAtelier. Update and delete name the catalogue by id and need only the token.
 */
#include "services/catalogue/catalogue_service.h"

#include "services/api_core.h"

using namespace Qt::StringLiterals;

namespace catalogue_service {
namespace {

// Catalogue changes pass on the server's "error" for 404 and its "errors" text for 422.
template<typename T>
api::StatusTable<T> changeTable(api::Row<T> success)
{
    // The caller's success row comes first, followed by the three shared refusal rows.
    return {std::move(success), api::fixedFailure<T>(401, failure::authorisation), api::failureText<T>(404, "error"),
            api::failureText<T>(422, "errors")};
}

} // namespace

QCoro::Task<ApiResponse<QList<Catalogue>>> getCatalogues()
{
    // The workshop id ends the path: atelierId 7 gives "/catalogues/7".
    auto build = [](const api::Session &session) {
        return api::Request{"GET",
                            api::address(u"/catalogues/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    // Success reads a list of catalogues under "catalogues".
    api::StatusTable<QList<Catalogue>> table{api::listSuccess<Catalogue>(200, "catalogues"),
                                             api::fixedFailure<QList<Catalogue>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<Catalogue>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Catalogue>> addCatalogue(QString name, QString description)
{
    // The workshop goes out as the "atelier_id" form field, which is why creation needs the
    // workshop as well as the token.
    auto build = [=](const api::Session &session) {
        return api::Request{"POST", api::address(u"/catalogues"_s), api::tokenHeaders(session.token),
                            api::FormBody{{{u"atelier_id"_s, QString::number(session.atelierId)},
                                           {u"name"_s, name},
                                           {u"description"_s, description}}}};
    };
    api::StatusTable<Catalogue> table = changeTable(api::recordSuccess<Catalogue>(200, "catalogue"));
    co_return co_await api::perform<Catalogue>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Catalogue>> updateCatalogue(int catalogueId, QString name, QString description)
{
    auto build = [=](const api::Session &session) {
        return api::Request{"PUT", api::address(u"/catalogues/"_s + QString::number(catalogueId)),
                            api::tokenHeaders(session.token),
                            api::FormBody{{{u"name"_s, name}, {u"description"_s, description}}}};
    };
    api::StatusTable<Catalogue> table = changeTable(api::recordSuccess<Catalogue>(200, "catalogue"));
    co_return co_await api::perform<Catalogue>(api::Needs::Token, build, std::move(table));
}

QCoro::Task<ApiResponse<>> deleteCatalogue(int catalogueId)
{
    auto build = [catalogueId](const api::Session &session) {
        // A DELETE to the catalogue's "/delete" sub-path rather than to its own address:
        // catalogueId 4 gives "/catalogues/4/delete".
        return api::Request{"DELETE",
                            api::address(u"/catalogues/"_s + QString::number(catalogueId) + u"/delete"_s),
                            api::tokenHeaders(session.token),
                            {}};
    };
    // The same refusals as the other changes, but success carries no catalogue.
    api::StatusTable<std::monostate> table = changeTable(api::messageSuccess<std::monostate>(200));
    co_return co_await api::perform<std::monostate>(api::Needs::Token, build, std::move(table));
}

} // namespace catalogue_service
