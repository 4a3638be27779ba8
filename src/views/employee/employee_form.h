#pragma once

#include "services/others/employee_service.h"
#include "views/widgets/form_page.h"

#include <QString>
#include <QWidget>

struct Employee;
class QCheckBox;
class QComboBox;

// The fields of an employee, as the entry sheet and the edit sheet show them: name and phone (both required),
// email, address, role, the type and the cycle drop-downs, the rate and the external switch, then the save button.
// The form lives as long as its screen: a sheet borrows it while it is open, so that what was typed is kept.
class EmployeeForm final : public QWidget
{
    Q_OBJECT
public:
    // `phoneHint` differs between the entry ("Numéro de téléphone") and the edit ("Téléphone") forms.
    EmployeeForm(const QString &phoneHint, const QString &saveText, QWidget *parent = nullptr);

    // What a save sends: the texts trimmed, the codes of the type and cycle, the rate (0 when it is not a number)
    // and the external flag as 1 or 0.
    using Values = employee_service::EmployeeFields;
    Values values() const;

    // Empties the texts and puts back "Salarié" and "Par mois"; the external switch keeps its state.
    void clearEntry();
    // Fills every field from `employee`. A type or cycle outside the choices shows no choice and, until one is
    // picked, the record's own code is what a save sends.
    void fill(const Employee &employee);
    // Shows "Nom requis" and "Téléphone requis" under empty fields (blanks pass); true when both are filled.
    bool validate();

    void setBusy(bool busy) { m_save.setBusy(busy); }
    bool isBusy() const { return m_save.isBusy(); }
    QLineEdit *nameEdit() const { return m_name.edit; }

Q_SIGNALS:
    void saveRequested();

private:
    void setType(const QString &label, const QString &code);
    void setCycle(const QString &label, const QString &code);

    form_page::Field m_name;
    form_page::Field m_phone;
    QLineEdit *m_email;
    QLineEdit *m_address;
    QLineEdit *m_role;
    QComboBox *m_type;
    QLineEdit *m_rate;
    QComboBox *m_cycle;
    QCheckBox *m_external;
    form_page::SaveButton m_save;
    QString m_typeCode;
    QString m_cycleCode;
};
