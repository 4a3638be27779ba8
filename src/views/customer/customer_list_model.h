#pragma once

#include "models/customer.h"
#include "views/widgets/filtered_card_list.h"

#include <QList>
#include <QString>

#include <optional>

// What one customer's card shows, as text.
struct CustomerCard
{
    QString letter; // the avatar's letter: the name's first character upper-cased, "?" without a name
    QString name; // "-" when absent
    QString profiles; // "1 profil", "3 profils"; empty without a measurement profile
    OptionalText phone; // shown whenever present, an empty text included
    OptionalText company; // likewise
    QString transactions; // "2 transactions"; empty without a transaction
    QString paid; // "1751 FCFA"; empty when nothing is paid

    // Every text of the card, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// The customers held by the customer list, filtered by a search query on the name, phone or company.
class CustomerListModel final : public FilteredCardList<Customer, CustomerCard>
{
    Q_OBJECT
public:
    explicit CustomerListModel(QObject *parent = nullptr);

    void setCustomers(const QList<Customer> &customers) { setRecords(customers); }
    const Customer &customerAt(int row) const { return recordAt(row); }
    int customerCount() const { return recordCount(); }

    // True when the customer has at least one measurement profile.
    static bool hasMeasurements(const Customer &customer);
    // The number of the customer's transactions, whatever their category.
    static int orderCount(const Customer &customer);
    // The sum of the paid amounts of all the customer's transactions; an unreadable amount counts 0.
    static double totalPaid(const Customer &customer);
    static CustomerCard cardOf(const Customer &customer);
    // Folds the search keys of `customers` on a worker thread for the next list made of them; nullptr lets the
    // keys go.
    static void prepareKeys(const QList<Customer> *customers);
};
