/*
 * Builds deterministic JSON list answers of orders and transactions from fixed word tables and a
 * seeded splitmix64 generator, writing straight into one reserved string. A Writer appends keys
 * and values and places the commas itself, so callers only pair each open or openField with a
 * close of the same bracket. The helpers for customers, orders, transactions and payments all
 * write through that one Writer and draw from the caller's single Random in a fixed order. The
 * same count therefore yields the same bytes, and adding, removing or reordering any draw changes
 * everything written after it. People are the exception: each is rebuilt from a seed of its own,
 * so an id always maps to the same name, phone and address.
 */
#include "answer_generator.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace benchdata {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random
{
public:
    // The seed is the whole state, so two generators with equal seeds give equal sequences.
    explicit Random(std::uint64_t seed) : m_state(seed) { }
    // Each call advances the state by a fixed step and then mixes it, so one call is exactly one
    // draw over the full 64-bit range.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces one draw modulo n, giving 0 to n-1; n must be positive. Example: below(3) returns 0,
    // 1 or 2.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // True for the draws 0 to percent-1 out of 0 to 99, so chance(60) holds for 60 of the 100
    // values and chance(0) never does.
    bool chance(int percent) { return below(100) < percent; }
    template<typename T, std::size_t N>
    const T &pick(const std::array<T, N> &items)
    {
        // One draw whatever N, and the index stays below the array's compile-time size.
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

// A pick costs one draw whatever a table's size, so editing a table changes which of its entries
// appear but not the values drawn for other fields.
constexpr std::array<std::string_view, 24> firstNames{"Adjoa",     "Kossi", "Akouvi", "Komi",   "Aïcha",    "Mawuli",
                                                      "Élodie",    "Yao",   "Afi",    "Sénamé", "Mathilde", "Edem",
                                                      "Françoise", "Kodjo", "Amélie", "Koffi",  "Ablavi",   "Hélène",
                                                      "Dédé",      "Josué", "Raïssa", "Gérard", "Nadège",   "Ama"};
constexpr std::array<std::string_view, 18> lastNames{"Mensah",  "Agbeko",   "Lawson",  "Amouzou",  "Dossou", "Kpodar",
                                                     "Adjovi",  "Gbeassor", "Lefèvre", "Dubois",   "Moreau", "Ayivi",
                                                     "Tchalla", "Akakpo",   "Koudjo",  "Attiogbé", "Djagba", "Séwonou"};
constexpr std::array<std::string_view, 10> places{
    "Lomé, Bè",          "Lomé, Tokoin", "Lomé, Agoè", "Kpalimé, quartier administratif",
    "Lomé, Adidogomé",   "Aného",        "Tsévié",     "Lomé, Hédzranawoé",
    "Lomé, Nyékonakpoè", "Atakpamé"};
constexpr std::array<std::string_view, 10> garments{
    "Boubou",        "Robe de soirée", "Chemise pagne", "Pantalon droit", "Jupe crayon",
    "Ensemble kaba", "Veste cintrée",  "Robe sirène",   "Tunique brodée", "Complet trois pièces"};
constexpr std::array<std::string_view, 8> fabrics{"Bazin riche brodé",  "Pagne wax fourni par le client",
                                                  "Lin beige",          "Soie sauvage",
                                                  "Coton léger",        "Kente tissé main",
                                                  "Dentelle de Calais", "Brocart doré"};
constexpr std::array<std::string_view, 6> costTypes{"Doublure",         "Broderie", "Boutons",
                                                    "Fermeture éclair", "Perles",   "Dentelle"};
// The status history of each order walks the first three entries in this order, so their positions
// matter.
constexpr std::array<std::string_view, 6> statuses{"registered", "in_progress", "blocked",
                                                   "completed",  "delivered",   "cancelled"};
constexpr std::array<std::string_view, 4> priorities{"low", "medium", "high", "very_high"};
constexpr std::array<std::string_view, 3> difficulties{"easy", "medium", "hard"};
constexpr std::array<std::string_view, 4> paymentMethods{"Espèce", "Mixx By Yas", "Flooz", "Virement bancaire"};
constexpr std::array<std::string_view, 4> paymentStatuses{"paid", "partially_paid", "unpaid", "pending"};
// Indexed in step with statuses by the status history: the comment at position i goes with the
// change into statuses[i].
constexpr std::array<std::string_view, 6> comments{
    "Commande enregistrée", "Tissu reçu, coupe lancée", "Premier essayage effectué",
    "Finitions en cours",   "Prête à livrer",           "Livrée à la cliente"};
constexpr std::array<std::string_view, 5> customerNotes{
    "Col officier, manches trois-quarts", "Prévoir une marge aux coutures", "Livrer avant le mariage",
    "La cliente préfère les finitions à la main", "Ourlet à reprendre après essayage"};
constexpr std::array<std::string_view, 6> roles{"Couturière", "Brodeur",   "Coupeur",
                                                "Apprentie",  "Repasseur", "Styliste"};
constexpr std::array<std::string_view, 8> products{"Fil à coudre",   "Bouton nacre",       "Fermeture 20 cm",
                                                   "Doublure satin", "Bobine de fil doré", "Ciseaux",
                                                   "Craie tailleur", "Aiguilles"};
constexpr std::array<std::string_view, 3> productCategories{"Mercerie", "Tissus", "Outillage"};
constexpr std::array<std::string_view, 4> otherNotes{"Loyer de l'atelier", "Ventes du jour", "Remboursement cliente",
                                                     "Électricité"};

// Writes JSON text: objects and lists with the commas placed for us.
class Writer
{
public:
    // Holds a reference to the caller's string, which must outlive the writer; the only other
    // state is whether the next element is the first of its container.
    explicit Writer(std::string &out) : m_out(out) { }
    void open(char bracket)
    {
        // For an element of a list, or the root: a comma only when a sibling came before, then the
        // new container starts empty.
        comma();
        m_out += bracket;
        m_first = true;
    }
    void openField(std::string_view key, char bracket)
    {
        // The key brings its own comma, so a keyed container needs no separate comma call.
        name(key);
        m_out += bracket;
        m_first = true;
    }
    void close(char bracket)
    {
        // After its closing bracket a container counts as a written element, so a following
        // sibling gets a comma: open('['), open('{'), close('}'), open('{') writes [{},{ .
        m_out += bracket;
        m_first = false;
    }
    void text(std::string_view key, std::string_view value)
    {
        name(key);
        quoted(value);
    }
    void number(std::string_view key, long long value)
    {
        name(key);
        m_out += std::to_string(value);
    }
    void null(std::string_view key)
    {
        name(key);
        m_out += "null";
    }
    void raw(std::string_view key, std::string_view json)
    {
        name(key);
        // Appends the value unquoted and unchecked, so it must already be valid JSON.
        m_out += json;
    }
    // An amount in whole francs, as the text "2500.00" or as a number (2500, or 2500.0 now and then).
    void amount(std::string_view key, long long value, Random &random, bool alwaysText = false)
    {
        // Kind 0 writes "2500.00", kind 1 the number 2500, kind 2 the number 2500.0. With
        // alwaysText no draw is taken, so the sequence advances one step less than in the other
        // case.
        const int kind = alwaysText ? 0 : random.below(3);
        if (kind == 0)
            text(key, std::to_string(value) + ".00");
        else if (kind == 1)
            number(key, value);
        else
            raw(key, std::to_string(value) + ".0");
    }

private:
    void comma()
    {
        // Shared by every element: a separator unless it is the first, and after it nothing else
        // in the container is first.
        if (!m_first)
            m_out += ',';
        m_first = false;
    }
    void name(std::string_view key)
    {
        comma();
        quoted(key);
        m_out += ':';
    }
    void quoted(std::string_view value)
    {
        m_out += '"';
        // Only quotes and backslashes are escaped; UTF-8 bytes of the accented table entries pass
        // through unchanged.
        for (char c : value) {
            if (c == '"' || c == '\\')
                m_out += '\\';
            m_out += c;
        }
        m_out += '"';
    }

    std::string &m_out;
    // True right after a container opens, false once anything has been written in it or closed
    // inside it.
    bool m_first = true;
};

std::string twoDigits(int n)
{
    char buffer[8];
    // Zero-pads to two digits: 7 gives "07".
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

// A day of 2024 as "dd/MM/yyyy" and as an ISO timestamp.
struct Day
{
    int day;
    int month;
    // 5 March gives "05/03/2024"; iso() gives "2024-03-05".
    std::string display() const { return twoDigits(day) + '/' + twoDigits(month) + "/2024"; }
    std::string iso() const { return "2024-" + twoDigits(month) + '-' + twoDigits(day); }
};

Day dayOf(Random &random)
{
    // Days stop at 28 so every month yields a valid date; a braced list evaluates its elements
    // left to right, so the day is drawn before the month.
    return {1 + random.below(28), 1 + random.below(12)};
}

std::string timestampOf(Random &random, const Day &day)
{
    // Hours 8 to 17 and minutes and seconds 0 to 59, such as "2024-03-05T09:07:42.000000Z"; three
    // draws after the date.
    return day.iso() + 'T' + twoDigits(8 + random.below(10)) + ':' + twoDigits(random.below(60)) + ':'
        + twoDigits(random.below(60)) + ".000000Z";
}

std::string lower(std::string_view text)
{
    std::string out;
    // Lowercases ASCII capitals, keeps other ASCII characters except spaces and commas, and drops
    // every byte of a non-ASCII character: "Fil à coudre" becomes "filcoudre".
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            out += char(c - 'A' + 'a');
        else if (std::uint8_t(c) < 0x80 && c != ' ' && c != ',')
            out += c;
    }
    return out;
}

struct Person
{
    int id;
    std::string name;
    std::string phone;
    std::string email;
    std::string_view address;
};

Person personOf(int id, std::uint64_t seed)
{
    // A generator of its own, so a person does not depend on the caller's draws: id 5 with seed 1
    // always starts from 7924, and seeds 1 and 2 give customers and employees different people for
    // the same id.
    Random random(seed * 7919 + std::uint64_t(id));
    const std::string_view first = random.pick(firstNames);
    const std::string_view last = random.pick(lastNames);
    // The address is a view into a constexpr table, so it stays valid for the life of the program.
    Person person{id, std::string(first) + ' ' + std::string(last), {}, {}, random.pick(places)};
    // "+228 9", one digit, then three zero-padded groups, such as "+228 93 07 45 12".
    person.phone = "+228 9" + std::to_string(random.below(10)) + ' ' + twoDigits(random.below(100)) + ' '
        + twoDigits(random.below(100)) + ' ' + twoDigits(random.below(100));
    // The id in the local part keeps e-mails of people with the same first and last names apart.
    person.email = lower(first) + '.' + lower(last) + std::to_string(id) + "@exemple.tg";
    return person;
}

void writeCustomer(Writer &w, const Person &customer, Random &random)
{
    w.openField("customer", '{');
    w.number("id", customer.id);
    w.text("name", customer.name);
    w.text("phone", customer.phone);
    // Drawn on each call, so a customer who recurs across orders may show the e-mail in one and
    // null in another.
    if (random.chance(60))
        w.text("email", customer.email);
    else
        w.null("email");
    w.null("company");
    w.text("address", customer.address);
    w.null("notes");
    w.text("created_at", "2024-01-15T10:00:00.000000Z");
    w.close('}');
}

// The attributes of an order without its relations, as a transaction's "related" carries them.
void writeOrderAttributes(Writer &w, int id, int customerId, Random &random, long long total, const Day &day)
{
    // Writes fields into an object the caller has already opened and will close, so the same
    // attributes serve a top-level order and a transaction's "related" object.
    w.number("id", id);
    w.number("atelier_id", 1);
    w.number("customer_id", customerId);
    // Keeps five digits by cutting the leading 1: id 42 gives "100042", then "CMD-2024-00042".
    w.text("order_number", "CMD-2024-" + std::to_string(100000 + id).substr(1));
    w.text("status", random.pick(statuses));
    w.text("priority_level", random.pick(priorities));
    // The delivery date is drawn on its own, with no link to the creation day passed in.
    w.text("delivery_date", dayOf(random).display());
    if (random.chance(30))
        w.text("actual_delivery_date", dayOf(random).display());
    else
        w.null("actual_delivery_date");
    w.number("estimated_duration", 3 + random.below(20));
    w.null("estimation_notes");
    if (random.chance(40))
        w.amount("embroidery_cost", 500 * (1 + random.below(10)), random);
    else
        w.null("embroidery_cost");
    // Absent 80% of the time rather than written as null, so a reader must accept the key being
    // missing.
    if (random.chance(20))
        w.amount("other_cost", 500 * (1 + random.below(4)), random);
    // The total is the caller's figure and does not include the embroidery or other cost drawn
    // above.
    w.amount("total_cost", total, random);
    if (random.chance(50))
        w.text("customer_notes", random.pick(customerNotes));
    else
        w.null("customer_notes");
    w.null("internal_notes");
    w.text("created_at", timestampOf(random, day));
}

// Items, costs, status changes and payments share nextId, so it is taken by reference. The first
// instalment takes the larger share: paid 10000 in two gives 6667 then 3333. Callers pass 1 or 2
// instalments, for which they add up to paid.
void writePayments(Writer &w, int &nextId, int count, long long paid, Random &random)
{
    w.openField("payments", '[');
    for (int i = 0; i < count; ++i) {
        const Day day = dayOf(random);
        w.open('{');
        w.number("id", nextId++);
        w.amount("amount_paid", i == 0 ? paid - paid / 3 : paid / 3, random);
        w.text("payment_date", day.display());
        w.text("payment_method", random.pick(paymentMethods));
        w.close('}');
    }
    w.close(']');
}

// The transaction's own attributes, without "related", items and payments.
void writeTransactionAttributes(Writer &w, int id, std::string_view type, std::string_view category,
                                std::string_view relatedType, int relatedId, long long amount, long long paid,
                                Random &random, std::string_view notes)
{
    // Drawn first and reused for created_at, so the transaction's date and timestamp fall on the
    // same day.
    const Day day = dayOf(random);
    w.number("id", id);
    w.number("atelier_id", 1);
    w.text("type", type);
    // An empty relatedType marks a transaction with nothing linked: both fields become null and
    // relatedId is ignored.
    if (relatedType.empty()) {
        w.null("related_type");
        w.null("related_id");
    } else {
        w.text("related_type", relatedType);
        w.number("related_id", relatedId);
    }
    w.text("category", category);
    w.amount("amount", amount, random);
    w.amount("discount", 0, random);
    w.null("discount_comment");
    w.text("currency", "XOF");
    // The conditional evaluates only one branch, so a draw is taken only when the payment falls
    // short, and that draw may still yield "paid".
    w.text("status", paid >= amount ? "paid" : random.pick(paymentStatuses));
    w.amount("paid_amount", paid, random);
    w.text("payment_method", random.pick(paymentMethods));
    w.text("transaction_date", day.display());
    if (notes.empty())
        w.null("notes");
    else
        w.text("notes", notes);
    w.number("is_canceled", 0);
    w.text("created_at", timestampOf(random, day));
}

// Customer ids are drawn from 1 to 800 and employee ids from 1 to 25, so both repeat across a long
// answer.
constexpr int customerCount = 800;
constexpr int employeeCount = 25;

} // namespace

std::string ordersAnswer(int count)
{
    std::string out;
    // About 2 KB per order, reserved up front so the string is not regrown while writing.
    out.reserve(std::size_t(count) * 2200 + 64);
    Writer w(out);
    // The fixed seed is what makes two calls with the same count produce identical bytes.
    Random random(20240501);
    // One counter numbers items, costs, status changes and payments, so those ids are unique
    // across the whole answer and rise in writing order.
    int nextId = 1;
    w.open('{');
    w.openField("orders", '[');
    for (int id = 1; id <= count; ++id) {
        const Person customer = personOf(1 + random.below(customerCount), 1);
        const Day day = dayOf(random);
        long long total = 0;
        // Prices are drawn before anything is written because total_cost comes first in the order;
        // each is 2500 times 2 to 31, between 5000 and 77500 francs.
        std::array<long long, 3> prices{};
        for (long long &price : prices) {
            price = 2500 * (2 + random.below(30));
            total += price;
        }

        w.open('{');
        writeOrderAttributes(w, id, customer.id, random, total, day);
        writeCustomer(w, customer, random);

        w.openField("order_items", '[');
        for (long long price : prices) {
            w.open('{');
            w.number("id", nextId++);
            w.text("name", random.pick(garments));
            w.text("description", random.pick(fabrics));
            w.number("quantity", 1 + random.below(3));
            w.amount("unit_price", price, random);
            w.amount("unit_cost", price / 2, random);
            w.amount("subtotal", price, random);
            w.text("difficulty_level", random.pick(difficulties));
            w.null("notes");
            w.close('}');
        }
        w.close(']');

        w.openField("order_costs", '[');
        for (int i = 0; i < 2; ++i) {
            w.open('{');
            w.number("id", nextId++);
            w.text("type", random.pick(costTypes));
            // Always text and without a draw, so extra cost amounts never appear as numbers.
            w.amount("amount", 500 * (1 + random.below(8)), random, true);
            if (random.chance(50))
                w.text("description", random.pick(fabrics));
            else
                w.null("description");
            w.close('}');
        }
        w.close(']');

        w.openField("order_statuts", '[');
        for (int i = 0; i < 3; ++i) {
            w.open('{');
            w.number("id", nextId++);
            // Every order's history runs registered, in_progress, blocked, whatever status the
            // order itself drew.
            if (i == 0)
                w.null("from_status");
            else
                w.text("from_status", statuses[std::size_t(i - 1)]);
            w.text("to_status", statuses[std::size_t(i)]);
            w.text("comment", comments[std::size_t(i)]);
            w.text("created_at", timestampOf(random, day));
            w.close('}');
        }
        w.close(']');

        // Offset so transaction ids differ from the order ids for any count below 500000.
        const int transactionId = 500000 + id;
        // Half is paid and totals are at least 15000, so the sale's status is always drawn rather
        // than set to "paid".
        const long long paid = total / 2;
        w.openField("sale_transaction", '{');
        writeTransactionAttributes(w, transactionId, "income", "sale", "Order", id, total, paid, random,
                                   "Avance sur commande");
        writePayments(w, nextId, 2, paid, random);
        w.close('}');
        w.close('}');
    }
    w.close(']');
    w.text("message", "Liste des commandes");
    w.close('}');
    return out;
}

// Here the transaction ids are the loop index, 1 to count, while nested records take their ids
// from nextId.
std::string transactionsAnswer(int count)
{
    std::string out;
    out.reserve(std::size_t(count) * 1800 + 64);
    Writer w(out);
    Random random(20240601);
    int nextId = 1;
    w.open('{');
    w.openField("transactions", '[');
    for (int id = 1; id <= count; ++id) {
        // One draw per transaction chooses its kind: 0 to 39 a sale, 40 to 49 a salary, 50 to 64
        // another movement, 65 to 99 a purchase.
        const int kind = random.below(100);
        w.open('{');
        if (kind < 40) { // a sale, with its order
            const int orderId = 1 + random.below(10000);
            // 2500 times 6 to 65, from 15000 to 162500; half of the sales are fully paid and their
            // note says so.
            const long long total = 2500 * (6 + random.below(60));
            const long long paid = random.chance(50) ? total : total / 2;
            writeTransactionAttributes(w, id, "income", "sale", "Order", orderId, total, paid, random,
                                       paid == total ? "Commande payée en totalité" : "Avance sur commande");
            w.openField("related", '{');
            // The related order carries the transaction's total but its own customer, statuses and
            // day; order ids are random and may repeat across transactions.
            writeOrderAttributes(w, orderId, 1 + random.below(customerCount), random, total, dayOf(random));
            w.close('}');
            w.openField("transaction_items", '[');
            w.close(']');
            writePayments(w, nextId, 1 + random.below(2), paid, random);
        } else if (kind < 50) { // a salary, with its employee
            // Seed 2 keeps employees distinct from the customer with the same id.
            const Person employee = personOf(1 + random.below(employeeCount), 2);
            const long long rate = 5000 * (10 + random.below(20));
            writeTransactionAttributes(w, id, "expense", "salary", "Employee", employee.id, rate, rate, random, {});
            w.openField("related", '{');
            w.number("id", employee.id);
            w.number("atelier_id", 1);
            w.text("name", employee.name);
            w.text("phone", employee.phone);
            w.text("email", employee.email);
            w.text("address", employee.address);
            // Role and flags follow from the id alone: id 10 gives roles[4] "Repasseur",
            // contractor and external as 10 % 5 == 0, and monthly as 10 % 3 != 0.
            w.text("role", roles[std::size_t(employee.id) % roles.size()]);
            w.text("type", employee.id % 5 == 0 ? "contractor" : "salary");
            w.amount("salary_rate", rate, random);
            w.text("payment_cycle", employee.id % 3 == 0 ? "weekly" : "monthly");
            w.number("is_external", employee.id % 5 == 0 ? 1 : 0);
            w.number("is_active", 1);
            w.close('}');
            w.openField("transaction_items", '[');
            w.close(']');
            writePayments(w, nextId, 1, rate, random);
        } else if (kind < 65) { // another movement: a refund, a rent, sales of the day
            // Income is filed as "other" and expense as "refund" whatever note is drawn; amounts
            // run from 1000 to 50000 and are always fully paid.
            const bool income = random.chance(50);
            const long long amount = 1000 * (1 + random.below(50));
            writeTransactionAttributes(w, id, income ? "income" : "expense", income ? "other" : "refund", {}, 0, amount,
                                       amount, random, random.pick(otherNotes));
            w.null("related");
            w.openField("transaction_items", '[');
            w.close(']');
            writePayments(w, nextId, 1, amount, random);
        } else { // a purchase, with its lines
            // One to three lines of 250 to 10000 each, drawn before writing because the total
            // comes first; the purchase is fully paid.
            std::vector<long long> prices(std::size_t(1 + random.below(3)));
            long long total = 0;
            for (long long &price : prices) {
                price = 250 * (1 + random.below(40));
                total += price;
            }
            writeTransactionAttributes(w, id, "expense", "purchase", {}, 0, total, total, random, {});
            w.null("related");
            w.openField("transaction_items", '[');
            for (long long price : prices) {
                const int product = random.below(int(products.size()));
                w.open('{');
                w.number("id", nextId++);
                w.number("quantity", 1 + random.below(5));
                w.amount("unit_price", price, random);
                w.amount("discount", 0, random);
                w.amount("total", price, random);
                w.null("notes");
                w.openField("product", '{');
                // Product ids are the table index plus one, and categories cycle in threes: index
                // 7 gives product 8 in category 2, "Tissus".
                w.number("id", product + 1);
                w.text("name", products[std::size_t(product)]);
                // The slug drops spaces and accented letters: "Fil à coudre" gives "filcoudre".
                w.text("slug", lower(products[std::size_t(product)]));
                w.null("description");
                w.text("type", "product");
                w.text("unit", "pièce");
                w.number("stock_quantity", random.below(200));
                w.amount("cost_price", price, random);
                w.amount("selling_price", price, random);
                w.openField("category", '{');
                w.number("id", product % 3 + 1);
                w.text("name", productCategories[std::size_t(product % 3)]);
                w.null("description");
                w.close('}');
                w.close('}');
                w.close('}');
            }
            w.close(']');
            writePayments(w, nextId, 1, total, random);
        }
        w.close('}');
    }
    w.close(']');
    w.close('}');
    return out;
}

} // namespace benchdata
