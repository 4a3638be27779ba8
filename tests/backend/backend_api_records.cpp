// The business routes of the server: customers, orders, money, staff, products and the catalogue.
#include "backend_api.h"

#include "binary_assets.h"
#include "record_views.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fakebackend {

namespace {

// Upper bound on one uploaded picture: 20 × 1024 × 1024 = 20,971,520 bytes. storeModelImages
// refuses any "media" file above it before any file is stored.
constexpr qsizetype maxPictureBytes = 20 * 1024 * 1024;

// Read access to request fields, loosely typed as a web framework reads them.
class Fields
{
public:
    // Keeps only a reference to the JSON, so a Fields must not outlive what it reads. Each use
    // here wraps request fields, a query or a request item, and all of these live through the
    // handler.
    explicit Fields(const Json &json) : m_json(json) { }

    // A key counts as present only when it exists and is not null, so {"discount": null} behaves
    // like a missing discount and takes the caller's default.
    bool has(const char *key) const
    {
        const auto it = m_json.find(key);
        return it != m_json.end() && !it->is_null();
    }
    // Missing keys give a reference to a function-local static null. Callers can bind the result
    // to a const reference without holding a dangling temporary.
    const Json &raw(const char *key) const
    {
        static const Json null;
        const auto it = m_json.find(key);
        return it == m_json.end() ? null : *it;
    }
    // Trimmed text; none when absent, null or blank (empty texts count as absent).
    std::optional<QString> text(const char *key) const
    {
        // textValue decides which JSON values read as text. A value it rejects gives none here,
        // the same answer as a missing key.
        auto value = textValue(raw(key));
        if (!value)
            return std::nullopt;
        *value = value->trimmed();
        // After trimming, "   " becomes empty and is reported as absent. Required-field checks
        // therefore treat blank input as missing.
        if (value->isEmpty())
            return std::nullopt;
        return value;
    }
    // The stored JSON is built from the trimmed optional text, so blank and missing inputs are
    // stored the same way.
    Json nullableText(const char *key) const { return toJson(text(key)); }
    // A present value that integerValue or decimalValue cannot read gives none. Callers that first
    // test has() treat that as invalid rather than as absent.
    std::optional<qint64> integer(const char *key) const { return integerValue(raw(key)); }
    std::optional<double> decimal(const char *key) const { return decimalValue(raw(key)); }

private:
    const Json &m_json;
};

// Lets Fields wrap any array element: a non-object reads as an empty object. The cost and
// transaction-item loops can then check is_object and the fields in one condition.
const Json &objectOrEmpty(const Json &value)
{
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

// Formats are tried in order: zero-padded day-first, unpadded day-first, then ISO. A single-digit
// day or month passes only the second format. The first valid date wins.
std::optional<QDate> parseDate(const QString &text)
{
    for (const QString &format : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    // Accepts an ISO date-time by keeping its first ten characters when the eleventh is 'T'; the
    // time part is ignored. Text of ten characters or fewer never reaches this branch.
    if (text.size() > 10 && text.at(10) == u'T') {
        const QDate date = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// Builds the success body {"message": ..., key: value}. The value is moved in, so callers pass
// either a temporary or a copy.
Json wrap(const char *key, Json value, const QString &message)
{
    Json body = Json::object();
    body["message"] = message.toStdString();
    body[key] = std::move(value);
    return body;
}

// A missing value never matches, so oneOf also acts as the presence check for required
// enumerations such as relation or priority_level. The comparison is exact and case-sensitive.
bool oneOf(const std::optional<QString> &value, std::initializer_list<const char *> allowed)
{
    if (!value)
        return false;
    for (const char *candidate : allowed) {
        if (*value == QLatin1StringView(candidate))
            return true;
    }
    return false;
}

// Reads a stored field as text, giving an empty QString when textValue rejects it (for example on
// null).
QString textOf(const Json &value)
{
    return textValue(value).value_or(QString());
}

// Reads a stored amount as a number, with 0.0 for null or unreadable values. Amounts are stored as
// money() texts and converted back here for sums and balances.
double amountOf(const Json &value)
{
    return decimalValue(value).value_or(0.0);
}

// A null row fails, so an unknown id and a row of another atelier give the same "introuvable"
// answer. A row without atelier_id compares as null and fails too.
bool belongsTo(const Json *row, qint64 atelierId)
{
    return row && row->value("atelier_id", Json()) == atelierId;
}

QByteArray pictureContentType(const QString &fileName)
{
    // Takes the text after the last dot and lowercases it, so "photo.JPG" gives image/jpeg. A name
    // with no dot is compared whole and falls back to application/octet-stream.
    const QString extension = fileName.section(u'.', -1).toLower();
    if (extension == u"png"_s)
        return "image/png";
    if (extension == u"jpg"_s || extension == u"jpeg"_s)
        return "image/jpeg";
    if (extension == u"webp"_s)
        return "image/webp";
    if (extension == u"gif"_s)
        return "image/gif";
    if (extension == u"heic"_s || extension == u"heif"_s)
        return "image/heif";
    return "application/octet-stream";
}

QString safeFileName(const QString &fileName)
{
    // Keeps only the part after the last slash and then after the last backslash, so "dir\sub/face
    // photo.png" becomes "face photo.png" before the replacement.
    QString name = fileName.section(u'/', -1).section(u'\\', -1);
    static const QRegularExpression unsafe(u"[^A-Za-z0-9._-]"_s);
    // Every character outside letters, digits, dot, underscore and hyphen becomes "_": "face
    // photo.png" → "face_photo.png".
    name.replace(unsafe, u"_"_s);
    // An empty result, or one starting with a dot, gets "image" in front, so ".png" becomes
    // "image.png" and no stored name is hidden or empty.
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u"image"_s);
    // Keeps the last 80 characters, so an over-long name loses its start but keeps its extension.
    return name.right(80);
}

// The payments of a transaction decide what is paid and its status.
void refreshTransaction(Store &store, Json &transaction)
{
    // paid_amount is recomputed from all Payments rows of the transaction, never accumulated.
    // Calling this again with the same payments gives the same result.
    double paid = 0;
    for (const Json *payment : store.where(Table::Payments, "transaction_id", transaction["id"].get<qint64>()))
        paid += amountOf((*payment)["amount_paid"]);
    // net is amount minus discount; for example, amount 10000 and discount 500 give 9500.
    const double net = amountOf(transaction["amount"]) - amountOf(transaction["discount"]);
    transaction["paid_amount"] = money(paid).toStdString();
    // Cancellation wins over any amount paid. Otherwise a 0.005 tolerance absorbs rounding. With
    // net 9500, paid 9499.996 counts as paid, 9499.99 stays partially_paid and 0 stays unpaid.
    if (transaction.value("is_canceled", 0) != 0)
        transaction["status"] = "cancelled";
    else if (paid + 0.005 >= net)
        transaction["status"] = "paid";
    else if (paid > 0)
        transaction["status"] = "partially_paid";
    else
        transaction["status"] = "unpaid";
}

// What refuses a new catalogue or category, checked in this order: 404 {"error": "Atelier introuvable."} when
// "atelier_id" is not the user's atelier, then 422 {"errors": missingName} when the name is missing.
std::optional<Answer> refusedNewEntry(const Fields &f, qint64 atelierId, const QString &missingName)
{
    // Comparing the optional with the id means a missing or unreadable atelier_id also fails. It
    // gets the 404 before the name is looked at.
    if (f.integer("atelier_id") != atelierId)
        return errorAnswer(404, u"Atelier introuvable."_s);
    if (!f.text("name"))
        return errorsTextAnswer(missingName);
    return std::nullopt;
}

// A new product or model category: its name must be new to the atelier, whatever the case.
Answer addCategory(Store &store, const Api::Call &call, Table table)
{
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    // Shared by addProductCategory and addModelCategory. The table argument picks which store
    // table is searched for duplicates and written.
    if (auto refused = refusedNewEntry(f, atelierId, u"Le nom de la catégorie est obligatoire."_s))
        return *refused;
    const auto name = f.text("name");
    // The duplicate search covers only rows of the same atelier in the same table and ignores
    // case, so "Robes" is refused when "robes" exists there.
    for (const Json *other : store.where(table, "atelier_id", atelierId)) {
        if (textOf((*other)["name"]).compare(*name, Qt::CaseInsensitive) == 0)
            return errorsTextAnswer(u"Une catégorie porte déjà ce nom."_s);
    }
    Json row = Json::object();
    row["atelier_id"] = atelierId;
    row["name"] = toJson(name);
    row["description"] = f.nullableText("description");
    row["created_at"] = store.nowIso().toStdString();
    // The store gives the row its id on insert. The answer wraps that saved row as stored, not a
    // RecordViews rendering.
    Json &saved = store.insert(table, std::move(row));
    return jsonAnswer(200, wrap("category", saved, u"Catégorie créée avec succès"_s));
}

} // namespace

Answer errorAnswer(int status, const QString &error)
{
    Json body = Json::object();
    // Body {"error": text} with the given status; the catalogue and model routes answer their 404s
    // in this shape.
    body["error"] = error.toStdString();
    return jsonAnswer(status, body);
}

Answer errorsTextAnswer(const QString &errors, const QString &message)
{
    Json body = Json::object();
    // An empty message leaves the key out, so the body is just {"errors": text} with status 422.
    if (!message.isEmpty())
        body["message"] = message.toStdString();
    body["errors"] = errors.toStdString();
    return jsonAnswer(422, body);
}

// ---- lists

Answer Api::listAnswer(Call &call, int route)
{
    // The atelier id is the last number of the path. It is checked against the signed-in account
    // before any row is read.
    const qint64 atelierId = call.ids.constLast();
    // Another atelier's id gets 403 here, not the 404 that single records give.
    if (atelierId != call.account->info.atelierId)
        return messageAnswer(403, u"Accès non autorisé à cet atelier."_s);
    RecordViews views(m_store);
    // The int is cast back to ListRoute. Each list method below passes its own value, and
    // RecordViews builds that list's JSON for the atelier.
    return jsonAnswer(200, views.listAnswer(static_cast<ListRoute>(route), atelierId));
}

// Each list route only picks its ListRoute; authorisation and rendering are shared in listAnswer.
Answer Api::listCustomers(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::Customers));
}

Answer Api::listOrders(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::Orders));
}

