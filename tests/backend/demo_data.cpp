/*
 * Fills a Store with a deterministic demo workshop: products and their categories, catalogues with
 * models and picture files, employees with paid wages, customers with measurement profiles, orders
 * with items, costs, status history and payments, and purchases. Every step draws from one seeded
 * generator held in a Context, so the same DemoOptions give the same rows only while the steps run
 * in the order fillDemoData calls them. Each money movement goes through addTransaction, then
 * addPayment, then settle. demoListAnswer builds a fresh store this way and renders one list
 * answer from it.
 */
#include "demo_data.h"

#include "binary_assets.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace fakebackend {

namespace {

// A small deterministic generator (splitmix64), the same on every platform.
class Random
{
public:
    // The seed is mixed with two constants, so even seed 0 does not start from state 0.
    explicit Random(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) { }
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // below takes a remainder, so n must be positive. between includes both ends, so between(1, 3)
    // yields 1, 2 or 3. chance(30) is true for 30 of the 100 possible draws.
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T, std::size_t N>
    const T &pick(const std::array<T, N> &items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    quint64 m_state;
};

const std::array<const char *, 24> firstNames{"Akossiwa", "Kodjo",  "Ama",    "Kossi",    "Afi",       "Yao",
                                              "Adjoa",    "Komlan", "Essi",   "Mawuli",   "Abla",      "Edem",
                                              "Fatou",    "Moussa", "Aïcha",  "Ibrahim",  "Mariam",    "Sékou",
                                              "Élodie",   "Jérôme", "Nadège", "Rodrigue", "Célestine", "Hervé"};
const std::array<const char *, 20> lastNames{
    "Mensah",  "Agbéko", "Kouassi", "Amégah", "Dossou", "Tchalla",  "Adjovi", "Gbadoé",  "Kpodar",    "Lawson",
    "Olympio", "Ekué",   "Diallo",  "Traoré", "Koné",   "Sawadogo", "Akakpo", "Djossou", "d'Almeida", "Quenum"};
const std::array<const char *, 10> quarters{
    "Bè, Lomé",          "Tokoin, Lomé",       "Adidogomé, Lomé", "Agoè, Lomé",  "Nyékonakpoè, Lomé",
    "Hédzranawoé, Lomé", "Kodjoviakopé, Lomé", "Baguida",         "Kégué, Lomé", "Avédji, Lomé"};
const std::array<const char *, 12> garments{
    "Robe de soirée", "Boubou brodé",         "Chemise en pagne", "Pantalon droit", "Jupe crayon", "Kaba",
    "Ensemble wax",   "Costume trois pièces", "Robe de mariée",   "Tunique homme",  "Robe enfant", "Veste cintrée"};
const std::array<const char *, 5> extraCosts{"Doublure", "Boutons", "Transport", "Fermeture éclair", "Perles"};
const std::array<const char *, 4> paymentMethods{"Espèce", "Mixx By Yas", "Flooz", "Virement bancaire"};
const std::array<const char *, 4> priorities{"low", "medium", "high", "very_high"};
std::string str(const QString &text)
{
    return text.toStdString();
}

std::string iso(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s).toStdString();
}

// Minutes 0 to 599 give times from 08:00 to 17:59; for example 125 gives "T10:05:00.000000Z".
// Larger values wrap the hour every ten hours.
std::string isoTime(const QDate &date, int minutes)
{
    return str(
        date.toString(u"yyyy-MM-dd"_s)
        + u"T%1:%2:00.000000Z"_s.arg(8 + minutes / 60 % 10, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0')));
}

std::string dayMonthYear(const QDate &date)
{
    return date.toString(u"dd/MM/yyyy"_s).toStdString();
}

std::string amount(double value)
{
    return money(value).toStdString();
}

// Shared by every step: the target store, the single generator whose draws must keep their order,
// the options, and the ids of stock products that addProducts fills and addPurchases reads.
struct Context
{
    Store &store;
    Random random;
    const DemoOptions &options;
    std::vector<qint64> productIds;
};

// The stamp's minute comes from the generator, so each payment uses one draw.
void addPayment(Context &c, qint64 transactionId, double paid, const QDate &date, const char *method)
{
    Json payment = Json::object();
    payment["transaction_id"] = transactionId;
    payment["amount_paid"] = amount(paid);
    payment["payment_date"] = dayMonthYear(date);
    payment["payment_method"] = method;
    payment["created_at"] = isoTime(date, c.random.below(600));
    c.store.insert(Table::Payments, std::move(payment));
}

// Every transaction starts unpaid, with nothing paid and no discount. Callers then add payments
// and call settle to set the paid amount and the status. relatedType and relatedId are null for
// movements not tied to an order or employee. Returns the new id.
qint64 addTransaction(Context &c, const char *type, Json relatedType, Json relatedId, const char *category,
                      double total, const QDate &date, const char *method, Json notes)
{
    Json row = Json::object();
    row["atelier_id"] = c.options.atelierId;
    row["type"] = type;
    row["related_type"] = std::move(relatedType);
    row["related_id"] = std::move(relatedId);
    row["category"] = category;
    row["amount"] = amount(total);
    row["discount"] = amount(0);
    row["discount_comment"] = nullptr;
    row["currency"] = "XOF";
    row["status"] = "unpaid";
    row["paid_amount"] = amount(0);
    row["payment_method"] = method;
    row["transaction_date"] = dayMonthYear(date);
    row["notes"] = std::move(notes);
    row["is_canceled"] = 0;
    row["created_at"] = isoTime(date, c.random.below(600));
    return c.store.insert(Table::Transactions, std::move(row))["id"].get<qint64>();
}

// The transaction must exist. A tolerance of 0.005 keeps rounding from leaving a fully paid row
// partial: with an amount of 10000, paying 10000 gives paid, 5000 gives partially_paid and 0 gives
// unpaid.
void settle(Context &c, qint64 transactionId, double paid)
{
    Json &row = *c.store.find(Table::Transactions, transactionId);
    const double total = decimalValue(row["amount"]).value_or(0);
    row["paid_amount"] = amount(paid);
    row["status"] = paid + 0.005 >= total ? "paid" : paid > 0 ? "partially_paid" : "unpaid";
}

// Adds five model categories and three catalogues of four models each, which makes 12 models and
// 24 pictures. The picture files are stored under /storage so their URLs resolve.
void addCatalogueData(Context &c)
{
    const std::array<const char *, 5> modelCategories{"Robes", "Boubous", "Chemises", "Ensembles", "Enfants"};
    std::vector<qint64> categoryIds;
    for (const char *name : modelCategories) {
        Json row = Json::object();
        row["atelier_id"] = c.options.atelierId;
        row["name"] = name;
        row["description"] = str(u"Modèles de la catégorie %1"_s.arg(QString::fromUtf8(name).toLower()));
        categoryIds.push_back(c.store.insert(Table::ModelCategories, std::move(row))["id"].get<qint64>());
    }
    const std::array<const char *, 3> catalogues{"Collection Wax 2026", "Cérémonies et mariages",
                                                 "Prêt-à-porter enfant"};
    const std::array<const char *, 4> difficulties{"easy", "medium", "hard", "medium"};
    const std::array<quint32, 6> colours{0xC62828, 0x2E7D32, 0x1565C0, 0xF9A825, 0x6A1B9A, 0x00838F};
    int modelNumber = 0;
    for (const char *catalogueName : catalogues) {
        Json catalogue = Json::object();
        catalogue["atelier_id"] = c.options.atelierId;
        catalogue["name"] = catalogueName;
        catalogue["slug"] = nullptr;
        catalogue["description"] = str(u"Nos modèles « %1 »."_s.arg(QString::fromUtf8(catalogueName)));
        Json &saved = c.store.insert(Table::Catalogues, std::move(catalogue));
        const qint64 catalogueId = saved["id"].get<qint64>();
        // The slug needs the generated id, so it is written into the stored row through the
        // returned reference.
        saved["slug"] = str(slugify(QString::fromUtf8(catalogueName)) + u'-' + QString::number(catalogueId));
        for (int m = 0; m < 4; ++m, ++modelNumber) {
            const QString name = QString::fromUtf8(garments[static_cast<std::size_t>(modelNumber) % garments.size()])
                + u" n°"_s + QString::number(modelNumber + 1);
            Json model = Json::object();
            model["catalogue_id"] = catalogueId;
            model["name"] = str(name);
            model["slug"] = nullptr;
            model["description"] = str(u"Modèle %1, coupe ajustée, finitions main."_s.arg(name));
            model["base_price"] = amount(c.random.between(20, 120) * 500.0);
            // Even models get couture_price as a JSON number and odd ones as text, so both forms
            // appear.
            if (m % 2 == 0)
                model["couture_price"] = c.random.between(10, 40) * 500;
            else
                model["couture_price"] = amount(c.random.between(10, 40) * 500.0);
            model["difficulty_level"] = difficulties[static_cast<std::size_t>(m)];
            // The fourth model of each catalogue has no tags and is not public.
            model["tags"] = m == 3 ? Json() : Json(str(u"wax, sur mesure"_s));
            model["is_public"] = m == 3 ? 0 : 1;
            Json ids = Json::array();
            // Each model gets category modelNumber mod 5, and odd models a second one two places
            // further on, so model number 1 gets indexes 1 and 3.
            ids.push_back(categoryIds[static_cast<std::size_t>(modelNumber) % categoryIds.size()]);
            if (m % 2 == 1)
                ids.push_back(categoryIds[static_cast<std::size_t>(modelNumber + 2) % categoryIds.size()]);
            model["category_ids"] = std::move(ids);
            model["created_at"] = isoTime(c.options.today.addDays(-200 + modelNumber), modelNumber * 7);
            Json &savedModel = c.store.insert(Table::CatalogueModels, std::move(model));
            const qint64 modelId = savedModel["id"].get<qint64>();
            savedModel["slug"] = str(slugify(name) + u'-' + QString::number(modelId));
            for (int p = 0; p < 2; ++p) {
                Json image = Json::object();
                image["model_id"] = modelId;
                image["media_type"] = "image";
                image["media_url"] = nullptr;
                image["is_primary"] = p == 0 ? 1 : 0;
                Json &savedImage = c.store.insert(Table::ModelImages, std::move(image));
                // The path contains the image id, so the row is first inserted with a null URL.
                // The first picture of each model is primary, and colours cycle through the six by
                // modelNumber + p.
                const QString path
                    = u"/storage/catalogues/models/%1/%2.png"_s.arg(modelId).arg(savedImage["id"].get<qint64>());
                savedImage["media_url"] = str(path);
                c.store.putFile(
                    path,
                    {"image/png",
                     pngPicture(64, 64, colours[static_cast<std::size_t>(modelNumber + p) % colours.size()])});
            }
        }
    }
}

void addProducts(Context &c)
{
    struct Item
    {
        const char *name;
        const char *type;
        const char *unit;
        int price;
        int category;
    };
    const std::array<const char *, 4> categories{"Tissus", "Mercerie", "Fournitures", "Services"};
    const std::array<Item, 12> items{{{"Wax hollandais", "product", "mètre", 3500, 0},
                                      {"Bazin riche", "product", "mètre", 6000, 0},
                                      {"Soie sauvage", "product", "mètre", 8000, 0},
                                      {"Dentelle", "product", "mètre", 4500, 0},
                                      {"Fil à coudre", "product", "bobine", 500, 1},
                                      {"Boutons nacre", "product", "paquet", 1000, 1},
                                      {"Fermeture éclair", "product", "pièce", 300, 1},
                                      {"Doublure", "product", "mètre", 1500, 2},
                                      {"Entoilage", "product", "mètre", 1200, 2},
                                      {"Retouche", "service", "", 2000, 3},
                                      {"Broderie machine", "service", "", 5000, 3},
                                      {"Repassage", "service", "", 500, 3}}};
    std::vector<qint64> categoryIds;
    for (const char *name : categories) {
        Json row = Json::object();
        row["atelier_id"] = c.options.atelierId;
        row["name"] = name;
        // Only the Services category has no description. The comparison is between pointers to the
        // same array element, not between strings.
        row["description"]
            = name == categories[3] ? Json() : Json(str(u"Achats de %1"_s.arg(QString::fromUtf8(name).toLower())));
        categoryIds.push_back(c.store.insert(Table::ProductCategories, std::move(row))["id"].get<qint64>());
    }
    for (const Item &item : items) {
        const bool service = QByteArrayView(item.type) == "service";
        Json row = Json::object();
        row["atelier_id"] = c.options.atelierId;
        row["category_id"] = categoryIds[static_cast<std::size_t>(item.category)];
        row["name"] = item.name;
        row["slug"] = nullptr;
        row["description"] = nullptr;
        row["type"] = item.type;
        // Services have an empty unit, which is sent as null, and zero stock. Only stock products
        // are added to productIds for purchases.
        row["unit"] = *item.unit ? Json(item.unit) : Json();
        row["stock_quantity"] = service ? amount(0) : amount(c.random.between(0, 80));
        row["cost_price"] = amount(item.price);
        // The selling price is cost plus 20%, so 3500 gives "4200.00".
        row["selling_price"] = amount(item.price * 1.2);
        row["created_at"] = isoTime(c.options.today.addDays(-300), 30);
        Json &saved = c.store.insert(Table::Products, std::move(row));
        saved["slug"] = str(slugify(QString::fromUtf8(item.name)) + u'-' + QString::number(saved["id"].get<qint64>()));
        if (!service)
            c.productIds.push_back(saved["id"].get<qint64>());
    }
}

void addEmployees(Context &c)
{
    const std::array<const char *, 4> roles{"Couturière", "Brodeur", "Apprentie", "Coupeur"};
    // One employee per 50 customers, at least three: size 200 gives 4 and size 100 gives 3.
    const int count = std::max(3, c.options.size / 50);
    for (int e = 0; e < count; ++e) {
        // Every third employee (e = 2, 5, 8, …) is an external contractor paid weekly.
        const bool contractor = e % 3 == 2;
        const QString name
            = QString::fromUtf8(c.random.pick(firstNames)) + u' ' + QString::fromUtf8(c.random.pick(lastNames));
        Json row = Json::object();
        row["atelier_id"] = c.options.atelierId;
        row["name"] = str(name);
        row["phone"] = str(u"+228 91 %1 %2 %3"_s.arg(e / 100 % 100, 2, 10, QChar(u'0'))
                               .arg(e % 100, 2, 10, QChar(u'0'))
                               .arg(c.random.below(100), 2, 10, QChar(u'0')));
        row["email"] = e % 2 == 0 ? Json(str(slugify(name) + u"@atelier-elegance.tg"_s)) : Json();
        row["address"] = c.random.pick(quarters);
        row["role"] = roles[static_cast<std::size_t>(e) % roles.size()];
        row["type"] = contractor ? "contractor" : "salary";
        row["salary_rate"] = amount(contractor ? c.random.between(4, 10) * 2500.0 : c.random.between(6, 16) * 5000.0);
        row["payment_cycle"] = contractor ? "weekly" : "monthly";
        row["is_external"] = contractor ? 1 : 0;
        // Every eleventh employee (e = 10, 21, …) is inactive.
        row["is_active"] = e % 11 == 10 ? 0 : 1;
        row["created_at"] = isoTime(c.options.today.addDays(-400 + e), e);
        const Json &saved = c.store.insert(Table::Employees, std::move(row));
        const qint64 employeeId = saved["id"].get<qint64>();
        const double rate = decimalValue(saved["salary_rate"]).value_or(0);
        for (int p = 0; p < 2; ++p) {
            // Pay days fall in the two previous months. With today on the 15th, addMonths keeps
            // the 15th and adding 13 days reaches the 28th.
            const QDate date = c.options.today.addMonths(-(p + 1)).addDays(-c.options.today.day() + 28);
            const qint64 t = addTransaction(
                c, "expense", "Employee", employeeId, contractor ? "contractor_payment" : "salary", rate, date,
                c.random.pick(paymentMethods), str(u"Paie de %1"_s.arg(date.toString(u"MM/yyyy"_s))));
            // In the latest month, employees 1, 5, 9, … get half their rate, which leaves that
            // transaction partially_paid.
            const double paid = p == 0 && e % 4 == 1 ? rate / 2 : rate;
            addPayment(c, t, paid, date, "Espèce");
            settle(c, t, paid);
        }
    }
}

// index is the customer's position and makes the phone unique: 123456 gives "+228 90 12 34 56".
// Three customers in ten, by chance, get a second profile for a child or spouse. Each profile gets
// one measurement row.
qint64 addCustomer(Context &c, int index)
{
    const QString name
        = QString::fromUtf8(c.random.pick(firstNames)) + u' ' + QString::fromUtf8(c.random.pick(lastNames));
    const QDate created = c.options.today.addDays(-c.random.between(30, 500));
    Json row = Json::object();
    row["atelier_id"] = c.options.atelierId;
    row["name"] = str(name);
    row["phone"] = str(u"+228 9%1 %2 %3 %4"_s.arg(index / 1000000 % 10)
                           .arg(index / 10000 % 100, 2, 10, QChar(u'0'))
                           .arg(index / 100 % 100, 2, 10, QChar(u'0'))
                           .arg(index % 100, 2, 10, QChar(u'0')));
    row["email"] = c.random.chance(60) ? Json(str(slugify(name).replace(u'-', u'.') + u"@gmail.com"_s)) : Json();
    row["company"] = c.random.chance(10) ? Json("Boutique Wax & Co") : Json();
    row["address"] = c.random.pick(quarters);
    row["notes"] = c.random.chance(25) ? Json("Préfère être appelée le soir.") : Json();
    row["created_at"] = isoTime(created, index % 600);
    const qint64 customerId = c.store.insert(Table::Customers, std::move(row))["id"].get<qint64>();

    const int profiles = c.random.chance(30) ? 2 : 1;
    for (int p = 0; p < profiles; ++p) {
        const bool self = p == 0;
        Json profile = Json::object();
        profile["customer_id"] = customerId;
        profile["name"] = self ? str(name) : str(QString::fromUtf8(c.random.pick(firstNames)));
        profile["relation"] = self ? "self" : c.random.chance(60) ? "child" : "spouse";
        profile["birth_year"] = self ? c.random.between(18, 65) : c.random.between(3, 50);
        profile["gender"] = c.random.chance(70) ? "F" : "M";
        profile["notes"] = nullptr;
        profile["created_at"] = isoTime(created, 5);
        const qint64 profileId = c.store.insert(Table::MeasurementProfiles, std::move(profile))["id"].get<qint64>();
        Json measurement = Json::object();
        measurement["customer_id"] = customerId;
        measurement["measurement_profile_id"] = profileId;
        measurement["atelier_id"] = c.options.atelierId;
        // Each measure is null with a 15% chance, otherwise between 15.00 and 120.00 in half
        // steps.
        for (std::size_t k = 0; k < measureKeys.size(); ++k) {
            if (c.random.chance(15))
                measurement[measureKeys[k]] = nullptr;
            else
                measurement[measureKeys[k]] = amount(c.random.between(30, 240) / 2.0);
        }
        measurement["notes"] = c.random.chance(20) ? Json("Mesures prises debout.") : Json();
        measurement["created_at"] = isoTime(created, 10);
        c.store.insert(Table::Measurements, std::move(measurement));
    }
    return customerId;
}

void addOrder(Context &c, qint64 customerId, int index)
{
    Random &r = c.random;
    const QDate created = c.options.today.addDays(-r.between(1, 120));
    const QDate delivery = c.options.today.addDays(r.between(-15, 30));
    static const std::array<const char *, 6> finals{"registered", "in_progress", "blocked",
                                                    "completed",  "delivered",   "cancelled"};
    const int roll = r.below(100);
    // From one draw of 0–99: 15% registered, 30% in_progress, 5% blocked, 20% completed, 25%
    // delivered and 5% cancelled.
    const char *status = roll < 15 ? finals[0]
        : roll < 45                ? finals[1]
        : roll < 50                ? finals[2]
        : roll < 70                ? finals[3]
        : roll < 95                ? finals[4]
                                   : finals[5];

    double itemsTotal = 0;
    std::array<std::pair<int, int>, 3> lines{}; // quantity, unit price
    // Three lines of 1 to 3 pieces at 5000 to 45000 in steps of 500. The total then adds
    // embroidery (1000–10000) and other costs (500–4000).
    for (auto &[quantity, price] : lines) {
        quantity = r.between(1, 3);
        price = r.between(10, 90) * 500;
        itemsTotal += quantity * price;
    }
    const int embroidery = r.between(2, 20) * 500;
    const int other = r.between(1, 8) * 500;
    const double total = itemsTotal + embroidery + other;

    Json row = Json::object();
    row["atelier_id"] = c.options.atelierId;
    row["customer_id"] = customerId;
    row["order_number"] = nullptr;
    row["status"] = status;
    row["priority_level"] = r.pick(priorities);
    row["delivery_date"] = iso(delivery);
    row["actual_delivery_date"] = QByteArrayView(status) == "delivered" ? Json(iso(delivery)) : Json();
    // Days from creation to delivery. The value can be negative: created 1 day ago with delivery
    // 15 days ago gives -14.
    row["estimated_duration"] = created.daysTo(delivery);
    switch (index % 3) { // the server has sent this amount in every form over the years
    case 0:
        row["embroidery_cost"] = amount(embroidery);
        break;
    case 1:
        row["embroidery_cost"] = embroidery;
        break;
    default:
        row["embroidery_cost"] = nullptr;
        break;
    }
    // other_cost is text for even indexes and a number for odd ones, independent of the embroidery
    // form chosen above.
    row["other_cost"] = index % 2 == 0 ? Json(amount(other)) : Json(other);
    row["total_cost"] = amount(total);
    row["customer_notes"] = r.chance(30) ? Json("Livraison à domicile souhaitée.") : Json();
    row["internal_notes"] = r.chance(20) ? Json("Tissu fourni par la cliente.") : Json();
    row["estimation_notes"] = nullptr;
    row["created_at"] = isoTime(created, index % 600);
    Json &order = c.store.insert(Table::Orders, std::move(row));
    const qint64 orderId = order["id"].get<qint64>();
    // The number needs the new id, so id 42 gives "CMD-<year>-00042" with the creation year.
    order["order_number"] = str(u"CMD-%1-%2"_s.arg(created.year()).arg(orderId, 5, 10, QChar(u'0')));

    for (const auto &[quantity, price] : lines) {
        Json item = Json::object();
        item["order_id"] = orderId;
        item["name"] = r.pick(garments);
        item["description"] = r.chance(30) ? Json("Tissu wax, doublé") : Json();
        item["quantity"] = quantity;
        item["unit_price"] = amount(price);
        item["subtotal"] = amount(static_cast<double>(quantity) * price);
        c.store.insert(Table::OrderItems, std::move(item));
    }
    const std::array<std::pair<const char *, int>, 2> costs{{{"Broderie", embroidery}, {r.pick(extraCosts), other}}};
    for (const auto &[type, value] : costs) {
        Json cost = Json::object();
        cost["order_id"] = orderId;
        cost["type"] = type;
        cost["amount"] = amount(value);
        cost["description"] = nullptr;
        c.store.insert(Table::OrderCosts, std::move(cost));
    }
    // Three status rows lead to the final status. in_progress goes through blocked, and registered
    // comes back to registered from in_progress, so every order has three steps. The first row's
    // from_status is null, and steps are three days apart.
    std::array<const char *, 3> path{"registered", "in_progress", status};
    if (QByteArrayView(status) == "in_progress")
        path = {"registered", "blocked", "in_progress"};
    else if (QByteArrayView(status) == "registered")
        path = {"registered", "in_progress", "registered"};
    const char *from = nullptr;
    for (std::size_t s = 0; s < path.size(); ++s) {
        Json statut = Json::object();
        statut["order_id"] = orderId;
        statut["from_status"] = from ? Json(from) : Json();
        statut["to_status"] = path[s];
        statut["comment"] = s == 0 ? Json("Commande enregistrée") : Json();
        statut["created_at"] = isoTime(created.addDays(static_cast<int>(s) * 3), static_cast<int>(s) * 45);
        c.store.insert(Table::OrderStatuts, std::move(statut));
        from = path[s];
    }

    const char *method = r.pick(paymentMethods);
    const qint64 sale
        = addTransaction(c, "income", "Order", orderId, "sale", total, created, method, Json("Avance sur commande"));
    // The advance is 30–60% of the total, rounded down to 500. The second payment is either the
    // whole rest (55% chance) or half the rest, rounded down to 500. For a total of 50000 at 40%,
    // the advance is 20000, then 30000 or 15000 follows, leaving the order paid or partially_paid.
    const double advance = std::floor(total * r.between(30, 60) / 100.0 / 500.0) * 500.0;
    const double second = r.chance(55) ? total - advance : std::floor((total - advance) / 2 / 500.0) * 500.0;
    addPayment(c, sale, advance, created, method);
    addPayment(c, sale, second, created.addDays(r.between(3, 20)), r.pick(paymentMethods));
    settle(c, sale, advance + second);
}

void addPurchases(Context &c)
{
    // One purchase per ten customers, at least two.
    const int count = std::max(2, c.options.size / 10);
    for (int p = 0; p < count; ++p) {
        const QDate date = c.options.today.addDays(-c.random.between(0, 150));
        const int lines = c.random.between(1, 3);
        double total = 0;
        std::vector<std::tuple<qint64, int, double>> items;
        for (int l = 0; l < lines; ++l) {
            // Only stock products are bought, each at its stored cost_price.
            const qint64 product
                = c.productIds[static_cast<std::size_t>(c.random.below(static_cast<int>(c.productIds.size())))];
            const int quantity = c.random.between(1, 20);
            const double price = decimalValue((*c.store.find(Table::Products, product))["cost_price"]).value_or(0);
            total += quantity * price;
            items.emplace_back(product, quantity, price);
        }
        const qint64 t = addTransaction(c, "expense", Json(), Json(), "purchase", total, date, "Espèce", Json());
        for (const auto &[product, quantity, price] : items) {
            Json item = Json::object();
            item["transaction_id"] = t;
            item["product_id"] = product;
            item["quantity"] = amount(quantity);
            item["unit_price"] = amount(price);
            // Every fourth purchase (p = 0, 4, …) leaves discount null.
            item["discount"] = p % 4 == 0 ? Json() : Json(amount(0));
            item["total"] = amount(quantity * price);
            item["notes"] = nullptr;
            c.store.insert(Table::TransactionItems, std::move(item));
        }
        addPayment(c, t, total, date, "Espèce");
        settle(c, t, total);
    }
    // a few movements entered by hand
    const qint64 refund = addTransaction(c, "expense", Json(), Json(), "refund", 5000, c.options.today.addDays(-9),
                                         "Flooz", Json("Remboursement d'un acompte"));
    // The refund gets no payment, so settling with 0 keeps it unpaid.
    settle(c, refund, 0);
    const qint64 other = addTransaction(c, "income", Json(), Json(), "other", 15000, c.options.today.addDays(-2),
                                        "Espèce", Json("Location de la machine à broder"));
    addPayment(c, other, 15000, c.options.today.addDays(-2), "Espèce");
    settle(c, other, 15000);
}

} // namespace

// The workshop is ensured before any row refers to it. The step order is fixed: it decides which
// random draws each row gets, and addPurchases needs the product ids from addProducts. Orders go
// to randomly picked customers, so some customers have several and some none. A size of 0 gives no
// customers or orders, and a negative size reserves nothing.
void fillDemoData(Store &store, const DemoOptions &options)
{
    store.ensureAtelier(options.atelierId);
    Context c{store, Random(options.seed), options, {}};
    addProducts(c);
    addCatalogueData(c);
    addEmployees(c);
    std::vector<qint64> customers;
    customers.reserve(static_cast<std::size_t>(std::max(0, options.size)));
    for (int i = 0; i < options.size; ++i)
        customers.push_back(addCustomer(c, i));
    for (int i = 0; i < options.size; ++i)
        addOrder(c, customers[static_cast<std::size_t>(c.random.below(static_cast<int>(customers.size())))], i);
    addPurchases(c);
}

// Uses a fresh store on each call, so the answer depends only on the options. RecordViews renders
// the list route for the options' workshop, and the result is returned as compact JSON text.
std::string demoListAnswer(ListRoute route, const DemoOptions &options)
{
    Store store;
    fillDemoData(store, options);
    RecordViews views(store);
    return views.listAnswer(route, options.atelierId).dump();
}

} // namespace fakebackend
