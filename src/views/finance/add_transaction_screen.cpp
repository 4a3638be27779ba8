/*
 * Records one transaction by hand in one of three modes chosen by the screen's title. The
 * constructor fixes the mode's type, related type and category, then builds the picker field, the
 * date, the amount fields, the payment method and the notes. Picking an employee or an order goes
 * through `pick`, which pushes a picker on the navigator and awaits the record it hands back; the
 * record fills the related id and the amounts. Saving validates the fields, requires a picked
 * record outside refunds, sends the transaction and then empties the form while keeping the screen
 * open.
 */
#include "views/finance/add_transaction_screen.h"

#include "models/employee.h"
#include "models/order.h"
#include "providers/reloads.h"
#include "providers/transaction_provider.h"
#include "services/others/transaction_service.h"
#include "support/clock.h"
#include "support/decimal.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/commandes.h"
#include "views/employee/employees_screen.h"
#include "views/finance/transaction_details_screen.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/field_icons.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Any title other than the two tested here, including "Remboursement client", gives the refund
// mode.
AddTransactionScreen::Mode modeOf(const QString &title)
{
    if (title == u"Payer un salaire"_s)
        return AddTransactionScreen::Mode::Salary;
    if (title == u"Encaisser une commande"_s)
        return AddTransactionScreen::Mode::Order;
    return AddTransactionScreen::Mode::Refund;
}

// The same dd/MM/yyyy text that `pickDate` writes, so a prefilled date and a picked one read
// alike.
QString today()
{
    return clock_source::now().date().toString(u"dd/MM/yyyy"_s);
}

// An amount a picked record brings into the fields: its text as held, except the text "null" the record holds when
// the back-end sent none, which leaves the field empty.
QString prefill(const OptionalText &amount)
{
    return amount && *amount != u"null"_s ? *amount : QString();
}

} // namespace

