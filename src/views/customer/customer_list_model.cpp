#include "views/customer/customer_list_model.h"

#include "support/decimal.h"
#include "support/money_text.h"
#include "views/widgets/avatar.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString counted(int count, const QString &word)
{
    return QString::number(count) + u' ' + word + (count >= 2 ? u"s"_s : QString());
}

} // namespace

QString CustomerCard::accessibleText() const
{
    QStringList parts{name};
    for (const QString &part : {profiles, phone.value_or(QString()), company.value_or(QString()), transactions, paid}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u", "_s);
}

CustomerListModel::CustomerListModel(QObject *parent) : QAbstractListModel(parent) { }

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
    if (const int count = orderCount(customer); count > 0)
        card.transactions = counted(count, u"transaction"_s);
    if (const double paid = totalPaid(customer); paid > 0)
        card.paid = money_text::wholeFcfa(paid);
    return card;
}

void CustomerListModel::setCustomers(const QList<Customer> &customers)
{
    beginResetModel();
    m_customers = customers;
    m_keys.clear();
    m_keys.reserve(std::size_t(m_customers.size()));
    for (const Customer &customer : std::as_const(m_customers)) {
        m_keys.push_back({customer.name.value_or(QString()).toLower(), customer.phone.value_or(QString()).toLower(),
                          customer.company.value_or(QString()).toLower()});
    }
    m_cards.assign(std::size_t(m_customers.size()), std::nullopt);
    applyQuery();
    endResetModel();
}

void CustomerListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    beginResetModel();
    m_query = query;
    applyQuery();
    endResetModel();
}

void CustomerListModel::applyQuery()
{
    m_shown.clear();
    m_shown.reserve(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const SearchKeys &keys = m_keys[i];
        if (m_query.isEmpty() || keys.name.contains(m_query) || keys.phone.contains(m_query)
            || keys.company.contains(m_query))
            m_shown.push_back(int(i));
    }
}

int CustomerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cardAt(index.row()).name;
    case Qt::AccessibleTextRole:
        return cardAt(index.row()).accessibleText();
    default:
        return {};
    }
}

const Customer &CustomerListModel::customerAt(int row) const
{
    return m_customers.at(m_shown.at(std::size_t(row)));
}

const CustomerCard &CustomerListModel::cardAt(int row) const
{
    const std::size_t source = std::size_t(m_shown.at(std::size_t(row)));
    std::optional<CustomerCard> &card = m_cards[source];
    if (!card)
        card = cardOf(m_customers.at(qsizetype(source)));
    return *card;
}
