// Orders against the fake back-end.

#include "service_checks.h"
#include "service_test_case.h"
#include "services/base_service.h"
#include "services/customer/customer_service.h"
#include "services/order/order_service.h"

using namespace Qt::StringLiterals;
using namespace servicetest;

namespace {

// Routes of the order operations for the status tables; the "/4" on getOrders is the workshop id
// that signIn sets.
QMap<QString, Call> orderCalls()
{
    return {
        {u"getOrders"_s, {"GET", u"/api/orders/4"_s, runs<QList<Order>>(&order_service::getOrders)}},
        {u"addOrder"_s, {"POST", u"/api/orders"_s, runs<Order>([] {
                             // Customer 12, a low-priority order with total cost 0, empty item and
                             // cost lists and an empty note.
                             return order_service::addOrder(12, u"01/03/2025"_s, u"low"_s, 0,
                                                            nlohmann::ordered_json::array(),
                                                            nlohmann::ordered_json::array(), u""_s);
                         })}},
        {u"changeOrderStatut"_s, {"POST", u"/api/orders/30/change-statut"_s, runs<std::monostate>([] {
                                      // The status change goes as a POST to the "change-statut"
                                      // route, not a PUT.
                                      return order_service::changeOrderStatut(30, u"completed"_s, u""_s);
                                  })}},
    };
}

} // namespace

