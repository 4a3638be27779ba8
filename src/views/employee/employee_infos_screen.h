#pragma once

#include "models/employee.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AsyncValueView;
class BottomSheet;
class EmployeeForm;
class SingleEmployeeNotifier;

// The employee file: the profile card with the contract terms, the payment summary and the pay history of one
// employee, as singleEmployeeProvider() picks it for its id from the employee list (the empty record while the list
// loads or lacks it), redrawn at every change of that list. Its sheet "Modifier l'employé" updates the employee.
class EmployeeInfosScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeInfosScreen(int employeeId, QWidget *parent = nullptr);
    ~EmployeeInfosScreen() override;

    int employeeId() const { return m_employeeId; }
    EmployeeForm *form() const { return m_form; }

    // Opens the edit sheet filled from the employee shown (the app bar's "Modifier").
    void openEditBottomSheet();

private:
    void render();
    QWidget *buildFile(const Employee &employee);
    QWidget *buildProfileCard(const Employee &employee);
    QWidget *buildFinancialSummary(const QList<Transaction> &transactions);
    QWidget *buildTransactionsHistory(const QList<Transaction> &transactions);
    QCoro::Task<void> updateEmployee(int employeeId);

    int m_employeeId;
    SingleEmployeeNotifier *m_holder;
    AsyncValueView *m_body;
    EmployeeForm *m_form;
    QPointer<BottomSheet> m_sheet;
    int m_editedId = 0; // the employee the sheet was opened for
};
