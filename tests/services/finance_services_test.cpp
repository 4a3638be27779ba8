// Transactions, payments, employees, products and product categories against the fake back-end.

#include "service_checks.h"
#include "service_test_case.h"
#include "services/base_service.h"
#include "services/others/employee_service.h"
#include "services/others/payment_service.h"
#include "services/others/transaction_service.h"
#include "services/product/product_category_service.h"
#include "services/product/product_service.h"

using namespace Qt::StringLiterals;
using namespace servicetest;

namespace {

// Builds the finance operations' routes for the status tables. checkStatusRow scripts the reply on
// exactly this method and path and then requires that no script is left, so each path must be the
// one the service really sends. The "/4" ending on the list routes is the workshop id that signIn
// gives.
QMap<QString, Call> financeCalls()
{
    return {
        {u"getTransactions"_s,
         {"GET", u"/api/transactions/4"_s, runs<QList<Transaction>>(&transaction_service::getTransactions)}},
        {u"addTransaction"_s, {"POST", u"/api/transactions"_s, runs<Transaction>([] {
                                   // Arguments in order: related type "Order" with id 30, income
                                   // sale of 25000, discount 0, 5000 paid in cash on the date,
                                   // then no items and no notes.
                                   return transaction_service::addTransaction(
                                       u"Order"_s, 30, u"income"_s, u"sale"_s, 25000, 0, 5000, u"Espèce"_s,
                                       u"01/03/2025"_s, std::nullopt, std::nullopt);
                               })}},
        {u"cancelTransaction"_s, {"PUT", u"/api/transactions/8/cancel"_s, runs<std::monostate>([] {
                                      // The result type is std::monostate, so outcomeOf reports
                                      // hasData as false even when the service returns a value.
                                      return transaction_service::cancelTransaction(8);
                                  })}},
        {u"addPaymentInstallmment"_s, {"POST", u"/api/transactions/payment"_s, runs<PaymentInstallment>([] {
                                           // The map key and the service name share this spelling,
                                           // so rows must use it exactly or the QVERIFY2 on
                                           // calls.contains fails.
                                           return payment_service::addPaymentInstallmment(8, 15000, u"Flooz"_s,
                                                                                          u"02/03/2025"_s);
                                       })}},
        {u"getEmployees"_s, {"GET", u"/api/employees/4"_s, runs<QList<Employee>>(&employee_service::getEmployees)}},
        {u"addEmployee"_s, {"POST", u"/api/employees"_s, runs<Employee>([] {
                                // Email and address are passed as empty strings, and is_external
                                // is 0.
                                return employee_service::addEmployee(u"Koffi"_s, u"90"_s, u""_s, u""_s, u"Tailleur"_s,
                                                                     u"salary"_s, 75000, u"monthly"_s, 0);
                            })}},
        {u"updateEmployee"_s, {"PUT", u"/api/employees/6"_s, runs<Employee>([] {
                                   // The id 6 passed here is what puts "/6" at the end of the
                                   // expected route.
                                   return employee_service::updateEmployee(6, u"Koffi"_s, u"90"_s, u""_s, u""_s,
                                                                           u"Tailleur"_s, u"salary"_s, 75000,
                                                                           u"monthly"_s, 0);
                               })}},
        {u"getProducts"_s, {"GET", u"/api/products/4"_s, runs<QList<Product>>(&product_service::getProducts)}},
        {u"creatProduct"_s, {"POST", u"/api/products"_s, runs<Product>([] {
                                 // The first argument, 2, goes out as category_id. The route
                                 // carries no workshop id; productFormsCarryTheWorkshop shows it
                                 // travels in the form body as atelier_id.
                                 return product_service::creatProduct(2, u"Fil"_s, u""_s, u"product"_s, 500, 10);
                             })}},
        {u"getCategories"_s,
         {"GET", u"/api/products/categories/4"_s,
          runs<QList<ProductCategorie>>(&product_category_service::getCategories)}},
        {u"addProductCategory"_s, {"POST", u"/api/products/categories"_s, runs<ProductCategorie>([] {
                                       return product_category_service::addProductCategory(u"Mercerie"_s, u""_s);
                                   })}},
    };
}

} // namespace