Answer Api::listTransactions(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::Transactions));
}

Answer Api::listEmployees(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::Employees));
}

Answer Api::listProducts(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::Products));
}

Answer Api::listProductCategories(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::ProductCategories));
}

Answer Api::listCatalogues(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::Catalogues));
}

Answer Api::listModelCategories(Call &call)
{
    return listAnswer(call, static_cast<int>(ListRoute::ModelCategories));
}

// ---- customers, profiles, measures

Answer Api::saveCustomer(Call &call, Json *existing)
{
    // Checks run in a fixed order and the first failure answers: atelier 404, then name, phone,
    // e-mail format and a phone already used in the same atelier (all 400).
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    if (f.integer("atelier_id") != atelierId)
        return messageAnswer(404, u"Atelier introuvable."_s);
    const auto name = f.text("name");
    const auto phone = f.text("phone");
    if (!name)
        return messageAnswer(400, u"Le nom du client est obligatoire."_s);
    if (!phone)
        return messageAnswer(400, u"Le numéro de téléphone du client est obligatoire."_s);
    const auto email = f.text("email");
    // Requires exactly one "@", no whitespace and a dot somewhere after the "@". An absent or
    // blank e-mail skips the check.
    static const QRegularExpression emailPattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (email && !emailPattern.match(*email).hasMatch())
        return messageAnswer(400, u"L'adresse e-mail du client est invalide."_s);
    for (const Json *other : m_store.where(Table::Customers, "atelier_id", atelierId)) {
        // On update the customer's own row is skipped, so resaving an unchanged phone is accepted.
        // Only exact equality of the trimmed phone texts counts as a duplicate.
        if ((!existing || (*other)["id"] != (*existing)["id"]) && textOf((*other)["phone"]) == *phone)
            return messageAnswer(400, u"Un client avec ce numéro de téléphone existe déjà."_s);
    }

    // An update starts from a copy of the stored row. Fields this method leaves alone, such as
    // company and created_at, keep their stored values.
    Json row = existing ? *existing : Json::object();
    row["atelier_id"] = atelierId;
    row["name"] = toJson(name);
    row["phone"] = toJson(phone);
    row["email"] = toJson(email);
    if (!existing)
        row["company"] = nullptr;
    row["address"] = f.nullableText("address");
    row["notes"] = f.nullableText("notes");
    if (!existing)
        row["created_at"] = m_store.nowIso().toStdString();
    row["updated_at"] = m_store.nowIso().toStdString();
    // An update writes the copy back through the store's pointer. A creation inserts it and uses
    // the row the store returns, which carries the new id.
    Json &saved = existing ? (*existing = std::move(row)) : m_store.insert(Table::Customers, std::move(row));
    RecordViews views(m_store);
    return jsonAnswer(200,
                      wrap("customer", views.customer(saved),
                           existing ? u"Client mis à jour avec succès"_s : u"Client créé avec succès"_s));
}

Answer Api::addCustomer(Call &call)
{
    return saveCustomer(call, nullptr);
}

Answer Api::updateCustomer(Call &call)
{
    // Only a customer of the user's atelier can be updated; saveCustomer then checks the body's
    // atelier_id as well.
    Json *customer = m_store.find(Table::Customers, call.ids.constFirst());
    if (!belongsTo(customer, call.account->info.atelierId))
        return messageAnswer(404, u"Client introuvable."_s);
    return saveCustomer(call, customer);
}

Answer Api::saveProfile(Call &call, Json *existing)
{
    const Fields f(call.input.fields);
    // Unlike saveCustomer, every failing field is collected and answered at once as a 422, each
    // field with an array of texts.
    Json errors = Json::object();
    const auto addError = [&errors](const char *field, const QString &text) {
        if (!errors.contains(field))
            errors[field] = Json::array();
        errors[field].push_back(text.toStdString());
    };
    const Json *customer = nullptr;
    // The customer is checked only on creation. An update never reads or changes customer_id.
    if (!existing) {
        // A missing customer_id is looked up as id 0 and then judged by belongsTo like any other
        // id.
        customer = m_store.find(Table::Customers, f.integer("customer_id").value_or(0));
        if (!belongsTo(customer, call.account->info.atelierId))
            addError("customer_id", u"Le client sélectionné est invalide."_s);
    }
    const auto name = f.text("name");
    if (!name)
        addError("name", u"Le nom du profil est obligatoire."_s);
    const auto relation = f.text("relation");
    // relation is required and must be one of four values. gender is optional but must be exactly
    // "M" or "F" when given.
    if (!oneOf(relation, {"self", "child", "spouse", "other"}))
        addError("relation", u"La relation doit être self, child, spouse ou other."_s);
    const auto gender = f.text("gender");
    if (gender && !oneOf(gender, {"M", "F"}))
        addError("gender", u"Le genre doit être M ou F."_s);
    std::optional<qint64> birthYear;
    // birth_year is checked only when the key is non-null and text() also reads it as non-blank.
    // Otherwise the profile gets a null birth_year. Accepted range: 0 to 2100.
    if (f.has("birth_year") && f.text("birth_year")) {
        birthYear = f.integer("birth_year");
        if (!birthYear || *birthYear < 0 || *birthYear > 2100)
            addError("birth_year", u"L'âge doit être un nombre entier."_s);
    }
    if (!errors.empty())
        return validationAnswer(errors);

    Json row = existing ? *existing : Json::object();
    // customer is non-null here: on creation an invalid customer added an error and returned
    // above.
    if (!existing)
        row["customer_id"] = (*customer)["id"];
    row["name"] = toJson(name);
    row["relation"] = toJson(relation);
    row["birth_year"] = birthYear ? Json(*birthYear) : Json();
    row["gender"] = toJson(gender);
    row["notes"] = f.nullableText("notes");
    if (!existing)
        row["created_at"] = m_store.nowIso().toStdString();
    row["updated_at"] = m_store.nowIso().toStdString();
    Json &saved = existing ? (*existing = std::move(row)) : m_store.insert(Table::MeasurementProfiles, std::move(row));
    RecordViews views(m_store);
    return jsonAnswer(
        200,
        wrap("profile", views.profile(saved),
             existing ? u"Profil de mesure mis à jour avec succès"_s : u"Profil de mesure créé avec succès"_s));
}

Answer Api::addProfile(Call &call)
{
    return saveProfile(call, nullptr);
}

