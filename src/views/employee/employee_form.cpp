/*
 * Builds the employee entry widget and turns its fields into what a save sends. The constructor
 * stacks the required name and phone fields, the plain text fields, the type and cycle drop-downs,
 * the external switch and the save button, then calls clearEntry() so a new form starts on the
 * default type and cycle. The type and cycle codes are kept in m_typeCode and m_cycleCode beside
 * the combo boxes. setType() and setCycle() keep each code and its combo box in step, and values()
 * sends the codes, not the shown labels. The form itself never saves: fill() loads a record,
 * validate() marks missing fields, and a click on the save button is only passed on as
 * saveRequested.
 */
#include "views/employee/employee_form.h"

#include "domain/employee_figures.h"
#include "models/employee.h"
#include "support/decimal.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/labels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A filled line edit without the error line of form_page::field. The hint serves as both
// placeholder and accessible name, and the object name gets "LineEdit" appended, so
// "employeeEmail" becomes "employeeEmailLineEdit".
QLineEdit *plainField(QWidget *parent, const QString &hint, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name + u"LineEdit"_s);
    theme::setRole(edit, theme::Role::Filled);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    return edit;
}

} // namespace

// m_type and m_cycle start null and are only created in the body, once the fields above them are
// in the column. Nothing that touches them may run before that, which is why clearEntry() comes
// last.
EmployeeForm::EmployeeForm(const QString &phoneHint, const QString &saveText, QWidget *parent)
    : QWidget(parent), m_name(form_page::field(this, u"Nom complet"_s, u"employeeName"_s)),
      m_phone(form_page::field(this, phoneHint, u"employeePhone"_s)),
      m_email(plainField(this, u"Email (optionnel)"_s, u"employeeEmail"_s)),
      m_address(plainField(this, u"Adresse"_s, u"employeeAddress"_s)),
      m_role(plainField(this, u"Rôle / Poste"_s, u"employeeRole"_s)), m_type(nullptr),
      m_rate(plainField(this, u"Salaire / Taux (FCFA)"_s, u"employeeRate"_s)), m_cycle(nullptr),
      m_external(new QCheckBox(this)),
      m_save(this, saveText, colours::indigo, u"employeeSaveProgressSpinner"_s, u"saveEmployeePushButton"_s)
{
    setObjectName(u"employeeForm"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // These only hint on-screen keyboards towards dialable, email or numeric keys. Any text can
    // still be typed, which is why values() reads the rate leniently.
    m_phone.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_name.addTo(column);
    m_phone.addTo(column);
    column->addWidget(m_email);
    column->addWidget(m_address);
    column->addWidget(m_role);
    // form_page::choices adds the drop-down to `column` itself, so its place in the form follows
    // the order of these calls.
    m_type = form_page::choices(this, u"Type d'employé"_s, employee_figures::typeChoices, u"employeeType"_s, column);
    column->addWidget(m_rate);
    m_cycle
        = form_page::choices(this, u"Cycle de paiement"_s, employee_figures::cycleChoices, u"employeeCycle"_s, column);
    // A choice made by the user: `activated` only, never the programmatic changes of fill().
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        // The picked label is mapped back to its code. setType() then selects the same index
        // again, which changes nothing.
        setType(m_type->itemText(index), employee_figures::typeCodeOf(m_type->itemText(index)));
    });
    connect(m_cycle, &QComboBox::activated, this, [this](int index) {
        setCycle(m_cycle->itemText(index), employee_figures::cycleCodeOf(m_cycle->itemText(index)));
    });

    auto *externalBox = new QWidget(this);
    externalBox->setObjectName(u"externalBox"_s);
    // Without this attribute a plain QWidget does not paint the style sheet's grey rounded
    // background.
    externalBox->setAttribute(Qt::WA_StyledBackground, true);
    externalBox->setStyleSheet(theme::sheet(u"QWidget#externalBox { background: @grey100; border-radius: 12px; }"_s));
    auto *externalRow = new QHBoxLayout(externalBox);
    externalRow->setContentsMargins(14, 10, 14, 10);
    auto *externalTexts = new QVBoxLayout();
    externalTexts->setSpacing(2);
    QLabel *externalTitle = labels::text(u"Employé externe"_s, 14, QFont::DemiBold, shades::black87, externalBox);
    externalTexts->addWidget(externalTitle);
    externalTexts->addWidget(
        labels::text(u"Prestataire ou sous-traitant"_s, 12, QFont::Normal, shades::grey600, externalBox));
    externalRow->addLayout(externalTexts, 1);
    // The switch was created as a child of the form, so it is moved into the box before it joins
    // the row.
    m_external->setParent(externalBox);
    m_external->setObjectName(u"externalCheckBox"_s);
    m_external->setAccessibleName(u"Employé externe"_s);
    m_external->setAccessibleDescription(u"Prestataire ou sous-traitant"_s);
    // Draws the indicator as a 40 by 22 pill, grey when off and amber when on. The focus outline
    // is replaced by a border on the indicator only.
    m_external->setStyleSheet(theme::sheet(
        u"QCheckBox::indicator { width: 40px; height: 22px; border-radius: 11px; background: @grey400; }"
        " QCheckBox::indicator:checked { background: @amber; }"
        " QCheckBox:focus { outline: none; } QCheckBox::indicator:focus { border: 2px solid @indigo900; }"_s));
    externalTitle->setBuddy(m_external);
    externalRow->addWidget(m_external, 0, Qt::AlignVCenter);
    column->addWidget(externalBox);

    column->addSpacing(8);
    m_save.addTo(column);
    form_page::pressedByReturn(this, m_save.button());
    // Only passes the click on: validation and sending are left to whoever listens, for example
    // the file screen, which validates first.
    connect(m_save.button(), &QPushButton::clicked, this, &EmployeeForm::saveRequested);

    // Sets the codes "salary" and "monthly" before values() can ever be read, so a new entry never
    // sends empty codes.
    clearEntry();
}

