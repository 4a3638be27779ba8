/*
 * Builds the detail screen of one transaction, picked by id out of the list that
 * transactionProvider() delivers. Each time that list changes, AsyncValueView calls buildBody,
 * which stacks a summary card, an information card, at most one related section, a payment history
 * and, for a pending transaction, a button that opens a payment sheet. The sheet's edits, error
 * labels, combo and save button are kept in members so that pickDate and addPaymentToTransaction
 * can reach them after openPaymentBottomSheet has returned. Payment and cancellation each go
 * through an Outcome that reloads the transactions, and each is guarded by its own flag, m_paying
 * or m_cancelling, which the Outcome's settle step clears.
 */
#include "views/finance/transaction_details_screen.h"

#include "domain/transaction_figures.h"
#include "models/customer.h"
#include "models/employee.h"
#include "models/order.h"
#include "providers/reloads.h"
#include "providers/transaction_provider.h"
#include "services/others/payment_service.h"
#include "services/others/transaction_service.h"
#include "support/clock.h"
#include "support/decimal.h"
#include "support/money_text.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/finance/finance_page.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/field_icons.h"
#include "views/widgets/form_page.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/section_card.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
namespace figures = transaction_figures;

namespace {

using decimal::amountOf;

// Amounts on this screen are shown through money_text::wholeFcfa, so every figure uses the same
// whole-franc format.
QString fcfa(double amount)
{
    return money_text::wholeFcfa(amount);
}

// A grey label in a column 130 wide, then the value, dark unless coloured.
QWidget *infoRow(const QString &label, const QString &value, const QString &objectName, bool bold = false,
                 const QColor &colour = QColor())
{
    auto *row = new QWidget();
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto *caption = new QLabel(label);
    caption->setFixedWidth(130);
    caption->setStyleSheet(theme::sheet(u"color: @grey600;"_s));
    line->addWidget(caption, 0, Qt::AlignTop);
    auto *shown = new QLabel(value);
    shown->setObjectName(objectName);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The object name goes on the value label, not the row, so that label can be found by name; an
    // invalid (default) colour falls back to grey800, and bold picks weight 700 over 400.
    shown->setStyleSheet(u"color: %1; font-weight: %2;"_s.arg((colour.isValid() ? colour : shades::grey800).name(),
                                                              bold ? u"700"_s : u"400"_s));
    line->addWidget(shown, 1);
    return row;
}

// The style goes through theme::sheet, as do the other @-named styles in this file; the object
// name is set only when one is given.
QLabel *styled(const QString &text, const QString &style, const QString &objectName = QString())
{
    auto *label = new QLabel(text);
    label->setStyleSheet(theme::sheet(style));
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A small grey caption over a bold amount.
QWidget *amountColumn(const QString &caption, const QString &amount, const QColor &colour, const QString &objectName)
{
    auto *column = new QWidget();
    auto *box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(styled(caption, u"color: @grey600; font-size: 11px;"_s));
    box->addWidget(styled(amount, u"color: %1; font-weight: 700; font-size: 14px;"_s.arg(colour.name()), objectName));
    return column;
}

// The label and colour shown for an order's status in the order section.
struct OrderStatusLook
{
    QString label;
    QColor colour;
};

// A missing status reads as an empty code, and any code not matched here is shown as it is, in
// orange; an order without a status therefore gets an empty orange label.
OrderStatusLook orderStatus(const OptionalText &status)
{
    const QString code = status.value_or(QString());
    if (code == u"pending"_s)
        return {u"En attente"_s, colours::orange};
    if (code == u"in_progress"_s)
        return {u"En cours"_s, colours::blue};
    if (code == u"completed"_s)
        return {u"Terminée"_s, colours::green};
    if (code == u"delivered"_s)
        return {u"Livrée"_s, colours::green};
    if (code == u"canceled"_s)
        return {u"Annulée"_s, colours::red};
    return {code, colours::orange};
}

// Codes other than high, medium and low are shown unchanged.
QString priorityLabel(const QString &code)
{
    if (code == u"high"_s)
        return u"🔴 Haute"_s;
    if (code == u"medium"_s)
        return u"🟡 Moyenne"_s;
    if (code == u"low"_s)
        return u"🟢 Basse"_s;
    return code;
}

// Cycles other than weekly, monthly and daily are shown unchanged.
QString paymentCycleLabel(const QString &code)
{
    if (code == u"weekly"_s)
        return u"Hebdomadaire"_s;
    if (code == u"monthly"_s)
        return u"Mensuel"_s;
    if (code == u"daily"_s)
        return u"Journalier"_s;
    return code;
}

// The row of an item: an icon or a marker, the name over a grey line, and the amount at the right.
// A grey line under an item's name, or one in its own colour.
struct Detail
{
    QString text;
    QColor colour = shades::grey600;
};

// Details with empty text add no line, so callers can pass an optional line as an empty Detail
// instead of leaving it out of the list.
QWidget *itemRow(QWidget *marker, const QString &name, const QString &nameStyle, const QList<Detail> &details,
                 const QString &amount)
{
    auto *row = new QWidget();
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    line->addWidget(marker, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(styled(name, nameStyle));
    for (const Detail &detail : details) {
        if (!detail.text.isEmpty())
            texts->addWidget(styled(detail.text, u"color: %1; font-size: 12px;"_s.arg(detail.colour.name())));
    }
    line->addLayout(texts, 1);
    line->addWidget(styled(amount, u"font-weight: 700; color: @grey800;"_s), 0, Qt::AlignTop);
    return row;
}

} // namespace

// m_paymentMethod starts at the first entry of paymentMethods() and then follows the combo, so the
// method last chosen is preselected in each later payment sheet.
TransactionDetailsScreen::TransactionDetailsScreen(int transactionId, QWidget *parent)
    : QWidget(parent), m_transactionId(transactionId), m_paymentMethod(paymentMethods().first()),
      m_body(new AsyncValueView(AsyncValueView::Style::standard()))
{
    setObjectName(u"transactionDetailsScreen"_s);
    AppBar *bar = finance_page::build(this, u"Détail de la transaction"_s, QFont::DemiBold, colours::black);
    bar->addBackButton();
    auto *cancel = new QPushButton(u"Annuler"_s, bar);
    cancel->setObjectName(u"cancelTransactionPushButton"_s);
    cancel->setAccessibleName(u"Annuler"_s);
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 6px 12px; font-weight: 600; }"_s.arg(colours::orange.name()));
    // The coroutine returned by confirmCanceling runs on its own; the click handler does not wait
    // for it.
    connect(cancel, &QPushButton::clicked, this, [this] { confirmCanceling(); });
    bar->addActionWidget(cancel);
    // Kept so that setCancelling can disable the button while a cancellation is being sent.
    m_cancelButton = cancel;

    m_body->setParent(this);
    m_body->setObjectName(u"transactionAsyncValueView"_s);
    // This relies on finance_page::build having given the screen a QVBoxLayout; the body takes all
    // the room left under the bar.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body, 1);
    // Whenever the provider publishes a new list, the body is rebuilt from it through buildBody.
    m_body->follow(transactionProvider(),
                   [this](const QList<Transaction> &transactions) { return buildBody(transactions); });
}

TransactionDetailsScreen::~TransactionDetailsScreen() = default;

// A function-local static, built once; its order is the combo's order, and its first entry is the
// default method.
const QStringList &TransactionDetailsScreen::paymentMethods()
{
    static const QStringList methods{u"Espèce"_s, u"Mixx By Yas"_s, u"Flooz"_s, u"Virement bancaire"_s};
    return methods;
}

// Turns the server's method codes into French labels; a code not listed here is shown as it is.
QString TransactionDetailsScreen::paymentMethodLabel(const QString &method)
{
    if (method == u"cash"_s)
        return u"Espèce"_s;
    if (method == u"bank_transfer"_s)
        return u"Virement bancaire"_s;
    if (method == u"mobile_money"_s)
        return u"Mobile Money"_s;
    return method;
}

QWidget *TransactionDetailsScreen::buildBody(const QList<Transaction> &transactions)
{
    // Linear search by id; the pointer stays valid only while this call holds the list.
    const Transaction *found = nullptr;
    for (const Transaction &candidate : transactions) {
        if (candidate.id == m_transactionId) {
            found = &candidate;
            break;
        }
    }
    // An id that is not in the list, for example after the transaction has left it, shows only
    // this centred label.
    if (!found) {
        auto *none = new QLabel(u"Aucune transaction trouvée"_s);
        none->setObjectName(u"notFoundLabel"_s);
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    const Transaction &transaction = *found;

    auto *scroll = new QScrollArea();
    scroll->setObjectName(u"transactionScrollArea"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget();
    content->setObjectName(u"transactionContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(buildFinancialSummaryCard(transaction));
    column->addWidget(buildInformationCard(transaction));
    // buildRelatedSection returns nullptr when nothing is related, and then no card is added.
    if (QWidget *related = buildRelatedSection(transaction))
        column->addWidget(related);
    // The history card appears only when at least one payment is recorded.
    if (!transaction.payments.value_or(QList<PaymentInstallment>()).isEmpty())
        column->addWidget(buildPaymentsHistory(transaction));

    // Example: amount 10000, paid 6000 and discount 1000 leave 3000, so the label carries 3000
    // written by money_text::wholeUnits; when nothing remains, or the figures are overpaid, the
    // plain label is used.
    if (isPendingStatus(transaction.status)) {
        const double remaining
            = amountOf(transaction.amount) - amountOf(transaction.paidAmount) - amountOf(transaction.discount);
        const QString label = remaining > 0
            ? u"Enregistrer un paiement ("_s + money_text::wholeUnits(remaining) + u" FCFA restants)"_s
            : u"Enregistrer un paiement"_s;
        auto *pay = new QPushButton(icons::icon(icons::add, colours::black), label);
        pay->setObjectName(u"recordPaymentPushButton"_s);
        pay->setAccessibleName(label);
        pay->setCursor(Qt::PointingHandCursor);
        pay->setFixedHeight(50);
        pay->setStyleSheet(u"QPushButton { background: %1; color: black; border: none; border-radius: 10px;"
                           u" font-weight: 600; font-size: 15px; }"_s.arg(colours::amber.name()));
        // The lambda keeps its own copy because `transaction` refers into the provider's list,
        // which a reload replaces while the button still exists.
        const Transaction copy = transaction;
        connect(pay, &QPushButton::clicked, this, [this, copy] { openPaymentBottomSheet(copy); });
        column->addWidget(pay);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget *TransactionDetailsScreen::buildFinancialSummaryCard(const Transaction &transaction)
{
    const bool income = figures::isIncome(transaction);
    const QColor colour = income ? colours::green : colours::red;
    const double total = amountOf(transaction.amount);
    const double paid = amountOf(transaction.paidAmount);
    const double discount = amountOf(transaction.discount);
    const double remaining = total - paid - discount;
    // Example: total 10000 and paid 2500 give 0.25, shown as 25% in orange; paid 12000 is clamped
    // to 1, shown as 100% in green. A zero or negative total gives 0 and no progress block at all.
    const double progress = total > 0 ? qBound(0.0, paid / total, 1.0) : 0.0;

    auto *card = new SectionCard();
    card->setObjectName(u"summaryCard"_s);
    auto *header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(new IconBadge(income ? icons::arrowDownward : icons::arrowUpward, 26, colour,
                                    shades::withOpacity(colour, 0.12), 50));
    auto *titles = new QVBoxLayout();
    titles->addWidget(styled(mapCategoryToFr(transaction.category.value_or(QString())),
                             u"font-weight: 700; font-size: 17px; color: @grey900;"_s, u"summaryCategoryLabel"_s));
    const figures::StatusLook status = figures::fileStatus(transaction.status);
    auto *statusChip = new Chip(status.label, ChipStyle::tinted(colours::of(status.tone), 0.12));
    statusChip->setObjectName(u"summaryStatusChip"_s);
    titles->addWidget(statusChip, 0, Qt::AlignLeft);
    header->addLayout(titles, 1);
    card->body()->addLayout(header);
    card->body()->addSpacing(12);
    card->body()->addWidget(section_card::divider());
    card->body()->addSpacing(12);

    auto *amounts = new QHBoxLayout();
    amounts->addWidget(amountColumn(u"Montant total"_s, fcfa(total), shades::grey800, u"totalAmountLabel"_s));
    amounts->addWidget(amountColumn(u"Encaissé / Payé"_s, fcfa(paid), colour, u"paidAmountLabel"_s));
    // The remaining column appears only while something is left to pay; a discount is subtracted
    // from it, not from the total.
    if (remaining > 0)
        amounts->addWidget(amountColumn(u"Reste"_s, fcfa(remaining), shades::orange800, u"remainingAmountLabel"_s));
    card->body()->addLayout(amounts);
    if (discount > 0) {
        card->body()->addSpacing(8);
        card->body()->addWidget(styled(u"Remise appliquée : "_s + money_text::wholeUnits(discount) + u" FCFA"_s,
                                       u"color: @grey600; font-size: 12px;"_s, u"discountLabel"_s));
    }
    // The guard keeps the percentage and the bar away from transactions that have no positive
    // total.
    if (total > 0) {
        const QColor progressColour = progress >= 1 ? colours::green : colours::orange;
        card->body()->addSpacing(12);
        auto *line = new QHBoxLayout();
        line->addWidget(styled(u"Progression du paiement"_s, u"color: @grey700; font-size: 12px;"_s));
        line->addStretch(1);
        // std::lround rounds to the nearest whole percent, so 0.666 shows as 67%.
        line->addWidget(styled(QString::number(std::lround(progress * 100)) + u"%"_s,
                               u"color: %1; font-weight: 700;"_s.arg(progressColour.name()), u"progressLabel"_s));
        card->body()->addLayout(line);
        LinearProgressStyle barStyle;
        barStyle.height = 8;
        barStyle.radius = 4;
        barStyle.track = shades::grey200;
        barStyle.fill = progressColour;
        auto *bar = new LinearProgressBar(barStyle);
        bar->setObjectName(u"paymentProgressBar"_s);
        bar->setAccessibleName(u"Progression du paiement"_s);
        bar->setFraction(progress);
        card->body()->addSpacing(6);
        card->body()->addWidget(bar);
    }
    return card;
}

QWidget *TransactionDetailsScreen::buildInformationCard(const Transaction &transaction)
{
    auto *card = new SectionCard(u"Informations"_s, icons::info);
    card->setObjectName(u"informationCard"_s);
    QVBoxLayout *rows = card->body();
    rows->addWidget(
        infoRow(u"Catégorie"_s, mapCategoryToFr(transaction.category.value_or(QString())), u"categoryValueLabel"_s));
    rows->addWidget(
        infoRow(u"Type"_s, figures::isIncome(transaction) ? u"Entrée 📥"_s : u"Sortie 📤"_s, u"typeValueLabel"_s));
    // The same status look as the summary chip is used here, in bold and in the status's own
    // colour.
    const figures::StatusLook status = figures::fileStatus(transaction.status);
    rows->addWidget(infoRow(u"Statut"_s, status.label, u"statusValueLabel"_s, true, colours::of(status.tone)));
    rows->addWidget(infoRow(u"Date"_s, transaction.transactionDate.value_or(u"-"_s), u"dateValueLabel"_s));
    // Method and notes rows appear only when present; empty notes are treated as absent.
    if (transaction.paymentMethod)
        rows->addWidget(infoRow(u"Méthode"_s, paymentMethodLabel(*transaction.paymentMethod), u"methodValueLabel"_s));
    if (transaction.notes && !transaction.notes->isEmpty())
        rows->addWidget(infoRow(u"Notes"_s, *transaction.notes, u"notesValueLabel"_s));
    return card;
}

// At most one section is chosen, in this order: an order, an employee, then the transaction's own
// items. The related type must match and the related object must be present, otherwise the next
// choice is tried.
QWidget *TransactionDetailsScreen::buildRelatedSection(const Transaction &transaction)
{
    if (transaction.relatedType == u"Order"_s && transaction.relatedOrder())
        return buildOrderSection(transaction);
    if (transaction.relatedType == u"Employee"_s && transaction.relatedEmployee())
        return buildEmployeeSection(transaction);
    if (!transaction.transactionItems.value_or(QList<TransactionItem>()).isEmpty())
        return buildProductsSection(transaction);
    return nullptr;
}

QWidget *TransactionDetailsScreen::buildOrderSection(const Transaction &transaction)
{
    // buildRelatedSection has already checked that relatedOrder() is present before calling here.
    const Order &order = *transaction.relatedOrder();
    auto *card = new SectionCard(u"Commande associée"_s, icons::receipt, colours::indigo);
    card->setObjectName(u"orderSectionCard"_s);
    QVBoxLayout *rows = card->body();
    if (order.ref)
        rows->addWidget(infoRow(u"Référence"_s, *order.ref, u"orderRefValueLabel"_s, true));
    if (order.customer) {
        rows->addWidget(infoRow(u"Client"_s, order.customer->name.value_or(u"-"_s), u"customerValueLabel"_s));
        if (order.customer->phone)
            rows->addWidget(infoRow(u"Téléphone"_s, *order.customer->phone, u"customerPhoneValueLabel"_s));
    }
    const OrderStatusLook status = orderStatus(order.status);
    rows->addWidget(infoRow(u"Statut commande"_s, status.label, u"orderStatusValueLabel"_s, true, status.colour));
    if (order.deliveryDate)
        rows->addWidget(infoRow(u"Livraison prévue"_s, *order.deliveryDate, u"deliveryValueLabel"_s));
    if (order.actualDeliveryDate)
        rows->addWidget(infoRow(u"Livraison effective"_s, *order.actualDeliveryDate, u"actualDeliveryValueLabel"_s));
    if (order.priorityLevel)
        rows->addWidget(infoRow(u"Priorité"_s, priorityLabel(*order.priorityLevel), u"priorityValueLabel"_s));
    // Each item row shows quantity, unit price and subtotal as the server's text, not reformatted.
    const QList<OrderItem> items = order.orderItems.value_or(QList<OrderItem>());
    if (!items.isEmpty()) {
        rows->addWidget(section_card::divider());
        rows->addWidget(styled(u"Articles ("_s + QString::number(items.size()) + u")"_s,
                               u"font-weight: 600; color: @grey800;"_s, u"orderItemsLabel"_s));
        for (const OrderItem &item : items) {
            auto *marker = new QWidget();
            marker->setFixedSize(8, 8);
            marker->setStyleSheet(u"background: %1; border-radius: 2px;"_s.arg(colours::indigo.name()));
            rows->addWidget(itemRow(marker, item.name.value_or(u"-"_s), u"color: @grey900;"_s,
                                    {{u"Qté : "_s + item.quantity.value_or(QString()) + u"  •  "_s
                                      + item.unitPrice.value_or(QString()) + u" FCFA/u"_s}},
                                    item.subtotal.value_or(QString()) + u" FCFA"_s));
        }
    }
    // Costs are compared as text with "0.00"; a missing cost counts as "0.00", and any other text
    // gets its own row.
    const QString embroidery = order.embroideryCost.value_or(u"0.00"_s);
    const QString other = order.otherCost.value_or(u"0.00"_s);
    if (embroidery != u"0.00"_s || other != u"0.00"_s) {
        rows->addWidget(section_card::divider());
        if (embroidery != u"0.00"_s)
            rows->addWidget(infoRow(u"Broderie"_s, embroidery + u" FCFA"_s, u"embroideryValueLabel"_s));
        if (other != u"0.00"_s)
            rows->addWidget(infoRow(u"Autres coûts"_s, other + u" FCFA"_s, u"otherCostValueLabel"_s));
    }
    rows->addWidget(section_card::divider());
    // The text "null" stands for an order without a total.
    const QString totalCost = order.totalCost && *order.totalCost != u"null"_s ? *order.totalCost : u"0"_s;
    rows->addWidget(
        infoRow(u"Total commande"_s, totalCost + u" FCFA"_s, u"orderTotalValueLabel"_s, true, colours::indigo));
    return card;
}

QWidget *TransactionDetailsScreen::buildEmployeeSection(const Transaction &transaction)
{
    // buildRelatedSection has already checked that relatedEmployee() is present.
    const Employee &employee = *transaction.relatedEmployee();
    auto *card = new SectionCard(u"Employé concerné"_s, icons::person, shades::purple);
    card->setObjectName(u"employeeSectionCard"_s);
    QVBoxLayout *rows = card->body();
    rows->addWidget(infoRow(u"Nom"_s, employee.name.value_or(u"-"_s), u"employeeNameValueLabel"_s, true));
    if (employee.role)
        rows->addWidget(infoRow(u"Poste"_s, *employee.role, u"employeeRoleValueLabel"_s));
    if (employee.phone)
        rows->addWidget(infoRow(u"Téléphone"_s, *employee.phone, u"employeePhoneValueLabel"_s));
    if (employee.email)
        rows->addWidget(infoRow(u"Email"_s, *employee.email, u"employeeEmailValueLabel"_s));
    // The row appears only when a type is present, but its text is chosen by isExternal: 1 gives
    // Externe and anything else gives Interne.
    if (employee.type)
        rows->addWidget(
            infoRow(u"Type"_s, employee.isExternal == 1 ? u"Externe"_s : u"Interne"_s, u"employeeTypeValueLabel"_s));
    // A salary rate sent as the text "null" is treated as absent.
    if (employee.salaryRate && *employee.salaryRate != u"null"_s)
        rows->addWidget(infoRow(u"Taux de salaire"_s, *employee.salaryRate + u" FCFA"_s, u"salaryRateValueLabel"_s));
    if (employee.paymentCycle)
        rows->addWidget(
            infoRow(u"Cycle de paiement"_s, paymentCycleLabel(*employee.paymentCycle), u"paymentCycleValueLabel"_s));
    return card;
}

QWidget *TransactionDetailsScreen::buildProductsSection(const Transaction &transaction)
{
    auto *card = new SectionCard(u"Produits / Articles"_s, icons::shoppingBag, colours::teal);
    card->setObjectName(u"productsSectionCard"_s);
    QVBoxLayout *rows = card->body();
    double sum = 0;
    for (const TransactionItem &item : transaction.transactionItems.value_or(QList<TransactionItem>())) {
        QLabel *marker = icons::iconLabel(icons::inventory2, colours::teal, 20);
        // Without a product name the row reads "Produit #" followed by the item id, or just
        // "Produit #" when the item has no id.
        const QString name = item.product && item.product->name
            ? *item.product->name
            : u"Produit #"_s + (item.id ? QString::number(*item.id) : QString());
        // The discount line is empty, and so left out by itemRow, when the discount is missing or
        // "0.00"; empty notes are left out the same way.
        const QString discount = item.discount.value_or(u"0.00"_s);
        rows->addWidget(
            itemRow(marker, name, u"font-weight: 600; color: @grey900;"_s,
                    {{u"Qté : "_s + item.quantity.value_or(QString()) + u"  •  PU : "_s
                      + item.unitPrice.value_or(QString()) + u" FCFA"_s},
                     {discount != u"0.00"_s ? u"Remise : "_s + discount + u" FCFA"_s : QString(), colours::orange},
                     {item.notes.value_or(QString())}},
                    item.total.value_or(QString()) + u" FCFA"_s));
        // The card's total is the sum of the items' totals read by amountOf, shown in the FCFA
        // format, while each row shows its total as the server's text.
        sum += amountOf(item.total);
    }
    rows->addWidget(section_card::divider());
    rows->addWidget(infoRow(u"Total"_s, fcfa(sum), u"itemsTotalValueLabel"_s, true, colours::indigo));
    return card;
}

QWidget *TransactionDetailsScreen::buildPaymentsHistory(const Transaction &transaction)
{
    auto *card = new SectionCard(u"Historique des paiements"_s, icons::history, colours::green);
    card->setObjectName(u"paymentsHistoryCard"_s);
    int number = 0;
    // Payments are numbered from 1 in list order, which also gives each row its object name:
    // paymentRow1, paymentRow2 and so on.
    for (const PaymentInstallment &payment : transaction.payments.value_or(QList<PaymentInstallment>())) {
        ++number;
        auto *row = new QWidget();
        row->setObjectName(u"paymentRow%1"_s.arg(number));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        auto *badge
            = styled(QString::number(number),
                     u"background: %1; color: %2; border-radius: 12px; font-weight: 700;"_s.arg(
                         shades::withOpacity(colours::green, 0.15).name(QColor::HexArgb), colours::green.name()));
        badge->setFixedSize(24, 24);
        badge->setAlignment(Qt::AlignCenter);
        line->addWidget(badge, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->addWidget(styled(payment.paymentDate.value_or(u"-"_s), u"color: @grey900;"_s));
        if (payment.paymentMethod)
            texts->addWidget(styled(paymentMethodLabel(*payment.paymentMethod), u"color: @grey600; font-size: 12px;"_s,
                                    u"paymentMethodLabel"_s));
        line->addLayout(texts, 1);
        line->addWidget(styled(fcfa(amountOf(payment.amountPaid)),
                               u"color: %1; font-weight: 700;"_s.arg(colours::green.name()), u"paymentAmountLabel"_s),
                        0, Qt::AlignTop);
        card->body()->addWidget(row);
    }
    return card;
}

void TransactionDetailsScreen::openPaymentBottomSheet(const Transaction &transaction)
{
    // When BottomSheet::openAgain reports true for the sheet already held in m_sheet, that sheet
    // is kept and no second one is built.
    if (BottomSheet::openAgain(m_sheet))
        return;
    const double total = amountOf(transaction.amount);
    const double paid = amountOf(transaction.paidAmount);
    // The same remaining figure as on the pay button; it fills the sheet's Reste column and
    // prefills the amount.
    const double remaining = total - paid - amountOf(transaction.discount);

    auto *sheet = new BottomSheet(this, BottomSheet::Sizing{});
    sheet->setVeil(shades::black54);
    sheet->setAccessibleName(u"Enregistrer un paiement"_s);
    QVBoxLayout *form = sheet->body();
    form->addWidget(styled(u"Enregistrer un paiement"_s, u"font-weight: 700; font-size: 18px; color: @grey900;"_s));

    auto *figuresBox = new QWidget();
    figuresBox->setObjectName(u"paymentFiguresBox"_s);
    figuresBox->setAttribute(Qt::WA_StyledBackground);
    figuresBox->setStyleSheet(
        theme::sheet(u"QWidget#paymentFiguresBox { background: @grey100; border-radius: 10px; }"_s));
    auto *columns = new QHBoxLayout(figuresBox);
    columns->setContentsMargins(12, 10, 12, 10);
    columns->addWidget(amountColumn(u"Total"_s, fcfa(total), shades::grey800, u"sheetTotalLabel"_s));
    columns->addWidget(amountColumn(u"Payé"_s, fcfa(paid), colours::green, u"sheetPaidLabel"_s));
    columns->addWidget(amountColumn(u"Reste"_s, fcfa(remaining), colours::orange, u"sheetRemainingLabel"_s));
    form->addWidget(figuresBox);

    // Each field adds a caption, the edit and a hidden error label to the form, and hands the
    // error label back through `error`. The label's name drops the eight letters of "LineEdit":
    // "paymentDateLineEdit" gives "paymentDateErrorLabel".
    auto field = [form](const QString &label, char16_t icon, const QString &objectName, QLabel **error) {
        auto *edit = new QLineEdit();
        edit->setObjectName(objectName);
        edit->setPlaceholderText(label);
        edit->setAccessibleName(label);
        theme::setRole(edit, theme::Role::Filled);
        field_icons::decorate(edit, icons::icon(icon, shades::grey600));
        form->addWidget(styled(label, u"color: @grey700; font-size: 12px;"_s));
        form->addWidget(edit);
        *error = styled(QString(), u"color: %1; font-size: 12px;"_s.arg(colours::error.name()));
        (*error)->setObjectName(objectName.chopped(8) + u"ErrorLabel"_s);
        (*error)->hide();
        form->addWidget(*error);
        return edit;
    };
    QLabel *dateError = nullptr;
    QLabel *amountError = nullptr;
    QLineEdit *date = field(u"Date de paiement"_s, icons::calendarToday, u"paymentDateLineEdit"_s, &dateError);
    // The date is never typed: the edit is read-only and this screen's eventFilter opens the
    // picker instead.
    date->setReadOnly(true);
    date->setCursor(Qt::PointingHandCursor);
    date->installEventFilter(this);
    // Prefilled with today in the same dd/MM/yyyy form that pickDate writes.
    date->setText(clock_source::now().date().toString(u"dd/MM/yyyy"_s));
    QLineEdit *amount = field(u"Montant payé (FCFA)"_s, icons::payments, u"paymentAmountLineEdit"_s, &amountError);
    amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Prefilled with the whole remaining amount, so the usual case is a single click on save.
    amount->setText(money_text::wholeUnits(remaining));

    auto *methodLabel = styled(u"Méthode de paiement"_s, u"color: @grey700; font-size: 12px;"_s);
    auto *method = new QComboBox();
    method->setObjectName(u"paymentMethodComboBox"_s);
    method->addItems(paymentMethods());
    // Restores the method chosen in an earlier sheet; the connection below keeps m_paymentMethod
    // in step with the combo's text, and that text is what gets sent.
    method->setCurrentText(m_paymentMethod);
    methodLabel->setBuddy(method);
    connect(method, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_paymentMethod = text; });
    form->addWidget(methodLabel);
    auto *methodRow = new QHBoxLayout();
    methodRow->setSpacing(8);
    methodRow->addWidget(icons::iconLabel(icons::creditCard, shades::grey600, 22, nullptr, u"paymentMethodIcon"_s));
    methodRow->addWidget(method, 1);
    form->addLayout(methodRow);

    auto *save = new QPushButton(u"Enregistrer le paiement"_s);
    save->setObjectName(u"savePaymentPushButton"_s);
    save->setAccessibleName(u"Enregistrer le paiement"_s);
    theme::setRole(save, theme::Role::Primary);
    save->setMinimumHeight(46);
    save->setCursor(Qt::PointingHandCursor);
    // A transaction without an id is sent as id 0.
    const int id = transaction.id.value_or(0);
    connect(save, &QPushButton::clicked, this, [this, id] { addPaymentToTransaction(id); });
    form->addWidget(save);
    // Return pressed inside the panel triggers the save button.
    form_page::pressedByReturn(sheet->panel(), save);
    // A payment still being sent when the sheet is rebuilt leaves the new save button disabled.
    save->setEnabled(!m_paying);
    m_saveButton = save;

    // Stored only after every widget exists, because addPaymentToTransaction, pickDate and
    // setPaying read these members.
    m_sheet = sheet;
    m_amountEdit = amount;
    m_dateEdit = date;
    m_amountError = amountError;
    m_dateError = dateError;
    m_methodCombo = method;
    sheet->open();
    amount->setFocus(Qt::OtherFocusReason);
}

bool TransactionDetailsScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The date field is read-only: a click, or Enter or Space on it, opens the date picker.
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && edit->objectName() == u"paymentDateLineEdit"_s) {
        if (event->type() == QEvent::MouseButtonRelease) {
            pickDate();
            // Returning true consumes the event, so the read-only edit never handles the click
            // itself.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                pickDate();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TransactionDetailsScreen::pickDate()
{
    const QDate today = clock_source::now().date();
    // A guarded pointer, because the sheet and its date edit may be deleted before the dialog
    // answers; the answer is then dropped.
    QPointer<QLineEdit> target = m_dateEdit;
    // For a current year Y the picker allows 1 January of Y−1 up to 1 January of Y+2, starting on
    // today.
    DayPickerDialog::pickDay(this, today, QDate(today.year() - 1, 1, 1), QDate(today.year() + 2, 1, 1),
                             [target](QDate day) {
                                 if (target)
                                     target->setText(day.toString(u"dd/MM/yyyy"_s));
                             });
}

QCoro::Task<void> TransactionDetailsScreen::addPaymentToTransaction(int transactionId)
{
    // Nothing is done once the sheet's edits are gone.
    if (!m_amountEdit || !m_dateEdit)
        co_return;
    // One payment at a time: a second click while the first is being sent would record it twice.
    if (m_paying)
        co_return;
    const bool dateMissing = m_dateEdit->text().isEmpty();
    const QString amountText = m_amountEdit->text();
    const std::optional<double> amount = decimal::read(amountText);
    // Both error labels are refreshed on every attempt, so a field corrected since the last click
    // loses its message while the other keeps its own.
    m_dateError->setText(u"Date requise"_s);
    m_dateError->setVisible(dateMissing);
    // Money that does not read as a number is refused, never recorded as 0.
    m_amountError->setText(amountText.isEmpty() ? u"Montant requis"_s : u"Montant invalide"_s);
    m_amountError->setVisible(!amount);
    if (dateMissing || !amount)
        co_return;
    // The date and method are copied before the await, so edits made while the request is in
    // flight do not change what was sent.
    const QString date = m_dateEdit->text();
    const QString method = m_paymentMethod;
    // The Outcome reloads the transactions, closes the sheet first, clears the amount when the
    // payment is accepted, and in its settle step always clears the paying flag, which re-enables
    // the save button.
    Outcome outcome(this, m_sheet,
                    {.reload = {reloads::transactions},
                     .settle = [this] { setPaying(false); },
                     .accepted =
                         [this] {
                             if (m_amountEdit)
                                 m_amountEdit->clear();
                         },
                     .closeSheetFirst = true});
    // Set before the await, so a second click in the meantime returns at the m_paying check above.
    setPaying(true);
    ApiResponse<PaymentInstallment> response
        = co_await payment_service::addPaymentInstallmment(transactionId, *amount, method, date);
    co_await outcome.land(response);
}

void TransactionDetailsScreen::setPaying(bool paying)
{
    m_paying = paying;
    // The save button belongs to the sheet and may already be deleted; the null check covers that
    // case.
    if (m_saveButton)
        m_saveButton->setEnabled(!paying);
}

void TransactionDetailsScreen::setCancelling(bool cancelling)
{
    m_cancelling = cancelling;
    // Unlike the save button, the cancel button lives in the app bar for the screen's whole life,
    // so it is used without a check.
    m_cancelButton->setEnabled(!cancelling);
}

QCoro::Task<void> TransactionDetailsScreen::confirmCanceling()
{
    // A cancellation already on its way is not asked for again.
    if (m_cancelling)
        co_return;
    // The screen can be destroyed while the dialog is open; this guarded pointer shows whether it
    // still exists after the await.
    QPointer<TransactionDetailsScreen> self(this);
    ConfirmationDialog::Request request;
    request.title = u"Annuler"_s;
    request.question = u"Voulez-vous vraiment annuler cette transaction ??"_s;
    request.noColour = colours::green;
    request.yesColour = colours::orange;
    request.noLabel = u"Non"_s;
    request.yesLabel = u"Oui Annuler"_s;
    const std::optional<QString> answer = co_await ConfirmationDialog::ask(this, request);
    // Any answer other than ConfirmationDialog::yes, including an empty one, leaves the
    // transaction as it is.
    if (!self || answer != ConfirmationDialog::yes)
        co_return;
    co_await canceltransaction();
}

QCoro::Task<void> TransactionDetailsScreen::canceltransaction()
{
    // Checked again because m_cancelling may have been set while the confirmation dialog was open.
    if (m_cancelling)
        co_return;
    Outcome outcome(this,
                    {.reload = {reloads::transactions},
                     .successText = colours::black,
                     .successBackground = colours::green,
                     .settle = [this] { setCancelling(false); },
                     .done =
                         [this] {
                             // The page is popped only while it is still on top, so a page pushed
                             // over it in the meantime is not closed by mistake.
                             if (Navigator *navigator = Navigator::of(this);
                                 navigator && navigator->currentPage() == this)
                                 navigator->pop();
                         }});
    // Set before the await, so the cancel button stays disabled until the Outcome's settle step
    // runs.
    setCancelling(true);
    ApiResponse<> response = co_await transaction_service::cancelTransaction(m_transactionId);
    co_await outcome.land(response);
}
