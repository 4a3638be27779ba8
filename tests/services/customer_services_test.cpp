// Customers, measurement profiles and measures against the fake back-end.

#include "service_checks.h"
#include "service_test_case.h"
#include "services/base_service.h"
#include "services/customer/customer_service.h"
#include "services/customer/measurement_profile_service.h"
#include "services/customer/measurement_service.h"

using namespace Qt::StringLiterals;
using namespace servicetest;

namespace {

// Maps each operation name used in the status rows to the expected method, path and the call that
// produces the request; as in the catalogue tests, 4 is the signed-in workshop.
QMap<QString, Call> customerCalls()
{
    return {
        {u"getCustomers"_s, {"GET", u"/api/customers/4"_s, runs<QList<Customer>>(&customer_service::getCustomers)}},
        {u"addCustomer"_s, {"POST", u"/api/customers"_s, runs<Customer>([] {
                                return customer_service::addCustomer(u"Awa"_s, u"90"_s, u""_s, u"Lomé"_s, u""_s);
                            })}},
        {u"updateCustomer"_s, {"PUT", u"/api/customers/12"_s, runs<Customer>([] {
                                   return customer_service::updateCustomer(12, u"Awa"_s, u"90"_s, u""_s, u"Lomé"_s,
                                                                           u""_s);
                               })}},
        {u"addMeasurementProfile"_s, {"POST", u"/api/customers/measurement-profiles"_s, runs<MeasurementProfile>([] {
                                          return measurement_profile_service::addMeasurementProfile(
                                              12, u"Kofi"_s, u"child"_s, 7, u"M"_s, u""_s);
                                      })}},
        {u"updateMeasurementProfile"_s,
         {"PUT", u"/api/customers/measurement-profiles/9"_s, runs<MeasurementProfile>([] {
              return measurement_profile_service::updateMeasurementProfile(9, u"Kofi"_s, u"child"_s, 8, u"M"_s, u""_s);
          })}},
        {u"deleteMeasurementProfile"_s,
         {"DELETE", u"/api/customers/measurement-profiles/9/force"_s,
          runs<std::monostate>([] { return measurement_profile_service::deleteMeasurementProfile(9); })}},
        {u"addMeasurement"_s,
         {"POST", u"/api/customers/12/measurements"_s, runs<Measurement>([] {
              // The measures are given as a JSON map that the caller builds, with atelier_id as
              // text and the measure as a number.
              return measurement_service::addMeasurement(12, {{"atelier_id", "4"}, {"epaule", 42.0}});
          })}},
    };
}

} // namespace

