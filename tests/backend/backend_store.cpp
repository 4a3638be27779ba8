/*
 * Keeps the fake server's state in memory: one id-ordered map of JSON rows per table with a
 * running id counter, a list of accounts, bearer tokens that map to user ids, stored files by
 * path, and a clock that can be fixed. Rows get ids on insert and can then be found, filtered by
 * an integer foreign key, or cleared while the workshops stay. ensureAtelier creates workshops on
 * first use, and both addAccount and userJson call it, so a user's workshop and its logo file
 * exist before the user is sent. The free functions read loosely typed JSON input as integers,
 * decimals or text, and format money and slugs.
 */
#include "backend_store.h"

#include "binary_assets.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fakebackend {

namespace {

// Maps a table to its slot in m_tables and m_nextId, so the enum's order is the arrays' order.
int index(Table table)
{
    return static_cast<int>(table);
}

QString randomToken(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    token.reserve(length);
    auto *random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        token += QLatin1Char(alphabet[random->bounded(static_cast<int>(sizeof alphabet - 1))]);
    return token;
}

} // namespace

AccountInfo AccountInfo::demo()
{
    AccountInfo info;
    info.name = u"Akossiwa Mensah"_s;
    info.phone = u"+228 90 12 34 56"_s;
    info.email = u"akossiwa.mensah@atelier-elegance.tg"_s;
    info.role = u"admin"_s;
    info.service = u"Direction"_s;
    info.fcmtoken = std::nullopt;
    return info;
}

Store::Store() = default;

// Keeps a row's own integer id; otherwise the row gets one past the highest id seen in that table.
// The counter is raised in both cases, so after an explicit id 50 the next automatic id is 51. A
// row whose id is already present replaces the old row. The returned reference points into the
// std::map node and stays valid until that row is removed or the table is cleared.
Json &Store::insert(Table table, Json row)
{
    const int t = index(table);
    qint64 id = 0;
    if (row.contains("id") && row["id"].is_number_integer()) {
        id = row["id"].get<qint64>();
    } else {
        id = m_nextId[t] + 1;
        Json withId = Json::object(); // "id" first, as the server sends it
        withId["id"] = id;
        for (auto it = row.begin(); it != row.end(); ++it)
            withId[it.key()] = std::move(it.value());
        row = std::move(withId);
    }
    m_nextId[t] = std::max(m_nextId[t], id);
    auto [it, inserted] = m_tables[t].insert_or_assign(id, std::move(row));
    return it->second;
}