Answer Api::updateProfile(Call &call)
{
    Json *profile = m_store.find(Table::MeasurementProfiles, call.ids.constFirst());
    // A profile has no atelier of its own, so ownership goes through its customer's atelier_id.
    if (!profile
        || !belongsTo(m_store.find(Table::Customers, (*profile)["customer_id"].get<qint64>()),
                      call.account->info.atelierId))
        return messageAnswer(404, u"Profil de mesure introuvable."_s);
    return saveProfile(call, profile);
}

Answer Api::deleteProfile(Call &call)
{
    const qint64 id = call.ids.constFirst();
    const Json *profile = m_store.find(Table::MeasurementProfiles, id);
    if (!profile
        || !belongsTo(m_store.find(Table::Customers, (*profile)["customer_id"].get<qint64>()),
                      call.account->info.atelierId))
        return messageAnswer(404, u"Profil de mesure introuvable."_s);
    // The profile's measurements are removed before the profile, so none is left pointing at a
    // removed profile.
    for (const Json *measurement : m_store.where(Table::Measurements, "measurement_profile_id", id))
        m_store.remove(Table::Measurements, (*measurement)["id"].get<qint64>());
    m_store.remove(Table::MeasurementProfiles, id);
    return messageAnswer(200, u"Profil de mesure supprimé définitivement"_s);
}

Answer Api::addMeasurement(Call &call)
{
    // The customer comes from the path. The body's atelier_id is optional and refused only when
    // present and different.
    const qint64 customerId = call.ids.constFirst();
    const qint64 atelierId = call.account->info.atelierId;
    const Json *customer = m_store.find(Table::Customers, customerId);
    if (!belongsTo(customer, atelierId))
        return messageAnswer(404, u"Client introuvable."_s);
    const Fields f(call.input.fields);
    if (f.has("atelier_id") && f.integer("atelier_id") != atelierId)
        return messageAnswer(400, u"L'atelier indiqué ne correspond pas au client."_s);

    Json row = Json::object();
    int measured = 0;
    // Every key of measureKeys is written. Absent keys become null; present ones must read as a
    // decimal from 0 to 1000 inclusive. One bad value refuses the whole request before anything is
    // stored.
    for (const char *key : measureKeys) {
        if (!f.has(key)) {
            row[key] = nullptr;
            continue;
        }
        const auto value = f.decimal(key);
        if (!value || *value < 0 || *value > 1000)
            return messageAnswer(400, u"La mesure « %1 » est invalide."_s.arg(QLatin1StringView(key)));
        row[key] = money(*value).toStdString();
        ++measured;
    }
    // A request in which every measure key is absent or null is refused, even when notes are
    // given.
    if (measured == 0)
        return messageAnswer(400, u"Renseignez au moins une mesure."_s);

    qint64 profileId = 0;
    // An explicit profile must belong to this customer. Otherwise the first "self" profile found
    // is used, and one is created from the customer's stored name when there is none.
    if (f.has("measurement_profile_id")) {
        const Json *profile = m_store.find(Table::MeasurementProfiles, f.integer("measurement_profile_id").value_or(0));
        if (!profile || (*profile)["customer_id"] != customerId)
            return messageAnswer(400, u"Le profil de mesure n'appartient pas à ce client."_s);
        profileId = (*profile)["id"].get<qint64>();
    } else {
        // measures taken with the customer's entry go to the customer's own profile
        for (const Json *profile : m_store.where(Table::MeasurementProfiles, "customer_id", customerId)) {
            if ((*profile)["relation"] == "self") {
                profileId = (*profile)["id"].get<qint64>();
                break;
            }
        }
        if (profileId == 0) {
            Json profile = Json::object();
            profile["customer_id"] = customerId;
            profile["name"] = (*customer)["name"];
            profile["relation"] = "self";
            profile["birth_year"] = nullptr;
            profile["gender"] = nullptr;
            profile["notes"] = nullptr;
            profile["created_at"] = m_store.nowIso().toStdString();
            profile["updated_at"] = m_store.nowIso().toStdString();
            // The new profile's id is read from the row returned by insert.
            profileId = m_store.insert(Table::MeasurementProfiles, std::move(profile))["id"].get<qint64>();
        }
    }
    Json measurement = Json::object();
    measurement["customer_id"] = customerId;
    measurement["measurement_profile_id"] = profileId;
    measurement["atelier_id"] = atelierId;
    // Copies each measure value, null or not, into the measurement after its link fields.
    for (auto it = row.begin(); it != row.end(); ++it)
        measurement[it.key()] = it.value();
    measurement["notes"] = f.nullableText("notes");
    measurement["created_at"] = m_store.nowIso().toStdString();
    Json &saved = m_store.insert(Table::Measurements, std::move(measurement));
    RecordViews views(m_store);
    // Unlike the other creations in this file, a measurement answers 201.
    return jsonAnswer(201, wrap("measurement", views.measurement(saved), u"Mesures enregistrées avec succès"_s));
}

// ---- orders

Answer Api::addOrder(Call &call)
{
    // Validation runs in this order: customer, deadline, priority, total, items, extra costs. Each
    // failure answers at once, and nothing is written until all pass.
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    const Json *customer = m_store.find(Table::Customers, f.integer("customer_id").value_or(0));
    if (!belongsTo(customer, atelierId))
        return messageAnswer(404, u"Client introuvable."_s);
    const auto deadlineText = f.text("deadline");
    // A missing deadline and an unparseable one give the same message.
    const auto deadline = deadlineText ? parseDate(*deadlineText) : std::nullopt;
    if (!deadline)
        return messageAnswer(400, u"La date de livraison est invalide (format attendu : jj/mm/aaaa)."_s);
    const auto priority = f.text("priority_level");
    if (!oneOf(priority, {"low", "medium", "high", "very_high"}))
        return messageAnswer(400, u"Le niveau de priorité est invalide."_s);
    const auto total = f.decimal("total_cost");
    if (!total || *total < 0)
        return messageAnswer(400, u"Le coût total est invalide."_s);
    const Json &items = f.raw("order_items");
    if (!items.is_array() || items.empty())
        return messageAnswer(400, u"Ajoutez au moins un article à la commande."_s);
    // Each item needs a non-blank name, an integer quantity of at least 1 and a unit_price of 0 or
    // more.
    for (const Json &item : items) {
        if (!item.is_object())
            return messageAnswer(400, u"Les articles de la commande sont invalides."_s);
        const Fields i(item);
        const auto quantity = i.integer("quantity");
        const auto price = i.decimal("unit_price");
        if (!i.text("name") || !quantity || *quantity < 1 || !price || *price < 0)
            return messageAnswer(400, u"Chaque article doit avoir un nom, une quantité et un prix unitaire valides."_s);
    }
    // Extra costs are read under the key "oder_costs". Null or absent means none; any other
    // non-array value is refused.
    const Json &costs = f.raw("oder_costs");
    if (!costs.is_null() && !costs.is_array())
        return messageAnswer(400, u"Les frais supplémentaires sont invalides."_s);
    double embroidery = 0;
    double other = 0;
    if (costs.is_array()) {
        for (const Json &cost : costs) {
            const Fields c(objectOrEmpty(cost));
            const auto amount = c.decimal("amount");
            // A non-object cost, a blank type, or a negative or unreadable amount refuses the
            // whole order.
            if (!cost.is_object() || !c.text("type") || !amount || *amount < 0)
                return messageAnswer(400, u"Chaque frais doit avoir un type et un montant valides."_s);
            // A type containing "brod" in any case adds to embroidery_cost, and every other type
            // adds to other_cost. For example, "Broderie" 5000 and "Transport" 1000 give 5000 and
            // 1000.
            if (c.text("type")->contains(u"brod"_s, Qt::CaseInsensitive))
                embroidery += *amount;
            else
                other += *amount;
        }
    }

    // today comes from the store's clock, which also stamps created_at. estimated_duration and the
    // order number's year follow that same clock.
    const QDate today = m_store.now().date();
    Json row = Json::object();
    row["atelier_id"] = atelierId;
    row["customer_id"] = (*customer)["id"];
    row["order_number"] = nullptr; // set once the id is known
    row["status"] = "registered";
    row["priority_level"] = toJson(priority);
    row["delivery_date"] = deadline->toString(u"yyyy-MM-dd"_s).toStdString();
    row["actual_delivery_date"] = nullptr;
    // Counts whole days from today to the deadline, clamped at 0, so a past deadline gives 0.
    row["estimated_duration"] = std::max<qint64>(0, today.daysTo(*deadline));
    row["embroidery_cost"] = money(embroidery).toStdString();
    row["other_cost"] = money(other).toStdString();
    // total_cost is stored as given; it is not compared with the items or extra costs.
    row["total_cost"] = money(*total).toStdString();
    row["customer_notes"] = f.nullableText("note");
    row["internal_notes"] = nullptr;
    row["estimation_notes"] = nullptr;
    row["created_at"] = m_store.nowIso().toStdString();
    row["updated_at"] = m_store.nowIso().toStdString();
    Json &order = m_store.insert(Table::Orders, std::move(row));
    const qint64 orderId = order["id"].get<qint64>();
    // The number needs the id that insert assigned. Id 42 gives "CMD-<year>-00042", zero-padded to
    // five digits.
    order["order_number"] = u"CMD-%1-%2"_s.arg(today.year()).arg(orderId, 5, 10, QChar(u'0')).toStdString();

    for (const Json &item : items) {
        const Fields i(item);
        // The dereferences are sound because the first item loop already checked quantity and
        // unit_price of every item.
        const qint64 quantity = *i.integer("quantity");
        const double price = *i.decimal("unit_price");
        Json line = Json::object();
        line["order_id"] = orderId;
        line["name"] = toJson(i.text("name"));
        line["description"] = i.nullableText("description");
        line["quantity"] = quantity;
        line["unit_price"] = money(price).toStdString();
        line["unit_cost"] = nullptr;
        // subtotal = quantity × unit_price; for example, 3 × 2500 gives 7500 through money().
        line["subtotal"] = money(static_cast<double>(quantity) * price).toStdString();
        line["difficulty_level"] = nullptr;
        line["notes"] = nullptr;
        m_store.insert(Table::OrderItems, std::move(line));
    }
    if (costs.is_array()) {
        for (const Json &cost : costs) {
            // cost is an object here, since the validation loop refused non-objects.
            const Fields c(cost);
            Json line = Json::object();
            line["order_id"] = orderId;
            line["type"] = toJson(c.text("type"));
            line["amount"] = money(*c.decimal("amount")).toStdString();
            line["description"] = c.nullableText("description");
            m_store.insert(Table::OrderCosts, std::move(line));
        }
    }
    // Each new order starts its status history with a "registered" entry whose from_status is
    // null; changeOrderStatut appends later entries.
    Json statut = Json::object();
    statut["order_id"] = orderId;
    statut["from_status"] = nullptr;
    statut["to_status"] = "registered";
    statut["comment"] = "Commande enregistrée";
    statut["created_at"] = m_store.nowIso().toStdString();
    m_store.insert(Table::OrderStatuts, std::move(statut));

    RecordViews views(m_store);
    // The order is looked up again by its id to build the view.
    return jsonAnswer(
        200, wrap("order", views.order(*m_store.find(Table::Orders, orderId)), u"Commande créée avec succès"_s));
}

