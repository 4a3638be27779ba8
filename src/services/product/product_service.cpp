/*
 * Lists and creates the signed-in workshop's products. Each request is built from the session
 * handed to it, and the status table maps 200 to the decoded product data and 401 to the
 * authorisation failure.
 */
#include "services/product/product_service.h"

#include "services/api_core.h"
#include "support/decimal.h"

using namespace Qt::StringLiterals;

namespace product_service {

QCoro::Task<ApiResponse<QList<Product>>> getProducts()
{
    auto build = [](const api::Session &session) {
        // The workshop id is part of the path; atelier 7 gives /products/7.
        return api::Request{"GET",
                            api::address(u"/products/"_s + QString::number(session.atelierId)),
                            api::tokenHeaders(session.token),
                            {}};
    };
    api::StatusTable<QList<Product>> table{api::listSuccess<Product>(200, "products"),
                                           api::fixedFailure<QList<Product>>(401, failure::authorisation)};
    co_return co_await api::perform<QList<Product>>(api::Needs::TokenAndAtelier, build, std::move(table));
}

QCoro::Task<ApiResponse<Product>> creatProduct(int categoryId, QString name, QString description, QString type,
                                               double price, double stockQuantity)
{
    auto build = [=](const api::Session &session) {
        // The price is formatted once and sent as both cost and selling price. toWire gives plain
        // digits with a point, so 1500 becomes "1500.0" and 12.5 stays "12.5".
        const QString priceText = decimal::toWire(price);
        // The unit is always sent as an empty text, and stock goes through the same toWire
        // formatting, so a stock of 3 is sent as "3.0".
        return api::Request{"POST", api::address(u"/products"_s), api::tokenHeaders(session.token),
                            api::FormBody{{{u"atelier_id"_s, QString::number(session.atelierId)},
                                           {u"category_id"_s, QString::number(categoryId)},
                                           {u"name"_s, name},
                                           {u"description"_s, description},
                                           {u"type"_s, type},
                                           {u"unit"_s, QString()},
                                           {u"cost_price"_s, priceText},
                                           {u"selling_price"_s, priceText},
                                           {u"stock"_s, decimal::toWire(stockQuantity)}}}};
    };
    api::StatusTable<Product> table{api::recordSuccess<Product>(200, "product"),
                                    api::fixedFailure<Product>(401, failure::authorisation)};
    co_return co_await api::perform<Product>(api::Needs::TokenAndAtelier, build, std::move(table));
}

} // namespace product_service
