#pragma once

#include "models/employee.h"
#include "views/widgets/filtered_card_list.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// What one employee's card shows, as text.
struct EmployeeCard
{
    QString letter; // the name's first character upper-cased, "?" without a name
    QString name; // "-" when absent
    QString typeLabel; // the pill: "Salarié", ..., or the code itself ("" when absent)
    QColor typeColour;
    OptionalText role;
    OptionalText phone;
    QString paid; // "1501 FCFA payé"
    QString pending; // "2 transactions en attente"; empty when none is pending
    OptionalText rate; // "12501 FCFA"; none when there is no rate or the text "0"
    bool active = false;

    // Every text of the card, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// The employees held by the employee list, filtered by a search query on the name, phone or role.
class EmployeeListModel final : public FilteredCardList<Employee, EmployeeCard>
{
    Q_OBJECT
public:
    explicit EmployeeListModel(QObject *parent = nullptr);

    void setEmployees(const QList<Employee> &employees) { setRecords(employees); }
    const Employee &employeeAt(int row) const { return recordAt(row); }

    static EmployeeCard cardOf(const Employee &employee);
};