Answer Api::changeOrderStatut(Call &call)
{
    Json *order = m_store.find(Table::Orders, call.ids.constFirst());
    if (!belongsTo(order, call.account->info.atelierId))
        return messageAnswer(404, u"Commande introuvable."_s);
    const Fields f(call.input.fields);
    const auto status = f.text("status");
    // The status must be one of six known values; a missing status fails here too.
    if (!oneOf(status, {"registered", "in_progress", "blocked", "completed", "delivered", "cancelled"}))
        return messageAnswer(400, u"Le statut demandé est invalide."_s);
    const QString current = textOf((*order)["status"]);
    // Moving to the current status is refused, so each history row records a real change.
    if (*status == current)
        return messageAnswer(400, u"La commande est déjà dans ce statut."_s);
    // Cancelling is refused only when the order's sale transaction has some paid amount. An order
    // without a sale, or with nothing paid, can be cancelled.
    if (*status == u"cancelled"_s) {
        RecordViews views(m_store);
        const Json *sale = views.saleTransactionOf((*order)["id"].get<qint64>());
        if (sale && amountOf((*sale)["paid_amount"]) > 0)
            return messageAnswer(400, u"Impossible d'annuler une commande qui contient déjà un versement."_s);
    }
    (*order)["status"] = status->toStdString();
    (*order)["updated_at"] = m_store.nowIso().toStdString();
    // Only "delivered" sets actual_delivery_date, to today's ISO date. A later move away from
    // delivered keeps that date.
    if (*status == u"delivered"_s)
        (*order)["actual_delivery_date"] = m_store.now().date().toString(u"yyyy-MM-dd"_s).toStdString();
    // Each accepted change appends one history row with the previous status, the new status and an
    // optional comment.
    Json statut = Json::object();
    statut["order_id"] = (*order)["id"];
    statut["from_status"] = current.toStdString();
    statut["to_status"] = status->toStdString();
    statut["comment"] = f.nullableText("comment");
    statut["created_at"] = m_store.nowIso().toStdString();
    m_store.insert(Table::OrderStatuts, std::move(statut));
    return messageAnswer(200, u"Statut de la commande mis à jour avec succès"_s);
}

// ---- money

