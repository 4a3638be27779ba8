#pragma once

#include "models/customer.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What one customer's card shows, as text.
struct CustomerCard
{
    QString letter; // the avatar's letter: the name's first character upper-cased, "?" without a name
    QString name; // "-" when absent
    QString profiles; // "1 profil", "3 profils"; empty without a measurement profile
    std::optional<QString> phone; // shown whenever present, an empty text included
    std::optional<QString> company; // likewise
    QString transactions; // "2 transactions"; empty without a transaction
    QString paid; // "1751 FCFA"; empty when nothing is paid

    // Every text of the card, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// The customers held by the customer list, in the order the server delivered them, filtered by a search query:
// a customer stays when its lower-cased name, phone or company contains the query. Rows expose the card's visible
// text in Qt::AccessibleTextRole and the name in Qt::DisplayRole.
class CustomerListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CustomerListModel(QObject *parent = nullptr);

    void setCustomers(const QList<Customer> &customers);
    // `query` is compared as given (the screen lower-cases what is typed); empty keeps everybody.
    void setQuery(const QString &query);
    QString query() const { return m_query; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The customer and its card at a shown row.
    const Customer &customerAt(int row) const;
    const CustomerCard &cardAt(int row) const;
    // How many customers are held, whatever the query.
    int customerCount() const { return int(m_customers.size()); }

    // True when the customer has at least one measurement profile.
    static bool hasMeasurements(const Customer &customer);
    // The number of the customer's transactions, whatever their category.
    static int orderCount(const Customer &customer);
    // The sum of the paid amounts of all the customer's transactions; an unreadable amount counts 0.
    static double totalPaid(const Customer &customer);
    static CustomerCard cardOf(const Customer &customer);

private:
    struct SearchKeys
    {
        QString name;
        QString phone;
        QString company;
    };

    void applyQuery();

    QList<Customer> m_customers;
    std::vector<SearchKeys> m_keys; // lower-cased, one per customer
    std::vector<int> m_shown; // indexes into m_customers
    mutable std::vector<std::optional<CustomerCard>> m_cards; // made when first asked for
    QString m_query;
};