Json *Store::find(Table table, qint64 id)
{
    auto &rows = m_tables[index(table)];
    const auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

const Json *Store::find(Table table, qint64 id) const
{
    const auto &rows = m_tables[index(table)];
    const auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

bool Store::remove(Table table, qint64 id)
{
    return m_tables[index(table)].erase(id) > 0;
}

std::map<qint64, Json> &Store::rows(Table table)
{
    return m_tables[index(table)];
}

const std::map<qint64, Json> &Store::rows(Table table) const
{
    return m_tables[index(table)];
}

// Scans the whole table. Only integer JSON values match, so a row holding "customer_id": "5" is
// not found for 5, and rows without the key are skipped.
std::vector<const Json *> Store::where(Table table, const char *key, qint64 value) const
{
    std::vector<const Json *> found;
    for (const auto &[id, row] : m_tables[index(table)]) {
        const auto it = row.find(key);
        if (it != row.end() && it->is_number_integer() && it->get<qint64>() == value)
            found.push_back(&row);
    }
    return found;
}

std::vector<Json *> Store::where(Table table, const char *key, qint64 value)
{
    std::vector<Json *> found;
    for (auto &[id, row] : m_tables[index(table)]) {
        const auto it = row.find(key);
        if (it != row.end() && it->is_number_integer() && it->get<qint64>() == value)
            found.push_back(&row);
    }
    return found;
}

// Keeps the workshops table and its id counter, so existing atelier ids stay valid. Every other
// table restarts at id 1. Accounts, tokens and files are left as they are.
void Store::clearRows()
{
    for (int t = 0; t < tableCount; ++t) {
        if (t == index(Table::Ateliers))
            continue;
        m_tables[t].clear();
        m_nextId[t] = 0;
    }
}

Json &Store::ensureAtelier(qint64 id)
{
    if (Json *existing = find(Table::Ateliers, id))
        return *existing;
    // Only workshop 1 gets the fixed name. Id 3, for example, gives "Atelier de couture n°3", the
    // slug "atelier-de-couture-n-3" and the email contact@atelier-de-couture-n-3.tg.
    const QString name = id == 1 ? u"Atelier Couture Élégance"_s : u"Atelier de couture n°%1"_s.arg(id);
    const QString logo = u"/storage/logos/atelier-%1.png"_s.arg(id);
    // The logo is stored before the row, so the path in "logo" can be fetched at once. A later
    // call for the same id returns early and does not rewrite the file.
    putFile(logo, {"image/png", pngPicture(48, 48, 0x3F51B5)});
    Json row = Json::object();
    row["id"] = id;
    row["name"] = name.toStdString();
    row["slug"] = slugify(name).toStdString();
    row["description"] = "Couture sur mesure, retouches et confection de tenues traditionnelles.";
    row["phone"] = "+228 22 21 45 67";
    row["email"] = (u"contact@"_s + slugify(name) + u".tg"_s).toStdString();
    row["address"] = "Boulevard du 13 Janvier, Lomé";
    row["logo"] = logo.toStdString();
    row["cachet"] = nullptr;
    row["is_activated"] = 1;
    // The row is inserted with its explicit id, which also raises the workshops' id counter.
    return insert(Table::Ateliers, std::move(row));
}

// The workshop is created first so that userJson can embed it. A known username keeps its user id
// and only takes the new password and record. A new username gets the current count plus one,
// starting at 1; no member here removes accounts.
void Store::addAccount(const QString &username, const QString &password, const AccountInfo &info)
{
    if (info.atelierId > 0)
        ensureAtelier(info.atelierId);
    if (Account *existing = account(username)) {
        existing->password = password;
        existing->info = info;
        return;
    }
    const qint64 userId = static_cast<qint64>(m_accounts.size()) + 1;
    m_accounts.push_back(Account{username, password, userId, info});
}

// Exact, case-sensitive linear search. The pointer points into m_accounts, so a later addAccount
// that appends may invalidate it.
Account *Store::account(const QString &username)
{
    for (Account &account : m_accounts) {
        if (account.username == username)
            return &account;
    }
    return nullptr;
}

Account *Store::accountById(qint64 userId)
{
    for (Account &account : m_accounts) {
        if (account.userId == userId)
            return &account;
    }
    return nullptr;
}

QString Store::issueToken(const QString &username)
{
    const Account *owner = account(username);
    if (!owner)
        return {};
    // Tokens look like "<serial>|<40 letters and digits>", for example "3|…" for the third token
    // issued. The serial counts across all users and keeps tokens distinct, and one user may hold
    // several tokens at once.
    const QString token = QString::number(++m_tokenSerial) + u'|' + randomToken(40);
    m_tokens.insert(token, owner->userId);
    return token;
}

// Goes through the user id rather than a stored pointer, so tokens stay usable while m_accounts
// grows. Gives null when no account has that id.
Account *Store::accountForToken(const QString &token)
{
    const auto it = m_tokens.constFind(token);
    return it == m_tokens.cend() ? nullptr : accountById(it.value());
}

void Store::revokeToken(const QString &token)
{
    m_tokens.remove(token);
}

void Store::revokeAllTokens()
{
    m_tokens.clear();
}

// Not const because ensureAtelier may create the workshop and its logo file on first use. The
// "atelier" value is a copy of the workshop row as it is at this moment.
Json Store::userJson(const Account &account)
{
    Json user = Json::object();
    user["id"] = account.userId;
    user["name"] = toJson(account.info.name);
    user["username"] = account.username.toStdString();
    user["phone"] = toJson(account.info.phone);
    user["email"] = toJson(account.info.email);
    user["role"] = toJson(account.info.role);
    user["service"] = toJson(account.info.service);
    user["fcmtoken"] = toJson(account.info.fcmtoken);
    if (account.info.atelierId > 0) {
        user["atelier_id"] = account.info.atelierId;
        user["atelier"] = ensureAtelier(account.info.atelierId);
    } else {
        user["atelier_id"] = nullptr;
        user["atelier"] = nullptr;
    }
    return user;
}

void Store::putFile(const QString &path, StoredFile file)
{
    m_files.insert(path, std::move(file));
}

const StoredFile *Store::file(const QString &path) const
{
    const auto it = m_files.constFind(path);
    return it == m_files.cend() ? nullptr : &it.value();
}

bool Store::removeFile(const QString &path)
{
    return m_files.remove(path) > 0;
}

QDateTime Store::now() const
{
    // Reads the real UTC time on each call unless setNow has fixed it; no member here clears m_now
    // again.
    return m_now ? *m_now : QDateTime::currentDateTimeUtc();
}

void Store::setNow(const QDateTime &now)
{
    m_now = now.toUTC();
}

QString Store::nowIso() const
{
    // Gives seconds precision with six literal zeros as the fraction, so the real clock's
    // milliseconds are dropped.
    return now().toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.000000Z"_s);
}

// Accepts integers; whole floats below 9e15 in size (3.0 gives 3, 3.5 none); strings that are
// wholly a decimal integer ("12" gives 12, while "12.0", " 12", "+12" and "" give none); and
// booleans as 1 or 0. Anything else, null included, gives none.
std::optional<qint64> integerValue(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        qint64 result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return result;
    }
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    return std::nullopt;
}

// Takes any JSON number as it is. A string must parse wholly as a finite decimal, so "2500.00"
// gives 2500 while "inf", "12 " and "" give none. Unlike integerValue, booleans are refused.
std::optional<double> decimalValue(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        double result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(result))
            return result;
    }
    return std::nullopt;
}

std::optional<QString> textValue(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Numbers and booleans keep their JSON spelling: 12 gives "12", 2.5 gives "2.5" and true gives
    // "true".
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump());
    return std::nullopt;
}

QString money(double amount)
{
    // Rounds to two decimals, so 1234.5 gives "1234.50".
    return QString::number(amount, 'f', 2);
}

Json toJson(const QString &text)
{
    return text.toStdString();
}

Json toJson(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// Compatibility decomposition splits accented letters into a base letter and a mark, and the marks
// are dropped. Each run of characters other than a–z and 0–9 becomes one dash, never leading or
// trailing. "Atelier Couture Élégance" gives "atelier-couture-elegance", and "n°3" gives "n-3".
QString slugify(const QString &text)
{
    QString decomposed = text.normalized(QString::NormalizationForm_KD).toLower();
    QString slug;
    bool dash = false;
    for (const QChar ch : decomposed) {
        if (ch.isMark())
            continue;
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) {
            slug += ch;
            dash = false;
        } else if (!dash && !slug.isEmpty()) {
            slug += u'-';
            dash = true;
        }
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return slug;
}

} // namespace fakebackend
