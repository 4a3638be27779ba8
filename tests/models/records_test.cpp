// The factories of the business and catalogue records: the reading rule of every kind of field, the keys that
// differ from the field names, the keys that are read and thrown away, the related record of a transaction, the
// empty records, and hostile answers.

#include "models/catalogue.h"
#include "models/customer.h"
#include "models/employee.h"
#include "models/order.h"
#include "support/decimal.h"

#include <QtTest>

#include <functional>
#include <string>

using namespace Qt::StringLiterals;

// moc misreads raw strings that hold a backslash or an odd number of quotes (the class is then not seen): such
// fixtures are written as plain literals.

namespace {

// One field of a record read from one JSON object, by a name that says which.
using FieldReader = std::function<OptionalText(json::Object)>;

// Maps a "Record.field" name from the rows to a reader that runs that record's whole fromJson on
// the object and keeps one field, so each rule is checked under a real key of a real record. The
// table is built once, and an unknown name gives an empty function, which fieldRules refuses with
// QVERIFY(read).
FieldReader fieldReader(const QString &name)
{
    static const QHash<QString, FieldReader> readers{
        {u"Order.totalCost"_s, [](json::Object o) { return Order::fromJson(o).totalCost; }},
        {u"Order.embroideryCost"_s, [](json::Object o) { return Order::fromJson(o).embroideryCost; }},
        {u"Order.otherCost"_s, [](json::Object o) { return Order::fromJson(o).otherCost; }},
        {u"Order.status"_s, [](json::Object o) { return Order::fromJson(o).status; }},
        {u"Transaction.discount"_s, [](json::Object o) { return Transaction::fromJson(o).discount; }},
        {u"Transaction.amount"_s, [](json::Object o) { return Transaction::fromJson(o).amount; }},
        {u"TransactionItem.discount"_s, [](json::Object o) { return TransactionItem::fromJson(o).discount; }},
        {u"MeasurementProfile.birthYear"_s, [](json::Object o) { return MeasurementProfile::fromJson(o).birthYear; }},
        {u"Measurement.poitrine"_s, [](json::Object o) { return Measurement::fromJson(o).poitrine; }},
        {u"Measurement.notes"_s, [](json::Object o) { return Measurement::fromJson(o).notes; }},
        {u"OrderCost.amount"_s, [](json::Object o) { return OrderCost::fromJson(o).amount; }},
        {u"CatalogueModel.basePrice"_s, [](json::Object o) { return CatalogueModel::fromJson(o).basePrice; }},
        {u"CatalogueModel.couturePrice"_s, [](json::Object o) { return CatalogueModel::fromJson(o).couturePrice; }},
        {u"Employee.salaryRate"_s, [](json::Object o) { return Employee::fromJson(o).salaryRate; }},
        {u"Product.stockQuantity"_s, [](json::Object o) { return Product::fromJson(o).stockQuantity; }},
    };
    // QHash::value returns a default-constructed, empty std::function when the name is missing.
    return readers.value(name);
}

// Reads `object` with the factory of the record named, for the failure cases.
void readRecordNamed(const QString &record, json::Object object)
{
    // Runs a factory and throws its result away, since the failure cases only ask whether it
    // throws json::Error.
    static const QHash<QString, std::function<void(json::Object)>> factories{
        {u"Order"_s, [](json::Object o) { Order::fromJson(o); }},
        {u"Customer"_s, [](json::Object o) { Customer::fromJson(o); }},
        {u"Transaction"_s, [](json::Object o) { Transaction::fromJson(o); }},
        {u"Employee"_s, [](json::Object o) { Employee::fromJson(o); }},
        {u"Product"_s, [](json::Object o) { Product::fromJson(o); }},
        {u"OrderItem"_s, [](json::Object o) { OrderItem::fromJson(o); }},
        {u"OrderStatut"_s, [](json::Object o) { OrderStatut::fromJson(o); }},
        {u"Catalogue"_s, [](json::Object o) { Catalogue::fromJson(o); }},
        {u"CatalogueModel"_s, [](json::Object o) { CatalogueModel::fromJson(o); }},
        {u"MeasurementProfile"_s, [](json::Object o) { MeasurementProfile::fromJson(o); }},
    };
    // An unknown record name fails the test and shows that name, and QVERIFY2 returns before any
    // factory runs.
    QVERIFY2(factories.contains(record), qPrintable(record));
    factories.value(record)(object);
}

// Views the array's bytes without copying. The array must outlive every Document made from the
// view, which each caller ensures by keeping both in one scope.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

// A transaction whose "related" holds `related` under the related type `type` (absent when null).
QByteArray transactionJson(const char *type, const char *related)
{
    // Both arguments are inserted as raw JSON text, so "null" writes a JSON null while nullptr
    // leaves the key out. For example, transactionJson("1", "null") gives
    // {"id":9,"type":"income","related_type":1,"related":null,"related_id":4,"amount":"1000.00"}.
    QByteArray json = R"({"id":9,"type":"income",)";
    if (type)
        json += R"("related_type":)" + QByteArray(type) + ',';
    if (related)
        json += R"("related":)" + QByteArray(related) + ',';
    return json + R"("related_id":4,"amount":"1000.00"})";
}

} // namespace