// findText() gives -1 for a label that is not among the choices, which leaves the box with no
// current item, yet `code` is still stored. For example, a record typed "intern" shows a blank box
// and saves "intern" back unchanged.
void EmployeeForm::setType(const QString &label, const QString &code)
{
    m_type->setCurrentIndex(m_type->findText(label));
    m_typeCode = code;
}

void EmployeeForm::setCycle(const QString &label, const QString &code)
{
    m_cycle->setCurrentIndex(m_cycle->findText(label));
    m_cycleCode = code;
}

EmployeeForm::Values EmployeeForm::values() const
{
    // A rate that does not read as a number becomes zero rather than failing. The external flag
    // goes out as the integer 1 or 0.
    Values values;
    values.name = m_name.edit->text().trimmed();
    values.phone = m_phone.edit->text().trimmed();
    values.email = m_email->text().trimmed();
    values.address = m_address->text().trimmed();
    values.role = m_role->text().trimmed();
    values.type = m_typeCode;
    values.salaryRate = decimal::readOrZero(m_rate->text());
    values.paymentCycle = m_cycleCode;
    values.isExternal = m_external->isChecked() ? 1 : 0;
    return values;
}

// The external switch is left as it is, so after a save it keeps the state it had. Both error
// lines are also cleared.
void EmployeeForm::clearEntry()
{
    for (QLineEdit *edit : {m_name.edit, m_phone.edit, m_email, m_address, m_role, m_rate})
        edit->clear();
    m_name.setError(std::nullopt);
    m_phone.setError(std::nullopt);
    setType(u"Salarié"_s, u"salary"_s);
    setCycle(u"Par mois"_s, u"monthly"_s);
}

void EmployeeForm::fill(const Employee &employee)
{
    // Absent fields become empty text, so the fields left over from an earlier record are
    // overwritten, not kept.
    m_name.edit->setText(employee.name.value_or(QString()));
    m_phone.edit->setText(employee.phone.value_or(QString()));
    m_email->setText(employee.email.value_or(QString()));
    m_address->setText(employee.address.value_or(QString()));
    m_role->setText(employee.role.value_or(QString()));
    // The record holds the text "null" when the back-end sent no rate; the field shows it as it is.
    m_rate->setText(employee.salaryRate.value_or(QString()));
    m_name.setError(std::nullopt);
    m_phone.setError(std::nullopt);
    setType(employee_figures::typeLabel(employee.type), employee.type.value_or(QString()));
    setCycle(employee_figures::cycleLabel(employee.paymentCycle), employee.paymentCycle.value_or(QString()));
    // Only the value 1 checks the switch; any other value leaves it off.
    m_external->setChecked(employee.isExternal == 1);
}

// The raw text is checked, not the trimmed text, so a name of three spaces passes here although
// values() sends it empty. Each call sets or clears both errors, and focus goes to the first
// missing field, the name before the phone.
bool EmployeeForm::validate()
{
    const bool nameMissing = m_name.edit->text().isEmpty();
    const bool phoneMissing = m_phone.edit->text().isEmpty();
    m_name.setError(nameMissing ? std::optional<QString>(u"Nom requis"_s) : std::nullopt);
    m_phone.setError(phoneMissing ? std::optional<QString>(u"Téléphone requis"_s) : std::nullopt);
    if (nameMissing)
        m_name.edit->setFocus(Qt::OtherFocusReason);
    else if (phoneMissing)
        m_phone.edit->setFocus(Qt::OtherFocusReason);
    return !nameMissing && !phoneMissing;
}
