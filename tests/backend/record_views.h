#pragma once

#include "backend_store.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace fakebackend {

// The nineteen body measures of a measurement, in the order the server sends them.
inline constexpr std::array<const char *, 19> measureKeys{"epaule",
                                                          "longueur_manche",
                                                          "tour_manche",
                                                          "poitrine",
                                                          "sous_sein",
                                                          "tour_taille",
                                                          "hanche",
                                                          "hauteur_poitrine",
                                                          "longueur_devant",
                                                          "ecart_pince",
                                                          "longueur_corsage",
                                                          "longueur_genou",
                                                          "longueur_robe",
                                                          "taille_jupe",
                                                          "longueur_jupe",
                                                          "longueur_pantalon",
                                                          "cuisse",
                                                          "tour_jambe",
                                                          "bas"};

// The list routes, by the key of their answer.
enum class ListRoute {
    Customers, // GET /api/customers/{atelier}           -> "customers"
    Orders, // GET /api/orders/{atelier}                  -> "orders"
    Transactions, // GET /api/transactions/{atelier}      -> "transactions"
    Employees, // GET /api/employees/{atelier}            -> "employees"
    Products, // GET /api/products/{atelier}              -> "products"
    ProductCategories, // GET /api/products/categories/{atelier}   -> "categories"
    Catalogues, // GET /api/catalogues/{atelier}          -> "catalogues"
    ModelCategories, // GET /api/catalogues/model-categorie/{atelier} -> "categories"
};

// Records as the server sends them, nested from the rows of the store. Short-lived: made for one answer (it indexes
// the rows it reads and keeps pointers to them).
class RecordViews
{
public:
    explicit RecordViews(const Store &store);

    Json customer(const Json &row, bool withTransactions = true);
    Json customerBasic(const Json &row);
    Json profile(const Json &row);
    Json measurement(const Json &row);
    Json order(const Json &row, bool withSaleTransaction = true);
    Json orderItem(const Json &row);
    Json transaction(const Json &row, bool withRelated = true);
    Json payment(const Json &row);
    Json employee(const Json &row, bool withTransactions = true);
    Json product(const Json &row);
    Json productCategory(const Json &row);
    Json catalogue(const Json &row);
    Json model(const Json &row);
    Json modelCategory(const Json &row);
    Json modelImage(const Json &row);

    // The sale transaction of an order (the first one not cancelled), or null.
    const Json *saleTransactionOf(qint64 orderId);

    // The whole answer of a list route: {"customers": [...]}, newest first.
    Json listAnswer(ListRoute route, qint64 atelierId);

private:
    const std::vector<const Json *> &children(Table table, const char *key, qint64 parent);

    const Store &m_store;
    std::unordered_map<std::string, std::unordered_map<qint64, std::vector<const Json *>>> m_indexes;
    const std::vector<const Json *> m_none;
};

const char *listKey(ListRoute route);

} // namespace fakebackend