class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "text form", "text form or zero" and "text" under keys of several records. Every row is read on its own
    // and as an element of a list answer, where the texts go through the shared-text table.
    void fieldRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("json");
        // nullopt here means the field stays absent rather than holding a text.
        QTest::addColumn<std::optional<QString>>("expected");

        // Adds one row per call, so every row below stays on a single statement.
        const auto row = [](const char *name, const QString &field, const QByteArray &json,
                            std::optional<QString> expected) { QTest::newRow(name) << field << json << expected; };
        // text form: absent and null give "null"
        row("text form: integer", u"Order.totalCost"_s, R"({"total_cost":5})", u"5"_s);
        // A number written with a decimal point keeps at least one decimal in its text form, so
        // 5.0 stays apart from the integer 5.
        row("text form: whole decimal keeps one decimal", u"Order.totalCost"_s, R"({"total_cost":5.0})", u"5.0"_s);
        // A number loses trailing zeros, so 12.50 becomes "12.5", while the same value sent as a
        // string keeps every character.
        row("text form: decimal shortest", u"Order.totalCost"_s, R"({"total_cost":12.50})", u"12.5"_s);
        row("text form: string unchanged", u"Order.totalCost"_s, R"({"total_cost":"12.50"})", u"12.50"_s);
        row("text form: null", u"Order.totalCost"_s, R"({"total_cost":null})", u"null"_s);
        row("text form: absent", u"Order.totalCost"_s, R"({"id":1})", u"null"_s);
        row("text form: negative decimal", u"Transaction.amount"_s, R"({"amount":-0.25})", u"-0.25"_s);
        // An exponent makes the value a decimal, so 1e2 gives "100.0". At 1e21 the text switches
        // to exponent form, while 2.5e6 stays in digits.
        row("text form: exponent", u"Transaction.amount"_s, R"({"amount":1e2})", u"100.0"_s);
        row("text form: huge decimal", u"Transaction.amount"_s, R"({"amount":1e21})", u"1e+21"_s);
        row("text form: large decimal in digits", u"Transaction.amount"_s, R"({"amount":2.5e6})", u"2500000.0"_s);
        // 18446744073709551615 is the largest unsigned 64-bit value; it keeps its digits rather
        // than becoming a decimal.
        row("text form: beyond int64", u"Transaction.amount"_s, R"({"amount":18446744073709551615})",
            u"18446744073709551615"_s);
        // An empty string gives an empty text, not "null".
        row("text form: empty string", u"Transaction.amount"_s, R"({"amount":""})", QString());
        row("text form: accents kept", u"MeasurementProfile.birthYear"_s, R"({"birth_year":"âge inconnu"})",
            u"âge inconnu"_s);
        // A text-form field takes a number too, so 1990 becomes "1990".
        row("birth year: number reads as digits", u"MeasurementProfile.birthYear"_s, R"({"birth_year":1990})",
            u"1990"_s);
        row("birth year: absent", u"MeasurementProfile.birthYear"_s, R"({})", u"null"_s);
        row("measure: number", u"Measurement.poitrine"_s, R"({"poitrine":42})", u"42"_s);
        row("measure: string", u"Measurement.poitrine"_s, R"({"poitrine":"42.50"})", u"42.50"_s);
        // Another key of the same record does not fill the one asked for.
        row("measure: unmeasured", u"Measurement.poitrine"_s, R"({"epaule":40})", u"null"_s);
        row("salary rate: decimal", u"Employee.salaryRate"_s, R"({"salary_rate":75000.5})", u"75000.5"_s);
        row("stock: whole decimal", u"Product.stockQuantity"_s, R"({"stock_quantity":12.0})", u"12.0"_s);
        row("transaction discount: absent is null", u"Transaction.discount"_s, R"({"id":1})", u"null"_s);
        // text form or zero: absent and null give "0.00"
        row("or zero: absent", u"Order.embroideryCost"_s, R"({"id":1})", u"0.00"_s);
        row("or zero: null", u"Order.embroideryCost"_s, R"({"embroidery_cost":null})", u"0.00"_s);
        row("or zero: integer", u"Order.embroideryCost"_s, R"({"embroidery_cost":2500})", u"2500"_s);
        row("or zero: string", u"Order.embroideryCost"_s, R"({"embroidery_cost":"2500.00"})", u"2500.00"_s);
        row("or zero: whole decimal", u"Order.otherCost"_s, R"({"other_cost":5.0})", u"5.0"_s);
        row("item discount: absent is zero", u"TransactionItem.discount"_s, R"({"id":1})", u"0.00"_s);
        row("model base price: absent", u"CatalogueModel.basePrice"_s, R"({"id":1})", u"0.00"_s);
        row("model couture price: number", u"CatalogueModel.couturePrice"_s, R"({"couture_price":15000})", u"15000"_s);
        // text: a string or null only
        row("text: string", u"Order.status"_s, R"({"status":"in_progress"})", u"in_progress"_s);
        // The plain text rule has no fallback: null and absent both leave the field empty.
        row("text: null", u"Order.status"_s, R"({"status":null})", std::nullopt);
        row("text: absent", u"Order.status"_s, R"({})", std::nullopt);
        row("text: escapes decoded", u"Measurement.notes"_s, "{\"notes\":\"\\u00e9paule \\\"large\\\"\\n\"}",
            u"épaule \"large\"\n"_s);
        row("order cost amount: string", u"OrderCost.amount"_s, R"({"amount":"500.00"})", u"500.00"_s);
        row("order cost amount: null", u"OrderCost.amount"_s, R"({"amount":null})", std::nullopt);
    }
    void fieldRules()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, expected);
        const FieldReader read = fieldReader(field);
        QVERIFY(read);

        const json::Document alone(view(json));
        // Converts the reader's OptionalText to std::optional<QString>, the column's type, for the
        // comparison.
        QCOMPARE(std::optional<QString>(read(alone.object())), expected);

        // The same object twice in a list answer: both read alike while their texts are shared.
        const QByteArray list = "{\"rows\":[" + json + ',' + json + "]}";
        const json::Document answer(view(list));
        const json::Object root = answer.object();
        // The sharing table stays alive while both rows are read.
        json::TextSharing sharing;
        // QVERIFY stops the row if no list is found under "rows".
        const auto rows = json::readArrayValue(root, "rows");
        QVERIFY(rows);
        for (json::Element element : *rows)
            QCOMPARE(std::optional<QString>(read(json::asObject(element))), expected);
    }

    // A decimal's text form is the wire form of decimals, read alone or shared within a list.
    void decimalTextFormIsTheWireForm_data()
    {
        QTest::addColumn<QByteArray>("number");
        // Covers negative zero, exponents in both cases, a huge, a tiny and a long-fraction value,
        // and 4.35, which has no exact binary form.
        for (const char *number : {"5.0", "12.50", "-0.25", "0.0", "-0.0", "1e2", "2.5E3", "123456789.125", "1e20",
                                   "1e21", "1.5e300", "0.000001", "1.5e-7", "3.141592653589793", "4.35"})
            QTest::newRow(number) << QByteArray(number);
    }
    // The expected text is the number as simdjson parses it, formatted by decimal::toWire. All
    // three ways of reading a Transaction must give that exact text: alone, from a parsed list,
    // and element by element from the bytes.
    void decimalTextFormIsTheWireForm()
    {
        QFETCH(QByteArray, number);
        const QByteArray json = R"({"amounts":[{"amount":)" + number + "}]}";
        const json::Document document(view(json));
        const json::Object root = document.object();
        const auto list = json::readArrayValue(root, "amounts");
        // Takes the element's raw value so it can be read as a double apart from the record
        // factories.
        const json::Element value = json::asObject(list->at(0).value())["amount"].value();
        double decimal = 0;
        QCOMPARE(value.get_double().get(decimal), simdjson::SUCCESS);
        const QString wire = decimal::toWire(decimal);
        QCOMPARE(Transaction::fromJson(json::asObject(list->at(0).value())).amount, wire);
        QCOMPARE(json::readRequiredList<Transaction>(root, "amounts").first().amount, wire);
        QCOMPARE(json::readListAnswer<Transaction>(view(json), "amounts").first().amount, wire);
    }

    // A value of the wrong kind makes the factory fail, also under keys that are read and thrown away.
    void wrongKindsFail_data()
    {
        // Each row pairs a record with an object holding one value of the wrong kind; the record
        // must throw json::Error.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("number under a text key") << u"Order"_s << QByteArray(R"({"status":5})");
        QTest::newRow("list under a text key") << u"Customer"_s << QByteArray(R"({"name":["Awa"]})");
        QTest::newRow("string under an integer key") << u"Order"_s << QByteArray(R"({"id":"5"})");
        // A whole number written as 5.0 is still a decimal, and an integer key refuses it.
        QTest::newRow("decimal under an integer key") << u"Order"_s << QByteArray(R"({"id":5.0})");
        // 3000000000 is larger than 2147483647, the largest signed 32-bit value, and the row
        // expects it refused.
        QTest::newRow("integer too large") << u"Employee"_s << QByteArray(R"({"is_active":3000000000})");
        QTest::newRow("boolean under an integer key") << u"Employee"_s << QByteArray(R"({"is_external":true})");
        QTest::newRow("object under a text form key") << u"Order"_s << QByteArray(R"({"total_cost":{}})");
        QTest::newRow("list under a text form key") << u"MeasurementProfile"_s << QByteArray(R"({"name":[]})");
        // The amount of an order cost follows the plain text rule, so a number fails even inside a
        // nested list.
        QTest::newRow("order cost amount as a number")
            << u"Order"_s << QByteArray(R"({"order_costs":[{"id":1,"type":"Doublure","amount":500}]})");
        QTest::newRow("transactions holding a number") << u"Customer"_s << QByteArray(R"({"transactions":3})");
        QTest::newRow("list element not an object") << u"Order"_s << QByteArray(R"({"order_items":[1]})");
        QTest::newRow("customer not an object") << u"Order"_s << QByteArray(R"({"customer":"Awa"})");
        QTest::newRow("nested record with a wrong kind")
            << u"Order"_s << QByteArray(R"({"sale_transaction":{"payments":[{"amount_paid":"1","id":"x"}]}})");
        // Keys the records read and throw away are still checked for their kind.
        QTest::newRow("discarded slug as a number") << u"Product"_s << QByteArray(R"({"name":"Fil","slug":7})");
        QTest::newRow("discarded selling price as a list") << u"Product"_s << QByteArray(R"({"selling_price":[1]})");
        QTest::newRow("discarded estimation notes as a number")
            << u"Order"_s << QByteArray(R"({"estimation_notes":2})");
        QTest::newRow("discarded unit cost as an object") << u"OrderItem"_s << QByteArray(R"({"unit_cost":{}})");
        QTest::newRow("discarded from status as a number") << u"OrderStatut"_s << QByteArray(R"({"from_status":1})");
        QTest::newRow("discarded is_canceled as text") << u"Transaction"_s << QByteArray(R"({"is_canceled":"0"})");
        QTest::newRow("discarded catalogue slug as a number") << u"Catalogue"_s << QByteArray(R"({"slug":1})");
        QTest::newRow("model tags as a list") << u"CatalogueModel"_s << QByteArray(R"({"tags":["soirée"]})");
        QTest::newRow("discarded model category with a wrong field")
            << u"CatalogueModel"_s << QByteArray(R"({"category":{"id":"1"},"categories":[]})");
        QTest::newRow("discarded model category not an object")
            << u"CatalogueModel"_s << QByteArray(R"({"category":3})");
        // With related_type "Order" the related value must be an object, so a list fails.
        QTest::newRow("related order not an object") << u"Transaction"_s << transactionJson(R"("Order")", "[1]");
        // what a related order leaves out is checked all the same
        QTest::newRow("related order's status history with a wrong field")
            << u"Transaction"_s << transactionJson(R"("Order")", R"({"order_statuts":[{"to_status":1}]})");
        QTest::newRow("related order's extra costs not a list")
            << u"Transaction"_s << transactionJson(R"("Order")", R"({"order_costs":{}})");
        QTest::newRow("related order's sale transaction with a wrong field")
            << u"Transaction"_s << transactionJson(R"("Order")", R"({"sale_transaction":{"payments":[1]}})");
        QTest::newRow("related employee with a wrong field")
            << u"Transaction"_s << transactionJson(R"("Employee")", R"({"name":1})");
        // The related type must be a text or null; the number 1 fails even though related is null.
        QTest::newRow("related type as a number") << u"Transaction"_s << transactionJson("1", "null");
    }
    void wrongKindsFail()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        const json::Document document(view(json));
        // The factory must throw json::Error in particular; any other exception, or none, fails
        // the row.
        QVERIFY_THROWS_EXCEPTION(json::Error, readRecordNamed(record, document.object()));
    }

    // A list answer is taken whole or not at all, read from a parsed document or element by element from its bytes;
    // both ways agree on every answer.
    void listAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count"); // -1: the answer fails

        const auto row
            = [](const char *name, const QByteArray &json, int count) { QTest::newRow(name) << json << count; };
        row("two orders", R"({"orders":[{"id":1},{"id":2}],"message":"ok"})", 2);
        row("empty list", R"( { "orders" : [ ] } )", 0);
        row("blanks everywhere", "\n{\t\"orders\" :\r\n[ {\"id\":1} ,\n{\"id\" : 2}\t] , \"n\":null}\n", 2);
        row("list after other keys", R"({"message":"Liste","total":{"n":[1,2]},"orders":[{"id":1}]})", 1);
        // With a repeated key the first value is read, so the later 5 neither replaces the list
        // nor fails the answer.
        row("first of a repeated key", R"({"orders":[{"id":1}],"orders":5})", 1);
        row("key written with an escape", "{\"\\u006frders\":[{\"id\":1}]}", 1);
        // Brackets, braces and escaped quotes inside strings must not end an element early when
        // the answer is read element by element from its bytes.
        row("brackets and quotes inside texts",
            "{\"orders\":[{\"id\":1,\"notes\":\"]}\\\"[{\",\"ref\":\"\\\\\"},{\"id\":2,\"x\":\"\\\\\\\"]\"}]}", 2);
        row("key absent", R"({"order":[]})", -1);
        // The key must match whole; a key that only starts with "orders" does not count.
        row("only a longer key", R"({"orders_list":[]})", -1);
        row("key null", R"({"orders":null})", -1);
        row("an object instead of a list", R"({"orders":{"id":1}})", -1);
        row("an element not an object", R"({"orders":[{"id":1},null]})", -1);
        row("a list as element", "{\"orders\":[[]]}", -1);
        // The first element reads fine and the second holds a number amount; the whole answer is
        // refused, not just the bad element.
        row("one cost amount as a number",
            R"({"orders":[{"id":1,"order_costs":[{"amount":"500.00"}]},)"
            R"({"id":2,"order_costs":[{"amount":"1.00"},{"amount":500}]}]})",
            -1);
        row("root a list", R"([{"orders":[]}])", -1);
        // An empty or blank body is no answer at all.
        row("empty body", "", -1);
        row("blank body", "  \n", -1);
        row("empty object", "{}", -1);
        // Anything after the closing brace fails the answer, whether a word or a second object.
        row("text after the answer", R"({"orders":[]} x)", -1);
        row("second answer after the first", R"({"orders":[]}{})", -1);
        row("missing comma between elements", R"({"orders":[{"id":1} {"id":2}]})", -1);
        row("trailing comma in the list", R"({"orders":[{"id":1},]})", -1);
        row("trailing comma in the answer", R"({"orders":[],})", -1);
        row("unclosed list", R"({"orders":[{"id":1})", -1);
        row("unclosed element", R"({"orders":[{"id":1)", -1);
        row("unclosed answer", R"({"orders":[])", -1);
        row("mismatched brackets in an element", "{\"orders\":[{\"id\":[1}]]}", -1);
        row("unterminated text", "{\"orders\":[{\"notes\":\"abc}]}", -1);
        row("bad value beside the list", R"({"orders":[],"message":tru})", -1);
        // The bad value comes before the list key, so a reader that stops at the list must still
        // have checked it.
        row("bad value before the list", R"({"message":'x',"orders":[]})", -1);
        row("two values for a key", R"({"message":1 2,"orders":[]})", -1);
        row("key not a text", R"({orders:[]})", -1);
        // JSON forbids raw control characters inside strings, keys included.
        row("control character in a key", "{\"ord\x01ers\":[]}", -1);
        row("invalid UTF-8 in an element", "{\"orders\":[{\"notes\":\"\xff\"}]}", -1);
        row("invalid UTF-8 beside the list", "{\"orders\":[],\"m\":\"\xc3\"}", -1);
        // A leading UTF-8 byte order mark is refused rather than skipped.
        row("byte order mark", "\xef\xbb\xbf{\"orders\":[]}", -1);
        row("blank inside a number", R"({"orders":[{"id":1 0}]})", -1);
    }
    void listAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        // Parses the whole answer first, then reads the list from the parsed object.
        const auto fromDocument = [&] {
            const json::Document document(view(json));
            return json::readRequiredList<Order>(document.object(), "orders");
        };
        // Reads the list straight from the bytes, element by element.
        const auto fromBytes = [&] { return json::readListAnswer<Order>(view(json), "orders"); };
        // A count below zero means both ways must throw json::Error.
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(json::Error, fromDocument());
            QVERIFY_THROWS_EXCEPTION(json::Error, fromBytes());
            return;
        }
        // Both ways must give the orders in their order, with ids 1 to count.
        for (const QList<Order> &orders : {fromDocument(), fromBytes()}) {
            QCOMPARE(orders.size(), count);
            for (int i = 0; i < count; ++i)
                QCOMPARE(orders[i].id, i + 1);
        }
    }

    void relatedRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // "order", "employee" or "none"

        // The related record is chosen by related_type, compared exactly, and only "Order" and
        // "Employee" pick one.
        QTest::newRow("Order") << transactionJson(R"("Order")", R"({"id":4,"order_number":"CMD-004"})") << u"order"_s;
        QTest::newRow("Employee") << transactionJson(R"("Employee")", R"({"id":4,"name":"Kossi"})") << u"employee"_s;
        // Lower-case "order" matches neither type, so the related object is left aside.
        QTest::newRow("lower-case order") << transactionJson(R"("order")", R"({"id":4})") << u"none"_s;
        QTest::newRow("type absent") << transactionJson(nullptr, R"({"id":4})") << u"none"_s;
        QTest::newRow("type null") << transactionJson("null", R"({"id":4})") << u"none"_s;
        QTest::newRow("Order with related null") << transactionJson(R"("Order")", "null") << u"none"_s;
        QTest::newRow("Order with related absent") << transactionJson(R"("Order")", nullptr) << u"none"_s;
        // With a type other than Order or Employee the related value is not read, so the 5, though
        // not an object, does not fail.
        QTest::newRow("other type leaves related unexamined") << transactionJson(R"("Client")", "5") << u"none"_s;
    }
    void relatedRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const json::Document document(view(json));
        const Transaction transaction = Transaction::fromJson(document.object());
        // related_id is read on its own, whatever becomes of related.
        QCOMPARE(transaction.relatedId, 4);
        if (expected == u"order"_s) {
            QVERIFY(transaction.relatedOrder());
            QVERIFY(!transaction.relatedEmployee());
            QCOMPARE(transaction.relatedOrder()->ref, u"CMD-004"_s);
        } else if (expected == u"employee"_s) {
            QVERIFY(transaction.relatedEmployee());
            QVERIFY(!transaction.relatedOrder());
            QCOMPARE(transaction.relatedEmployee()->name, u"Kossi"_s);
        } else {
            // No related record leaves the variant holding std::monostate.
            QVERIFY(std::holds_alternative<std::monostate>(transaction.related));
        }
    }

    // A whole order as the back-end nests it: keys that differ from the field names, nested records with their
    // own nested records, keys the format does not name.
    void nestedOrder()
    {
        const QByteArray json = R"({
            "id": 12, "order_number": "CMD-2024-012", "status": "in_progress", "priority_level": "high",
            "delivery_date": "20/05/2024", "actual_delivery_date": null, "estimated_duration": 6,
            "estimation_notes": "deux essayages", "embroidery_cost": "3000.00", "total_cost": 45000,
            "customer_notes": "Col officier", "internal_notes": null, "created_at": "2024-05-02T09:15:00.000000Z",
            "atelier_id": 1, "updated_at": "2024-05-03T10:00:00.000000Z",
            "customer": {"id": 3, "name": "Adjoa Mensah", "phone": "+228 90 11 22 33", "email": null,
                         "company": null, "address": "Lomé, Bè", "notes": null,
                         "measurement_profiles": [{"id": 5, "name": "Adjoa", "relation": "self", "birth_year": 34,
                                                   "gender": "F", "measurements": [{"id": 8, "epaule": 38.5,
                                                   "tour_taille": "70", "notes": "ample"}]}],
                         "transactions": [{"id": 30, "related_type": "Order", "related": {"id": 11,
                                          "customer": {"id": 3, "transactions": null}}}]},
            "order_items": [{"id": 1, "name": "Boubou", "description": "Bazin riche", "quantity": 1,
                             "unit_price": "35000.00", "subtotal": 35000.0, "difficulty_level": "hard",
                             "unit_cost": 20000, "notes": null}],
            "order_costs": [{"id": 2, "type": "Broderie", "amount": "3000.00", "description": "Fil doré"}],
            "order_statuts": [{"id": 4, "from_status": "registered", "to_status": "in_progress",
                               "comment": "Tissu reçu", "created_at": "2024-05-03"}],
            "sale_transaction": {"id": 40, "type": "income", "related_type": "Order", "related_id": 12,
                                 "category": "sale", "amount": "45000.00", "discount": 0, "currency": "XOF",
                                 "status": "partially_paid", "paid_amount": 20000, "payment_method": "Espèce",
                                 "transaction_date": "02/05/2024", "notes": "Avance sur commande",
                                 "discount_comment": null, "is_canceled": 0, "created_at": "2024-05-02",
                                 "transaction_items": [{"id": 6, "quantity": "2", "unit_price": 500, "total": 1000,
                                                        "product": {"id": 7, "name": "Bouton", "slug": "bouton",
                                                                    "category": {"id": 1, "name": "Mercerie"}}}],
                                 "payments": [{"id": 50, "amount_paid": "20000.00", "payment_date": "02/05/2024",
                                               "payment_method": "Flooz"}]}
        })";
        const json::Document document(view(json));
        const Order order = Order::fromJson(document.object());

        QCOMPARE(order.id, 12);
        QCOMPARE(order.ref, u"CMD-2024-012"_s);
        QCOMPARE(order.priorityLevel, u"high"_s);
        QCOMPARE(order.actualDeliveryDate, std::nullopt);
        QCOMPARE(order.estimatedDuration, 6);
        QCOMPARE(order.embroideryCost, u"3000.00"_s);
        // other_cost is absent, so the or-zero rule gives "0.00", and the integer 45000 under
        // total_cost gives "45000".
        QCOMPARE(order.otherCost, u"0.00"_s);
        QCOMPARE(order.totalCost, u"45000"_s);
        QCOMPARE(order.createdAt, u"2024-05-02T09:15:00.000000Z"_s);

        QVERIFY(order.customer);
        const Customer &customer = *order.customer;
        QCOMPARE(customer.address, u"Lomé, Bè"_s);
        QCOMPARE(customer.measurementProfiles->size(), 1);
        const MeasurementProfile &profile = customer.measurementProfiles->first();
        // birth_year arrives as the number 34 and is kept as its text. The profile's absent notes
        // read as "null", and its absent customer stays empty.
        QCOMPARE(profile.birthYear, u"34"_s);
        QCOMPARE(profile.notes, u"null"_s);
        QVERIFY(!profile.customer);
        // A decimal number and a numeric string both read as text, and the absent bas reads as
        // "null".
        QCOMPARE(profile.measurements->first().epaule, u"38.5"_s);
        QCOMPARE(profile.measurements->first().tourTaille, u"70"_s);
        QCOMPARE(profile.measurements->first().bas, u"null"_s);
        // the customer's own transaction carries its own related order, with its own customer
        const Order *older = customer.transactions->first().relatedOrder();
        QVERIFY(older);
        QCOMPARE(older->id, 11);
        // The nested customer's "transactions": null reads as an empty list, so the chain of
        // accesses above finds a list to test.
        QVERIFY(older->customer->transactions->isEmpty());

        // subtotal 35000.0 keeps its decimal in the text form, while unit_price, sent as a string,
        // stays "35000.00".
        QCOMPARE(order.orderItems->first().subtotal, u"35000.0"_s);
        QCOMPARE(order.orderItems->first().unitPrice, u"35000.00"_s);
        QCOMPARE(order.orderCosts->first().type, u"Broderie"_s);
        QCOMPARE(order.orderStatuts->first().toStatus, u"in_progress"_s);

        QVERIFY(order.saleTransaction);
        const Transaction &sale = *order.saleTransaction;
        // The numbers 0 and 20000 give "0" and "20000", as integers keep no decimal.
        QCOMPARE(sale.discount, u"0"_s);
        QCOMPARE(sale.paidAmount, u"20000"_s);
        QCOMPARE(sale.paymentMethod, u"Espèce"_s);
        QCOMPARE(sale.transactionDate, u"02/05/2024"_s);
        // the sale's related order is not sent here
        QVERIFY(std::holds_alternative<std::monostate>(sale.related));
        const TransactionItem &line = sale.transactionItems->first();
        // The line's absent discount follows the or-zero rule, while the product's absent
        // cost_price gives "null" under the plain text form.
        QCOMPARE(line.discount, u"0.00"_s);
        QCOMPARE(line.total, u"1000"_s);
        QCOMPARE(line.product->category->name, u"Mercerie"_s);
        QCOMPARE(line.product->costPrice, u"null"_s);
        QCOMPARE(sale.payments->first().paymentMethod, u"Flooz"_s);
    }

    // Keys are found the same way in narrow objects, in wider ones and in very wide ones; a repeated key keeps its
    // first value.
    void keyLookup_data()
    {
        // From none to 60 other keys, the looked-up keys sit at many positions in objects of many
        // widths; each width must read the same.
        QTest::addColumn<int>("otherKeys");
        for (int n : {0, 5, 9, 30, 31, 60})
            QTest::addRow("%d other keys", n) << n;
    }
    void keyLookup()
    {
        QFETCH(int, otherKeys);
        QByteArray json = "{";
        for (int i = 0; i < otherKeys; ++i)
            json += "\"x" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
        // poitrine comes twice; the first value, 90, is taken, and the later list is neither taken
        // nor refused.
        json += R"("poitrine":90,"hanche":"100","poitrine":[],"id":3})";
        const json::Document document(view(json));
        const Measurement measurement = Measurement::fromJson(document.object());
        QCOMPARE(measurement.id, 3);
        QCOMPARE(measurement.poitrine, u"90"_s);
        QCOMPARE(measurement.hanche, u"100"_s);
        // cuisse is absent and gives "null" under the text form; notes, under the plain text rule,
        // stays empty.
        QCOMPARE(measurement.cuisse, u"null"_s);
        QCOMPARE(measurement.notes, std::nullopt);
    }

    // Null or absent lists read as empty lists; only the empty records have them absent.
    void listsReadAsEmptyWhenNull()
    {
        // One object with every list key null is read by several kinds of record, so each must
        // also accept the keys it does not use.
        const json::Document document(view(R"({"measurement_profiles":null,"order_items":null,"transactions":null,
            "payments":null,"models":null,"images":null,"measurements":null})"));
        const json::Object object = document.object();
        const Customer customer = Customer::fromJson(object);
        QVERIFY(customer.measurementProfiles && customer.measurementProfiles->isEmpty());
        QVERIFY(customer.transactions && customer.transactions->isEmpty());
        const Order order = Order::fromJson(object);
        QVERIFY(order.orderItems && order.orderItems->isEmpty());
        // order_costs and order_statuts are not in the object at all, yet they read as empty lists
        // like the null ones.
        QVERIFY(order.orderCosts && order.orderCosts->isEmpty());
        QVERIFY(order.orderStatuts && order.orderStatuts->isEmpty());
        const Transaction transaction = Transaction::fromJson(object);
        QVERIFY(transaction.transactionItems && transaction.transactionItems->isEmpty());
        QVERIFY(transaction.payments && transaction.payments->isEmpty());
        // These lists are dereferenced directly, since the test expects them present and empty.
        QVERIFY(Employee::fromJson(object).transactions->isEmpty());
        QVERIFY(MeasurementProfile::fromJson(object).measurements->isEmpty());
        QVERIFY(Catalogue::fromJson(object).models->isEmpty());
        const CatalogueModel model = CatalogueModel::fromJson(object);
        QVERIFY(model.images && model.images->isEmpty());
        // categories is absent too and still reads as an empty list.
        QVERIFY(model.categories && model.categories->isEmpty());
    }

    void emptyRecordsHaveEveryFieldAbsent()
    {
        // A default-constructed record holds no field at all, not even the fallbacks that reading
        // an answer gives.
        const Customer customer;
        QVERIFY(!customer.id && !customer.name && !customer.notes);
        QVERIFY(!customer.measurementProfiles && !customer.transactions);

        const Order order;
        QVERIFY(!order.id && !order.ref && !order.status && !order.estimatedDuration);
        // no "0.00" or "null" here: those come from reading an answer
        QVERIFY(!order.embroideryCost && !order.otherCost && !order.totalCost);
        QVERIFY(!order.customer && !order.saleTransaction && !order.createdAt);
        QVERIFY(!order.orderItems && !order.orderCosts && !order.orderStatuts);

        const Employee employee;
        QVERIFY(!employee.id && !employee.name && !employee.salaryRate && !employee.isExternal);
        QVERIFY(!employee.isActive && !employee.transactions);

        const Transaction transaction;
        // With no related record the variant holds std::monostate.
        QVERIFY(std::holds_alternative<std::monostate>(transaction.related));
        QVERIFY(!transaction.transactionItems && !transaction.payments);
    }

    void catalogueModel()
    {
        const json::Document document(view(R"({"catalogues":[{"id":1,"name":"Mariage","slug":"mariage",
            "description":null,"models":[{"id":2,"name":"Robe sirène","slug":"robe-sirene","base_price":"45000.00",
            "difficulty_level":"hard","tags":"soirée","is_public":1,"category":{"id":9,"name":"Robes"},
            "categories":[],"images":[{"id":3,"media_type":"image","media_url":"/storage/models/a.jpg",
            "is_primary":1}]}]}]})"));
        // Reads the records under "catalogues" from the parsed root object, each model nested
        // within its catalogue.
        const QList<Catalogue> catalogues = json::readRequiredList<Catalogue>(document.object(), "catalogues");
        QCOMPARE(catalogues.size(), 1);
        QCOMPARE(catalogues[0].description, std::nullopt);
        const CatalogueModel &model = catalogues[0].models->first();
        QCOMPARE(model.slug, u"robe-sirene"_s);
        QCOMPARE(model.basePrice, u"45000.00"_s);
        // couture_price is absent, so the or-zero rule gives "0.00".
        QCOMPARE(model.couturePrice, u"0.00"_s);
        // tags sent as a string is accepted, unlike the list refused in wrongKindsFail.
        QCOMPARE(model.tags, u"soirée"_s);
        QCOMPARE(model.isPublic, 1);
        // the single "category" is read and thrown away
        QVERIFY(model.categories && model.categories->isEmpty());
        QCOMPARE(model.images->first().mediaUrl, u"/storage/models/a.jpg"_s);
    }

    void modelImageToJson()
    {
        CatalogueModelImage image;
        image.id = 3;
        image.mediaType = u"image"_s;
        image.mediaUrl = u"/storage/modèles/a.jpg"_s;
        image.isPrimary = 0;
        // The keys come out in a fixed order, and the accented path is written unescaped.
        QCOMPARE(image.toJson().dump(),
                 std::string(R"({"id":3,"media_type":"image","media_url":"/storage/modèles/a.jpg","is_primary":0})"));
        // Unset fields are written as JSON null rather than left out.
        QCOMPARE(CatalogueModelImage().toJson().dump(),
                 std::string(R"({"id":null,"media_type":null,"media_url":null,"is_primary":null})"));

        // read back, it gives the same record
        const std::string written = image.toJson().dump();
        // written must outlive the document, which views its characters; both live until the end
        // of the function.
        const json::Document document(written);
        const CatalogueModelImage again = CatalogueModelImage::fromJson(document.object());
        QCOMPARE(again.mediaUrl, image.mediaUrl);
        QCOMPARE(again.isPrimary, 0);
    }

    // Equal short texts of one list answer share their characters; the values stay what the answer says.
    void listTextsAreShared()
    {
        // The two transactions share status and payment method, and the amount comes once as a
        // number and once as a string.
        const json::Document document(view(R"({"transactions":[
            {"id":1,"status":"paid","amount":2500,"payment_method":"Espèce","notes":"x"},
            {"id":2,"status":"paid","amount":"2500","payment_method":"Espèce","notes":"y"}]})"));
        const QList<Transaction> list = json::readRequiredList<Transaction>(document.object(), "transactions");
        QCOMPARE(list[0].status, u"paid"_s);
        QCOMPARE(list[1].amount, u"2500"_s);
        QCOMPARE(list[1].paymentMethod, u"Espèce"_s);
        // Equal data pointers show that the two texts share one buffer, not just equal characters.
        QCOMPARE(list[0].status->constData(), list[1].status->constData());
        QCOMPARE(list[0].paymentMethod->constData(), list[1].paymentMethod->constData());
        // the number 2500 and the text "2500" have the same text form
        QCOMPARE(list[0].amount->constData(), list[1].amount->constData());
        QCOMPARE(list[1].notes, u"y"_s);
    }

    // Past the number of texts the sharing table remembers, texts are still read right, unshared.
    void manyDistinctTexts()
    {
        // 40000 distinct "m<n>" methods, more than the sharing table holds, followed by one "m7"
        // that repeats an early method; every payment has the same date.
        QByteArray json = R"({"payments":[)";
        const int count = 40000;
        for (int i = 0; i < count; ++i)
            json += R"({"id":)" + QByteArray::number(i) + ",\"payment_method\":\"m" + QByteArray::number(i)
                + "\",\"payment_date\":\"01/01/2024\"},";
        json += R"({"id":-1,"payment_method":"m7","payment_date":"01/01/2024"}]})";
        const QList<PaymentInstallment> payments = json::readListAnswer<PaymentInstallment>(view(json), "payments");
        QCOMPARE(payments.size(), count + 1);
        // Samples every 997th payment to check that unshared texts still hold their own
        // characters.
        for (int i = 0; i < count; i += 997)
            QCOMPARE(payments[i].paymentMethod, u"m"_s + QString::number(i));
        QCOMPARE(payments[count].paymentMethod, u"m7"_s);
        // The test expects the final "m7", read after the table is full, to share payment 7's
        // buffer, and every date to share the first one's.
        QCOMPARE(payments[count].paymentMethod->constData(), payments[7].paymentMethod->constData());
        QCOMPARE(payments[count].paymentDate->constData(), payments[0].paymentDate->constData());
    }

    // The boxed customer and sale transaction of an order copy like std::optional: deeply.
    void boxedRecordsCopyDeeply()
    {
        const json::Document document(view(R"({"customer":{"name":"Awa"},"sale_transaction":{"amount":"5"}})"));
        const Order order = Order::fromJson(document.object());
        // Changing the copy's customer and clearing its sale transaction must leave the original
        // as it was.
        Order copy = order;
        copy.customer->name = u"Afi"_s;
        copy.saleTransaction = std::nullopt;
        QCOMPARE(order.customer->name, u"Awa"_s);
        QCOMPARE(order.saleTransaction->amount, u"5"_s);
        QVERIFY(copy.saleTransaction == std::nullopt);
        // Assigning back brings both boxes back with the original's values.
        copy = order;
        QCOMPARE(copy.saleTransaction.value().amount, u"5"_s);
        // value_or on the boxed customer yields a Customer, as with std::optional.
        QCOMPARE(copy.customer.value_or(Customer()).name, u"Awa"_s);
    }

    // Hostile nesting is refused by the parser (or by the records' own depth) without exhausting the stack.
    void hostileNestingFailsCleanly_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Brackets opened 100000 deep, first never closed, then closed; both must be refused.
        QTest::newRow("100000 brackets") << QByteArray(100000, '[');
        QTest::newRow("100000 closed brackets") << QByteArray(100000, '[') + QByteArray(100000, ']');
        QByteArray objects = R"({"orders":[)";
        // Each pass opens an order, its customer, a transactions list and a transaction, so 5000
        // passes nest 20000 levels and never close them.
        for (int i = 0; i < 5000; ++i)
            objects += R"({"customer":{"transactions":[{"related_type":"Order","related":)";
        QTest::newRow("records nested 5000 deep") << objects;
        // The deep nesting starts inside the list, where the element-by-element reader meets it.
        QTest::newRow("an element 100000 deep") << R"({"orders":[)" + QByteArray(100000, '[');
        // Here the deep value sits beside the list, which the element-by-element reader must still
        // check.
        QTest::newRow("beside the list 100000 deep")
            << R"({"orders":[],"m":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + '}';
    }
    void hostileNestingFailsCleanly()
    {
        QFETCH(QByteArray, json);
        // The block holds the parse as well as the read, since either may throw.
        QVERIFY_THROWS_EXCEPTION(json::Error, {
            const json::Document document(view(json));
            json::readRequiredList<Order>(document.object(), "orders");
        });
        // Reading element by element from the bytes must refuse the same answers.
        QVERIFY_THROWS_EXCEPTION(json::Error, json::readListAnswer<Order>(view(json), "orders"));
    }

    // Nesting within the parser's limit is read whole.
    void deepButValidNesting()
    {
        // Each level adds an order, its customer, a transactions list and a transaction. With the
        // root object, the orders list and the final {}, the deepest value sits 63 levels down.
        const int levels = 15; // four JSON levels each
        QByteArray json = R"({"orders":[)";
        for (int i = 0; i < levels; ++i)
            json += R"({"id":)" + QByteArray::number(i)
                + R"(,"customer":{"transactions":[{"related_type":"Order","related":)";
        // The innermost related order is an empty object, so the walk ends on an order with no id.
        json += "{}";
        // Each "}]}}" closes a transaction, its list, its customer and its order, in that order.
        for (int i = 0; i < levels; ++i)
            json += "}]}}";
        json += "]}";
        const json::Document document(view(json));
        // Both reading paths must give the same nested chain.
        for (const QList<Order> &orders : {json::readRequiredList<Order>(document.object(), "orders"),
                                           json::readListAnswer<Order>(view(json), "orders")}) {
            const Order *order = &orders.first();
            for (int i = 0; i < levels; ++i) {
                QCOMPARE(order->id, i);
                // Follows the first transaction of each customer to its related order, one level
                // down per pass.
                order = order->customer->transactions->first().relatedOrder();
                QVERIFY(order);
            }
            QCOMPARE(order->id, std::nullopt);
        }
    }

    // Around the nesting limit, an answer read element by element is refused exactly when the whole answer is.
    void nestingLimitAgrees_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The nested brackets reach a depth of n + 3 inside an element (root, list, element) and n
        // + 1 beside the list, so the rows cover depths 61 to 67 and 59 to 65.
        for (int n = 58; n <= 64; ++n) {
            const QByteArray nested = QByteArray(n, '[') + QByteArray(n, ']');
            QTest::addRow("in an element, %d deep", n) << R"({"orders":[{"x":)" + nested + "}]}";
            QTest::addRow("beside the list, %d deep", n) << R"({"orders":[{}],"m":)" + nested + "}";
        }
    }
    // Refusal itself is not required, only that both paths make the same choice at each depth.
    void nestingLimitAgrees()
    {
        QFETCH(QByteArray, json);
        bool wholeRefused = false;
        try {
            const json::Document document(view(json));
            json::readRequiredList<Order>(document.object(), "orders");
        } catch (const json::Error &) {
            wholeRefused = true;
        }
        bool bytesRefused = false;
        try {
            json::readListAnswer<Order>(view(json), "orders");
        } catch (const json::Error &) {
            bytesRefused = true;
        }
        QCOMPARE(bytesRefused, wholeRefused);
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(RecordsTest)
#include "records_test.moc"
