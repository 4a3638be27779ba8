#pragma once

#include "models/employee.h"
#include "views/widgets/card_list.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class AsyncValueView;
class BottomSheet;
class EmployeeForm;
class EmployeeListModel;
class QModelIndex;
class SearchField;

// The workshop's staff. Built with the title "Employés" a tapped employee opens the employee file; pushed with the
// title "Choisir l'employé" it is the employee picker, awaited by its caller, and a tapped employee closes it and
// is handed back (nothing when it is left by its back arrow):
//     std::optional<Employee> chosen = co_await navigator->push<Employee>(new EmployeesScreen(u"Choisir l'employé"_s));
// In both roles it lists employeeProvider(), filtered by the search field as it is typed into, and its sheet
// "Ajouter un employé" creates an employee.
class EmployeesScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeesScreen(const QString &title, QWidget *parent = nullptr);
    ~EmployeesScreen() override;

    QString title() const { return m_title; }
    bool isPicker() const;
    // The search text in lower case.
    QString query() const { return m_query; }
    EmployeeListModel *model() const { return m_model; }
    // The entry form, kept between openings of the sheet.
    EmployeeForm *form() const { return m_form; }

    // Opens the entry sheet (the app bar's add-person button).
    void openBottomSheet();

private:
    QWidget *buildList(const QList<Employee> &employees);
    void setQuery(const QString &text);
    void updateListArea();
    void openEmployee(const QModelIndex &index);
    QCoro::Task<void> addEmployee();

    QString m_title;
    QString m_query;
    EmployeeListModel *m_model;
    SearchField *m_search;
    AsyncValueView *m_listArea;
    EmployeeForm *m_form;
    QPointer<BottomSheet> m_sheet;
    card_list::Area m_area;
    bool m_handedBack = false;
};
