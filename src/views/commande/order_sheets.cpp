/*
 * Builds the order file's three bottom sheets and sends what they gather: a status change, a first
 * collection that creates the sale transaction, and a further payment on that transaction. Each
 * open method first returns if another sheet is showing, then presets OrderActionState, builds
 * widgets whose change signals write back into that state, keeps the widgets in m_status or
 * m_money and opens the sheet. A save button checks the fields, then starts a coroutine that reads
 * the state, awaits the service call and hands the response to an Outcome. m_moneySending blocks a
 * second money request until the first one's landing settles.
 */
#include "views/commande/order_sheets.h"

#include "providers/order_provider.h"
#include "providers/reloads.h"
#include "providers/transaction_provider.h"
#include "services/order/order_service.h"
#include "services/others/payment_service.h"
#include "services/others/transaction_service.h"
#include "support/clock.h"
#include "support/decimal.h"
#include "support/money_text.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/commande/order_status.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/field_icons.h"
#include "views/widgets/form_page.h"
#include "views/widgets/labels.h"
#include "views/widgets/outcome.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Used both for the preset date and for the day the picker returns, so the date field always holds
// text in one shape: two-digit day and month, four-digit year.
const QString dayFormat = u"dd/MM/yyyy"_s;

QLabel *textLabel(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
                  const QString &objectName = QString())
{
    QLabel *label = labels::text(text, pixelSize, weight, colour, parent, objectName);
    // Wrapping keeps long captions and subtitles inside the sheet's width instead of widening it.
    label->setWordWrap(true);
    return label;
}

QLabel *sheetTitle(const QString &text, QWidget *parent)
{
    return textLabel(text, 18, QFont::Bold, shades::black87, parent, u"sheetTitleLabel"_s);
}

// The caption of a field (its buddy, so that assistive technologies find the field by it), with an icon before
// it when given.
QLabel *caption(const QString &text, QWidget *field, char16_t icon, QLayout *into, QWidget *parent)
{
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A zero icon means no icon, so callers pass 0 to get a caption with text only.
    if (icon)
        row->addWidget(icons::iconLabel(icon, shades::grey600, 18, parent));
    QLabel *label = textLabel(text, 12, QFont::Medium, shades::grey700, parent);
    label->setBuddy(field);
    row->addWidget(label, 1);
    into->addItem(row);
    return label;
}

// The red line under a field that says what is missing, hidden until a check fails.
QLabel *errorLine(const QString &name, QWidget *parent)
{
    QLabel *label = textLabel(QString(), 12, QFont::Normal, colours::error, parent, name + u"ErrorLabel"_s);
    label->hide();
    return label;
}

void showError(QLabel *label, const QString &text)
{
    label->setText(text);
    // An empty text hides the line again, so passing QString() clears an earlier error.
    label->setVisible(!text.isEmpty());
}

QPushButton *saveButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    theme::setRole(button, theme::Role::Primary);
    button->setMinimumHeight(46);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString today()
{
    // Takes the day from clock_source rather than the system clock directly, so whatever sets that
    // source also decides the preset date.
    return clock_source::now().date().toString(dayFormat);
}

void tell(const QString &text, const QColor &colour)
{
    constants::simpleSnackBarMethod(text, colour, colours::black);
}

} // namespace

namespace order_sheets {

QWidget *buildSheetAmount(const QString &caption, const QString &amount, const QColor &colour,
                          const QString &objectName, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *top = textLabel(caption, 12, QFont::Normal, shades::grey600, box);
    top->setAlignment(Qt::AlignHCenter);
    column->addWidget(top);
    QLabel *value = textLabel(amount, 15, QFont::Bold, colour, box, objectName);
    value->setAlignment(Qt::AlignHCenter);
    column->addWidget(value);
    return box;
}

} // namespace order_sheets

OrderActions::OrderActions(QWidget *screen) : QObject(screen), m_screen(screen) { }

// A function-local static builds the list once, on first use; methodChoice fills its combo box
// from it and looks up m_state.paymentMethod in it.
const QStringList &OrderActions::paymentMethods()
{
    static const QStringList methods{u"Espèce"_s, u"Mixx By Yas"_s, u"Flooz"_s, u"Virement bancaire"_s};
    return methods;
}

