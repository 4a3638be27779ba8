/*
 * Builds the nested JSON records the server sends out of the flat rows of a Store. Each view
 * copies a row and attaches the rows that refer to it, found through children(). children()
 * builds, once per table and key, an index from that key's integer value to pointers at the
 * matching rows. Views call each other, and their flags stop the nesting from looping back. A
 * customer's transactions leave out their related record. An order's sale transaction is built
 * without its own related record. listAnswer picks the table for a route and emits one atelier's
 * rows in reverse index order. The indexes point into the store, so the store must not change
 * while a RecordViews is in use.
 */
#include "record_views.h"

namespace fakebackend {

namespace {

// Copies every key except the listed ones; listed keys absent from the row are simply ignored.
Json copyWithout(const Json &row, std::initializer_list<const char *> dropped)
{
    Json out = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        bool drop = false;
        for (const char *key : dropped)
            drop = drop || it.key() == key;
        if (!drop)
            out[it.key()] = it.value();
    }
    return out;
}

// Every row passed here must carry an integer "id"; get<qint64> throws on any other type.
qint64 idOf(const Json &row)
{
    return row["id"].get<qint64>();
}

// A row with no "is_canceled" counts as not cancelled, because value() falls back to 0.
bool isOrderSale(const Json &transaction)
{
    return transaction.value("related_type", Json()) == "Order" && transaction.value("category", Json()) == "sale"
        && transaction.value("is_canceled", 0) == 0;
}

} // namespace

// Both category routes share the key "categories"; "" comes back only for a value outside the
// enum.
const char *listKey(ListRoute route)
{
    switch (route) {
    case ListRoute::Customers:
        return "customers";
    case ListRoute::Orders:
        return "orders";
    case ListRoute::Transactions:
        return "transactions";
    case ListRoute::Employees:
        return "employees";
    case ListRoute::Products:
        return "products";
    case ListRoute::ProductCategories:
    case ListRoute::ModelCategories:
        return "categories";
    case ListRoute::Catalogues:
        return "catalogues";
    }
    return "";
}

RecordViews::RecordViews(const Store &store) : m_store(store) { }

// The index name is the table number, a colon and the key. The first call scans the whole table
// once, skipping rows whose key is missing or not an integer. Later calls only look up the map.
// References returned earlier stay valid when later calls add indexes, since unordered_map keeps
// its elements in place; nested views rely on this while iterating. An unknown parent gets the
// shared empty m_none.
const std::vector<const Json *> &RecordViews::children(Table table, const char *key, qint64 parent)
{
    const std::string name = std::to_string(static_cast<int>(table)) + ':' + key;
    auto found = m_indexes.find(name);
    if (found == m_indexes.end()) {
        auto &index = m_indexes[name];
        for (const auto &[id, row] : m_store.rows(table)) {
            const auto it = row.find(key);
            if (it != row.end() && it->is_number_integer())
                index[it->get<qint64>()].push_back(&row);
        }
        // Looks the name up again to get an iterator to the index just built.
        found = m_indexes.find(name);
    }
    const auto it = found->second.find(parent);
    return it == found->second.end() ? m_none : it->second;
}

Json RecordViews::customerBasic(const Json &row)
{
    return copyWithout(row, {"atelier_id"});
}

// With transactions, each order of the customer contributes its transactions, in index order,
// built without related records. The related_type check drops Employee transactions whose
// related_id happens to equal the order id.
Json RecordViews::customer(const Json &row, bool withTransactions)
{
    Json out = row;
    Json profiles = Json::array();
    for (const Json *profileRow : children(Table::MeasurementProfiles, "customer_id", idOf(row)))
        profiles.push_back(profile(*profileRow));
    out["measurement_profiles"] = std::move(profiles);
    if (withTransactions) {
        Json transactions = Json::array();
        for (const Json *orderRow : children(Table::Orders, "customer_id", idOf(row))) {
            for (const Json *t : children(Table::Transactions, "related_id", idOf(*orderRow))) {
                if (t->value("related_type", Json()) == "Order")
                    transactions.push_back(transaction(*t, false));
            }
        }
        out["transactions"] = std::move(transactions);
    }
    return out;
}

