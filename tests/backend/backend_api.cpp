/*
 * Serves a fake HTTP backend from an in-memory Store. The constructor registers routes as method
 * and pattern pairs. handle() first sends GET requests under /storage/ and /catalogues/ to
 * storageFile. For anything else it matches path segments against each route, checks the bearer
 * token on authenticated routes, reads the input, and then calls the member handler with a Call.
 * Failures come back as JSON bodies with 401, 400, 404, 405 or 422, and handlers build their own
 * answers through jsonAnswer.
 */
#include "backend_api.h"

using namespace Qt::StringLiterals;

namespace fakebackend {

// Every JSON answer carries the Content-Type application/json header and the serialized body. The
// trailing false is passed through unchanged by every answer built here.
Answer jsonAnswer(int status, const Json &body)
{
    return Answer{status, {{"Content-Type", "application/json"}}, QByteArray::fromStdString(body.dump()), false};
}

Answer messageAnswer(int status, const QString &message)
{
    Json body = Json::object();
    body["message"] = message.toStdString();
    return jsonAnswer(status, body);
}

// The top-level message repeats the first message of the first field in errors. The caller must
// therefore pass at least one field holding at least one message, as addError always produces.
Answer validationAnswer(const Json &errors)
{
    Json body = Json::object();
    body["message"] = errors.begin().value().front();
    body["errors"] = errors;
    return jsonAnswer(422, body);
}

namespace {

// The scheme is compared case-insensitively and the rest is trimmed: "bearer  abc " yields "abc".
// A header shorter than seven characters, or with any other scheme, yields an empty token.
QString bearerToken(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("Authorization").trimmed();
    if (authorization.size() < 7 || QByteArrayView(authorization).first(7).compare("Bearer ", Qt::CaseInsensitive) != 0)
        return {};
    return QString::fromUtf8(authorization.mid(7).trimmed());
}

// A required, non-blank text field; none when absent, null or blank.
std::optional<QString> requiredText(const Json &fields, const char *key)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return std::nullopt;
    auto text = textValue(*it);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// The first error for a field creates its array, so each field maps to a list of messages.
void addError(Json &errors, const char *field, const QString &text)
{
    if (!errors.contains(field))
        errors[field] = Json::array();
    errors[field].push_back(text.toStdString());
}

} // namespace

Api::Api(Store &store) : m_store(store)
{
    // Login alone passes false, so it runs without a token. The other routes leave the last
    // argument to its default.
    add("POST", "/api/login", &Api::login, false);
    add("POST", "/api/logout", &Api::logout);
    add("GET", "/api/user", &Api::currentUser);
    add("POST", "/api/user/change-password", &Api::changePassword);

    // Routes are tried in this order, and the first one whose pattern and method both match wins.
    // A POST to /api/customers/measurement-profiles misses this pattern because
    // "measurement-profiles" is not a number.
    add("GET", "/api/customers/{id}", &Api::listCustomers);
    add("POST", "/api/customers", &Api::addCustomer);
    add("PUT", "/api/customers/{id}", &Api::updateCustomer);
    add("POST", "/api/customers/measurement-profiles", &Api::addProfile);
    add("PUT", "/api/customers/measurement-profiles/{id}", &Api::updateProfile);
    add("DELETE", "/api/customers/measurement-profiles/{id}/force", &Api::deleteProfile);
    add("POST", "/api/customers/{id}/measurements", &Api::addMeasurement);

    add("GET", "/api/orders/{id}", &Api::listOrders);
    add("POST", "/api/orders", &Api::addOrder);
    add("POST", "/api/orders/{id}/change-statut", &Api::changeOrderStatut);

    add("GET", "/api/transactions/{id}", &Api::listTransactions);
    add("POST", "/api/transactions", &Api::addTransaction);
    add("PUT", "/api/transactions/{id}/cancel", &Api::cancelTransaction);
    add("POST", "/api/transactions/payment", &Api::addPayment);
    add("GET", "/api/atelier/{id}/transactions/export", &Api::exportReport);

    add("GET", "/api/employees/{id}", &Api::listEmployees);
    add("POST", "/api/employees", &Api::addEmployee);
    add("PUT", "/api/employees/{id}", &Api::updateEmployee);

    add("GET", "/api/products/{id}", &Api::listProducts);
    add("POST", "/api/products", &Api::addProduct);
    add("GET", "/api/products/categories/{id}", &Api::listProductCategories);
    add("POST", "/api/products/categories", &Api::addProductCategory);

    add("GET", "/api/catalogues/{id}", &Api::listCatalogues);
    add("POST", "/api/catalogues", &Api::addCatalogue);
    add("PUT", "/api/catalogues/{id}", &Api::updateCatalogue);
    add("DELETE", "/api/catalogues/{id}/delete", &Api::deleteCatalogue);
    add("POST", "/api/catalogues/model", &Api::addModel);
    add("PUT", "/api/catalogues/model/{id}", &Api::updateModel);
    add("PUT", "/api/catalogues/model/{id}/categories", &Api::updateModelCategories);
    add("DELETE", "/api/catalogues/model/{id}", &Api::deleteModel);
    add("GET", "/api/catalogues/model-categorie/{id}", &Api::listModelCategories);
    add("POST", "/api/catalogues/model-categorie", &Api::addModelCategory);
    add("POST", "/api/catalogues/model-image", &Api::addModelImages);
    add("DELETE", "/api/catalogues/model-image/{id}", &Api::deleteModelImage);
}

void Api::add(const char *method, const char *pattern, Handler handler, bool authenticated)
{
    // The pattern is stored already split, with empty pieces dropped, so "/api/customers/{id}"
    // becomes three segments.
    m_routes.append(
        Route{method, QString::fromLatin1(pattern).split(u'/', Qt::SkipEmptyParts), authenticated, handler});
}

bool Api::matches(const Route &route, const QStringList &segments, QList<qint64> *ids)
{
    // Segment counts must be equal, so "/api/orders" never matches "/api/orders/{id}".
    if (route.segments.size() != segments.size())
        return false;
    ids->clear();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = route.segments.at(i);
        if (expected == u"{id}"_s) {
            bool ok = false;
            const qint64 id = segments.at(i).toLongLong(&ok);
            // A "{id}" segment must parse as a 64-bit integer without a leading plus sign:
            // "/api/orders/42" gives ids [42], while "+42" or "abc" fail the match.
            if (!ok || segments.at(i).startsWith(u'+'))
                return false;
            ids->append(id);
        } else if (expected != segments.at(i)) {
            return false;
        }
    }
    return true;
}