AddTransactionScreen::AddTransactionScreen(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_mode(modeOf(title))
{
    setObjectName(u"addTransactionScreen"_s);
    const form_page::Page page = form_page::build(this, m_title, u"addTransaction"_s);
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;
    column->setSpacing(6);

    // A refund leaves `m_relatedType` empty, which `addTransaction` sends as no related type at
    // all.
    switch (m_mode) {
    case Mode::Salary:
        m_type = u"expense"_s;
        m_relatedType = u"Employee"_s;
        m_category = u"sale"_s;
        break;
    case Mode::Order:
        m_type = u"income"_s;
        m_relatedType = u"Order"_s;
        m_category = u"sale"_s;
        break;
    case Mode::Refund:
        m_type = u"expense"_s;
        m_category = u"refund"_s;
        break;
    }

    // Each field under a small caption that stays when the field is filled.
    auto caption = [form, column](const QString &text) {
        column->addSpacing(8);
        column->addWidget(labels::text(text, 12, QFont::Normal, shades::grey700, form));
    };
    // The filter is installed on the screen, so clicks and keys on the field reach `eventFilter`,
    // which opens the same picker as the icon.
    auto readOnly = [this](QLineEdit *edit, char16_t icon, const QString &pickerName, std::function<void()> open) {
        edit->setReadOnly(true);
        edit->setCursor(Qt::PointingHandCursor);
        field_icons::picker(edit, icons::icon(icon, shades::grey600), pickerName, std::move(open));
        edit->installEventFilter(this);
    };
    // A refund concerns no record, so it has no picker field and `m_pick` stays null.
    if (m_mode != Mode::Refund) {
        const bool salary = m_mode == Mode::Salary;
        const QString hint = salary ? u"Employé"_s : u"Commande"_s;
        m_pick = new QLineEdit(form);
        m_pick->setObjectName(salary ? u"employeeLineEdit"_s : u"orderLineEdit"_s);
        theme::setRole(m_pick, theme::Role::Filled);
        m_pick->setPlaceholderText(hint);
        m_pick->setAccessibleName(hint);
        if (salary)
            readOnly(m_pick, icons::person, u"Choisir l'employé"_s, [this] { selectEmployee(); });
        else
            readOnly(m_pick, icons::receiptLong, u"Choisir la commande"_s, [this] { selectOrder(); });
        // A caption built from the same hint as the placeholder, so it keeps naming the field once
        // the placeholder is hidden by a value.
        caption(hint);
        column->addWidget(m_pick);
    }
    if (m_mode == Mode::Salary) {
        column->addSpacing(8);
        m_salaryType
            = form_page::choices(form, u"Type de salaire"_s, {u"Salaire"_s, u"Service"_s}, u"salaryType"_s, column);
    }

    m_date = form_page::field(form, u"Date de transaction"_s, u"transactionDate"_s);
    readOnly(m_date.edit, icons::calendarToday, u"Choisir la date de transaction"_s, [this] { pickDate(); });
    // The date starts as today; `resetForm` puts it back to today after each save.
    m_date.edit->setText(today());
    caption(u"Date de transaction"_s);
    m_date.addTo(column);

    m_amount = form_page::field(form, u"Montant à payer"_s, u"amount"_s);
    m_amount.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    caption(u"Montant à payer"_s);
    m_amount.addTo(column);
    // Only the order mode has a discount; elsewhere `m_discount.edit` stays null, which
    // `validate`, `addTransaction` and `resetForm` all test for.
    if (m_mode == Mode::Order) {
        m_discount = form_page::field(form, u"Remise"_s, u"discount"_s);
        m_discount.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        caption(u"Remise"_s);
        m_discount.addTo(column);
    }
    m_paid = form_page::field(form, u"Montant payé"_s, u"paidAmount"_s);
    m_paid.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    caption(u"Montant payé"_s);
    m_paid.addTo(column);

    column->addSpacing(8);
    m_method = form_page::choices(form, u"Méthode de paiement"_s, TransactionDetailsScreen::paymentMethods(),
                                  u"paymentMethod"_s, column);

    m_notes = new QPlainTextEdit(form);
    m_notes->setObjectName(u"notesPlainTextEdit"_s);
    m_notes->setPlaceholderText(u"Notes sur la transaction"_s);
    m_notes->setAccessibleName(u"Notes sur la transaction"_s);
    m_notes->setTabChangesFocus(true);
    m_notes->setStyleSheet(theme::sheet(u"QPlainTextEdit { background: @lightGrey; border: none; border-radius: 12px;"
                                        " padding: 8px 6px; font-size: 15px; }"_s));
    // Room for three lines of text plus 28 px for padding and frame, so a font with an 18 px line
    // spacing gives 82 px.
    m_notes->setFixedHeight(3 * QFontMetrics(m_notes->font()).lineSpacing() + 28);
    column->addWidget(m_notes);

    column->addSpacing(8);
    m_save = form_page::SaveButton(form, u"Enregistrer"_s, colours::indigo, u"addTransactionProgressSpinner"_s,
                                   u"savePushButton"_s, icons::icon(icons::save, colours::white));
    m_save.addTo(column);
    form_page::pressedByReturn(form, m_save.button());
    column->addStretch(1);
    connect(m_save.button(), &QPushButton::clicked, this, &AddTransactionScreen::save);
}

AddTransactionScreen::~AddTransactionScreen() = default;

bool AddTransactionScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The read-only fields open their picker on a click, or on Enter or Space.
    if (watched == m_pick || watched == m_date.edit) {
        // A release rather than a press, so one click opens the picker once.
        bool open = event->type() == QEvent::MouseButtonRelease;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            open = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (open) {
            if (watched == m_date.edit)
                pickDate();
            else if (m_mode == Mode::Salary)
                selectEmployee();
            else
                selectOrder();
            // Returning true consumes the event, so the read-only edit does not also handle the
            // click or key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

template<typename Record>
QCoro::Task<std::optional<Record>> AddTransactionScreen::pick(QWidget *picker)
{
    Navigator *navigator = Navigator::of(this);
    // One picker at a time: a double click on the field would push two.
    if (!navigator || m_picking) {
        delete picker;
        co_return std::nullopt;
    }
    QPointer<AddTransactionScreen> self(this);
    m_picking = true;
    std::optional<Record> chosen = co_await navigator->push<Record>(picker);
    // The screen may have been destroyed while the picker was open; `m_picking` is then left
    // alone, as it no longer exists.
    if (!self)
        co_return std::nullopt;
    m_picking = false;
    co_return chosen;
}

QCoro::Task<void> AddTransactionScreen::selectEmployee()
{
    QPointer<AddTransactionScreen> self(this);
    const std::optional<Employee> chosen = co_await pick<Employee>(new EmployeesScreen(u"Choisir l'employé"_s));
    if (!self || !chosen)
        co_return;
    // An employee without an id gives 0, which `save` treats as nothing picked.
    m_relatedId = chosen->id.value_or(0);
    m_pick->setText(chosen->name.value_or(QString()));
    // The salary rate fills both the amount to pay and the amount paid.
    m_amount.edit->setText(prefill(chosen->salaryRate));
    m_paid.edit->setText(prefill(chosen->salaryRate));
    // An employee type other than these two leaves the salary type choice and the category as they
    // were.
    if (chosen->type == u"salary"_s) {
        m_salaryType->setCurrentText(u"Salaire"_s);
        m_category = u"salary"_s;
    } else if (chosen->type == u"contractor"_s) {
        m_salaryType->setCurrentText(u"Service"_s);
        m_category = u"contractor_payment"_s;
    }
}

QCoro::Task<void> AddTransactionScreen::selectOrder()
{
    QPointer<AddTransactionScreen> self(this);
    const std::optional<Order> chosen = co_await pick<Order>(new CommandesScreen(u"Choisir la commande"_s));
    if (!self || !chosen)
        co_return;
    m_relatedId = chosen->id.value_or(0);
    // For example, an order with ref A12 for a customer named Awa shows "Commande/A12/Awa".
    QString label = u"Commande/"_s + chosen->ref.value_or(QString());
    // An order without a customer, or whose customer has no name, shows the order alone.
    if (chosen->customer && chosen->customer->name)
        label += u"/"_s + *chosen->customer->name;
    m_pick->setText(label);
    m_amount.edit->setText(prefill(chosen->totalCost));
    m_paid.edit->setText(prefill(chosen->totalCost));
    m_category = u"sale"_s;
}

void AddTransactionScreen::pickDate()
{
    const QDate day = clock_source::now().date();
    QPointer<QLineEdit> target = m_date.edit;
    // For a current year Y, the days offered run from 1 January of Y−1 to 1 January of Y+2.
    DayPickerDialog::pickDay(this, day, QDate(day.year() - 1, 1, 1), QDate(day.year() + 2, 1, 1),
                             [target](QDate picked) {
                                 // The field may be gone by the time a day is picked; the guarded
                                 // pointer then skips the write.
                                 if (target)
                                     target->setText(picked.toString(u"dd/MM/yyyy"_s));
                             });
}

bool AddTransactionScreen::validate()
{
    // A field whose edit was never made (the discount outside the order mode) always passes.
    auto check = [](const form_page::Field &field, const QString &missing) {
        if (!field.edit)
            return true;
        std::optional<QString> error;
        if (field.edit->text().isEmpty())
            error = missing;
        else if (!decimal::read(field.edit->text()))
            error = u"Montant invalide"_s;
        field.setError(error);
        return !error;
    };
    // The date is only checked for being filled, since it only ever comes from `today` or the day
    // picker.
    const bool dated = !m_date.edit->text().isEmpty();
    m_date.setError(dated ? std::nullopt : std::optional<QString>(u"Date de transaction requise"_s));
    // Every check runs before the results are combined, so each failing field shows its error at
    // once and not only the first.
    const bool amount = check(m_amount, u"Montant requis"_s);
    const bool discount = check(m_discount, u"Remise requise"_s);
    const bool paid = check(m_paid, u"Montant payé requis"_s);
    return dated && amount && discount && paid;
}

void AddTransactionScreen::save()
{
    if (m_save.isBusy() || !validate())
        return;
    // Salary and order transactions need a picked record; without one a snack bar message asks for
    // it and nothing is sent.
    if (m_relatedId == 0 && m_mode != Mode::Refund) {
        constants::snackBarMethod(this,
                                  m_mode == Mode::Salary ? u"Veuillez sélectionner l'employé."_s
                                                         : u"Veuillez sélectionner la commande."_s);
        return;
    }
    addTransaction();
}

QCoro::Task<void> AddTransactionScreen::addTransaction()
{
    // Checked again because a coroutine may be started while an earlier save is still awaiting the
    // back-end.
    if (m_save.isBusy())
        co_return;
    const std::optional<QString> relatedType
        = m_relatedType.isEmpty() ? std::nullopt : std::optional<QString>(m_relatedType);
    // The fields passed `validate`, so zero here comes only from text that reads as zero.
    const double amount = decimal::readOrZero(m_amount.edit->text());
    const double discount = m_discount.edit ? decimal::readOrZero(m_discount.edit->text()) : 0.0;
    const double paid = decimal::readOrZero(m_paid.edit->text());
    // The outcome is given the transactions reload, a step that clears the busy state and a step
    // that empties the form.
    Outcome outcome(this,
                    {.reload = {reloads::transactions},
                     .settle = [this] { m_save.setBusy(false); },
                     .done = [this] { resetForm(); }});
    // Set busy only after the values are read, so a second press during the request returns early
    // in `save`.
    m_save.setBusy(true);
    ApiResponse<Transaction> response = co_await transaction_service::addTransaction(
        relatedType, m_relatedId, m_type, m_category, amount, discount, paid, m_method->currentText(),
        m_date.edit->text(), std::nullopt, m_notes->toPlainText());
    co_await outcome.land(response);
}

void AddTransactionScreen::resetForm()
{
    if (m_pick)
        m_pick->clear();
    m_relatedId = 0;
    m_date.edit->setText(today());
    // The payment method, the salary type and the category are kept for the next entry.
    for (const form_page::Field *field : {&m_amount, &m_discount, &m_paid}) {
        if (field->edit)
            field->edit->clear();
    }
    m_notes->clear();
}