// ---- The status sheet ----

void OrderActions::openStatusBottomSheet(const Order &order)
{
    // Returns without doing anything if the screen is gone, another sheet is showing, the status
    // sheet could be shown again, or the order has no id, because a status change needs an id to
    // send.
    if (!m_screen || BottomSheet::current() || BottomSheet::openAgain(m_status.sheet) || !order.id)
        return;
    // The new comment box starts empty, so the stored comment is emptied to match; the chosen
    // status, by contrast, carries over from the last time.
    m_state.comment.clear();

    auto *sheet = new BottomSheet(m_screen, BottomSheet::Handle::Grey);
    sheet->setObjectName(u"statusBottomSheet"_s);
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->addWidget(sheetTitle(u"Changer le statut"_s, panel));

    auto *status = new QComboBox(panel);
    status->setObjectName(u"statusComboBox"_s);
    status->setAccessibleName(u"Nouveau statut"_s);
    status->addItems(order_status::statusLabels());
    // If the remembered label is not in the list, indexOf gives -1 and the box starts with nothing
    // selected; saveStatus then shows "Requis".
    status->setCurrentIndex(int(order_status::statusLabels().indexOf(m_state.selectedStatut)));
    caption(u"Nouveau statut"_s, status, 0, body, panel);
    body->addWidget(status);
    QLabel *statusError = errorLine(u"status"_s, panel);
    body->addWidget(statusError);
    connect(status, &QComboBox::currentTextChanged, this,
            [this](const QString &label) { m_state.selectedStatut = label; });

    auto *comment = new QPlainTextEdit(panel);
    comment->setObjectName(u"commentPlainTextEdit"_s);
    comment->setAccessibleName(u"Commentaire (optionnel)"_s);
    comment->setPlaceholderText(u"Commentaire (optionnel)"_s);
    comment->setTabChangesFocus(true);
    const int line = comment->fontMetrics().lineSpacing();
    // Sizes the box to exactly two text lines: with a line spacing of 16, a document margin of 4
    // and a frame of 1 this gives 32 + 8 + 2 = 42 pixels.
    comment->setFixedHeight(2 * line + 2 * int(comment->document()->documentMargin()) + 2 * comment->frameWidth());
    caption(u"Commentaire (optionnel)"_s, comment, 0, body, panel);
    body->addWidget(comment);
    connect(comment, &QPlainTextEdit::textChanged, this, [this, comment] { m_state.comment = comment->toPlainText(); });

    QPushButton *save = saveButton(u"Enregistrer"_s, u"saveStatusPushButton"_s, panel);
    body->addSpacing(4);
    body->addWidget(save);
    form_page::pressedByReturn(panel, save);
    // The order is captured by value, so the save handler sends the order as it was when the sheet
    // opened.
    connect(save, &QPushButton::clicked, this, [this, order] { saveStatus(order); });

    m_status = StatusSheet{sheet, status, statusError, save};
    sheet->open();
}

void OrderActions::saveStatus(const Order &order)
{
    // A second press while the request is still being sent is ignored.
    if (!m_status.sheet || m_status.sheet->isSending())
        return;
    const bool chosen = m_status.status->currentIndex() >= 0;
    showError(m_status.statusError, chosen ? QString() : u"Requis"_s);
    if (!chosen)
        return;
    const QString code = order_status::mapStatusToBackend(m_state.selectedStatut);
    // Asking for the status the order already has sends nothing; the sheet closes and an orange
    // message explains why.
    if (order.status && *order.status == code) {
        m_status.sheet->dismiss();
        tell(u"C'est déjà le statut actuel"_s, colours::orange);
        return;
    }
    // Cancelling is refused for an order that already has a sale transaction, before any request
    // is made.
    if (order.saleTransaction && code == u"cancelled"_s) {
        m_status.sheet->dismiss();
        tell(u"Cette commande contient déjà un versement."_s, colours::orange);
        return;
    }
    changeStatut(order, code);
}