// Three kinds of test: scripted status tables, checks on the exact bodies and headers sent, and
// one round trip where the fake back-end answers on its own.
class FinanceServicesTest : public testsupport::ServiceTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is one scripted reply and the envelope expected from it. failureRow expects no
    // message and no data. successRow expects no error and uses status 200 unless given another.
    void statusTables_data()
    {
        // The columns must exist before any QTest::addRow, or the rows cannot be filled.
        statusColumns();
        using namespace failure;

        // The four lists.
        const QList<std::pair<QString, QByteArray>> lists{{u"getTransactions"_s, "transactions"},
                                                          {u"getEmployees"_s, "employees"},
                                                          {u"getProducts"_s, "products"},
                                                          {u"getCategories"_s, "categories"}};
        // The same seven rows apply to every list. A 200 whose key holds null, an object, or
        // nothing at all counts as a connection failure, not as an empty list.
        for (const auto &[operation, key] : lists) {
            // With key "employees" this builds {"employees":[{"id":1},{"id":2}]}, which should
            // give data and no message.
            successRow(operation, "{\"" + key + "\":[{\"id\":1},{\"id\":2}]}", none, true);
            successRow(operation, "{\"" + key + "\":[]}", none, true);
            failureRow(operation, 200, "{\"" + key + "\":null}", connection);
            failureRow(operation, 200, "{\"" + key + "\":{\"id\":1}}", connection);
            failureRow(operation, 200, "{\"other\":[]}", connection);
            // A 401 maps to the authorisation error whatever the body holds, here an empty object.
            failureRow(operation, 401, "{}", authorisation);
            // For the lists a 403 message is not passed through; the caller gets the generic
            // error.
            failureRow(operation, 403, R"({"message":"Interdit"})", generic);
        }
        // A related order is read as an order; its wrong kind spoils the list.
        failureRow(u"getTransactions"_s, 200, R"({"transactions":[{"related_type":"Order","related":[]}]})",
                   connection);
        // A product's slug is read although it is thrown away.
        failureRow(u"getProducts"_s, 200, R"({"products":[{"id":1,"slug":5}]})", connection);

        // A 200 with the record and a message gives both, and hasData is true.
        successRow(u"addTransaction"_s, R"({"transaction":{"id":8,"amount":25000},"message":"Transaction créée"})",
                   u"Transaction créée"_s, true);
        // For addTransaction, the message of a 400 or a 404 reaches the caller as the error text.
        failureRow(u"addTransaction"_s, 400, R"({"message":"Montant invalide"})", u"Montant invalide"_s);
        failureRow(u"addTransaction"_s, 404, R"({"message":"Commande introuvable"})", u"Commande introuvable"_s);
        failureRow(u"addTransaction"_s, 401, "{}", authorisation);
        // A 422 message is not passed through, unlike the 400 and 404 above.
        failureRow(u"addTransaction"_s, 422, R"({"message":"Non"})", generic);

        // A successful cancel carries only the message; hasData is false because the result is
        // std::monostate.
        successRow(u"cancelTransaction"_s, R"({"message":"Transaction annulée"})", u"Transaction annulée"_s, false);
        failureRow(u"cancelTransaction"_s, 401, "{}", authorisation);
        // For cancelTransaction even a 404 message becomes the generic error, as does a 422 with a
        // string "errors".
        failureRow(u"cancelTransaction"_s, 404, R"({"message":"Introuvable"})", generic);
        failureRow(u"cancelTransaction"_s, 422, R"({"errors":"Déjà annulée"})", generic);

        // amount_paid arrives as the text "15000.00" and must still be accepted.
        successRow(u"addPaymentInstallmment"_s,
                   R"({"payment":{"id":2,"amount_paid":"15000.00"},"message":"Paiement enregistré"})",
                   u"Paiement enregistré"_s, true);
        // A 404 message and a 422 "errors" string are both passed through for payments.
        failureRow(u"addPaymentInstallmment"_s, 404, R"({"message":"Transaction introuvable"})",
                   u"Transaction introuvable"_s);
        failureRow(u"addPaymentInstallmment"_s, 422, R"({"errors":"Montant supérieur au reste"})",
                   u"Montant supérieur au reste"_s);
        // A 422 whose "errors" is an object of field lists is treated as a malformed answer and
        // gives the connection error.
        failureRow(u"addPaymentInstallmment"_s, 422, R"({"errors":{"amount_paid":["Requis"]}})", connection);
        // The same 422 with "message" in place of "errors" gives the generic error, and so does a
        // 400.
        failureRow(u"addPaymentInstallmment"_s, 422, R"({"message":"Non"})", generic);
        failureRow(u"addPaymentInstallmment"_s, 400, R"({"message":"Non"})", generic);
        failureRow(u"addPaymentInstallmment"_s, 401, "{}", authorisation);

        // Create and update share these rows, each scripted on its own route from financeCalls.
        for (const QString &operation : {u"addEmployee"_s, u"updateEmployee"_s}) {
            successRow(operation, R"({"employee":{"id":6,"is_external":0},"message":"Employé enregistré"})",
                       u"Employé enregistré"_s, true);
            failureRow(operation, 400, R"({"message":"Téléphone requis"})", u"Téléphone requis"_s);
            failureRow(operation, 404, R"({"message":"Employé introuvable"})", u"Employé introuvable"_s);
            failureRow(operation, 422, R"({"message":"Non"})", generic);
        }
        // Only a 200 counts as success for addEmployee; a 201 with a record is still the generic
        // error.
        failureRow(u"addEmployee"_s, 201, R"({"employee":{"id":6}})", generic);
        failureRow(u"addEmployee"_s, 401, "{}", authorisation);
        // is_external must be a number: 0 is read above, but a boolean spoils the record, giving
        // the connection error.
        failureRow(u"addEmployee"_s, 200, R"({"employee":{"id":6,"is_external":true}})", connection);

        // cost_price is sent back as text and still read.
        successRow(u"creatProduct"_s, R"({"product":{"id":3,"cost_price":"500.00"},"message":"Produit créé"})",
                   u"Produit créé"_s, true);
        failureRow(u"creatProduct"_s, 401, "{}", authorisation);
        // Neither a 422 "errors" string nor a 404 "error" reaches the caller for creatProduct;
        // both are generic.
        failureRow(u"creatProduct"_s, 422, R"({"errors":"Nom requis"})", generic);
        failureRow(u"creatProduct"_s, 404, R"({"error":"Catégorie introuvable"})", generic);

        successRow(u"addProductCategory"_s, R"({"category":{"id":2,"name":"Mercerie"},"message":"Catégorie créée"})",
                   u"Catégorie créée"_s, true);
        // For categories the 404 text is read only from "error"; the same text under "message"
        // gives the generic error.
        failureRow(u"addProductCategory"_s, 404, R"({"error":"Atelier introuvable"})", u"Atelier introuvable"_s);
        failureRow(u"addProductCategory"_s, 404, R"({"message":"Atelier introuvable"})", generic);
        // A 422 "errors" string is passed through, while the field-list object form gives the
        // connection error.
        failureRow(u"addProductCategory"_s, 422, R"({"errors":"Nom déjà pris"})", u"Nom déjà pris"_s);
        failureRow(u"addProductCategory"_s, 422, R"({"errors":{"name":["Nom déjà pris"]}})", connection);
        failureRow(u"addProductCategory"_s, 401, "{}", authorisation);
        failureRow(u"addProductCategory"_s, 400, R"({"message":"Non"})", generic);
    }
    // Runs the current row of statusTables_data against the finance routes.
    void statusTables() { checkStatusRow(financeCalls()); }

    // Checks the JSON body of a purchase with items. Scalars go as strings: 0 becomes "0",
    // 4200.375 stays "4200.375", and the 0 discount becomes "0.0". The caller's items go through
    // unchanged, so quantity 2 stays the integer 2 and 1500.0 stays a number.
    void purchaseBodyIsJsonWithCallersItems()
    {
        testsupport::Backend backend;
        signIn(backend);
        // ordered_json keeps keys in insertion order, so the items compare byte for byte with the
        // expected text.
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        items.push_back({{"product_id", 3}, {"quantity", 2}, {"unit_price", 1500.0}});
        items.push_back({{"product_id", 4}, {"quantity", 1.5}, {"unit_price", 800.25}});
        testsupport::await(transaction_service::addTransaction(std::nullopt, 0, u"expense"_s, u"purchase"_s, 4200.375,
                                                               0, 4200.375, u"Espèce"_s, u"05/03/2025"_s, items,
                                                               std::nullopt));
        // constLast takes the request just sent, as signIn is only a call to the back-end object
        // and is not expected to leave a request here.
        const auto request = backend->requests().constLast();
        QCOMPARE(request.body,
                 R"({"related_type":null,"related_id":"0","type":"expense","category":"purchase",)"
                 R"("amount":"4200.375","discount":"0.0","paid_amount":"4200.375","payment_method":"Espèce",)"
                 R"("transaction_date":"05/03/2025","items":[{"product_id":3,"quantity":2,"unit_price":1500.0},)"
                 R"({"product_id":4,"quantity":1.5,"unit_price":800.25}],"notes":null})");
        // The three headers must come in this order: Authorization, Content-Type, Accept.
        QCOMPARE(
            ourHeaders(request),
            (QList<QByteArray>{bearer(), "Content-Type: application/json; charset=utf-8", "Accept: application/json"}));
    }

    // No signIn here; only the body is compared. Without items the key still appears as null, and
    // the amounts 25000 and 10000 go as "25000.0" and "10000.0".
    void saleWithoutItemsSendsNull()
    {
        testsupport::Backend backend;
        testsupport::await(transaction_service::addTransaction(u"Order"_s, 30, u"income"_s, u"sale"_s, 25000, 0, 10000,
                                                               u"Flooz"_s, u"01/03/2025"_s, std::nullopt,
                                                               u"Avance sur commande"_s));
        QCOMPARE(backend->requests().constLast().body,
                 R"({"related_type":"Order","related_id":"30","type":"income","category":"sale",)"
                 R"("amount":"25000.0","discount":"0.0","paid_amount":"10000.0","payment_method":"Flooz",)"
                 R"("transaction_date":"01/03/2025","items":null,"notes":"Avance sur commande"})");
    }

    // A payment goes as a form, not JSON. The space becomes %20, each slash becomes %2F, and 15000
    // becomes "15000.0".
    void paymentIsAFormWithDecimalText()
    {
        testsupport::Backend backend;
        signIn(backend);
        testsupport::await(payment_service::addPaymentInstallmment(8, 15000, u"Virement bancaire"_s, u"02/03/2025"_s));
        testsupport::await(transaction_service::cancelTransaction(8));
        // The two awaits run one after the other, so index 0 is the payment and index 1 is the
        // cancel.
        const auto requests = backend->requests();
        QCOMPARE(requests[0].body,
                 "transaction_id=8&amount_paid=15000.0&payment_method=Virement%20bancaire&payment_date=02%2F03%2F2025");
        QCOMPARE(requests[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        QCOMPARE(requests[1].method, "PUT");
        QCOMPARE(requests[1].body, QByteArray());
        // The cancel's PUT has no body and no Content-Type, and here Accept comes before
        // Authorization.
        QCOMPARE(ourHeaders(requests[1]), (QList<QByteArray>{"Accept: application/json", bearer()}));
    }

    // is_external goes as the text "1" or "0". 75000 becomes "75000.0" and 1234.5 stays "1234.5".
    // Empty strings are sent as "" and are not left out.
    void employeeBodies()
    {
        testsupport::Backend backend;
        signIn(backend);
        testsupport::await(employee_service::addEmployee(u"Koffi"_s, u"90"_s, u"k@a.tg"_s, u"Bè"_s, u"Tailleur"_s,
                                                         u"contractor"_s, 75000, u"weekly"_s, 1));
        testsupport::await(employee_service::updateEmployee(6, u"Koffi"_s, u""_s, u""_s, u""_s, u""_s, u"salary"_s,
                                                            1234.5, u"monthly"_s, 0));
        const auto requests = backend->requests();
        QCOMPARE(requests[0].body,
                 R"({"name":"Koffi","phone":"90","email":"k@a.tg","address":"Bè","role":"Tailleur",)"
                 R"("type":"contractor","salary_rate":"75000.0","payment_cycle":"weekly",)"
                 R"("is_external":"1"})");
        // The update puts the employee id in the path, not in the body.
        QCOMPARE(requests[1].path, u"/api/employees/6"_s);
        QCOMPARE(requests[1].body,
                 R"({"name":"Koffi","phone":"","email":"","address":"","role":"","type":"salary",)"
                 R"("salary_rate":"1234.5","payment_cycle":"monthly","is_external":"0"})");
        // The update goes without "Accept".
        QCOMPARE(ourHeaders(requests[1]),
                 (QList<QByteArray>{bearer(), "Content-Type: application/json; charset=utf-8"}));
    }

    // Both product forms carry atelier_id=4, the workshop that signIn set. "&" in a name becomes
    // %26 and the comma becomes %2C. Stock 12 goes as "12.0", and an empty unit still appears as
    // "unit=".
    void productFormsCarryTheWorkshop()
    {
        testsupport::Backend backend;
        signIn(backend);
        testsupport::await(product_service::creatProduct(2, u"Fil & aiguille"_s, u"Lot"_s, u"product"_s, 3500, 12));
        testsupport::await(product_category_service::addProductCategory(u"Mercerie"_s, u"Fils, boutons"_s));
        const auto requests = backend->requests();
        QCOMPARE(requests[0].body,
                 "atelier_id=4&category_id=2&name=Fil%20%26%20aiguille&description=Lot&type=product"
                 "&unit=&cost_price=3500.0&selling_price=3500.0&stock=12.0");
        // Form requests send Accept, then Authorization, then Content-Type.
        QCOMPARE(ourHeaders(requests[0]),
                 (QList<QByteArray>{"Accept: application/json", bearer(),
                                    "Content-Type: application/x-www-form-urlencoded; "
                                    "charset=utf-8"}));
        QCOMPARE(requests[1].body, "atelier_id=4&name=Mercerie&description=Fils%2C%20boutons");
    }

    // No replies are scripted here; the fake back-end keeps its own records, so each step depends
    // on the ones before it. signInAs uses workshop 1 rather than the 4 that signIn uses.
    void roundTripWithTheServer()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s, 1);
        const auto employee = testsupport::await(employee_service::addEmployee(
            u"Koffi"_s, u"90000001"_s, u""_s, u"Bè"_s, u"Tailleur"_s, u"contractor"_s, 75000, u"weekly"_s, 1));
        // On failure QVERIFY2 prints the returned error text, or an empty string if there is none.
        QVERIFY2(!employee.error, qPrintable(employee.error.value_or(QString())));
        QCOMPARE(employee.data->isExternal, 1);
        const auto updated = testsupport::await(
            employee_service::updateEmployee(*employee.data->id, u"Koffi A."_s, u"90000001"_s, u""_s, u"Bè"_s,
                                             u"Tailleur"_s, u"salary"_s, 80000, u"monthly"_s, 0));
        QVERIFY2(!updated.error, qPrintable(updated.error.value_or(QString())));
        const auto employees = testsupport::await(employee_service::getEmployees());
        // withId returns nullptr when the list is absent, the id is absent or no record matches,
        // so QVERIFY(koffi) covers all three cases.
        const Employee *koffi = withId(employees.data, employee.data->id);
        QVERIFY(koffi);
        QCOMPARE(koffi->name, u"Koffi A."_s);
        // The update switched is_external from 1 to 0; reading 0 back shows the update was stored.
        QCOMPARE(koffi->isExternal, 0);

        const auto category = testsupport::await(product_category_service::addProductCategory(u"Mercerie"_s, u""_s));
        QVERIFY2(!category.error, qPrintable(category.error.value_or(QString())));
        const auto product = testsupport::await(
            product_service::creatProduct(*category.data->id, u"Fil"_s, u""_s, u"product"_s, 500, 10));
        QVERIFY2(!product.error, qPrintable(product.error.value_or(QString())));
        const auto products = testsupport::await(product_service::getProducts());
        QVERIFY(withId(products.data, product.data->id));
        QVERIFY(withId(testsupport::await(product_category_service::getCategories()).data, category.data->id));

        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        // The new product's id comes from the server, so the item list is built after the product
        // exists.
        items.push_back({{"product_id", *product.data->id}, {"quantity", 4}, {"unit_price", 500.0}});
        const auto purchase = testsupport::await(
            transaction_service::addTransaction(std::nullopt, 0, u"expense"_s, u"purchase"_s, 2000, 0, 500, u"Espèce"_s,
                                                u"05/03/2025"_s, items, std::nullopt));
        QVERIFY2(!purchase.error, qPrintable(purchase.error.value_or(QString())));
        const int purchaseId = purchase.data->id.value();
        // The purchase totals 2000 with 500 paid at creation, which leaves 1500; this installment
        // covers it.
        const auto payment = testsupport::await(
            payment_service::addPaymentInstallmment(purchaseId, 1500, u"Flooz"_s, u"06/03/2025"_s));
        QVERIFY2(!payment.error, qPrintable(payment.error.value_or(QString())));
        // Nothing is left to pay, so even 10 more is expected to fail with a non-empty error.
        const auto tooMuch
            = testsupport::await(payment_service::addPaymentInstallmment(purchaseId, 10, u"Flooz"_s, u"06/03/2025"_s));
        QVERIFY(tooMuch.error && !tooMuch.error->isEmpty());
        const auto transactions = testsupport::await(transaction_service::getTransactions());
        const Transaction *bought = withId(transactions.data, purchaseId);
        QVERIFY(bought);
        // The listed purchase must carry its one item, linked to the created product.
        QCOMPARE(bought->transactionItems->size(), 1);
        QCOMPARE(bought->transactionItems->at(0).product->id, product.data->id);
        // At least one payment is required rather than an exact count.
        QVERIFY(bought->payments->size() >= 1);

        // The first cancel returns a message; the second on the same id must give the generic
        // error.
        QVERIFY(testsupport::await(transaction_service::cancelTransaction(purchaseId)).message);
        QCOMPARE(testsupport::await(transaction_service::cancelTransaction(purchaseId)).error, failure::generic);
    }
};

// Creates a main with no GUI. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_GUILESS_MAIN(FinanceServicesTest)
#include "finance_services_test.moc"