Answer Api::addTransaction(Call &call)
{
    // Checks run in this order: type, category, amount, discount, paid amount, date, related
    // record, items. All must pass before any row is written.
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    const auto type = f.text("type");
    if (!oneOf(type, {"income", "expense"}))
        return messageAnswer(400, u"Le type de transaction doit être income ou expense."_s);
    const auto category = f.text("category");
    if (!oneOf(category, {"sale", "purchase", "salary", "contractor_payment", "refund", "other"}))
        return messageAnswer(400, u"La catégorie de transaction est invalide."_s);
    const auto amount = f.decimal("amount");
    // Absent or null discount and paid_amount default to 0. A present value that does not read as
    // a number is refused.
    const auto discount = f.has("discount") ? f.decimal("discount") : std::optional<double>(0.0);
    const auto paid = f.has("paid_amount") ? f.decimal("paid_amount") : std::optional<double>(0.0);
    if (!amount || *amount <= 0)
        return messageAnswer(400, u"Le montant doit être supérieur à 0."_s);
    if (!discount || *discount < 0 || *discount > *amount)
        return messageAnswer(400, u"La remise est invalide."_s);
    // paid may reach the net amount plus 0.005: amount 10000 with discount 500 allows up to
    // 9500.005.
    if (!paid || *paid < 0 || *paid > *amount - *discount + 0.005)
        return messageAnswer(400, u"Le montant payé ne peut pas dépasser le montant dû."_s);
    const auto dateText = f.text("transaction_date");
    // The date text is stored exactly as received once it parses; it is not rewritten into one
    // format.
    if (!dateText || !parseDate(*dateText))
        return messageAnswer(400, u"La date de la transaction est invalide (format attendu : jj/mm/aaaa)."_s);

    const auto relatedType = f.text("related_type");
    // related_id defaults to 0 and is stored only when related_type is given.
    const qint64 relatedId = f.integer("related_id").value_or(0);
    if (relatedType && !oneOf(relatedType, {"Order", "Employee"}))
        return messageAnswer(400, u"Le type lié doit être Order ou Employee."_s);
    if (relatedType == u"Order"_s) {
        if (!belongsTo(m_store.find(Table::Orders, relatedId), atelierId))
            return messageAnswer(404, u"Commande introuvable."_s);
        RecordViews views(m_store);
        // An order may have only one sale transaction. A second "sale" linked to the same order is
        // refused; other categories are not limited.
        if (*category == u"sale"_s && views.saleTransactionOf(relatedId))
            return messageAnswer(400, u"Cette commande a déjà une transaction de vente."_s);
    } else if (relatedType == u"Employee"_s) {
        if (!belongsTo(m_store.find(Table::Employees, relatedId), atelierId))
            return messageAnswer(404, u"Employé introuvable."_s);
    }
    const Json &items = f.raw("items");
    if (!items.is_null() && !items.is_array())
        return messageAnswer(400, u"Les lignes de la transaction sont invalides."_s);
    if (items.is_array()) {
        for (const Json &item : items) {
            const Fields i(objectOrEmpty(item));
            const auto quantity = i.decimal("quantity");
            const auto price = i.decimal("unit_price");
            // Item quantity is a decimal above 0 and may be fractional, unlike order item
            // quantities. Each product must belong to the atelier.
            if (!item.is_object() || !quantity || *quantity <= 0 || !price || *price < 0)
                return messageAnswer(400, u"Chaque ligne doit avoir une quantité et un prix unitaire valides."_s);
            if (!belongsTo(m_store.find(Table::Products, i.integer("product_id").value_or(0)), atelierId))
                return messageAnswer(404, u"Produit introuvable."_s);
        }
    }

    Json row = Json::object();
    row["atelier_id"] = atelierId;
    row["type"] = toJson(type);
    row["related_type"] = toJson(relatedType);
    row["related_id"] = relatedType ? Json(relatedId) : Json();
    row["category"] = toJson(category);
    row["amount"] = money(*amount).toStdString();
    row["discount"] = money(*discount).toStdString();
    row["discount_comment"] = nullptr;
    row["currency"] = "XOF";
    // status and paid_amount start as unpaid and 0. refreshTransaction below recomputes both once
    // the initial payment is stored.
    row["status"] = "unpaid";
    row["paid_amount"] = money(0).toStdString();
    row["payment_method"] = f.nullableText("payment_method");
    row["transaction_date"] = dateText->toStdString();
    row["notes"] = f.nullableText("notes");
    row["is_canceled"] = 0;
    row["created_at"] = m_store.nowIso().toStdString();
    row["updated_at"] = m_store.nowIso().toStdString();
    Json &transaction = m_store.insert(Table::Transactions, std::move(row));
    const qint64 transactionId = transaction["id"].get<qint64>();
    if (items.is_array()) {
        for (const Json &item : items) {
            const Fields i(item);
            const double quantity = *i.decimal("quantity");
            const double price = *i.decimal("unit_price");
            Json line = Json::object();
            line["transaction_id"] = transactionId;
            line["product_id"] = *i.integer("product_id");
            line["quantity"] = money(quantity).toStdString();
            line["unit_price"] = money(price).toStdString();
            line["discount"] = money(0).toStdString();
            line["total"] = money(quantity * price).toStdString();
            line["notes"] = nullptr;
            m_store.insert(Table::TransactionItems, std::move(line));
            // Expense lines add their quantity to the product's stock; income lines leave stock
            // unchanged. Stock 4 plus quantity 2.5 is stored as money(6.5).
            if (*type == u"expense"_s) {
                // The product exists, since every item passed the ownership check before the
                // transaction was inserted.
                Json *productRow = m_store.find(Table::Products, *i.integer("product_id"));
                (*productRow)["stock_quantity"]
                    = money(amountOf((*productRow)["stock_quantity"]) + quantity).toStdString();
            }
        }
    }
    // A non-zero initial amount becomes a Payments row dated with the transaction date, so this
    // amount is counted the same way as later payments from addPayment.
    if (*paid > 0) {
        Json payment = Json::object();
        payment["transaction_id"] = transactionId;
        payment["amount_paid"] = money(*paid).toStdString();
        payment["payment_date"] = dateText->toStdString();
        payment["payment_method"] = f.nullableText("payment_method");
        payment["created_at"] = m_store.nowIso().toStdString();
        m_store.insert(Table::Payments, std::move(payment));
    }
    refreshTransaction(m_store, transaction);
    RecordViews views(m_store);
    return jsonAnswer(200,
                      wrap("transaction", views.transaction(transaction), u"Transaction enregistrée avec succès"_s));
}

Answer Api::cancelTransaction(Call &call)
{
    // Cancellation keeps the payments. refreshTransaction then sets status "cancelled", while
    // paid_amount still sums them.
    Json *transaction = m_store.find(Table::Transactions, call.ids.constFirst());
    if (!belongsTo(transaction, call.account->info.atelierId))
        return messageAnswer(404, u"Transaction introuvable."_s);
    // Any non-zero flag counts as cancelled, so a second cancel is refused.
    if ((*transaction)["is_canceled"] != 0)
        return messageAnswer(400, u"Cette transaction est déjà annulée."_s);
    (*transaction)["is_canceled"] = 1;
    (*transaction)["updated_at"] = m_store.nowIso().toStdString();
    refreshTransaction(m_store, *transaction);
    return messageAnswer(200, u"Transaction annulée avec succès"_s);
}

Answer Api::addPayment(Call &call)
{
    const Fields f(call.input.fields);
    // The transaction id comes from the body, not the path. Every refusal after the ownership
    // check is a 422 carrying "Paiement refusé.".
    Json *transaction = m_store.find(Table::Transactions, f.integer("transaction_id").value_or(0));
    if (!belongsTo(transaction, call.account->info.atelierId))
        return messageAnswer(404, u"Transaction introuvable."_s);
    if ((*transaction)["is_canceled"] != 0)
        return errorsTextAnswer(u"Cette transaction est annulée : aucun paiement n'est possible."_s,
                                u"Paiement refusé."_s);
    const auto amount = f.decimal("amount_paid");
    if (!amount || *amount <= 0)
        return errorsTextAnswer(u"Le montant payé doit être un nombre supérieur à 0."_s, u"Paiement refusé."_s);
    // remaining = amount − discount − paid_amount. For example, 10000 − 500 − 6000 = 3500, so a
    // 3500 payment is accepted.
    const double remaining = amountOf((*transaction)["amount"]) - amountOf((*transaction)["discount"])
        - amountOf((*transaction)["paid_amount"]);
    // Within 0.005 of zero the transaction counts as fully paid: with 0.004 left, any new payment
    // is refused.
    if (remaining <= 0.005)
        return errorsTextAnswer(u"Cette transaction est déjà entièrement payée."_s, u"Paiement refusé."_s);
    // The same tolerance lets 3500.004 pass when 3500 remains, while 3500.01 is refused.
    if (*amount > remaining + 0.005)
        return errorsTextAnswer(u"Le montant dépasse le reste à payer (%1 FCFA)."_s.arg(money(remaining)),
                                u"Paiement refusé."_s);
    const auto dateText = f.text("payment_date");
    if (!dateText || !parseDate(*dateText))
        return errorsTextAnswer(u"La date de paiement est invalide (format attendu : jj/mm/aaaa)."_s,
                                u"Paiement refusé."_s);
    Json payment = Json::object();
    payment["transaction_id"] = (*transaction)["id"];
    payment["amount_paid"] = money(*amount).toStdString();
    payment["payment_date"] = dateText->toStdString();
    payment["payment_method"] = f.nullableText("payment_method");
    payment["created_at"] = m_store.nowIso().toStdString();
    Json &saved = m_store.insert(Table::Payments, std::move(payment));
    // refreshTransaction recomputes paid_amount and status from all payments, including the one
    // just inserted.
    refreshTransaction(m_store, *transaction);
    (*transaction)["updated_at"] = m_store.nowIso().toStdString();
    // The answer wraps the stored payment row itself, not a RecordViews rendering.
    return jsonAnswer(200, wrap("payment", saved, u"Paiement enregistré avec succès"_s));
}