QCoro::Task<void> OrderActions::changeStatut(Order order, QString code)
{
    // On success the lists reload, and the done step puts the status back to the first label and
    // empties the comment, so the next sheet starts fresh.
    Outcome outcome(this, m_status.sheet, {.reloadThenTell = {reloads::orders}, .done = [this] {
                                               m_state.selectedStatut = order_status::statusLabels().front();
                                               m_state.comment.clear();
                                           }});
    const ApiResponse<> response
        = co_await order_service::changeOrderStatut(order.id.value_or(0), code, m_state.comment.trimmed());
    co_await outcome.land(response);
}

// ---- The two money sheets ----

QLineEdit *OrderActions::moneyField(QWidget *parent, const QString &name, char16_t icon)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(u"amountLineEdit"_s);
    field->setAccessibleName(name);
    // This is only a hint for input methods; it does not stop other characters, and checkMoneyForm
    // is what refuses a bad amount.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    theme::setRole(field, theme::Role::Filled);
    if (icon)
        field_icons::decorate(field, icons::icon(icon, shades::grey600));
    field->setText(m_state.amount);
    // Every edit is copied into m_state.amount, and the request coroutines read the amount from
    // there rather than from the field.
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.amount = text; });
    return field;
}

QLineEdit *OrderActions::dateField(QWidget *parent, const QString &label, char16_t icon, QLayout *into, QLabel **error)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(u"dateLineEdit"_s);
    field->setAccessibleName(label);
    field->setAccessibleDescription(u"Entrée ou clic : choisir la date"_s);
    // Read-only so that the day picker is the only way to change the date; eventFilter opens the
    // picker.
    field->setReadOnly(true);
    theme::setRole(field, theme::Role::Filled);
    field->setCursor(Qt::PointingHandCursor);
    if (icon)
        field_icons::decorate(field, icons::icon(icon, shades::grey600));
    field->setText(m_state.date);
    field->installEventFilter(this);
    // Only the latest date field is remembered. Building a new money sheet replaces it, so the
    // event filter reacts to one field at a time.
    m_dateField = field;
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.date = text; });
    caption(label, field, 0, into, parent);
    into->addWidget(field);
    *error = errorLine(u"date"_s, parent);
    into->addWidget(*error);
    return field;
}

QComboBox *OrderActions::methodChoice(QWidget *parent, QLayout *into, char16_t icon)
{
    auto *methods = new QComboBox(parent);
    methods->setObjectName(u"paymentMethodComboBox"_s);
    methods->setAccessibleName(u"Méthode de paiement"_s);
    methods->addItems(paymentMethods());
    methods->setCurrentIndex(int(paymentMethods().indexOf(m_state.paymentMethod)));
    connect(methods, &QComboBox::currentTextChanged, this,
            [this](const QString &method) { m_state.paymentMethod = method; });
    caption(u"Méthode de paiement"_s, methods, icon, into, parent);
    into->addWidget(methods);
    return methods;
}