class OrderServicesTest : public testsupport::ServiceTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Rows follow the same pattern as the finance tables: each scripted reply is paired with the
    // envelope expected from it.
    void statusTables_data()
    {
        statusColumns();
        using namespace failure;

        // A cost amount sent as the text "500.00" is read.
        successRow(u"getOrders"_s, R"({"orders":[{"id":30,"order_costs":[{"amount":"500.00"}]}]})", none, true);
        successRow(u"getOrders"_s, R"({"orders":[]})", none, true);
        failureRow(u"getOrders"_s, 200, R"({"orders":null})", connection);
        // Orders keyed by id in an object, instead of an array, count as a malformed answer.
        failureRow(u"getOrders"_s, 200, R"({"orders":{"30":{}}})", connection);
        // A cost amount sent as a number spoils the whole list.
        failureRow(u"getOrders"_s, 200, R"({"orders":[{"id":30},{"id":31,"order_costs":[{"amount":500}]}]})",
                   connection);
        failureRow(u"getOrders"_s, 401, "{}", authorisation);
        // A 500 gives the generic error.
        failureRow(u"getOrders"_s, 500, "{}", generic);

        successRow(u"addOrder"_s, R"({"order":{"id":30,"order_number":"CMD-30"},"message":"Commande créée"})",
                   u"Commande créée"_s, true);
        // The messages of a 400 and a 404 are passed through; a 422 message becomes the generic
        // error.
        failureRow(u"addOrder"_s, 400, R"({"message":"Client inconnu"})", u"Client inconnu"_s);
        failureRow(u"addOrder"_s, 404, R"({"message":"Client introuvable"})", u"Client introuvable"_s);
        failureRow(u"addOrder"_s, 401, "{}", authorisation);
        failureRow(u"addOrder"_s, 422, R"({"message":"Date requise"})", generic);
        // Only a 200 counts as success; a 201 with a record is generic, and an order sent as an
        // array gives the connection error.
        failureRow(u"addOrder"_s, 201, R"({"order":{"id":30}})", generic);
        failureRow(u"addOrder"_s, 200, R"({"order":[]})", connection);

        // A successful status change carries only the message; the result type is std::monostate.
        successRow(u"changeOrderStatut"_s, R"({"message":"Statut modifié"})", u"Statut modifié"_s, false);
        failureRow(u"changeOrderStatut"_s, 400, R"({"message":"Statut inconnu"})", u"Statut inconnu"_s);
        failureRow(u"changeOrderStatut"_s, 404, R"({"message":"Commande introuvable"})", u"Commande introuvable"_s);
        failureRow(u"changeOrderStatut"_s, 401, "{}", authorisation);
        // A 201 is generic here too, even with a message.
        failureRow(u"changeOrderStatut"_s, 201, R"({"message":"Statut modifié"})", generic);
    }
    void statusTables() { checkStatusRow(orderCalls()); }

    // Numbers in the top level go as strings: 12 becomes "12" and 25000 becomes "25000.0". Inside
    // the lists, the helpers give unit_price and amount as doubles (12500 becomes 12500.0) while
    // quantity stays an integer. A cost with an empty description carries no description key, and
    // the note keeps its spaces.
    void orderCreationBody()
    {
        testsupport::Backend backend;
        signIn(backend);
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        items.push_back(order_service::orderItem(u"Robe"_s, 2, 12500));
        items.push_back(order_service::orderItem(u"Boubou"_s, 1, 0));
        nlohmann::ordered_json costs = nlohmann::ordered_json::array();
        costs.push_back(order_service::orderCost(u"Broderie"_s, 2500.5, u"fil doré"_s));
        costs.push_back(order_service::orderCost(u"Transport"_s, 1000, u""_s));
        testsupport::await(
            order_service::addOrder(12, u"01/03/2025"_s, u"very_high"_s, 25000, items, costs, u" à livrer "_s));
        const auto request = backend->requests().constLast();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.body,
                 R"({"customer_id":"12","deadline":"01/03/2025","priority_level":"very_high","total_cost":"25000.0",)"
                 R"("order_items":[{"name":"Robe","quantity":2,"unit_price":12500.0},)"
                 R"({"name":"Boubou","quantity":1,"unit_price":0.0}],)"
                 R"("oder_costs":[{"type":"Broderie","amount":2500.5,"description":"fil doré"},)"
                 R"({"type":"Transport","amount":1000.0}],"note":" à livrer "})");
        // The header check spells out the same bearer text that bearer() builds.
        QCOMPARE(ourHeaders(request),
                 (QList<QByteArray>{"Authorization: Bearer " + testsupport::await(base_service::getToken()).toUtf8(),
                                    "Content-Type: application/json; charset=utf-8", "Accept: application/json"}));
    }

    void emptyOrAbsentCostListIsSentAsAnEmptyList_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::newRow("empty list") << false;
        QTest::newRow("null") << true;
    }
    // A null costs value and an empty array must both go out as [].
    void emptyOrAbsentCostListIsSentAsAnEmptyList()
    {
        QFETCH(bool, absent);
        testsupport::Backend backend;
        // A default-constructed ordered_json is null, which is the "absent" case.
        const nlohmann::ordered_json costs = absent ? nlohmann::ordered_json() : nlohmann::ordered_json::array();
        testsupport::await(
            order_service::addOrder(1, u"d"_s, u"low"_s, 12.5, nlohmann::ordered_json::array(), costs, u""_s));
        QCOMPARE(backend->requests().constLast().body,
                 R"({"customer_id":"1","deadline":"d","priority_level":"low","total_cost":"12.5","order_items":[],)"
                 R"("oder_costs":[],"note":""})");
    }

    // Items given as an object and not an array make addOrder return the connection error before
    // anything is sent, so no request is recorded.
    void aListOfTheWrongKindIsNotSent()
    {
        testsupport::Backend backend;
        const auto response = testsupport::await(order_service::addOrder(
            1, u"d"_s, u"low"_s, 0, nlohmann::ordered_json::object(), nlohmann::ordered_json::array(), u""_s));
        QCOMPARE(response.error, failure::connection);
        QVERIFY(backend->requests().isEmpty());
    }

    // No signIn here; only the path and the JSON body with status and comment are compared.
    void statusChangeBody()
    {
        testsupport::Backend backend;
        testsupport::await(order_service::changeOrderStatut(30, u"in_progress"_s, u"Coupe faite"_s));
        const auto request = backend->requests().constLast();
        QCOMPARE(request.path, u"/api/orders/30/change-statut"_s);
        QCOMPARE(request.body, R"({"status":"in_progress","comment":"Coupe faite"})");
    }

    // The fake back-end answers on its own. A customer is created first because the order needs
    // the customer's server id.
    void roundTripWithTheServer()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s, 1);
        const auto customer
            = testsupport::await(customer_service::addCustomer(u"Afi"_s, u"90112233"_s, u""_s, u""_s, u""_s));
        QVERIFY2(!customer.error, qPrintable(customer.error.value_or(QString())));
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        items.push_back(order_service::orderItem(u"Robe"_s, 2, 12500));
        nlohmann::ordered_json costs = nlohmann::ordered_json::array();
        costs.push_back(order_service::orderCost(u"Broderie"_s, 2500, u""_s));
        const auto created = testsupport::await(order_service::addOrder(*customer.data->id, u"15/03/2025"_s, u"high"_s,
                                                                        25000, items, costs, u"Pour le mariage"_s));
        QVERIFY2(!created.error, qPrintable(created.error.value_or(QString())));
        const int orderId = created.data->id.value();
        // The created order comes back with its single item.
        QCOMPARE(created.data->orderItems->size(), 1);

        const auto changed
            = testsupport::await(order_service::changeOrderStatut(orderId, u"in_progress"_s, u"Coupe faite"_s));
        QVERIFY2(!changed.error, qPrintable(changed.error.value_or(QString())));
        QVERIFY(changed.message);
        // The list must show the new status, the one cost, a status history ending in the new
        // status, and the linked customer.
        const auto orders = testsupport::await(order_service::getOrders());
        QVERIFY2(!orders.error, qPrintable(orders.error.value_or(QString())));
        const Order *order = withId(orders.data, orderId);
        QVERIFY(order);
        QCOMPARE(order->status, u"in_progress"_s);
        QCOMPARE(order->orderCosts->size(), 1);
        QCOMPARE(order->orderCosts->at(0).type, u"Broderie"_s);
        QVERIFY(!order->orderStatuts->isEmpty());
        QCOMPARE(order->orderStatuts->constLast().toStatus, u"in_progress"_s);
        QCOMPARE(order->customer->id, customer.data->id);

        // An id 100 past the new order is taken not to exist on a fresh back-end, so an error is
        // expected.
        const auto unknown = testsupport::await(order_service::changeOrderStatut(orderId + 100, u"completed"_s, u""_s));
        QVERIFY(unknown.error);
    }
};

// Creates a main with no GUI. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_GUILESS_MAIN(OrderServicesTest)
#include "order_services_test.moc"
