#include "views/employee/employee_list_model.h"

#include "support/money_text.h"
#include "views/employee/employee_figures.h"
#include "views/widgets/avatar.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString EmployeeCard::accessibleText() const
{
    QStringList parts{name};
    for (const QString &part : {typeLabel, role.value_or(QString()), phone.value_or(QString()), paid, pending,
                                rate.value_or(QString()), active ? u"Actif"_s : u"Inactif"_s}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u", "_s);
}

EmployeeListModel::EmployeeListModel(QObject *parent) : QAbstractListModel(parent) { }

EmployeeCard EmployeeListModel::cardOf(const Employee &employee)
{
    const employee_figures::TypeLook type = employee_figures::typeLook(employee.type);
    const employee_figures::Figures figures = employee_figures::figuresOf(employee_figures::transactionsOf(employee));
    EmployeeCard card;
    card.letter = avatar::letterOf(employee.name);
    card.name = employee.name.value_or(u"-"_s);
    card.typeLabel = type.label;
    card.typeColour = type.colour;
    card.role = employee.role;
    card.phone = employee.phone;
    card.paid = money_text::wholeFcfa(figures.paid) + u" payé"_s;
    card.pending = employee_figures::pendingTransactions(figures.pending);
    card.rate = employee_figures::cardRate(employee.salaryRate);
    card.active = employee.isActive == 1;
    return card;
}

void EmployeeListModel::setEmployees(const QList<Employee> &employees)
{
    beginResetModel();
    m_employees = employees;
    m_keys.clear();
    m_keys.reserve(std::size_t(m_employees.size()));
    for (const Employee &employee : std::as_const(m_employees)) {
        m_keys.push_back({employee.name.value_or(QString()).toLower(), employee.phone.value_or(QString()).toLower(),
                          employee.role.value_or(QString()).toLower()});
    }
    m_cards.assign(std::size_t(m_employees.size()), std::nullopt);
    applyQuery();
    endResetModel();
}

void EmployeeListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    beginResetModel();
    m_query = query;
    applyQuery();
    endResetModel();
}

void EmployeeListModel::applyQuery()
{
    m_shown.clear();
    m_shown.reserve(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const SearchKeys &keys = m_keys[i];
        if (m_query.isEmpty() || keys.name.contains(m_query) || keys.phone.contains(m_query)
            || keys.role.contains(m_query))
            m_shown.push_back(int(i));
    }
}

int EmployeeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant EmployeeListModel::data(const QModelIndex &index, int role) const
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

const Employee &EmployeeListModel::employeeAt(int row) const
{
    return m_employees.at(m_shown.at(std::size_t(row)));
}

const EmployeeCard &EmployeeListModel::cardAt(int row) const
{
    const std::size_t source = std::size_t(m_shown.at(std::size_t(row)));
    std::optional<EmployeeCard> &card = m_cards[source];
    if (!card)
        card = cardOf(m_employees.at(qsizetype(source)));
    return *card;
}