Json RecordViews::profile(const Json &row)
{
    Json out = row;
    Json measurements = Json::array();
    for (const Json *m : children(Table::Measurements, "measurement_profile_id", idOf(row)))
        measurements.push_back(measurement(*m));
    out["measurements"] = std::move(measurements);
    return out;
}

// Emits a fixed key set in a fixed order: ids, the nineteen measures, notes and created_at. Keys
// missing from the row come out as null, and any other keys of the row are left out.
Json RecordViews::measurement(const Json &row)
{
    Json out = Json::object();
    for (const char *key : {"id", "customer_id", "measurement_profile_id", "atelier_id"})
        out[key] = row.value(key, Json());
    for (const char *key : measureKeys)
        out[key] = row.value(key, Json());
    out["notes"] = row.value("notes", Json());
    out["created_at"] = row.value("created_at", Json());
    return out;
}

Json RecordViews::orderItem(const Json &row)
{
    return copyWithout(row, {"order_id"});
}

const Json *RecordViews::saleTransactionOf(qint64 orderId)
{
    // The first non-cancelled Order sale in index order wins; later ones are ignored.
    for (const Json *t : children(Table::Transactions, "related_id", orderId)) {
        if (isOrderSale(*t))
            return t;
    }
    return nullptr;
}

Json RecordViews::order(const Json &row, bool withSaleTransaction)
{
    Json out = row;
    const qint64 id = idOf(row);
    // A missing customer_id looks up id 0. A customer that is not found gives a null "customer".
    const Json *customerRow = m_store.find(Table::Customers, row.value("customer_id", qint64(0)));
    out["customer"] = customerRow ? customerBasic(*customerRow) : Json();
    Json items = Json::array();
    for (const Json *item : children(Table::OrderItems, "order_id", id))
        items.push_back(orderItem(*item));
    out["order_items"] = std::move(items);
    Json costs = Json::array();
    for (const Json *cost : children(Table::OrderCosts, "order_id", id))
        costs.push_back(copyWithout(*cost, {"order_id"}));
    out["order_costs"] = std::move(costs);
    Json statuts = Json::array();
    for (const Json *statut : children(Table::OrderStatuts, "order_id", id))
        statuts.push_back(copyWithout(*statut, {"order_id"}));
    out["order_statuts"] = std::move(statuts);
    if (withSaleTransaction) {
        const Json *sale = saleTransactionOf(id);
        out["sale_transaction"] = sale ? transaction(*sale, false) : Json();
    }
    return out;
}

Json RecordViews::payment(const Json &row)
{
    return copyWithout(row, {"transaction_id"});
}

// Each item embeds its product, with the product's category. A non-integer related_id counts as 0.
// Related types other than Order and Employee leave "related" null. A related order carries its
// sale transaction, built without related records, so nesting stops after two levels.
Json RecordViews::transaction(const Json &row, bool withRelated)
{
    Json out = row;
    const qint64 id = idOf(row);
    Json items = Json::array();
    for (const Json *item : children(Table::TransactionItems, "transaction_id", id)) {
        Json itemOut = *item;
        const Json *productRow = m_store.find(Table::Products, item->value("product_id", qint64(0)));
        itemOut["product"] = productRow ? product(*productRow) : Json();
        items.push_back(std::move(itemOut));
    }
    out["transaction_items"] = std::move(items);
    Json payments = Json::array();
    for (const Json *p : children(Table::Payments, "transaction_id", id))
        payments.push_back(payment(*p));
    out["payments"] = std::move(payments);
    if (withRelated) {
        Json related;
        const Json relatedType = row.value("related_type", Json());
        const qint64 relatedId
            = row.value("related_id", Json()).is_number_integer() ? row["related_id"].get<qint64>() : 0;
        if (relatedType == "Order") {
            if (const Json *orderRow = m_store.find(Table::Orders, relatedId))
                related = order(*orderRow, true);
        } else if (relatedType == "Employee") {
            if (const Json *employeeRow = m_store.find(Table::Employees, relatedId))
                related = employee(*employeeRow, false);
        }
        out["related"] = std::move(related);
    }
    return out;
}