Answer Api::handle(const RecordedRequest &request)
{
    // Stored files and catalogue pages are served before routing, without a token.
    if (request.method == "GET"
        && (request.path.startsWith(u"/storage/"_s) || request.path.startsWith(u"/catalogues/"_s)))
        return storageFile(request);

    const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
    bool pathKnown = false;
    for (const Route &route : std::as_const(m_routes)) {
        QList<qint64> ids;
        if (!matches(route, segments, &ids))
            continue;
        // A pattern that matches with the wrong method is remembered, so DELETE /api/customers/3
        // gives 405 rather than 404.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        Call call{request, {}, ids, nullptr, {}};
        // The token is checked before the input is read, so a request without a valid token gets
        // 401 even if its body is malformed.
        if (route.authenticated) {
            call.token = bearerToken(request);
            call.account = m_store.accountForToken(call.token);
            if (!call.account)
                return messageAnswer(401, u"Unauthenticated."_s);
        }
        call.input = readInput(request);
        if (!call.input.problem.isEmpty())
            return messageAnswer(400, call.input.problem);
        // The handler receives the resolved ids in pattern order, along with the account when the
        // route is authenticated.
        return (this->*route.handler)(call);
    }
    if (pathKnown)
        return messageAnswer(
            405,
            u"La méthode %1 n'est pas prise en charge pour cette route."_s.arg(QString::fromLatin1(request.method)));
    return messageAnswer(404, u"La route %1 est introuvable."_s.arg(request.path));
}