class CustomerServicesTest : public testsupport::ServiceTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void statusTables_data()
    {
        statusColumns();
        using namespace failure;

        // A message of the wrong kind in the list answer does not fail the read; the list reports
        // no message.
        successRow(u"getCustomers"_s, R"({"customers":[{"id":1,"name":"Awa"}],"message":5})", none, true);
        successRow(u"getCustomers"_s, R"({"customers":[]})", none, true);
        failureRow(u"getCustomers"_s, 200, R"({"customers":null})", connection);
        failureRow(u"getCustomers"_s, 200, R"({"customers":{"id":1}})", connection);
        // An element that is not an object, an id given as text, or a body that is not JSON at all
        // each fail the read with the connection error.
        failureRow(u"getCustomers"_s, 200, R"({"customers":[{"id":1},3]})", connection);
        failureRow(u"getCustomers"_s, 200, R"({"customers":[{"id":"1"}]})", connection);
        failureRow(u"getCustomers"_s, 200, "<html>", connection);
        failureRow(u"getCustomers"_s, 401, R"({"message":"Unauthenticated."})", authorisation);
        // Unlike the customer changes below, the list gives the generic error for 404 whatever its
        // message.
        failureRow(u"getCustomers"_s, 404, R"({"message":"Introuvable"})", generic);

        // Both customer changes pass the server's message on for 400 and 404.
        for (const QString &operation : {u"addCustomer"_s, u"updateCustomer"_s}) {
            successRow(operation, R"({"customer":{"id":12,"name":"Awa"},"message":"Client enregistré"})",
                       u"Client enregistré"_s, true);
            failureRow(operation, 400, R"({"message":"Téléphone déjà utilisé"})", u"Téléphone déjà utilisé"_s);
            failureRow(operation, 404, R"({"message":"Client introuvable"})", u"Client introuvable"_s);
        }
        // A success answer without a message still succeeds and carries the data.
        successRow(u"addCustomer"_s, R"({"customer":{"id":12}})", none, true);
        failureRow(u"addCustomer"_s, 401, "{}", authorisation);
        // Only 200 counts as success for adding a customer: 201 falls to the generic error.
        failureRow(u"addCustomer"_s, 201, R"({"customer":{"id":12},"message":"Créé"})", generic);
        failureRow(u"addCustomer"_s, 422, R"({"message":"Nom requis"})", generic);
        // A null message on 400 gives the generic error, while an array message cannot be read and
        // gives the connection error.
        failureRow(u"addCustomer"_s, 400, R"({"message":null})", generic);
        failureRow(u"addCustomer"_s, 400, R"({"message":["Nom requis"]})", connection);
        // A 200 answer without the customer record is a read failure.
        failureRow(u"addCustomer"_s, 200, R"({"message":"Client enregistré"})", connection);
        // The record is read first: a message of the wrong kind fails the envelope but leaves the data in place.
        QTest::newRow("addCustomer message not a text keeps the data")
            << u"addCustomer"_s << 200 << R"({"customer":{"id":12},"message":12})"_ba << std::optional(connection)
            << none << true;

        // Both profile changes accept birth_year as a number, and both pass the message on for
        // 422.
        for (const QString &operation : {u"addMeasurementProfile"_s, u"updateMeasurementProfile"_s}) {
            successRow(operation, R"({"profile":{"id":9,"birth_year":7},"message":"Profil enregistré"})",
                       u"Profil enregistré"_s, true);
            failureRow(operation, 422, R"({"message":"Nom requis"})", u"Nom requis"_s);
        }
        // Adding a profile passes the message on for 400 but not for 404.
        failureRow(u"addMeasurementProfile"_s, 400, R"({"message":"Relation inconnue"})", u"Relation inconnue"_s);
        failureRow(u"addMeasurementProfile"_s, 404, R"({"message":"Client introuvable"})", generic);
        failureRow(u"addMeasurementProfile"_s, 401, "{}", authorisation);

        // Deleting a profile returns a message and never data, and passes the message on for both
        // 400 and 404.
        successRow(u"deleteMeasurementProfile"_s, R"({"message":"Profil supprimé"})", u"Profil supprimé"_s, false);
        failureRow(u"deleteMeasurementProfile"_s, 400, R"({"message":"Profil utilisé"})", u"Profil utilisé"_s);
        failureRow(u"deleteMeasurementProfile"_s, 404, R"({"message":"Profil introuvable"})", u"Profil introuvable"_s);
        failureRow(u"deleteMeasurementProfile"_s, 401, "{}", authorisation);
        failureRow(u"deleteMeasurementProfile"_s, 422, R"({"message":"Non"})", generic);

        // The measures: the only operation that takes 201, and the only one with texts of its own.
        successRow(u"addMeasurement"_s, R"({"measurement":{"id":3,"epaule":42},"message":"Mesures ajoutées"})",
                   u"Mesures ajoutées"_s, true);
        // When the answer has no message the operation supplies its own success text, here under
        // status 201.
        successRow(u"addMeasurement"_s, R"({"measurement":{"id":3}})", u"Mesure enregistrée avec succès."_s, true, 201);
        // A null measurement is accepted when a customer is present, and a null message falls back
        // to the default success text.
        successRow(u"addMeasurement"_s, R"({"measurement":null,"customer":{"id":12},"message":null})",
                   u"Mesure enregistrée avec succès."_s, true);
        // A 200 answer with neither a measurement nor a customer cannot be read; a measurement
        // given as text also fails under 201.
        failureRow(u"addMeasurement"_s, 200, R"({"message":"Enregistré"})", connection);
        failureRow(u"addMeasurement"_s, 201, R"({"measurement":"3","customer":{"id":12}})", connection);
        failureRow(u"addMeasurement"_s, 400, R"({"message":"Mesure invalide"})", u"Mesure invalide"_s);
        // Without a message, 400 and 404 get their own fallback texts instead of the generic
        // error.
        failureRow(u"addMeasurement"_s, 400, "{}", u"Requête invalide."_s);
        failureRow(u"addMeasurement"_s, 404, R"({"message":null})", u"Ressource introuvable."_s);
        failureRow(u"addMeasurement"_s, 404, R"({"message":"Profil introuvable"})", u"Profil introuvable"_s);
        failureRow(u"addMeasurement"_s, 401, "{}", authorisation);
        failureRow(u"addMeasurement"_s, 422, R"({"message":"Non"})", generic);
    }
    void statusTables() { checkStatusRow(customerCalls()); }

    void customerBodiesAreJsonWithTheWorkshopAsText()
    {
        testsupport::Backend backend;
        signIn(backend);
        // The quotes and accents check the JSON escaping of the customer body.
        testsupport::await(customer_service::addCustomer(u"Awa \"Élé\""_s, u"+228 90"_s, u""_s, u"Lomé"_s, u""_s));
        testsupport::await(customer_service::updateCustomer(12, u"Awa"_s, u""_s, u"a@b.tg"_s, u""_s, u"VIP"_s));
        const auto requests = backend->requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, "POST");
        QCOMPARE(requests[0].body,
                 "{\"atelier_id\":\"4\",\"name\":\"Awa \\\"Élé\\\"\",\"phone\":\"+228 90\",\"email\":\"\","
                 R"("address":"Lomé","notes":""})");
        // The customer requests carry no Accept header, unlike the measurement request.
        QCOMPARE(ourHeaders(requests[0]),
                 (QList<QByteArray>{bearer(), "Content-Type: application/json; charset=utf-8"}));
        QCOMPARE(requests[1].method, "PUT");
        QCOMPARE(requests[1].path, u"/api/customers/12"_s);
        // Updating a customer also sends atelier_id, unlike updating a catalogue, and empty fields
        // are still sent.
        QCOMPARE(requests[1].body,
                 R"({"atelier_id":"4","name":"Awa","phone":"","email":"a@b.tg","address":"","notes":"VIP"})");
    }

    void profileBodiesCarryNumbersAsText()
    {
        testsupport::Backend backend;
        signIn(backend);
        testsupport::await(
            measurement_profile_service::addMeasurementProfile(12, u"Awa"_s, u"self"_s, 0, u"F"_s, u""_s));
        testsupport::await(
            measurement_profile_service::updateMeasurementProfile(9, u"Kofi"_s, u"child"_s, 7, u"M"_s, u"gaucher"_s));
        testsupport::await(measurement_profile_service::deleteMeasurementProfile(9));
        const auto requests = backend->requests();
        QCOMPARE(requests.size(), 3);
        // customer_id and birth_year are sent as text, so 0 becomes "0" rather than being left
        // out.
        QCOMPARE(requests[0].body,
                 R"({"customer_id":"12","name":"Awa","relation":"self","birth_year":"0","gender":"F","notes":""})");
        // The update sends no customer_id; the profile is named by the id in the path.
        QCOMPARE(requests[1].body,
                 R"({"name":"Kofi","relation":"child","birth_year":"7","gender":"M","notes":"gaucher"})");
        QCOMPARE(requests[2].method, "DELETE");
        // The deletion has no body but still sends a JSON Content-Type, without a charset.
        QCOMPARE(requests[2].body, QByteArray());
        QCOMPARE(ourHeaders(requests[2]), (QList<QByteArray>{bearer(), "Content-Type: application/json"}));
    }

    void measurementSendsTheCallersMapUnchanged()
    {
        testsupport::Backend backend;
        signIn(backend);
        // An ordered_json keeps insertion order, so the body can be compared byte for byte.
        nlohmann::ordered_json body{{"atelier_id", "4"},
                                    {"measurement_profile_id", "9"},
                                    {"epaule", 42.0},
                                    {"tour_taille", 71.5},
                                    {"notes", nullptr}};
        testsupport::await(measurement_service::addMeasurement(12, body));
        const auto request = backend->requests().constLast();
        QCOMPARE(request.path, u"/api/customers/12/measurements"_s);
        // The map is sent exactly as given: 42.0 keeps its decimal, the text ids stay text and the
        // null is kept.
        QCOMPARE(request.body,
                 R"({"atelier_id":"4","measurement_profile_id":"9","epaule":42.0,"tour_taille":71.5,"notes":null})");
        QCOMPARE(
            ourHeaders(request),
            (QList<QByteArray>{bearer(), "Content-Type: application/json; charset=utf-8", "Accept: application/json"}));
    }

    void measurementThatIsNotAMapIsNotSent()
    {
        testsupport::Backend backend;
        // A default-built ordered_json is null, not a map, so the call fails with the connection
        // error before any request is sent. No signIn is needed for that.
        const auto response = testsupport::await(measurement_service::addMeasurement(12, nlohmann::ordered_json()));
        QCOMPARE(response.error, failure::connection);
        QVERIFY(backend->requests().isEmpty());
    }

    void customerListIsReadInTheServersOrder()
    {
        testsupport::Backend backend;
        signIn(backend);
        // The customers are scripted out of id order, one with null profiles and one with a
        // numeric birth_year.
        backend->scriptNext("GET", u"/api/customers/4"_s,
                            jsonReply(200,
                                      R"({"customers":[{"id":2,"name":"Yao","measurement_profiles":null},)"
                                      R"({"id":1,"name":"Awa","measurement_profiles":[{"id":5,"birth_year":30}]}]})"));
        const auto response = testsupport::await(customer_service::getCustomers());
        QVERIFY(!response.error);
        // The list keeps the server's order, a null profile list is accepted, and a numeric
        // birth_year is read as the text "30".
        QCOMPARE(response.data->size(), 2);
        QCOMPARE(response.data->at(0).name, u"Yao"_s);
        QCOMPARE(response.data->at(1).measurementProfiles->at(0).birthYear, u"30"_s);
    }

    // The whole road with the stateful server: what is created comes back in the list.
    void roundTripWithTheServer()
    {
        testsupport::Backend backend;
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s, 1);
        const auto created = testsupport::await(
            customer_service::addCustomer(u"Afi Mensah"_s, u"90112233"_s, u"afi@exemple.tg"_s, u"Lomé"_s, u""_s));
        QVERIFY2(!created.error, qPrintable(created.error.value_or(QString())));
        QVERIFY(created.message);
        const int customerId = created.data->id.value();
        const auto duplicate
            = testsupport::await(customer_service::addCustomer(u"Autre"_s, u"90112233"_s, u""_s, u""_s, u""_s));
        // A second customer with the same phone number is refused, and the server's text comes
        // back as the error.
        QCOMPARE(duplicate.error, u"Un client avec ce numéro de téléphone existe déjà."_s);

        const auto profile = testsupport::await(
            measurement_profile_service::addMeasurementProfile(customerId, u"Kossi"_s, u"child"_s, 7, u"M"_s, u""_s));
        QVERIFY2(!profile.error, qPrintable(profile.error.value_or(QString())));
        const int profileId = profile.data->id.value();
        // The profile id is sent as text, matching how the other ids in the map are written.
        const auto measured = testsupport::await(
            measurement_service::addMeasurement(customerId,
                                                {{"atelier_id", "1"},
                                                 {"measurement_profile_id", std::to_string(profileId)},
                                                 {"epaule", 42.0},
                                                 {"notes", nullptr}}));
        QVERIFY2(!measured.error, qPrintable(measured.error.value_or(QString())));
        QVERIFY(measured.message);
        // A measure that was not sent is read back as the text "null", while epaule, which was
        // sent, is not.
        QCOMPARE(measured.data->tourTaille, u"null"_s);
        QVERIFY(testsupport::await(customer_service::updateCustomer(customerId, u"Afi M."_s, u"90112233"_s, u""_s,
                                                                    u"Lomé"_s, u"Cliente fidèle"_s))
                    .ok());

        auto customers = testsupport::await(customer_service::getCustomers());
        QVERIFY2(!customers.error, qPrintable(customers.error.value_or(QString())));
        const Customer *afi = withId(customers.data, customerId);
        QVERIFY(afi);
        QCOMPARE(afi->name, u"Afi M."_s);
        QCOMPARE(afi->notes, u"Cliente fidèle"_s);
        const MeasurementProfile *kossi = withId(afi->measurementProfiles, profileId);
        QVERIFY(kossi);
        // The profile's birth year, sent as 7, comes back as the text "7".
        QCOMPARE(kossi->birthYear, u"7"_s);
        QCOMPARE(kossi->measurements->size(), 1);
        QVERIFY(kossi->measurements->at(0).epaule != u"null"_s);

        // Deleting the profile returns a message, and the profile is gone from the customer in the
        // next list.
        QVERIFY(testsupport::await(measurement_profile_service::deleteMeasurementProfile(profileId)).message);
        customers = testsupport::await(customer_service::getCustomers());
        // The lookup of the customer is dereferenced without a check, which relies on the customer
        // still existing after the profile is deleted.
        QVERIFY(!withId(withId(customers.data, customerId)->measurementProfiles, profileId));
    }
};

QTEST_GUILESS_MAIN(CustomerServicesTest)
#include "customer_services_test.moc"
