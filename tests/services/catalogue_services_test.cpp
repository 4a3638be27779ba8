// Catalogues, models, model categories and model pictures against the fake back-end.

#include "service_checks.h"
#include "service_test_case.h"
#include "services/base_service.h"
#include "services/catalogue/catalogue_model_service.h"
#include "services/catalogue/catalogue_service.h"
#include "services/catalogue/model_category_service.h"
#include "services/catalogue/model_image_service.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace servicetest;

namespace {

// Maps each operation name used in the status rows to the method and path the request must use and
// to the call that produces it. The 4 in the list paths matches the atelier_id=4 that
// formAndJsonBodies expects after signIn, and the ids 5, 11 and 21 in the other paths are the ids
// passed in each call. Adding a status row for a new operation needs an entry here too.
QMap<QString, Call> catalogueCalls()
{
    return {
        {u"getCatalogues"_s,
         {"GET", u"/api/catalogues/4"_s, runs<QList<Catalogue>>(&catalogue_service::getCatalogues)}},
        {u"addCatalogue"_s, {"POST", u"/api/catalogues"_s, runs<Catalogue>([] {
                                 return catalogue_service::addCatalogue(u"Mariage"_s, u""_s);
                             })}},
        {u"updateCatalogue"_s, {"PUT", u"/api/catalogues/5"_s, runs<Catalogue>([] {
                                    return catalogue_service::updateCatalogue(5, u"Mariage"_s, u""_s);
                                })}},
        {u"deleteCatalogue"_s, {"DELETE", u"/api/catalogues/5/delete"_s, runs<std::monostate>([] {
                                    return catalogue_service::deleteCatalogue(5);
                                })}},
        {u"creatCatalogueModel"_s, {"POST", u"/api/catalogues/model"_s, runs<CatalogueModel>([] {
                                        // Empty category and picture lists, so this entry checks
                                        // only the status handling; the multipart layout is
                                        // covered by the dedicated tests further down.
                                        return catalogue_model_service::creatCatalogueModel({}, 5, u"Robe"_s, u""_s,
                                                                                            15000, 5000, u"low"_s, {});
                                    })}},
        {u"updateCatalogueModel"_s, {"PUT", u"/api/catalogues/model/11"_s, runs<CatalogueModel>([] {
                                         return catalogue_model_service::updateCatalogueModel(
                                             11, u"robe"_s, u"Robe"_s, u""_s, 15000, 5000, u"low"_s);
                                     })}},
        {u"updateCatalogueModelCategories"_s,
         {"PUT", u"/api/catalogues/model/11/categories"_s, runs<std::monostate>([] {
              return catalogue_model_service::updateCatalogueModelCategories(11, {1, 2});
          })}},
        {u"deleteModel"_s, {"DELETE", u"/api/catalogues/model/11"_s, runs<std::monostate>([] {
                                return catalogue_model_service::deleteModel(11);
                            })}},
        {u"getModelCategories"_s,
         {"GET", u"/api/catalogues/model-categorie/4"_s,
          runs<QList<CatalogueModelCategory>>(&model_category_service::getModelCategories)}},
        {u"addModelCategory"_s, {"POST", u"/api/catalogues/model-categorie"_s, runs<CatalogueModelCategory>([] {
                                     return model_category_service::addModelCategory(u"Robes"_s, u""_s);
                                 })}},
        {u"creatModelImages"_s, {"POST", u"/api/catalogues/model-image"_s, runs<std::monostate>([] {
                                     return model_image_service::creatModelImages(11, {});
                                 })}},
        {u"deleteModelImage"_s, {"DELETE", u"/api/catalogues/model-image/21"_s, runs<std::monostate>([] {
                                     return model_image_service::deleteModelImage(21);
                                 })}},
    };
}

// Returns the boundary only when Content-Type starts with this exact prefix, and an empty array
// otherwise, so a missing or non-multipart header shows up as an empty boundary that
// modelCreationIsMultipartInOrder rejects.
QByteArray boundaryOf(const fakebackend::RecordedRequest &request)
{
    const QByteArray contentType = request.header("Content-Type");
    const QByteArray prefix = "multipart/form-data; boundary=";
    return contentType.startsWith(prefix) ? contentType.mid(prefix.size()) : QByteArray();
}

// The bytes of a multipart body, part by part: each part is its header lines and its content.
QByteArray multipart(const QByteArray &boundary, const QList<std::pair<QList<QByteArray>, QByteArray>> &parts)
{
    // Builds the expected body: each part is opened by two dashes and the boundary, then its
    // header lines, a blank line, the content and CR LF. The closing delimiter adds two trailing
    // dashes. A part with no header lines still gets its blank line.
    QByteArray bytes;
    for (const auto &[headers, content] : parts) {
        bytes += "--" + boundary + "\r\n";
        for (const QByteArray &header : headers)
            bytes += header + "\r\n";
        bytes += "\r\n" + content + "\r\n";
    }
    return bytes + "--" + boundary + "--\r\n";
}

QList<QByteArray> field(const QByteArray &name)
{
    // A plain field part carries only Content-Disposition and no Content-Type, unlike the
    // category_ids[] and media[] parts built in the tests.
    return {"Content-Disposition: form-data; name=\"" + name + "\""};
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    // Returns the full path inside the temporary directory, which the services receive as the
    // picture path.
    QFile file(dir.filePath(name));
    // qFatal stops the whole test run rather than failing one test, because every later check
    // depends on the file existing with exactly these bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the picture");
    return file.fileName();
}

} // namespace

