#pragma once

#include "backend_store.h"
#include "http_types.h"
#include "request_input.h"

#include <QList>
#include <QStringList>

namespace fakebackend {

// The server's real behaviour: routes, authorisation, validation and the answers' JSON.
class Api
{
public:
    explicit Api(Store &store);

    Answer handle(const RecordedRequest &request);

    struct Call
    {
        const RecordedRequest &request;
        RequestInput input;
        QList<qint64> ids; // the numbers of the path, in order
        Account *account = nullptr; // the signed-in user (authenticated routes)
        QString token;
    };

private:
    using Handler = Answer (Api::*)(Call &);
    struct Route
    {
        QByteArray method;
        QStringList segments; // "{id}" matches a number
        bool authenticated = true;
        Handler handler = nullptr;
    };
    void add(const char *method, const char *pattern, Handler handler, bool authenticated = true);
    static bool matches(const Route &route, const QStringList &segments, QList<qint64> *ids);

    // users
    Answer login(Call &call);
    Answer logout(Call &call);
    Answer currentUser(Call &call);
    Answer changePassword(Call &call);
    // files and pages without authorisation
    Answer storageFile(const RecordedRequest &request);
    // lists
    Answer listCustomers(Call &call);
    Answer listOrders(Call &call);
    Answer listTransactions(Call &call);
    Answer listEmployees(Call &call);
    Answer listProducts(Call &call);
    Answer listProductCategories(Call &call);
    Answer listCatalogues(Call &call);
    Answer listModelCategories(Call &call);
    // customers
    Answer addCustomer(Call &call);
    Answer updateCustomer(Call &call);
    Answer addProfile(Call &call);
    Answer updateProfile(Call &call);
    Answer deleteProfile(Call &call);
    Answer addMeasurement(Call &call);
    // orders
    Answer addOrder(Call &call);
    Answer changeOrderStatut(Call &call);
    // money
    Answer addTransaction(Call &call);
    Answer cancelTransaction(Call &call);
    Answer addPayment(Call &call);
    Answer exportReport(Call &call);
    // staff
    Answer addEmployee(Call &call);
    Answer updateEmployee(Call &call);
    // products
    Answer addProduct(Call &call);
    Answer addProductCategory(Call &call);
    // catalogue
    Answer addCatalogue(Call &call);
    Answer updateCatalogue(Call &call);
    Answer deleteCatalogue(Call &call);
    Answer addModel(Call &call);
    Answer updateModel(Call &call);
    Answer updateModelCategories(Call &call);
    Answer deleteModel(Call &call);
    Answer addModelCategory(Call &call);
    Answer addModelImages(Call &call);
    Answer deleteModelImage(Call &call);

    Answer listAnswer(Call &call, int route);
    Answer saveEmployee(Call &call, Json *existing);
    Answer saveCustomer(Call &call, Json *existing);
    Answer saveProfile(Call &call, Json *existing);
    // Stores the uploaded pictures of a model; the text of the first refused file, if any.
    QString storeModelImages(qint64 modelId, const QList<UploadedFile> &files);
    void removeModelCascade(qint64 modelId);

    Store &m_store;
    QList<Route> m_routes;
};

// Helpers for building answers.
Answer jsonAnswer(int status, const Json &body);
Answer messageAnswer(int status, const QString &message); // {"message": ...}
// 422 in the framework's shape: {"message": first text, "errors": {"field": ["text"], ...}}
Answer validationAnswer(const Json &errors);
Answer errorAnswer(int status, const QString &error); // {"error": ...}
// 422 whose "errors" is one text, with a "message" when given.
Answer errorsTextAnswer(const QString &errors, const QString &message = {});

} // namespace fakebackend