bool OrderActions::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as addresses only: the field may be on its way out, with its sheet.
    if (watched == m_dateField) {
        const bool tapped = event->type() == QEvent::MouseButtonRelease;
        bool keyed = false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return, Enter and Space open the picker just as a click does, so the field can be
            // used from the keyboard.
            keyed = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (tapped || keyed) {
            pickPaymentDate();
            // The event is consumed, so the read-only field never handles the press itself.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void OrderActions::pickPaymentDate()
{
    if (!m_money.sheet)
        return;
    const QDate today = clock_source::now().date();
    QPointer<QLineEdit> field(m_money.date);
    // The picker offers days from 1 January of last year up to 1 January two years ahead: in year
    // Y, from Y-1 to Y+2.
    DayPickerDialog::pickDay(m_money.sheet, today, QDate(today.year() - 1, 1, 1), QDate(today.year() + 2, 1, 1),
                             [field](QDate day) {
                                 // The QPointer becomes null if the sheet and its field are
                                 // destroyed before a day is picked; the choice is then dropped.
                                 if (field)
                                     field->setText(day.toString(dayFormat));
                             });
}

bool OrderActions::checkMoneyForm(const QString &amountMissing, const QString &dateMissing)
{
    // An amount that is not a number is refused: "9 000" is never recorded as 0.
    const QString typed = m_money.amount->text();
    const QString amountProblem
        = typed.isEmpty() ? amountMissing : (decimal::read(typed) ? QString() : u"Montant invalide"_s);
    const bool date = !m_money.date->text().isEmpty();
    showError(m_money.amountError, amountProblem);
    showError(m_money.dateError, date ? QString() : dateMissing);
    // Both errors are shown or cleared before returning, so one press reports every problem at
    // once.
    return amountProblem.isEmpty() && date;
}

void OrderActions::openMoneySheet(const QString &saveText, const QString &saveName, const QString &amountMissing,
                                  const QString &dateMissing, std::function<void()> send)
{
    // m_money must already hold the newly built sheet; both open methods assign it just before
    // calling this.
    QPushButton *save = saveButton(saveText, saveName, m_money.sheet->panel());
    m_money.sheet->body()->addSpacing(4);
    m_money.sheet->body()->addWidget(save);
    form_page::pressedByReturn(m_money.sheet->panel(), save);
    m_money.save = save;
    connect(save, &QPushButton::clicked, this, [this, amountMissing, dateMissing, send] {
        // Nothing is sent while a money request is still running, after the sheet is gone, or
        // while the form has errors.
        if (m_moneySending || !m_money.sheet || !checkMoneyForm(amountMissing, dateMissing))
            return;
        send();
    });
    m_money.sheet->open();
}

void OrderActions::openCreateTransactionSheet(const Order &order)
{
    // Only an order with an id and no sale transaction yet can get a first collection;
    // openPaymentBottomSheet covers the opposite case.
    if (!m_screen || BottomSheet::current() || openMoneyAgain(u"collectionBottomSheet"_s) || !order.id
        || order.saleTransaction)
        return;
    const OrderAmounts amounts = OrderAmounts::of(order);
    // The amount starts at the full total in whole units; the user may lower it for a partial
    // payment.
    m_state.amount = money_text::wholeUnits(amounts.total);
    m_state.date = today();

    auto *sheet = new BottomSheet(m_screen, BottomSheet::Handle::Blank);
    sheet->setObjectName(u"collectionBottomSheet"_s);
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->addWidget(sheetTitle(u"Encaisser la commande"_s, panel));
    body->addWidget(textLabel(u"Commande #"_s + order.ref.value_or(u"-"_s) + u" • Total : "_s
                                  + money_text::wholeUnits(amounts.total) + u" FCFA"_s,
                              12, QFont::Normal, shades::grey600, panel, u"sheetSubtitleLabel"_s));

    QLineEdit *amount = moneyField(panel, u"Montant encaissé (FCFA)"_s, 0);
    caption(u"Montant encaissé (FCFA)"_s, amount, 0, body, panel);
    body->addWidget(amount);
    body->addWidget(textLabel(u"Peut être inférieur au total (paiement partiel)"_s, 11, QFont::Normal, shades::grey600,
                              panel, u"amountHelpLabel"_s));
    QLabel *amountError = errorLine(u"amount"_s, panel);
    body->addWidget(amountError);

    QLabel *dateError = nullptr;
    QLineEdit *date = dateField(panel, u"Date"_s, 0, body, &dateError);
    methodChoice(panel, body, 0);

    // The save button is still null here; openMoneySheet creates it and stores it.
    m_money = MoneySheet{sheet, amount, amountError, date, dateError, nullptr};
    openMoneySheet(u"Enregistrer l'encaissement"_s, u"saveCollectionPushButton"_s, u"Requis"_s, u"Requis"_s,
                   [this, order] { createTransaction(order); });
}

QCoro::Task<void> OrderActions::createTransaction(Order order)
{
    Outcome outcome(this, m_money.sheet, moneyLanding(u"Encaissement enregistré"_s));
    m_moneySending = true;
    // The order's full total goes with the request, together with the amount collected, which may
    // be smaller.
    const double total = OrderAmounts::of(order).total;
    const ApiResponse<Transaction> response = co_await transaction_service::addTransaction(
        u"Order"_s, order.id.value_or(0), u"income"_s, u"sale"_s, total, 0.0, decimal::readOrZero(m_state.amount),
        m_state.paymentMethod, m_state.date, std::nullopt, std::nullopt);
    co_await outcome.land(response);
}

void OrderActions::openPaymentBottomSheet(const Order &order)
{
    if (!m_screen || BottomSheet::current() || openMoneyAgain(u"paymentBottomSheet"_s) || !order.id
        || !order.saleTransaction || !order.saleTransaction->id)
        return;
    const OrderAmounts amounts = OrderAmounts::of(order);
    // Presets the amount with what is still owed, not with the total.
    m_state.amount = money_text::wholeUnits(amounts.remaining);
    m_state.date = today();
    // Only the id is captured for the save handler; the order itself is not needed once the sheet
    // is built.
    const int transactionId = order.saleTransaction->id.value_or(0);

    auto *sheet = new BottomSheet(m_screen, BottomSheet::Handle::Grey);
    sheet->setObjectName(u"paymentBottomSheet"_s);
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->addWidget(sheetTitle(u"Enregistrer un paiement"_s, panel));

    auto *summary = new QWidget(panel);
    summary->setObjectName(u"sheetSummaryBox"_s);
    summary->setAutoFillBackground(true);
    // The summary box is painted on a light grey background, which sets it apart from the form
    // fields below it.
    QPalette grey = summary->palette();
    grey.setColor(QPalette::Window, shades::grey100);
    summary->setPalette(grey);
    auto *columns = new QHBoxLayout(summary);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->addWidget(order_sheets::buildSheetAmount(u"Total"_s, money_text::wholeFcfa(amounts.total),
                                                      colours::darkGrey, u"sheetTotalLabel"_s, summary),
                       1);
    columns->addWidget(order_sheets::buildSheetAmount(u"Payé"_s, money_text::wholeFcfa(amounts.paid), colours::green,
                                                      u"sheetPaidLabel"_s, summary),
                       1);
    columns->addWidget(order_sheets::buildSheetAmount(u"Reste"_s, money_text::wholeFcfa(amounts.remaining),
                                                      colours::orange, u"sheetRemainingLabel"_s, summary),
                       1);
    body->addWidget(summary);

    QLabel *dateError = nullptr;
    QLineEdit *date = dateField(panel, u"Date du paiement"_s, icons::calendarToday, body, &dateError);

    QLineEdit *amount = moneyField(panel, u"Montant payé (FCFA)"_s, icons::payments);
    caption(u"Montant payé (FCFA)"_s, amount, 0, body, panel);
    body->addWidget(amount);
    QLabel *amountError = errorLine(u"amount"_s, panel);
    body->addWidget(amountError);

    methodChoice(panel, body, icons::creditCard);

    m_money = MoneySheet{sheet, amount, amountError, date, dateError, nullptr};
    openMoneySheet(u"Enregistrer le paiement"_s, u"savePaymentPushButton"_s, u"Montant requis"_s, u"Date requise"_s,
                   [this, transactionId] { addPayment(transactionId); });
}

QCoro::Task<void> OrderActions::addPayment(int transactionId)
{
    Outcome::Landing landing = moneyLanding(std::nullopt);
    // After an accepted payment the remembered amount is emptied, so a later sheet does not reuse
    // it. The first-collection sheet does not add this step.
    landing.accepted = [this] { m_state.amount.clear(); };
    Outcome outcome(this, m_money.sheet, std::move(landing));
    // Set before the request starts, so presses during the await are ignored; settle in
    // moneyLanding clears it.
    m_moneySending = true;
    const ApiResponse<PaymentInstallment> response = co_await payment_service::addPaymentInstallmment(
        transactionId, decimal::readOrZero(m_state.amount), m_state.paymentMethod, m_state.date);
    co_await outcome.land(response);
}

// A money sheet closes as soon as the server has taken the money, then both lists reload before it is told.
Outcome::Landing OrderActions::moneyLanding(std::optional<QString> told)
{
    return {.reloadThenTell = {reloads::orders, reloads::transactions},
            .told = std::move(told),
            .settle = [this] { m_moneySending = false; },
            .closeSheetFirst = true};
}

bool OrderActions::openMoneyAgain(const QString &name)
{
    // With no money sheet, or the same one asked for again, the answer comes from
    // BottomSheet::openAgain.
    if (!m_money.sheet || m_money.sheet->objectName() == name)
        return BottomSheet::openAgain(m_money.sheet);
    // The other money sheet, closed while its request runs, is not shown again: the new one takes its place.
    m_money.sheet->dismiss();
    return false;
}