Answer Api::storageFile(const RecordedRequest &request)
{
    // A stored file at the exact path wins over the generated catalogue page.
    if (const StoredFile *file = m_store.file(request.path))
        return Answer{200, {{"Content-Type", file->contentType}}, file->data, false};
    if (request.path.startsWith(u"/catalogues/"_s)) {
        // Strips the twelve characters of "/catalogues/": "/catalogues/atelier-x" gives the slug
        // "atelier-x".
        const QString slug = request.path.mid(12);
        for (const auto &[id, atelier] : m_store.rows(Table::Ateliers)) {
            if (QString::fromStdString(atelier.value("slug", std::string())) != slug)
                continue;
            // The atelier's name is HTML-escaped before it goes into both the title and the
            // heading.
            const QString page = u"<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Catalogue — %1"
                                 "</title></head><body><h1>%1</h1></body></html>"_s.arg(
                                     QString::fromStdString(atelier.value("name", std::string())).toHtmlEscaped());
            return Answer{200, {{"Content-Type", "text/html; charset=UTF-8"}}, page.toUtf8(), false};
        }
    }
    return messageAnswer(404, u"Fichier introuvable."_s);
}

// ---- users

Answer Api::login(Call &call)
{
    const Json &fields = call.input.fields;
    // Both fields are checked before returning, so a request missing both gets two errors in a
    // single 422.
    const auto username = requiredText(fields, "username");
    const auto password = requiredText(fields, "password");
    Json errors = Json::object();
    if (!username)
        addError(errors, "username", u"Le champ nom d'utilisateur est obligatoire."_s);
    if (!password)
        addError(errors, "password", u"Le champ mot de passe est obligatoire."_s);
    if (!errors.empty())
        return validationAnswer(errors);

    Account *account = m_store.account(*username);
    // An unknown username and a wrong password give the same 401, whose body uses "error" instead
    // of "message".
    if (!account || account->password != *password) {
        Json body = Json::object();
        body["error"] = "Identifiants incorrects";
        return jsonAnswer(401, body);
    }
    // The active flag is checked only after the password, so a wrong password on a disabled
    // account still gets 401.
    if (!account->info.active) {
        Json body = Json::object();
        body["error"] = "Compte désactivé. Contactez l'administrateur de l'atelier.";
        return jsonAnswer(403, body);
    }
    Json body = Json::object();
    body["user"] = m_store.userJson(*account);
    body["token"] = m_store.issueToken(account->username).toStdString();
    return jsonAnswer(200, body);
}

Answer Api::logout(Call &call)
{
    // Revokes the same token that authenticated this call, so later calls with it get 401.
    m_store.revokeToken(call.token);
    return messageAnswer(200, u"Déconnexion réussie"_s);
}

Answer Api::currentUser(Call &call)
{
    Json body = Json::object();
    // The account is never null here, because the route is authenticated and handle() returns 401
    // without one.
    body["user"] = m_store.userJson(*call.account);
    return jsonAnswer(200, body);
}

Answer Api::changePassword(Call &call)
{
    const Json &fields = call.input.fields;
    // Yields an empty text when the key is absent or textValue gives nothing, which the checks
    // below then report as missing.
    const auto textOf = [&fields](const char *key) -> QString {
        const auto it = fields.find(key);
        return it == fields.end() ? QString() : textValue(*it).value_or(QString());
    };
    const QString current = textOf("current_password");
    const QString replacement = textOf("new_password");
    const QString confirmation = textOf("new_password confirmation");

    Json errors = Json::object();
    if (current.isEmpty())
        addError(errors, "current_password", u"Le mot de passe actuel est obligatoire."_s);
    // Only the first failing rule is reported for new_password. "abc" gets the length error
    // whatever its confirmation says.
    if (replacement.isEmpty())
        addError(errors, "new_password", u"Le nouveau mot de passe est obligatoire."_s);
    else if (replacement.size() < 6)
        addError(errors, "new_password", u"Le nouveau mot de passe doit contenir au moins 6 caractères."_s);
    else if (replacement != confirmation)
        addError(errors, "new_password", u"La confirmation du nouveau mot de passe ne correspond pas."_s);
    if (!errors.empty())
        return validationAnswer(errors);
    // The current password is compared only after the fields pass validation, and a mismatch is a
    // 403 rather than a 422.
    if (current != call.account->password)
        return messageAnswer(403, u"Le mot de passe actuel est incorrect."_s);
    // The new password is written straight into the stored account, so the next login must use it.
    call.account->password = replacement;
    return messageAnswer(200, u"Mot de passe modifié avec succès"_s);
}

} // namespace fakebackend