Answer Api::exportReport(Call &call)
{
    // Here the atelier id is the first number of the path, not the last as in the list routes.
    const qint64 atelierId = call.ids.constFirst();
    if (atelierId != call.account->info.atelierId)
        return messageAnswer(403, u"Accès non autorisé à cet atelier."_s);
    // Both dates come from the query string, decoded like a form body.
    const Json query = decodeForm(call.request.query.toUtf8());
    const Fields f(query);
    Json errors = Json::object();
    // Both dates are checked and reported together in one 422. When both parse, an end before the
    // start sets end_date's message.
    const auto start = f.text("start_date") ? parseDate(*f.text("start_date")) : std::nullopt;
    const auto end = f.text("end_date") ? parseDate(*f.text("end_date")) : std::nullopt;
    if (!start)
        errors["start_date"] = Json::array({"La date de début est invalide (format attendu : jj/mm/aaaa)."});
    if (!end)
        errors["end_date"] = Json::array({"La date de fin est invalide (format attendu : jj/mm/aaaa)."});
    if (start && end && *start > *end)
        errors["end_date"] = Json::array({"La date de fin doit être postérieure à la date de début."});
    if (!errors.empty())
        return validationAnswer(errors);
    const Store::ReportOptions &options = m_store.reportOptions();
    // A non-zero failureStatus in the store's report options answers with that status before any
    // report is built.
    if (options.failureStatus != 0)
        return messageAnswer(options.failureStatus, u"Le rapport n'a pas pu être généré."_s);

    struct Month
    {
        double income = 0;
        double expense = 0;
    };
    std::map<QString, Month> months;
    // Creates one zero-filled entry per calendar month from the start's month to the end. A start
    // on the 15th and an end on the 2nd, two months later, gives three keys, so empty months still
    // show in the summary.
    for (QDate d(start->year(), start->month(), 1); d <= *end; d = d.addMonths(1))
        months[d.toString(u"yyyy-MM"_s)];
    SheetData detail{u"Détail"_s,
                     {{u"Date"_s, u"Type"_s, u"Catégorie"_s, u"Montant"_s, u"Payé"_s, u"Statut"_s,
                       u"Mode de paiement"_s, u"Notes"_s}}};
    // Skips cancelled transactions, those outside the inclusive range and those whose date does
    // not parse.
    for (const Json *t : m_store.where(Table::Transactions, "atelier_id", atelierId)) {
        const Json &row = *t;
        const auto date = parseDate(textOf(row["transaction_date"]));
        if (!date || *date < *start || *date > *end || row["is_canceled"] != 0)
            continue;
        // Monthly figures sum paid_amount, not amount, so an unpaid transaction adds a detail row
        // but 0 to its month.
        const double paid = amountOf(row["paid_amount"]);
        // The date lies within the range, so this key is one of the months already filled in
        // above.
        Month &month = months[date->toString(u"yyyy-MM"_s)];
        (row["type"] == "income" ? month.income : month.expense) += paid;
        detail.rows.append({date->toString(u"dd/MM/yyyy"_s), textOf(row["type"]), textOf(row["category"]),
                            money(amountOf(row["amount"])), money(paid), textOf(row["status"]),
                            textOf(row["payment_method"]), textOf(row["notes"])});
    }
    SheetData summary{u"Résumé mensuel"_s, {{u"Mois"_s, u"Entrées"_s, u"Sorties"_s, u"Solde"_s}}};
    double totalIn = 0;
    double totalOut = 0;
    // std::map orders keys as text, and "yyyy-MM" text sorts in calendar order, so summary rows
    // run from the first month to the last.
    for (const auto &[name, month] : months) {
        summary.rows.append({name, money(month.income), money(month.expense), money(month.income - month.expense)});
        totalIn += month.income;
        totalOut += month.expense;
    }
    // The total row sums all months. Income 5000 and expense 2000 give a balance of 3000.
    summary.rows.append({u"Total"_s, money(totalIn), money(totalOut), money(totalIn - totalOut)});

    const QString fileName
        = u"bilan_activite_%1_%2.xlsx"_s.arg(start->toString(u"yyyy-MM-dd"_s), end->toString(u"yyyy-MM-dd"_s));
    Answer answer;
    answer.headers = {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
                      {"Content-Disposition", "attachment; filename=\"" + fileName.toUtf8() + '"'}};
    // With generatedBytes set, the answer carries a size instead of a built workbook. Otherwise
    // the summary sheet comes first, then the detail sheet.
    if (options.generatedBytes > 0)
        answer.generatedBytes = options.generatedBytes;
    else
        answer.body = xlsxWorkbook({summary, detail});
    // Content-Length and chunk size and timing of the answer come from the store's settings.
    answer.withoutContentLength = !m_store.reportWithContentLength();
    answer.chunkBytes = options.chunkBytes;
    answer.chunkIntervalMs = options.chunkIntervalMs;
    return answer;
}

// ---- staff

Answer Api::saveEmployee(Call &call, Json *existing)
{
    // Only name is required. type and payment_cycle are optional but must be known values when
    // given.
    const Fields f(call.input.fields);
    const auto name = f.text("name");
    if (!name)
        return messageAnswer(400, u"Le nom de l'employé est obligatoire."_s);
    const auto type = f.text("type");
    if (type && !oneOf(type, {"salary", "contractor", "hourly"}))
        return messageAnswer(400, u"Le type d'employé est invalide."_s);
    const auto cycle = f.text("payment_cycle");
    if (cycle && !oneOf(cycle, {"monthly", "weekly", "daily"}))
        return messageAnswer(400, u"Le cycle de paiement est invalide."_s);
    // salary_rate defaults to 0 when absent; a present rate must read as a decimal of 0 or more.
    const auto rate = f.has("salary_rate") ? f.decimal("salary_rate") : std::optional<double>(0.0);
    if (!rate || *rate < 0)
        return messageAnswer(400, u"Le salaire est invalide."_s);
    // is_external defaults to 0 and must read as the integer 0 or 1.
    const auto external = f.has("is_external") ? f.integer("is_external") : std::optional<qint64>(0);
    if (!external || (*external != 0 && *external != 1))
        return messageAnswer(400, u"Le champ is_external doit valoir 0 ou 1."_s);

    // An update starts from a copy, so is_active and created_at keep their values. is_active is
    // set to 1 only on creation.
    Json row = existing ? *existing : Json::object();
    // The atelier comes from the signed-in account; no atelier_id in the body is read.
    row["atelier_id"] = call.account->info.atelierId;
    row["name"] = toJson(name);
    row["phone"] = f.nullableText("phone");
    row["email"] = f.nullableText("email");
    row["address"] = f.nullableText("address");
    row["role"] = f.nullableText("role");
    row["type"] = toJson(type);
    row["salary_rate"] = money(*rate).toStdString();
    row["payment_cycle"] = toJson(cycle);
    row["is_external"] = *external;
    if (!existing) {
        row["is_active"] = 1;
        row["created_at"] = m_store.nowIso().toStdString();
    }
    row["updated_at"] = m_store.nowIso().toStdString();
    Json &saved = existing ? (*existing = std::move(row)) : m_store.insert(Table::Employees, std::move(row));
    RecordViews views(m_store);
    return jsonAnswer(200,
                      wrap("employee", views.employee(saved),
                           existing ? u"Employé mis à jour avec succès"_s : u"Employé créé avec succès"_s));
}

Answer Api::addEmployee(Call &call)
{
    return saveEmployee(call, nullptr);
}

Answer Api::updateEmployee(Call &call)
{
    // Only an employee of the user's atelier can be updated.
    Json *employee = m_store.find(Table::Employees, call.ids.constFirst());
    if (!belongsTo(employee, call.account->info.atelierId))
        return messageAnswer(404, u"Employé introuvable."_s);
    return saveEmployee(call, employee);
}

// ---- products

Answer Api::addProduct(Call &call)
{
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    // A missing or different atelier_id gets 403 here, where customers and catalogues answer 404.
    if (f.integer("atelier_id") != atelierId)
        return messageAnswer(403, u"Accès non autorisé à cet atelier."_s);
    Json errors = Json::object();
    // Errors are gathered, and each failing field gets one message as a one-element array.
    const auto addError = [&errors](const char *field, const char *text) { errors[field] = Json::array({text}); };
    const auto name = f.text("name");
    if (!name)
        addError("name", "Le nom du produit est obligatoire.");
    const auto type = f.text("type");
    if (!oneOf(type, {"product", "service"}))
        addError("type", "Le type doit être product ou service.");
    // A missing category_id is looked up as id 0 and then judged by belongsTo.
    const Json *category = m_store.find(Table::ProductCategories, f.integer("category_id").value_or(0));
    if (!belongsTo(category, atelierId))
        addError("category_id", "La catégorie sélectionnée est invalide.");
    const auto cost = f.decimal("cost_price");
    if (!cost || *cost < 0)
        addError("cost_price", "Le prix est invalide.");
    // selling_price defaults to the cost price when absent, so a missing cost makes both fields
    // fail.
    const auto selling = f.has("selling_price") ? f.decimal("selling_price") : cost;
    if (!selling || *selling < 0)
        addError("selling_price", "Le prix de vente est invalide.");
    const auto stock = f.has("stock") ? f.decimal("stock") : std::optional<double>(0.0);
    if (!stock || *stock < 0)
        addError("stock", "Le stock est invalide.");
    if (!errors.empty())
        return validationAnswer(errors);

    Json row = Json::object();
    row["atelier_id"] = atelierId;
    // category is non-null here, since an invalid one returned 422 above.
    row["category_id"] = (*category)["id"];
    row["name"] = toJson(name);
    row["slug"] = nullptr;
    row["description"] = f.nullableText("description");
    row["type"] = toJson(type);
    row["unit"] = f.nullableText("unit");
    row["stock_quantity"] = money(*stock).toStdString();
    row["cost_price"] = money(*cost).toStdString();
    row["selling_price"] = money(*selling).toStdString();
    row["created_at"] = m_store.nowIso().toStdString();
    Json &saved = m_store.insert(Table::Products, std::move(row));
    // The slug needs the new id: id 7 gives "<slugified name>-7".
    saved["slug"] = (slugify(*name) + u'-' + QString::number(saved["id"].get<qint64>())).toStdString();
    RecordViews views(m_store);
    return jsonAnswer(200, wrap("product", views.product(saved), u"Produit créé avec succès"_s));
}

