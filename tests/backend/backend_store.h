#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <vector>

namespace fakebackend {

using Json = nlohmann::ordered_json;

// The tables of the server's data. Rows are JSON objects with an integer "id" and the foreign keys that link them
// ("customer_id", "order_id", ...); the answers nest them as the routes need.
enum class Table {
    Ateliers,
    Customers,
    MeasurementProfiles,
    Measurements,
    Orders,
    OrderItems,
    OrderCosts,
    OrderStatuts,
    Transactions,
    TransactionItems,
    Payments,
    Employees,
    Products,
    ProductCategories,
    Catalogues,
    CatalogueModels,
    ModelCategories,
    ModelImages,
};
inline constexpr int tableCount = static_cast<int>(Table::ModelImages) + 1;

// The user record of an account; an absent text is sent as null.
struct AccountInfo
{
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> role;
    std::optional<QString> service;
    std::optional<QString> fcmtoken;
    qint64 atelierId = 1; // 0: a user without workshop ("atelier": null)
    bool active = true; // an inactive account is refused at sign-in (403)

    // A plausible manager of workshop 1.
    static AccountInfo demo();
};

struct Account
{
    QString username;
    QString password;
    qint64 userId = 0;
    AccountInfo info;
};

struct StoredFile
{
    QByteArray contentType;
    QByteArray data;
};

class Store
{
public:
    Store();

    // Rows, kept in id order.
    Json &insert(Table table, Json row); // gives the row the next free id unless it carries one
    Json *find(Table table, qint64 id);
    const Json *find(Table table, qint64 id) const;
    bool remove(Table table, qint64 id);
    std::map<qint64, Json> &rows(Table table);
    const std::map<qint64, Json> &rows(Table table) const;
    // Rows whose integer `key` equals `value`, in id order.
    std::vector<const Json *> where(Table table, const char *key, qint64 value) const;
    std::vector<Json *> where(Table table, const char *key, qint64 value);
    void clearRows(); // every table but the workshops

    // Workshops: made with plausible values on first use; the logo file is put under its path.
    Json &ensureAtelier(qint64 id);

    // Accounts and their bearer tokens.
    void addAccount(const QString &username, const QString &password, const AccountInfo &info);
    Account *account(const QString &username);
    Account *accountById(qint64 userId);
    QString issueToken(const QString &username); // empty when there is no such account
    Account *accountForToken(const QString &token);
    void revokeToken(const QString &token);
    void revokeAllTokens();
    // The user as the server sends it, with its workshop under "atelier".
    Json userJson(const Account &account);

    // Files served without authorisation under /storage/...
    void putFile(const QString &path, StoredFile file);
    const StoredFile *file(const QString &path) const;
    bool removeFile(const QString &path);

    // The server's clock: the real time unless fixed.
    QDateTime now() const;
    void setNow(const QDateTime &now);
    QString nowIso() const; // "2026-01-15T09:30:00.000000Z"

    // The activity report answer: with a Content-Length (the default) or with none.
    bool reportWithContentLength() const { return m_reportWithLength; }
    void setReportWithContentLength(bool withLength) { m_reportWithLength = withLength; }
    // How the report is sent and what it is, for the screens' progress, failure and size tests.
    struct ReportOptions
    {
        int failureStatus = 0; // answer this status (with a JSON message) instead of the report; 0: the report
        int chunkBytes = 0; // sent slowly, this much at a time...
        int chunkIntervalMs = 0; // ...every this many milliseconds
        qint64 generatedBytes = 0; // a filler body of this size instead of the workbook
    };
    const ReportOptions &reportOptions() const { return m_reportOptions; }
    void setReportOptions(const ReportOptions &options) { m_reportOptions = options; }

private:
    std::map<qint64, Json> m_tables[tableCount];
    qint64 m_nextId[tableCount] = {};
    std::vector<Account> m_accounts;
    QHash<QString, qint64> m_tokens; // token -> user id
    qint64 m_tokenSerial = 0;
    QHash<QString, StoredFile> m_files;
    std::optional<QDateTime> m_now;
    bool m_reportWithLength = true;
    ReportOptions m_reportOptions;
};

// Readers of loosely typed input (JSON numbers, digit texts, form texts).
std::optional<qint64> integerValue(const Json &value);
std::optional<double> decimalValue(const Json &value);
std::optional<QString> textValue(const Json &value); // strings, numbers in text form; null and absent give none
QString money(double amount); // "2500.00"
Json toJson(const QString &text);
Json toJson(const std::optional<QString> &text); // none gives null
QString slugify(const QString &text);

} // namespace fakebackend