class CatalogueServicesTest : public testsupport::ServiceTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void statusTables_data()
    {
        // Each row gives the operation, the answer's status and body, the expected error and
        // message, and whether data is expected, as the explicit newRow rows below show.
        statusColumns();
        using namespace failure;

        // A catalogue holding a model with a category object and an empty categories list is read
        // successfully.
        successRow(u"getCatalogues"_s,
                   R"({"catalogues":[{"id":5,"slug":"m","models":[{"id":11,"category":{"id":1},"categories":[]}]}]})",
                   none, true);
        successRow(u"getCatalogues"_s, R"({"catalogues":[]})", none, true);
        // A model whose tags field is an array fails the whole list with the connection error even
        // under 200, so a single wrongly typed nested field rejects every catalogue.
        failureRow(u"getCatalogues"_s, 200, R"({"catalogues":[{"id":5,"models":[{"id":11,"tags":["a"]}]}]})",
                   connection);
        // A null or an object where the catalogue array should be also counts as a read failure,
        // not as an empty list.
        failureRow(u"getCatalogues"_s, 200, R"({"catalogues":null})", connection);
        failureRow(u"getCatalogues"_s, 200, R"({"catalogues":{"id":5}})", connection);
        failureRow(u"getCatalogues"_s, 401, "{}", authorisation);

        successRow(u"getModelCategories"_s, R"({"categories":[{"id":1,"name":"Robes"}]})", none, true);
        failureRow(u"getModelCategories"_s, 200, R"({"categories":null})", connection);
        failureRow(u"getModelCategories"_s, 401, "{}", authorisation);

        // The catalogue and model-category changes pass on "error" for 404 and the "errors" text for 422.
        const QList<std::pair<QString, QByteArray>> changes{
            {u"addCatalogue"_s, R"({"catalogue":{"id":5},"message":"Catalogue créé"})"},
            {u"updateCatalogue"_s, R"({"catalogue":{"id":5},"message":"Catalogue créé"})"},
            {u"deleteCatalogue"_s, R"({"message":"Catalogue créé"})"},
            {u"deleteModel"_s, R"({"message":"Catalogue créé"})"},
            {u"deleteModelImage"_s, R"({"message":"Catalogue créé"})"},
            {u"addModelCategory"_s, R"({"category":{"id":3},"message":"Catalogue créé"})"}};
        // The success body doubles as the check for data: only answers that contain an id expect
        // data, so the three deletions expect a message and no data. For example addCatalogue's
        // body contains "id", so its last column is true.
        for (const auto &[operation, success] : changes) {
            successRow(operation, success, u"Catalogue créé"_s, success.contains("\"id\""));
            failureRow(operation, 404, R"({"error":"Introuvable"})", u"Introuvable"_s);
            failureRow(operation, 422, R"({"errors":"Nom requis"})", u"Nom requis"_s);
            failureRow(operation, 401, "{}", authorisation);
            // A 400 answer gives the generic error even when it carries an error text.
            failureRow(operation, 400, R"({"error":"Non"})", generic);
        }
        // A 404 that uses message instead of error is not passed on and falls back to the generic
        // error.
        failureRow(u"addCatalogue"_s, 404, R"({"message":"Introuvable"})", generic);
        // An errors value that is an object or an array under 422 is a read failure and gives the
        // connection error, not the generic one.
        failureRow(u"addCatalogue"_s, 422, R"({"errors":{"name":["Nom requis"]}})", connection);
        failureRow(u"deleteCatalogue"_s, 422, R"({"errors":["Nom requis"]})", connection);

        // Both model operations accept base_price as a string. Unlike the catalogue changes, they
        // give the generic error for 422 and 404 whatever text the answer holds.
        for (const QString &operation : {u"creatCatalogueModel"_s, u"updateCatalogueModel"_s}) {
            successRow(operation, R"({"model":{"id":11,"base_price":"15000.00"},"message":"Modèle enregistré"})",
                       u"Modèle enregistré"_s, true);
            failureRow(operation, 401, "{}", authorisation);
            failureRow(operation, 422, R"({"errors":"Nom requis"})", generic);
            failureRow(operation, 404, R"({"error":"Catalogue introuvable"})", generic);
        }
        // As with the catalogue list, a model with an array of tags cannot be read.
        failureRow(u"creatCatalogueModel"_s, 200, R"({"model":{"id":11,"tags":["a"]}})", connection);

        // Replacing a model's categories returns only a message, never data.
        successRow(u"updateCatalogueModelCategories"_s, R"({"message":"Catégories mises à jour"})",
                   u"Catégories mises à jour"_s, false);
        failureRow(u"updateCatalogueModelCategories"_s, 401, "{}", authorisation);
        failureRow(u"updateCatalogueModelCategories"_s, 422, R"({"errors":"Non"})", generic);

        successRow(u"creatModelImages"_s, R"({"message":"Images ajoutées"})", u"Images ajoutées"_s, false);
        // For pictures, a 422 keeps both texts: the errors text becomes the error and message
        // stays the message.
        QTest::newRow("creatModelImages 422 carries the message and the errors")
            << u"creatModelImages"_s << 422 << R"({"message":"Refusé","errors":"Image trop lourde"})"_ba
            << std::optional(u"Image trop lourde"_s) << std::optional(u"Refusé"_s) << false;
        failureRow(u"creatModelImages"_s, 422, R"({"errors":"Image trop lourde"})", u"Image trop lourde"_s);
        // An errors value of the wrong kind still gives the connection error, but the message read
        // beside it survives.
        QTest::newRow("creatModelImages 422 errors of the wrong kind")
            << u"creatModelImages"_s << 422 << R"({"message":"Refusé","errors":{"media":["x"]}})"_ba
            << std::optional(connection) << std::optional(u"Refusé"_s) << false;
        failureRow(u"creatModelImages"_s, 401, "{}", authorisation);
        failureRow(u"creatModelImages"_s, 404, R"({"error":"Modèle introuvable"})", generic);
    }
    // Runs the row's operation from catalogueCalls against the scripted answer and checks the
    // method, the path and the outcome.
    void statusTables() { checkStatusRow(catalogueCalls()); }

    void modelCreationIsMultipartInOrder()
    {
        QTemporaryDir dir;
        // The content holds CR LF, a line that starts with two dashes and a zero byte; the
        // explicit length keeps the bytes after the zero byte, so the test shows the picture is
        // copied byte for byte without escaping or cutting.
        const QByteArray front("\x89PNG\r\n--not-a-boundary\r\n\0tail", 27);
        const QString first = writeFile(dir, u"devant.png"_s, front);
        // A file name with quotes, CR LF and a non-ASCII letter checks how the filename parameter
        // is written in the part header.
        const QString second = writeFile(dir, u"dos \"1\"\r\nbis é.jpg"_s, "JPEG");
        testsupport::Backend backend;
        signIn(backend);
        // The category ids, prices and two pictures are given in a fixed order so the order of the
        // parts can be compared exactly.
        testsupport::await(catalogue_model_service::creatCatalogueModel({3, 8}, 5, u"Robe \"sirène\""_s, u"Longue"_s,
                                                                        15000, 2500.5, u"high"_s, {first, second}));
        const auto request = backend->requests().constLast();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, u"/api/catalogues/model"_s);
        const QByteArray boundary = boundaryOf(request);
        QVERIFY(!boundary.isEmpty());
        // After signIn the request must carry exactly these three headers, in this order, with the
        // same boundary as the body.
        QCOMPARE(ourHeaders(request),
                 (QList<QByteArray>{"Accept: application/json", bearer(),
                                    "Content-Type: multipart/form-data; boundary=" + boundary}));
        // Each category id becomes its own category_ids[] part, and unlike the plain fields these
        // parts carry a text/plain UTF-8 Content-Type.
        const QList<QByteArray> category{"Content-Disposition: form-data; name=\"category_ids[]\"",
                                         "Content-Type: text/plain; charset=utf-8"};
        // The order of the parts is fixed: the seven fields, then one part per category in the
        // given order, then one media[] part per picture in the given order. The name is sent raw,
        // quotes included, and 15000 is written as 15000.0 while 2500.5 stays 2500.5.
        QCOMPARE(request.body,
                 multipart(boundary,
                           {{field("catalogue_id"), "5"},
                            {field("name"), "Robe \"sirène\""},
                            {field("description"), "Longue"},
                            {field("base_price"), "15000.0"},
                            {field("couture_price"), "2500.5"},
                            {field("difficulty_level"), "high"},
                            {field("tags"), ""},
                            {category, "3"},
                            {category, "8"},
                            {{"Content-Disposition: form-data; name=\"media[]\"; filename=\"devant.png\"",
                              "Content-Type: application/octet-stream"},
                             front},
                            {{"Content-Disposition: form-data; name=\"media[]\"; "
                              "filename=\"dos %221%22%0D%0Abis é.jpg\"",
                              "Content-Type: application/octet-stream"},
                             "JPEG"}}));
    }

    void modelWithoutCategoryNorPictureSendsTheSevenFields()
    {
        testsupport::Backend backend;
        // No signIn here: the body layout does not depend on the session.
        testsupport::await(catalogue_model_service::creatCatalogueModel({}, 5, u"Robe"_s, u""_s, 0, 0, u"low"_s, {}));
        const auto request = backend->requests().constLast();
        // With empty lists no category or media part is added, zero prices are written as 0.0, and
        // an empty tags field is always sent.
        QCOMPARE(request.body,
                 multipart(boundaryOf(request),
                           {{field("catalogue_id"), "5"},
                            {field("name"), "Robe"},
                            {field("description"), ""},
                            {field("base_price"), "0.0"},
                            {field("couture_price"), "0.0"},
                            {field("difficulty_level"), "low"},
                            {field("tags"), ""}}));
    }

    void picturesAreAddedAsMultipart()
    {
        QTemporaryDir dir;
        // The name holds two dots to show that the file name is sent unchanged as filename.
        const QString picture = writeFile(dir, u"photo.heic.jpg"_s, "JPEGDATA");
        testsupport::Backend backend;
        testsupport::await(model_image_service::creatModelImages(11, {picture}));
        const auto request = backend->requests().constLast();
        // An upload to an existing model sends model_id first and then one media[] part per
        // picture.
        QCOMPARE(request.body,
                 multipart(boundaryOf(request),
                           {{field("model_id"), "11"},
                            {{"Content-Disposition: form-data; name=\"media[]\"; "
                              "filename=\"photo.heic.jpg\"",
                              "Content-Type: application/octet-stream"},
                             "JPEGDATA"}}));
    }

    void unreadablePictureSendsNothing_data()
    {
        // creation selects between model creation and a picture upload, and missing names an entry
        // in the temporary directory that cannot be read as a file.
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QString>("missing");
        QTest::newRow("model, missing file") << true << u"absente.jpg"_s;
        // Only the model creation is also tried with a directory in place of a file.
        QTest::newRow("model, a folder") << true << u"dossier"_s;
        QTest::newRow("pictures, missing file") << false << u"absente.jpg"_s;
    }
    void unreadablePictureSendsNothing()
    {
        QFETCH(bool, creation);
        QFETCH(QString, missing);
        QTemporaryDir dir;
        // The directory is made in every row, and absente.jpg is never written, so each row's
        // second path cannot be read as a file.
        QVERIFY(QDir(dir.path()).mkdir(u"dossier"_s));
        // The readable picture comes first, so the check below shows that the whole request is
        // abandoned even though one picture could be read.
        const QStringList pictures{writeFile(dir, u"bonne.jpg"_s, "JPEG"), dir.filePath(missing)};
        testsupport::Backend backend;
        const QString error = creation
            ? testsupport::await(
                  catalogue_model_service::creatCatalogueModel({1}, 5, u"Robe"_s, u""_s, 0, 0, u"low"_s, pictures))
                  .error.value_or(QString())
            : testsupport::await(model_image_service::creatModelImages(11, pictures)).error.value_or(QString());
        // An unreadable picture gives the connection error, and nothing reaches the back-end at
        // all.
        QCOMPARE(error, failure::connection);
        QVERIFY(backend->requests().isEmpty());
    }

    void multipartAnswersAreReadAsUtf8()
    {
        testsupport::Backend backend;
        // Without a charset, a "text/html" answer would be read as Latin-1; the uploads read it as UTF-8.
        backend->scriptNext("POST", u"/api/catalogues/model-image"_s,
                            {200, {{"Content-Type", "text/html"}}, R"({"message":"Images ajoutées"})"});
        // The deletion is scripted with the same Content-Type to contrast it with the upload.
        backend->scriptNext("DELETE", u"/api/catalogues/model-image/21"_s,
                            {200, {{"Content-Type", "text/html"}}, R"({"message":"Image supprimée"})"});
        // The multipart upload decodes the text/html answer as UTF-8, so the accent arrives
        // intact.
        QCOMPARE(testsupport::await(model_image_service::creatModelImages(11, {})).message, u"Images ajoutées"_s);
        // The deletion keeps the Latin-1 reading, so each byte of the UTF-8 accent becomes a
        // character of its own.
        QCOMPARE(testsupport::await(model_image_service::deleteModelImage(21)).message,
                 QString::fromLatin1("Image supprim\xc3\xa9\x65"));
    }

    void formAndJsonBodies()
    {
        testsupport::Backend backend;
        signIn(backend);
        // The ampersand and the accents check the form encoding of the catalogue body.
        testsupport::await(catalogue_service::addCatalogue(u"Été 2025"_s, u"Pagnes & wax"_s));
        testsupport::await(catalogue_service::updateCatalogue(5, u"Été"_s, u""_s));
        testsupport::await(
            catalogue_model_service::updateCatalogueModel(11, u""_s, u"Robe"_s, u"Longue"_s, 15000, 0.1, u"medium"_s));
        testsupport::await(catalogue_model_service::updateCatalogueModelCategories(11, {3, 8}));
        testsupport::await(catalogue_model_service::updateCatalogueModelCategories(11, {}));
        testsupport::await(model_category_service::addModelCategory(u"Robes"_s, u"Toutes"_s));
        const auto requests = backend->requests();
        // One recorded request per call above, indexed in call order by the comparisons that
        // follow.
        QCOMPARE(requests.size(), 6);
        // Adding a catalogue sends a form body that starts with the signed-in atelier_id.
        // Non-ASCII text is percent-encoded from UTF-8, a space becomes %20 rather than a plus
        // sign, and the ampersand becomes %26 so it cannot split a field.
        QCOMPARE(requests[0].body, "atelier_id=4&name=%C3%89t%C3%A9%202025&description=Pagnes%20%26%20wax");
        // Updating a catalogue sends no atelier_id, and an empty description is still sent as an
        // empty field.
        QCOMPARE(requests[1].body, "name=%C3%89t%C3%A9&description=");
        // Updating a model is also a form body, with no catalogue id: an empty slug is still sent,
        // and 0.1 is written as 0.1.
        QCOMPARE(requests[2].body,
                 "name=Robe&slug=&description=Longue&base_price=15000.0&couture_price=0.1&difficulty_level=medium");
        // The category replacement is the only JSON body here, with the ids as numbers. Its
        // headers come in a different order from the multipart request.
        QCOMPARE(requests[3].body, R"({"category_ids":[3,8]})");
        QCOMPARE(
            ourHeaders(requests[3]),
            (QList<QByteArray>{bearer(), "Content-Type: application/json; charset=utf-8", "Accept: application/json"}));
        // An empty id list is still sent, as an empty array, so a model can be left without
        // categories.
        QCOMPARE(requests[4].body, R"({"category_ids":[]})");
        // Adding a model category uses the same form encoding as adding a catalogue, atelier_id
        // first.
        QCOMPARE(requests[5].body, "atelier_id=4&name=Robes&description=Toutes");
    }

    void roundTripWithTheServer()
    {
        QTemporaryDir dir;
        const QString front = writeFile(dir, u"devant.jpg"_s, "JPEG-devant");
        const QString back = writeFile(dir, u"dos.jpg"_s, "JPEG-dos");
        testsupport::Backend backend;
        // The stateful fake keeps what is created, so later reads show the effect of earlier
        // calls.
        backend->addAccount(u"awa"_s, u"secret"_s);
        backend.signInAs(u"awa"_s, 1);
        const auto category = testsupport::await(model_category_service::addModelCategory(u"Robes"_s, u""_s));
        QVERIFY2(!category.error, qPrintable(category.error.value_or(QString())));
        const auto catalogue = testsupport::await(catalogue_service::addCatalogue(u"Mariage"_s, u"Tenues"_s));
        QVERIFY2(!catalogue.error, qPrintable(catalogue.error.value_or(QString())));
        // The ids come from the server's answers, and value() would throw if an answer carried no
        // id.
        const int catalogueId = catalogue.data->id.value();
        QVERIFY(testsupport::await(catalogue_service::updateCatalogue(catalogueId, u"Mariages"_s, u""_s)).ok());

        // The model is created with one picture and the category just made; a second picture is
        // added afterwards, which is why two images are expected below.
        const auto model = testsupport::await(catalogue_model_service::creatCatalogueModel(
            {*category.data->id}, catalogueId, u"Robe sirène"_s, u"Longue"_s, 15000, 5000, u"high"_s, {front}));
        QVERIFY2(!model.error, qPrintable(model.error.value_or(QString())));
        const int modelId = model.data->id.value();
        const auto added = testsupport::await(model_image_service::creatModelImages(modelId, {back}));
        QVERIFY2(!added.error, qPrintable(added.error.value_or(QString())));
        // The slug read from the creation answer is passed back on update, with an empty string if
        // the answer had none.
        QVERIFY(testsupport::await(
                    catalogue_model_service::updateCatalogueModel(modelId, model.data->slug.value_or(QString()),
                                                                  u"Robe sirène"_s, u""_s, 16000, 5000, u"medium"_s))
                    .ok());

        auto catalogues = testsupport::await(catalogue_service::getCatalogues());
        QVERIFY2(!catalogues.error, qPrintable(catalogues.error.value_or(QString())));
        const Catalogue *mariage = withId(catalogues.data, catalogueId);
        QVERIFY(mariage);
        QCOMPARE(mariage->name, u"Mariages"_s);
        const CatalogueModel *robe = withId(mariage->models, modelId);
        QVERIFY(robe);
        QCOMPARE(robe->difficultyLevel, u"medium"_s);
        // The category given at creation is linked to the model, and both pictures are attached to
        // it.
        QCOMPARE(robe->categories->size(), 1);
        QCOMPARE(robe->images->size(), 2);
        // The first image's id is taken for the deletion below, so exactly one image must remain
        // afterwards.
        const int imageId = robe->images->at(0).id.value();

        // Sending an empty id list clears every category of the model.
        QVERIFY(testsupport::await(catalogue_model_service::updateCatalogueModelCategories(modelId, {})).ok());
        QVERIFY(testsupport::await(model_image_service::deleteModelImage(imageId)).ok());
        catalogues = testsupport::await(catalogue_service::getCatalogues());
        // Both lookups are dereferenced without a check, which relies on the catalogue and the
        // model still existing after the changes above.
        robe = withId(withId(catalogues.data, catalogueId)->models, modelId);
        QVERIFY(robe->categories->isEmpty());
        QCOMPARE(robe->images->size(), 1);

        // The model is deleted before its catalogue.
        QVERIFY(testsupport::await(catalogue_model_service::deleteModel(modelId)).ok());
        QVERIFY(testsupport::await(catalogue_service::deleteCatalogue(catalogueId)).ok());
        // A second deletion of the same catalogue must fail, since the server no longer knows it.
        QVERIFY(testsupport::await(catalogue_service::deleteCatalogue(catalogueId)).error);
        QVERIFY(!withId(testsupport::await(catalogue_service::getCatalogues()).data, catalogueId));
    }
};

QTEST_GUILESS_MAIN(CatalogueServicesTest)
#include "catalogue_services_test.moc"