Answer Api::addProductCategory(Call &call)
{
    // Shares addCategory with model categories; only the table differs.
    return addCategory(m_store, call, Table::ProductCategories);
}

// ---- catalogue

Answer Api::addCatalogue(Call &call)
{
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    // Refusal order and shapes come from refusedNewEntry: 404 for the atelier, then 422 for the
    // name.
    if (auto refused = refusedNewEntry(f, atelierId, u"Le nom du catalogue est obligatoire."_s))
        return *refused;
    const auto name = f.text("name");
    Json row = Json::object();
    row["atelier_id"] = atelierId;
    row["name"] = toJson(name);
    row["slug"] = nullptr;
    row["description"] = f.nullableText("description");
    row["created_at"] = m_store.nowIso().toStdString();
    Json &saved = m_store.insert(Table::Catalogues, std::move(row));
    // Same slug rule as products: slugified name, a hyphen, then the new id.
    saved["slug"] = (slugify(*name) + u'-' + QString::number(saved["id"].get<qint64>())).toStdString();
    RecordViews views(m_store);
    return jsonAnswer(200, wrap("catalogue", views.catalogue(saved), u"Catalogue créé avec succès"_s));
}

Answer Api::updateCatalogue(Call &call)
{
    // Only name and description change. The slug keeps its first value even when the name changes.
    Json *catalogue = m_store.find(Table::Catalogues, call.ids.constFirst());
    if (!belongsTo(catalogue, call.account->info.atelierId))
        return errorAnswer(404, u"Catalogue introuvable."_s);
    const Fields f(call.input.fields);
    const auto name = f.text("name");
    if (!name)
        return errorsTextAnswer(u"Le nom du catalogue est obligatoire."_s);
    (*catalogue)["name"] = toJson(name);
    (*catalogue)["description"] = f.nullableText("description");
    RecordViews views(m_store);
    return jsonAnswer(200, wrap("catalogue", views.catalogue(*catalogue), u"Catalogue mis à jour avec succès"_s));
}

void Api::removeModelCascade(qint64 modelId)
{
    // Each image's stored file is removed together with its row, and only then the model row. The
    // model's category_ids live on that row and go with it.
    for (const Json *image : m_store.where(Table::ModelImages, "model_id", modelId)) {
        m_store.removeFile(textOf((*image)["media_url"]));
        m_store.remove(Table::ModelImages, (*image)["id"].get<qint64>());
    }
    m_store.remove(Table::CatalogueModels, modelId);
}

Answer Api::deleteCatalogue(Call &call)
{
    const qint64 id = call.ids.constFirst();
    if (!belongsTo(m_store.find(Table::Catalogues, id), call.account->info.atelierId))
        return errorAnswer(404, u"Catalogue introuvable."_s);
    // Every model of the catalogue is removed with its images before the catalogue row itself.
    for (const Json *model : m_store.where(Table::CatalogueModels, "catalogue_id", id))
        removeModelCascade((*model)["id"].get<qint64>());
    m_store.remove(Table::Catalogues, id);
    return messageAnswer(200, u"Catalogue supprimé avec succès"_s);
}

QString Api::storeModelImages(qint64 modelId, const QList<UploadedFile> &files)
{
    // Two passes are used. This first pass checks every "media" file and returns the first refusal
    // text before anything is stored, so a refusal leaves no image behind.
    for (const UploadedFile &file : files) {
        if (file.field != u"media"_s)
            continue;
        // Empty files and files above maxPictureBytes are refused. Files sent under other field
        // names are skipped in both passes.
        if (file.data.isEmpty())
            return u"Le fichier « %1 » est vide."_s.arg(file.fileName);
        if (file.data.size() > maxPictureBytes)
            return u"Le fichier « %1 » dépasse la taille maximale de 20 Mo."_s.arg(file.fileName);
    }
    bool hasPrimary = false;
    // Looks for an existing primary image so an upload does not add a second one.
    for (const Json *image : m_store.where(Table::ModelImages, "model_id", modelId))
        hasPrimary = hasPrimary || (*image)["is_primary"] == 1;
    for (const UploadedFile &file : files) {
        if (file.field != u"media"_s)
            continue;
        Json row = Json::object();
        row["model_id"] = modelId;
        row["media_type"] = "image";
        row["media_url"] = nullptr;
        // Only the first stored picture becomes primary when the model had none; each later one
        // gets 0.
        row["is_primary"] = hasPrimary ? 0 : 1;
        hasPrimary = true;
        Json &saved = m_store.insert(Table::ModelImages, std::move(row));
        // The path needs the image id, so the row is inserted with a null URL first. Model 3,
        // image 12 and "face photo.png" give "/storage/catalogues/models/3/12-face_photo.png".
        const QString path = u"/storage/catalogues/models/%1/%2-%3"_s.arg(modelId)
                                 .arg(saved["id"].get<qint64>())
                                 .arg(safeFileName(file.fileName));
        saved["media_url"] = path.toStdString();
        // The bytes are kept by the store under that path, with a content type chosen from the
        // original file's extension.
        m_store.putFile(path, {pictureContentType(file.fileName), file.data});
    }
    // An empty text tells the caller every file was accepted.
    return {};
}

Answer Api::addModel(Call &call)
{
    const Fields f(call.input.fields);
    const qint64 atelierId = call.account->info.atelierId;
    Json errors = Json::object();
    const auto addError = [&errors](const char *field, const char *text) { errors[field] = Json::array({text}); };
    const Json *catalogue = m_store.find(Table::Catalogues, f.integer("catalogue_id").value_or(0));
    // Errors are gathered into one 422. The catalogue must belong to the user's atelier.
    if (!belongsTo(catalogue, atelierId))
        addError("catalogue_id", "Le catalogue sélectionné est invalide.");
    const auto name = f.text("name");
    if (!name)
        addError("name", "Le nom du modèle est obligatoire.");
    const auto basePrice = f.decimal("base_price");
    if (!basePrice || *basePrice < 0)
        addError("base_price", "Le prix de base est invalide.");
    const auto couturePrice = f.has("couture_price") ? f.decimal("couture_price") : std::optional<double>(0.0);
    if (!couturePrice || *couturePrice < 0)
        addError("couture_price", "Le prix de couture est invalide.");
    Json categoryIds = Json::array();
    const Json &givenCategories = f.raw("category_ids");
    // Each id must read as an integer and belong to the atelier; the first bad one adds the error
    // and stops the loop. Duplicates are kept here, and a non-array value gives no categories.
    if (givenCategories.is_array()) {
        for (const Json &value : givenCategories) {
            const auto id = integerValue(value);
            if (!id || !belongsTo(m_store.find(Table::ModelCategories, *id), atelierId)) {
                addError("category_ids", "Une des catégories sélectionnées est invalide.");
                break;
            }
            categoryIds.push_back(*id);
        }
    }
    // Any upload under another field name refuses the request, so storeModelImages meets only
    // media files from this route.
    for (const UploadedFile &file : call.input.files) {
        if (file.field != u"media"_s)
            addError("media", "Les images doivent être envoyées sous le nom media[].");
    }
    if (!errors.empty())
        return validationAnswer(errors);

    Json row = Json::object();
    row["catalogue_id"] = (*catalogue)["id"];
    row["name"] = toJson(name);
    row["slug"] = nullptr;
    row["description"] = f.nullableText("description");
    row["base_price"] = money(*basePrice).toStdString();
    row["couture_price"] = money(*couturePrice).toStdString();
    row["difficulty_level"] = f.nullableText("difficulty_level");
    row["tags"] = f.nullableText("tags");
    // New models are public; updateModel does not change is_public, tags or category_ids.
    row["is_public"] = 1;
    row["category_ids"] = std::move(categoryIds);
    row["created_at"] = m_store.nowIso().toStdString();
    Json &saved = m_store.insert(Table::CatalogueModels, std::move(row));
    const qint64 modelId = saved["id"].get<qint64>();
    saved["slug"] = (slugify(*name) + u'-' + QString::number(modelId)).toStdString();
    // Images are stored after the model exists, since their path needs its id. A refused file
    // removes the new model again and answers 422 on "media".
    const QString refused = storeModelImages(modelId, call.input.files);
    if (!refused.isEmpty()) {
        removeModelCascade(modelId);
        return validationAnswer(Json::object({{"media", Json::array({refused.toStdString()})}}));
    }
    RecordViews views(m_store);
    return jsonAnswer(
        200, wrap("model", views.model(*m_store.find(Table::CatalogueModels, modelId)), u"Modèle créé avec succès"_s));
}