Json RecordViews::employee(const Json &row, bool withTransactions)
{
    Json out = row;
    if (withTransactions) {
        Json transactions = Json::array();
        // Employee transactions are matched by related_id and then by type, because order and
        // employee ids share the related_id column.
        for (const Json *t : children(Table::Transactions, "related_id", idOf(row))) {
            if (t->value("related_type", Json()) == "Employee")
                transactions.push_back(transaction(*t, false));
        }
        out["transactions"] = std::move(transactions);
    }
    return out;
}

Json RecordViews::productCategory(const Json &row)
{
    return row;
}

Json RecordViews::product(const Json &row)
{
    Json out = row;
    // A non-integer category_id looks up id 0, and a null "category" results when nothing is
    // found.
    const Json *category
        = m_store.find(Table::ProductCategories,
                       row.value("category_id", Json()).is_number_integer() ? row["category_id"].get<qint64>() : 0);
    out["category"] = category ? productCategory(*category) : Json();
    return out;
}

Json RecordViews::modelCategory(const Json &row)
{
    return row;
}

Json RecordViews::modelImage(const Json &row)
{
    return row;
}

Json RecordViews::model(const Json &row)
{
    // The "category_ids" list is replaced by the categories it names, and ids not found are
    // skipped. For ids [4, 9] with 9 missing, "categories" is [category 4] and "category" is
    // category 4. Each id must be an integer.
    Json out = copyWithout(row, {"category_ids"});
    Json categories = Json::array();
    if (row.contains("category_ids")) {
        for (const Json &categoryId : row["category_ids"]) {
            if (const Json *category = m_store.find(Table::ModelCategories, categoryId.get<qint64>()))
                categories.push_back(modelCategory(*category));
        }
    }
    out["category"] = categories.empty() ? Json() : categories.front();
    out["categories"] = std::move(categories);
    Json images = Json::array();
    for (const Json *image : children(Table::ModelImages, "model_id", idOf(row)))
        images.push_back(modelImage(*image));
    out["images"] = std::move(images);
    return out;
}

Json RecordViews::catalogue(const Json &row)
{
    Json out = row;
    Json models = Json::array();
    // CatalogueModels rows are turned into models through model(), keyed by catalogue_id.
    for (const Json *modelRow : children(Table::CatalogueModels, "catalogue_id", idOf(row)))
        models.push_back(model(*modelRow));
    out["models"] = std::move(models);
    return out;
}

Json RecordViews::listAnswer(ListRoute route, qint64 atelierId)
{
    // Every route case below sets the table; the initial value is never used.
    Table table = Table::Customers;
    switch (route) {
    case ListRoute::Customers:
        table = Table::Customers;
        break;
    case ListRoute::Orders:
        table = Table::Orders;
        break;
    case ListRoute::Transactions:
        table = Table::Transactions;
        break;
    case ListRoute::Employees:
        table = Table::Employees;
        break;
    case ListRoute::Products:
        table = Table::Products;
        break;
    case ListRoute::ProductCategories:
        table = Table::ProductCategories;
        break;
    case ListRoute::Catalogues:
        table = Table::Catalogues;
        break;
    case ListRoute::ModelCategories:
        table = Table::ModelCategories;
        break;
    }
    Json list = Json::array();
    const auto &rows = children(table, "atelier_id", atelierId);
    // Walks the atelier's index backwards, so rows the store yields as 1, 2, 3 are listed 3, 2, 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const Json &row = **it;
        switch (route) {
        case ListRoute::Customers:
            list.push_back(customer(row));
            break;
        case ListRoute::Orders:
            list.push_back(order(row));
            break;
        case ListRoute::Transactions:
            list.push_back(transaction(row));
            break;
        case ListRoute::Employees:
            list.push_back(employee(row));
            break;
        case ListRoute::Products:
            list.push_back(product(row));
            break;
        case ListRoute::ProductCategories:
            list.push_back(productCategory(row));
            break;
        case ListRoute::Catalogues:
            list.push_back(catalogue(row));
            break;
        case ListRoute::ModelCategories:
            list.push_back(modelCategory(row));
            break;
        }
    }
    Json answer = Json::object();
    // Both category routes answer as {"categories": [...]}.
    answer[listKey(route)] = std::move(list);
    return answer;
}

} // namespace fakebackend
