/*
 * Turns employees into the EmployeeCard values the list shows and supplies the keys its search
 * matches. FilteredCardList calls cardOf() for each record and searchKeysOf() for its name, phone
 * and role keys.
 */
#include "views/employee/employee_list_model.h"

#include "domain/employee_figures.h"
#include "support/money_text.h"
#include "views/employee/employee_type_look.h"
#include "views/widgets/avatar.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

FilteredCardList<Employee, EmployeeCard>::SearchKeys searchKeysOf(const Employee &employee)
{
    return {searchKey(employee.name), searchKey(employee.phone), searchKey(employee.role)};
}

} // namespace

// The name always comes first, and empty parts are skipped. For example, a card with no role,
// phone, pending count or rate reads "-, Salarié, 1501 FCFA payé, Actif".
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

EmployeeListModel::EmployeeListModel(QObject *parent)
    : FilteredCardList(&EmployeeListModel::cardOf, &searchKeysOf, parent)
{
}

EmployeeCard EmployeeListModel::cardOf(const Employee &employee)
{
    const TypeLook type = typeLook(employee.type);
    // The paid amount and the pending count both come from the employee's own transactions.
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
    // Only the value 1 counts as active.
    card.active = employee.isActive == 1;
    return card;
}