Answer Api::updateModel(Call &call)
{
    Json *model = m_store.find(Table::CatalogueModels, call.ids.constFirst());
    // A model has no atelier of its own; ownership goes through its catalogue. A missing model or
    // catalogue gives the same 404.
    const Json *catalogue = model ? m_store.find(Table::Catalogues, (*model)["catalogue_id"].get<qint64>()) : nullptr;
    if (!belongsTo(catalogue, call.account->info.atelierId))
        return errorAnswer(404, u"Modèle introuvable."_s);
    const Fields f(call.input.fields);
    Json errors = Json::object();
    const auto name = f.text("name");
    if (!name)
        errors["name"] = Json::array({"Le nom du modèle est obligatoire."});
    const auto basePrice = f.decimal("base_price");
    if (!basePrice || *basePrice < 0)
        errors["base_price"] = Json::array({"Le prix de base est invalide."});
    // When couture_price is absent, each save sets it to 0 rather than keeping the previous value.
    const auto couturePrice = f.has("couture_price") ? f.decimal("couture_price") : std::optional<double>(0.0);
    if (!couturePrice || *couturePrice < 0)
        errors["couture_price"] = Json::array({"Le prix de couture est invalide."});
    if (!errors.empty())
        return validationAnswer(errors);
    (*model)["name"] = toJson(name);
    // A given slug is stored as typed. Without one, the slug is rebuilt from the new name and the
    // model id.
    const auto slug = f.text("slug");
    (*model)["slug"]
        = (slug ? *slug : slugify(*name) + u'-' + QString::number((*model)["id"].get<qint64>())).toStdString();
    (*model)["description"] = f.nullableText("description");
    (*model)["base_price"] = money(*basePrice).toStdString();
    (*model)["couture_price"] = money(*couturePrice).toStdString();
    (*model)["difficulty_level"] = f.nullableText("difficulty_level");
    RecordViews views(m_store);
    return jsonAnswer(200, wrap("model", views.model(*model), u"Modèle mis à jour avec succès"_s));
}

Answer Api::updateModelCategories(Call &call)
{
    Json *model = m_store.find(Table::CatalogueModels, call.ids.constFirst());
    const qint64 atelierId = call.account->info.atelierId;
    const Json *catalogue = model ? m_store.find(Table::Catalogues, (*model)["catalogue_id"].get<qint64>()) : nullptr;
    if (!belongsTo(catalogue, atelierId))
        return errorAnswer(404, u"Modèle introuvable."_s);
    // The list replaces the model's categories entirely; an empty array clears them.
    const Json &given = Fields(call.input.fields).raw("category_ids");
    if (!given.is_array())
        return validationAnswer(
            Json::object({{"category_ids", Json::array({"La liste category_ids est obligatoire."})}}));
    Json ids = Json::array();
    for (const Json &value : given) {
        // Only JSON integers count here, so a text such as "3" is refused, whereas addModel reads
        // ids through integerValue.
        const auto id = value.is_number_integer() ? std::optional<qint64>(value.get<qint64>()) : std::nullopt;
        if (!id || !belongsTo(m_store.find(Table::ModelCategories, *id), atelierId))
            return validationAnswer(
                Json::object({{"category_ids", Json::array({"Une des catégories sélectionnées est invalide."})}}));
        // Duplicates keep their first position: [3, 5, 3] gives [3, 5].
        if (std::find(ids.begin(), ids.end(), Json(*id)) == ids.end())
            ids.push_back(*id);
    }
    (*model)["category_ids"] = std::move(ids);
    return messageAnswer(200, u"Catégories du modèle mises à jour avec succès"_s);
}

Answer Api::deleteModel(Call &call)
{
    const qint64 id = call.ids.constFirst();
    const Json *model = m_store.find(Table::CatalogueModels, id);
    // Same ownership walk as updateModel; removeModelCascade then deletes the images, their files
    // and the model.
    const Json *catalogue = model ? m_store.find(Table::Catalogues, (*model)["catalogue_id"].get<qint64>()) : nullptr;
    if (!belongsTo(catalogue, call.account->info.atelierId))
        return errorAnswer(404, u"Modèle introuvable."_s);
    removeModelCascade(id);
    return messageAnswer(200, u"Modèle supprimé avec succès"_s);
}

Answer Api::addModelCategory(Call &call)
{
    return addCategory(m_store, call, Table::ModelCategories);
}

Answer Api::addModelImages(Call &call)
{
    const Fields f(call.input.fields);
    // The model id comes from the body. Every refusal here is a 422 with an errors text and a
    // message.
    const qint64 modelId = f.integer("model_id").value_or(0);
    const Json *model = m_store.find(Table::CatalogueModels, modelId);
    const Json *catalogue = model ? m_store.find(Table::Catalogues, (*model)["catalogue_id"].get<qint64>()) : nullptr;
    if (!belongsTo(catalogue, call.account->info.atelierId))
        return errorsTextAnswer(u"Le modèle sélectionné est invalide."_s, u"Modèle introuvable."_s);
    // Only files under "media" are counted; files under other names are ignored here, whereas
    // addModel refuses them.
    int pictures = 0;
    for (const UploadedFile &file : call.input.files)
        pictures += file.field == u"media"_s ? 1 : 0;
    if (pictures == 0)
        return errorsTextAnswer(u"Le champ media est obligatoire."_s, u"Aucune image reçue."_s);
    const QString refused = storeModelImages(modelId, call.input.files);
    if (!refused.isEmpty())
        return errorsTextAnswer(refused, u"Image refusée."_s);
    RecordViews views(m_store);
    Json images = Json::array();
    for (const Json *image : m_store.where(Table::ModelImages, "model_id", modelId))
        images.push_back(views.modelImage(*image));
    // The answer lists every image of the model, old and new. The message is singular only for
    // exactly one picture.
    return jsonAnswer(
        200,
        wrap("images", std::move(images),
             pictures == 1 ? u"1 image ajoutée avec succès"_s : u"%1 images ajoutées avec succès"_s.arg(pictures)));
}

Answer Api::deleteModelImage(Call &call)
{
    const qint64 id = call.ids.constFirst();
    const Json *image = m_store.find(Table::ModelImages, id);
    // Ownership walks from image to model to catalogue, and any missing link gives the same 404.
    const Json *model = image ? m_store.find(Table::CatalogueModels, (*image)["model_id"].get<qint64>()) : nullptr;
    const Json *catalogue = model ? m_store.find(Table::Catalogues, (*model)["catalogue_id"].get<qint64>()) : nullptr;
    if (!belongsTo(catalogue, call.account->info.atelierId))
        return errorAnswer(404, u"Image introuvable."_s);
    // The model id and primary flag are read before removal, because the row is gone afterwards.
    const qint64 modelId = (*image)["model_id"].get<qint64>();
    const bool wasPrimary = (*image)["is_primary"] == 1;
    m_store.removeFile(textOf((*image)["media_url"]));
    m_store.remove(Table::ModelImages, id);
    // If the removed image was primary, the first remaining image from where() is made primary, so
    // a model that still has images keeps a primary one.
    if (wasPrimary) {
        const auto rest = m_store.where(Table::ModelImages, "model_id", modelId);
        if (!rest.empty())
            (*rest.front())["is_primary"] = 1;
    }
    return messageAnswer(200, u"Image supprimée avec succès"_s);
}

} // namespace fakebackend
