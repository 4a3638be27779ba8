#pragma once

#include "models/employee.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What one employee's card shows, as text.
struct EmployeeCard
{
    QString letter; // the name's first character upper-cased, "?" without a name
    QString name; // "-" when absent
    QString typeLabel; // the pill: "Salarié", ..., or the code itself ("" when absent)
    QColor typeColour;
    std::optional<QString> role;
    std::optional<QString> phone;
    QString paid; // "1501 FCFA payé"
    QString pending; // "2 transactions en attente"; empty when none is pending
    std::optional<QString> rate; // "12501 FCFA"; none when there is no rate or the text "0"
    bool active = false;

    // Every text of the card, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// The employees held by the employee list, in the order the server delivered them, filtered by a search query: an
// employee stays when its lower-cased name, phone or role contains the query. Rows expose the card's visible text in
// Qt::AccessibleTextRole and the name in Qt::DisplayRole.
class EmployeeListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit EmployeeListModel(QObject *parent = nullptr);

    void setEmployees(const QList<Employee> &employees);
    // `query` is compared as given (the screen lower-cases what is typed); empty keeps everybody.
    void setQuery(const QString &query);
    QString query() const { return m_query; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const Employee &employeeAt(int row) const;
    const EmployeeCard &cardAt(int row) const;

    static EmployeeCard cardOf(const Employee &employee);

private:
    struct SearchKeys
    {
        QString name;
        QString phone;
        QString role;
    };

    void applyQuery();

    QList<Employee> m_employees;
    std::vector<SearchKeys> m_keys; // lower-cased, one per employee
    std::vector<int> m_shown; // indexes into m_employees
    mutable std::vector<std::optional<EmployeeCard>> m_cards; // made when first asked for
    QString m_query;
};
