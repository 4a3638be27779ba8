// The list holders and the single-record families: loading, reloads that overlap, picking by id, and the
// sign-out reset.

#include "demo_data.h"
#include "fake_backend.h"
#include "providers/catalogue_provider.h"
#include "providers/customer_provider.h"
#include "providers/employee_provider.h"
#include "providers/model_category_provider.h"
#include "providers/order_provider.h"
#include "providers/product_category_provider.h"
#include "providers/product_provider.h"
#include "providers/transaction_provider.h"
#include "providers/user_provider.h"
#include "test_support.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using fakebackend::ScriptedReply;

namespace {

// Builds a scripted answer with a JSON content type. delayMs holds the answer back that many
// milliseconds, which the overlap tests use to make an earlier request finish later.
ScriptedReply jsonReply(int status, const QByteArray &body, int delayMs = 0)
{
    return {status, {{"Content-Type", "application/json"}}, body, delayMs};
}

// A list state as a short text: "loading", "error:<text>" or "data:<id>,<id>,...".
template<typename Record>
QString describe(const ListState<Record> &state)
{
    // Loading is checked first, so a holder that is reloading reads "loading" whatever list it
    // held before, as the reload test expects.
    if (state.isLoading())
        return u"loading"_s;
    if (state.hasError())
        return u"error:"_s + state.errorText();
    // Ids are joined in list order, so "data:7,3" also checks that the server's order is kept. A
    // record without id shows as "-", and an empty list gives "data:" with nothing after the
    // colon.
    QStringList ids;
    for (const Record &record : *state.value())
        ids.append(record.id ? QString::number(*record.id) : u"-"_s);
    return u"data:"_s + ids.join(u',');
}

// A picked customer as a short text: "empty" when every field is absent, else "<id>/<name>".
QString describe(const AsyncValue<Customer> &state)
{
    // Loading and error states both give "not data". The family tests never expect this text,
    // since they require a member to hold data in every state.
    if (!state.hasData())
        return u"not data"_s;
    const Customer &customer = *state.value();
    // The record counts as empty only when all four of these fields are unset. The family tests
    // expect this shape while the list loads, after it fails, and when no record has the id.
    if (!customer.id && !customer.name && !customer.measurementProfiles && !customer.transactions)
        return u"empty"_s;
    // Example: id 1 and name "Awa" give "1/Awa". A missing id shows as -1 and a missing name as
    // "?".
    return QString::number(customer.id.value_or(-1)) + u'/' + customer.name.value_or(u"?"_s);
}

// Each list holder by its accessor, with the route and the key of its list.
struct Holder
{
    // The route the holder's load must request, for example "/api/customers/4" for the workshop 4
    // that these tests pass to signInAs.
    QString path;
    // The field of the answer object that holds the list. Both category holders read "categories"
    // even though their routes differ.
    QByteArray key;
    // The fake server's store table, used to count the demo rows the holder should end up showing.
    fakebackend::Table table;
    // Calls the accessor, which builds the holder on first use and starts its load there. Later
    // calls must give back the same object.
    std::function<Notifier *()> create;
    std::function<QString()> state;
};

// Builds a fresh map on each call. QMap iterates in key order, so both the data rows and the demo
// loop visit the holders alphabetically.
QMap<QString, Holder> holders()
{
    return {
        {u"customers"_s,
         {u"/api/customers/4"_s, "customers", fakebackend::Table::Customers, [] { return &customerProvider(); },
          [] { return describe(customerProvider().state()); }}},
        {u"orders"_s,
         {u"/api/orders/4"_s, "orders", fakebackend::Table::Orders, [] { return &orderProvider(); },
          [] { return describe(orderProvider().state()); }}},
        {u"employees"_s,
         {u"/api/employees/4"_s, "employees", fakebackend::Table::Employees, [] { return &employeeProvider(); },
          [] { return describe(employeeProvider().state()); }}},
        {u"transactions"_s,
         {u"/api/transactions/4"_s, "transactions", fakebackend::Table::Transactions,
          [] { return &transactionProvider(); }, [] { return describe(transactionProvider().state()); }}},
        {u"products"_s,
         {u"/api/products/4"_s, "products", fakebackend::Table::Products, [] { return &productProvider(); },
          [] { return describe(productProvider().state()); }}},
        {u"product categories"_s,
         {u"/api/products/categories/4"_s, "categories", fakebackend::Table::ProductCategories,
          [] { return &productCategoryProvider(); }, [] { return describe(productCategoryProvider().state()); }}},
        {u"catalogues"_s,
         {u"/api/catalogues/4"_s, "catalogues", fakebackend::Table::Catalogues, [] { return &catalogueProvider(); },
          [] { return describe(catalogueProvider().state()); }}},
        {u"model categories"_s,
         {u"/api/catalogues/model-categorie/4"_s, "categories", fakebackend::Table::ModelCategories,
          [] { return &modelCategoryProvider(); }, [] { return describe(modelCategoryProvider().state()); }}},
    };
}

// Counts recorded requests whose path equals the given one exactly. The query is held apart from
// the path, so requests that differ only in their query count together.
int requestsTo(fakebackend::FakeBackend &server, const QString &path)
{
    int count = 0;
    for (const auto &request : server.requests())
        count += request.path == path ? 1 : 0;
    return count;
}

} // namespace

class ListHoldersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::prepareProcess(); }
    // Qt Test calls init before every test function and every data row, so each one starts from
    // the state testsupport resets.
    void init() { testsupport::resetApplicationState(); }

    // Two rows per holder (a two-record list and an empty one) plus three failure rows on single
    // holders, which makes nineteen rows for the eight holders.
    void everyHolderLoadsItsListAtCreation_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("expected");
        // The QMap's keys come back sorted, so the rows are named in alphabetical order of holder.
        for (const QString &holder : holders().keys()) {
            QTest::addRow("%s: two records", qPrintable(holder))
                << holder << 200 << "[{\"id\":7},{\"id\":3}]"_ba << u"data:7,3"_s;
            QTest::addRow("%s: empty", qPrintable(holder)) << holder << 200 << "[]"_ba << u"data:"_s;
        }
        // A null where the list should be is not read as an empty list. It must give the
        // connection text, the same as an unreadable answer.
        QTest::newRow("null list") << u"orders"_s << 200 << "null"_ba << u"error:"_s + failure::connection;
        // A 401 maps to the authorisation text, and an unhandled status such as 500 maps to the
        // generic text, whatever the body holds.
        QTest::newRow("unauthorised") << u"catalogues"_s << 401 << "[]"_ba << u"error:"_s + failure::authorisation;
        QTest::newRow("unhandled status") << u"products"_s << 500 << "[]"_ba << u"error:"_s + failure::generic;
    }
    void everyHolderLoadsItsListAtCreation()
    {
        QFETCH(QString, holder);
        QFETCH(int, status);
        QFETCH(QByteArray, list);
        // value() on a missing key would give a default Holder with an empty create. Every row
        // name comes from holders(), so the lookup always finds its holder.
        const Holder subject = holders().value(holder);
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        // For customers the scripted body is {"customers":[{"id":7},{"id":3}]}, answering GET
        // /api/customers/4.
        backend->scriptNext("GET", subject.path, jsonReply(status, "{\"" + subject.key + "\":" + list + "}"));
        Notifier *notifier = subject.create();
        // The load starts inside the accessor, so the state is already loading before any event is
        // processed.
        QCOMPARE(subject.state(), u"loading"_s);
        // The spy is attached after creation, so the one change it expects is the end of the load,
        // not its start.
        QSignalSpy changes(notifier, &Notifier::changed);
        QTRY_COMPARE(changes.size(), 1); // the end of the load started at creation
        QTEST(subject.state(), "expected");
        // No script left over and a single recorded request show that creation loaded exactly
        // once.
        QCOMPARE(backend->pendingScripts(), 0);
        QCOMPARE(backend->requests().size(), 1);
        // A second use of the accessor gives back the very holder built at creation.
        QCOMPARE(subject.create(), notifier); // the same holder on every use
    }

    // The eight lists of a whole demo workshop, read through the real routes of the server.
    void everyHolderReadsTheDemoWorkshop()
    {
        // The account is added and signed in for workshop 1. fillDemoData then writes the demo
        // rows into the fake server's store.
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s, 1);
        fakebackend::fillDemoData(backend->store(), {});
        const QMap<QString, Holder> all = holders();
        // Every holder is created before any waiting, so the eight loads run side by side through
        // the real routes.
        for (const Holder &holder : all)
            holder.create();
        for (auto it = all.begin(); it != all.end(); ++it) {
            // The store's row count for the holder's table is the number of ids the holder must
            // end up showing.
            const int rows = int(backend->store().rows(it->table).size());
            QVERIFY2(rows > 0, qPrintable(it.key()));
            QTRY_VERIFY2(it->state().startsWith(u"data:"_s), qPrintable(it.key() + u": "_s + it->state()));
            // mid(5) drops the "data:" prefix. The comma-separated ids must then match the rows in
            // count.
            QCOMPARE(it->state().mid(5).split(u',').size(), rows);
        }
    }

    void reloadShowsLoadingThenTheFreshList()
    {
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        backend->scriptNext("GET", u"/api/customers/4"_s, jsonReply(200, R"({"customers":[{"id":1}]})"));
        CustomerNotifier &notifier = customerProvider();
        // The first load is awaited before the watcher is connected, so its change is not recorded
        // in seen.
        QTRY_COMPARE(describe(notifier.state()), u"data:1"_s);
        QStringList seen;
        // seen collects every state the holder shows from here on, across both reloads.
        connect(&notifier, &Notifier::changed, this, [&] { seen.append(describe(notifier.state())); });
        backend->scriptNext("GET", u"/api/customers/4"_s, jsonReply(401, "{}"));
        // A reload answered with 401 must first show loading and then the authorisation text, not
        // keep the earlier list.
        testsupport::await(notifier.getAllCustomers());
        backend->scriptNext("GET", u"/api/customers/4"_s, jsonReply(200, R"({"customers":[{"id":2}]})"));
        testsupport::await(notifier.getAllCustomers());
        // Four changes, two per reload: loading, then the outcome of that reload.
        QCOMPARE(seen, (QStringList{u"loading"_s, u"error:"_s + failure::authorisation, u"loading"_s, u"data:2"_s}));
    }

    void overlappingLoadsLastToFinishWins()
    {
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        // The load at creation answers last.
        backend->scriptNext("GET", u"/api/orders/4"_s, jsonReply(200, R"({"orders":[{"id":1}]})", 400));
        // The reload's answer comes at once, so the reload finishes before the delayed load that
        // was started at creation.
        backend->scriptNext("GET", u"/api/orders/4"_s, jsonReply(200, R"({"orders":[{"id":2}]})"));
        OrderNotifier &notifier = orderProvider();
        // Waiting for the first request makes sure the creation load took the delayed script
        // before the reload takes the quick one.
        QTRY_COMPARE(backend->requests().size(), 1);
        testsupport::await(notifier.getAllOrders());
        // The quick reload has already landed while the delayed creation load is still out.
        QCOMPARE(describe(notifier.state()), u"data:2"_s);
        // When the delayed answer arrives 400 ms later it replaces the fresh list. The load that
        // finishes last sets the state, not the one started last.
        QTRY_COMPARE(describe(notifier.state()), u"data:1"_s);
        // Only two requests: the late answer caused no retry and started no new load.
        QCOMPARE(backend->requests().size(), 2);
    }

    // A long answer is read between other events: a short load started after it ends first, and the long one, which
    // finishes last, decides; each list arrives whole.
    void slicedLoadsLastToFinishWins()
    {
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        // The 20000 orders answer the creation load without delay. The reload's small list is held
        // back 50 ms yet ends first, because the long answer is still being read.
        backend->scriptNext("GET", u"/api/orders/4"_s, jsonReply(200, testsupport::longOrderAnswer(20000)));
        backend->scriptNext("GET", u"/api/orders/4"_s, jsonReply(200, R"({"orders":[{"id":0}]})", 50));
        OrderNotifier &notifier = orderProvider();
        QStringList seen;
        connect(&notifier, &Notifier::changed, this, [&] {
            // value() gives null when the state holds no list. Long lists are shown by their size
            // and first and last ids rather than as 20000 ids.
            const QList<Order> *orders = notifier.state().value();
            seen.append(orders && orders->size() > 10 ? u"data:%1 orders, %2 to %3"_s.arg(orders->size())
                                                            .arg(orders->first().id.value_or(-1))
                                                            .arg(orders->last().id.value_or(-1))
                                                      : describe(notifier.state()));
        });
        // Waiting for the first request sends the long script to the creation load and the short
        // one to the reload.
        QTRY_COMPARE(backend->requests().size(), 1);
        auto second = notifier.getAllOrders();
        // Reading 20000 orders may take long, hence the 60 s bound. The three changes are the
        // reload's loading, the short list, and then the long list.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 3, 60000);
        testsupport::await(std::move(second));
        // The long list is the final state because it finishes last, even though its load began
        // first.
        QCOMPARE(seen, (QStringList{u"loading"_s, u"data:0"_s, u"data:20000 orders, 1 to 20000"_s}));
        // A record from the middle of the list checks that the long answer was read whole, nested
        // customer included.
        QCOMPARE(notifier.state().value()->at(12345).customer->name, u"Awa Mensah"_s);
    }

    // Signing out while a long answer is being read: the reading that ends afterwards is ignored, and the next
    // account's list comes in its place.
    void resetDuringASlicedLoad()
    {
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        backend->scriptNext("GET", u"/api/orders/4"_s, jsonReply(200, R"({"orders":[{"id":1}]})"));
        OrderNotifier &notifier = orderProvider();
        // The first load ends before the long reload is scripted, so only that reload gets the
        // 20000 orders.
        QTRY_COMPARE(describe(notifier.state()), u"data:1"_s);
        backend->scriptNext("GET", u"/api/orders/4"_s, jsonReply(200, testsupport::longOrderAnswer(20000)));
        auto stale = notifier.getAllOrders();
        // Two requests to the orders route: the creation load and the reload, which is now waiting
        // for its answer.
        QTRY_COMPARE(requestsTo(backend.server(), u"/api/orders/4"_s), 2);
        // The answer arrives and its reading begins.
        QTest::qWait(150);
        // The reset runs while the long answer is still being read, and the holder is back to
        // loading at once.
        ListHolder::resetAll();
        QCOMPARE(describe(notifier.state()), u"loading"_s);
        // The stale reload then completes, and 50 ms later the holder still shows loading, so that
        // reload's result was dropped.
        testsupport::await(std::move(stale));
        QTest::qWait(50);
        QCOMPARE(describe(notifier.state()), u"loading"_s);

        // The second session uses workshop 5, whose orders have their own route. A request there
        // can only come from a new load.
        backend.signInAs(u"awa"_s, 5);
        backend->scriptNext("GET", u"/api/orders/5"_s, jsonReply(200, R"({"orders":[{"id":9}]})"));
        // Using the accessor again starts the load for the new session on the same notifier object
        // the test keeps watching.
        orderProvider();
        QTRY_COMPARE(describe(notifier.state()), u"data:9"_s);
        QTest::qWait(50);
        // The extra wait confirms that no late result from the reading cut off by the reset
        // overwrites the new list.
        QCOMPARE(describe(notifier.state()), u"data:9"_s);
    }

    void familyPicksTheFirstRecordWithItsId()
    {
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        // Two records share id 1 and one record has no id. The member must pick the first match
        // and skip records without an id.
        backend->scriptNext("GET", u"/api/customers/4"_s,
                            jsonReply(200,
                                      R"({"customers":[{"id":2,"name":"Yao"},{"id":1,"name":"Awa"},)"
                                      R"({"id":1,"name":"Awa bis"},{"name":"sans id"}]})"));
        // The single recorded request checked at the end shows that both members share one load of
        // the customer list.
        SingleCustomerNotifier &awa = singleCustomerProvider(1);
        SingleCustomerNotifier &nobody = singleCustomerProvider(9);
        // Asking again for the same id gives the same member.
        QCOMPARE(&singleCustomerProvider(1), &awa);
        // Before the list arrives the member already holds data, an empty record, rather than a
        // loading state.
        QCOMPARE(describe(awa.state()), u"empty"_s); // while the list loads
        QTRY_COMPARE(describe(awa.state()), u"1/Awa"_s);
        // Once the list is in, an id that is not in it leaves the member with the empty record.
        QCOMPARE(describe(nobody.state()), u"empty"_s);
        QCOMPARE(backend->requests().size(), 1); // the family watches the one list
    }

    void familyFollowsEveryChangeOfItsList()
    {
        testsupport::Backend backend;
        backend.signInAs(u"awa"_s, 4);
        backend->scriptNext("GET", u"/api/customers/4"_s, jsonReply(200, R"({"customers":[{"id":1,"name":"Awa"}]})"));
        SingleCustomerNotifier &member = singleCustomerProvider(1);
        QTRY_COMPARE(describe(member.state()), u"1/Awa"_s);
        QStringList seen;
        connect(&member, &Notifier::changed, this, [&] { seen.append(describe(member.state())); });

        // A 500 reload, then a good one with a changed name. The member must pass on each of the
        // list's four changes.
        backend->scriptNext("GET", u"/api/customers/4"_s, jsonReply(500, "{}"));
        testsupport::await(customerProvider().getAllCustomers());
        backend->scriptNext("GET", u"/api/customers/4"_s,
                            jsonReply(200, R"({"customers":[{"id":1,"name":"Awa Mensah"}]})"));
        testsupport::await(customerProvider().getAllCustomers());
        // Loading and failure both give the empty record, always as data.
        QCOMPARE(seen, (QStringList{u"empty"_s, u"empty"_s, u"empty"_s, u"1/Awa Mensah"_s}));
    }

    void signingOutDropsTheListsAndTheNextAccountLoadsAfresh()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        // The session is for workshop 4 under "awa", and the customers and products loads are
        // scripted for it.
        backend.signInAs(u"awa"_s, 4);
        backend->scriptNext("GET", u"/api/customers/4"_s, jsonReply(200, R"({"customers":[{"id":1,"name":"Awa"}]})"));
        backend->scriptNext("GET", u"/api/products/4"_s, jsonReply(200, R"({"products":[{"id":5}]})"));
        CustomerNotifier &customers = customerProvider();
        ProductNotifier &products = productProvider();
        // The member for id 1 and the user holder are also watching, so sign-out has to clear all
        // four holders.
        SingleCustomerNotifier &member = singleCustomerProvider(1);
        UserNotifier &user = userProvider();
        QTRY_COMPARE(describe(customers.state()), u"data:1"_s);
        QTRY_COMPARE(describe(products.state()), u"data:5"_s);
        QCOMPARE(describe(member.state()), u"1/Awa"_s);
        // The user holder has loaded a present user, which logout must then empty.
        QTRY_VERIFY(user.state().hasData() && user.state().value()->has_value());

        // A reload of the old workshop still running when the user signs out must not come back afterwards.
        backend->scriptNext("GET", u"/api/customers/4"_s,
                            jsonReply(200, R"({"customers":[{"id":1,"name":"Awa"}]})", 500));
        // This reload is answered only after 500 ms, so its answer lands after the sign-out below.
        auto stale = customers.getAllCustomers();
        // Waiting for the second request makes sure the reload went out with the old session
        // before sign-out.
        QTRY_COMPARE(requestsTo(backend.server(), u"/api/customers/4"_s), 2);
        // A watcher that reads the list again from its notification does not reload it with the old token.
        connect(&customers, &Notifier::changed, this, [] { customerProvider(); });

        // The count is taken before logout, so any request started by sign-out or by the watcher
        // would show up.
        const int before = backend->requests().size();
        testsupport::await(user.logoutUser());
        // After logout both lists are back to loading and the member to its empty record, all
        // without a new request.
        QCOMPARE(describe(customers.state()), u"loading"_s);
        QCOMPARE(describe(products.state()), u"loading"_s);
        QCOMPARE(describe(member.state()), u"empty"_s);
        QCOMPARE(backend->requests().size(), before);

        // Another account signs in; the first screen that watches a list loads it with the new token.
        backend->addAccount(u"kofi"_s, u"secret"_s);
        // The new session uses workshop 7, so a request to /api/customers/7 can only come from a
        // load for the new account.
        backend.signInAs(u"kofi"_s, 7);
        backend->scriptNext("GET", u"/api/customers/7"_s, jsonReply(200, R"({"customers":[{"id":1,"name":"Kofi"}]})"));
        // The accessor returns the holder that existed before sign-out, and this use is what
        // starts its new load.
        QCOMPARE(&customerProvider(), &customers);
        QTRY_COMPARE(describe(customers.state()), u"data:1"_s);
        // The member follows the new list without an accessor call of its own.
        QCOMPARE(describe(member.state()), u"1/Kofi"_s);
        // The old reload's answer lands now. The member still shows the new account's customer, so
        // the stale result was ignored.
        testsupport::await(std::move(stale));
        QCOMPARE(describe(member.state()), u"1/Kofi"_s);
        // The product list waits for its own next watcher.
        QCOMPARE(describe(products.state()), u"loading"_s);
        // No watcher has asked for products since sign-out, so nothing went to the new products
        // route.
        QCOMPARE(requestsTo(backend.server(), u"/api/products/7"_s), 0);
        productProvider();
        // One use of the accessor starts exactly one load.
        QTRY_COMPARE(requestsTo(backend.server(), u"/api/products/7"_s), 1);
    }
};

// A test main without a GUI that runs every private slot, data rows included.
QTEST_GUILESS_MAIN(ListHoldersTest)
#include "list_holders_test.moc"
