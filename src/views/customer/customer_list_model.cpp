/*
 * Turns each customer into the text card of the customer list and gives the name, phone and
 * company search keys that the filtered list matches a query against. cardOf builds the card from
 * the static counters hasMeasurements, orderCount and totalPaid, and leaves a field empty when its
 * count or sum is zero so that the card skips it. The same search keys can be folded ahead of time
 * through prepareKeys, which is handed to the customer notifier when this file's statics are
 * initialised.
 */
#include "views/customer/customer_list_model.h"

#include "providers/customer_provider.h"
#include "support/decimal.h"
#include "support/money_text.h"
#include "views/widgets/avatar.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString counted(int count, const QString &word)
{
    // From two on an "s" is appended: counted(1, "profil") gives "1 profil" and counted(3,
    // "profil") gives "3 profils"; cardOf never passes 0.
    return QString::number(count) + u' ' + word + (count >= 2 ? u"s"_s : QString());
}

FilteredCardList<Customer, CustomerCard>::SearchKeys searchKeysOf(const Customer &customer)
{
    return {searchKey(customer.name), searchKey(customer.phone), searchKey(customer.company)};
}

} // namespace

QString CustomerCard::accessibleText() const
{
    QStringList parts{name};
    // An absent phone or company becomes an empty text through value_or and is skipped like any
    // other empty part, so a card with only a name reads as that name alone.
    for (const QString &part : {profiles, phone.value_or(QString()), company.value_or(QString()), transactions, paid}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u", "_s);
}

CustomerListModel::CustomerListModel(QObject *parent)
    : FilteredCardList(&CustomerListModel::cardOf, &searchKeysOf, parent)
{
}

void CustomerListModel::prepareKeys(const QList<Customer> *customers)
{
    prepare(customers, &searchKeysOf);
}

namespace {
// The customers' search keys are folded on a worker thread as their list arrives, not in the first press of the
// customers tab that shows it; the holder exists only once a screen has asked for the list.
[[maybe_unused]] const bool keysPrepared = CustomerNotifier::prepareEach(&CustomerListModel::prepareKeys);
} // namespace

bool CustomerListModel::hasMeasurements(const Customer &customer)
{
    return customer.measurementProfiles && !customer.measurementProfiles->isEmpty();
}

int CustomerListModel::orderCount(const Customer &customer)
{
    return customer.transactions ? int(customer.transactions->size()) : 0;
}

double CustomerListModel::totalPaid(const Customer &customer)
{
    double total = 0;
    if (customer.transactions) {
        // A transaction without a paid amount adds nothing: paid amounts "1000" and absent sum to
        // 1000.
        for (const Transaction &transaction : *customer.transactions)
            total += transaction.paidAmount ? decimal::readOrZero(*transaction.paidAmount) : 0.0;
    }
    return total;
}

CustomerCard CustomerListModel::cardOf(const Customer &customer)
{
    CustomerCard card;
    card.letter = avatar::letterOf(customer.name);
    card.name = customer.name.value_or(u"-"_s);
    if (hasMeasurements(customer))
        card.profiles = counted(int(customer.measurementProfiles->size()), u"profil"_s);
    card.phone = customer.phone;
    card.company = customer.company;
    // A count of 0 leaves card.transactions empty, which the card skips.
    if (const int count = orderCount(customer); count > 0)
        card.transactions = counted(count, u"transaction"_s);
    // A sum of zero or below leaves card.paid empty, so no "0 FCFA" is shown.
    if (const double paid = totalPaid(customer); paid > 0)
        card.paid = money_text::wholeFcfa(paid);
    return card;
}
