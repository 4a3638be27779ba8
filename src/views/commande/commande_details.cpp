/*
 * Shows one order, looked up by id, as a scrolling column of cards with a fixed action bar at the
 * bottom. The constructor subscribes to the per-order provider's change signal, so each change of
 * the order's loading state re-runs render. render derives the money figures once through
 * OrderAmounts::of. It hands the provider state to AsyncValueView, with build as the builder for
 * the data case, and then rebuilds the bottom bar from the same order. The bottom-bar buttons pass
 * the order to the shared OrderActions sheets. The three app-bar document buttons run their output
 * coroutine through runOutput, which lets only one run at a time.
 */
#include "views/commande/commande_details.h"

#include "providers/order_provider.h"
#include "support/clock.h"
#include "support/dates.h"
#include "support/decimal.h"
#include "support/money_text.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/order_list_model.h"
#include "views/commande/order_sheet_outputs.h"
#include "views/commande/order_sheets.h"
#include "views/commande/order_status.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/avatar.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/section_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor darkAmber = QColor::fromRgba(0xFFFF8F00); // amber 800
const QColor blueGrey = shades::blueGrey;
const QColor indigo50 = shades::withOpacity(colours::indigo, 0.10);

using decimal::amountOf;

// Returns a parentless row with no margins, so nested rows line up with the card body; the caller
// must add it to a layout or set it on a widget.
QHBoxLayout *row(int spacing = 8)
{
    auto *layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Like row, but vertical and with a default spacing of 2; it is likewise parentless until the
// caller adds it.
QVBoxLayout *column(int spacing = 2)
{
    auto *layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// An unset value and an empty string both count as absent, so neither the notes card nor an item
// or status comment ever shows a blank line.
bool present(const OptionalText &text)
{
    return text && !text->isEmpty();
}

struct PaymentState
{
    QString label;
    QColor colour;
};

// An unset status is read as the empty string, so it falls through to "Aucune transaction" just as
// an unknown code does; both of those and "pending" are grey.
PaymentState paymentState(const OptionalText &status)
{
    const QString code = status.value_or(QString());
    if (code == u"paid"_s)
        return {u"Payée"_s, colours::green};
    if (code == u"partially_paid"_s)
        return {u"Partiellement payée"_s, colours::orange};
    if (code == u"unpaid"_s)
        return {u"Impayée"_s, colours::red};
    if (code == u"pending"_s)
        return {u"En attente"_s, colours::grey};
    return {u"Aucune transaction"_s, colours::grey};
}

// A line of the extra-costs card: an amber dot, the name, the amount at the right.
QWidget *buildCostRow(const QString &name, const QString &amount, QWidget *parent)
{
    // The amount is appended as given, followed by " FCFA", with no formatting here: the costs
    // card passes either the server's raw text or a wholeUnits result.
    auto *line = new QWidget(parent);
    line->setObjectName(u"costRow"_s);
    QHBoxLayout *layout = row(8);
    line->setLayout(layout);
    auto *dot = new QFrame(line);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(theme::sheet(u"QFrame { background: @amber; border-radius: 4px; }"_s));
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    layout->addWidget(labels::wrapped(name, 13, QFont::Normal, shades::grey800, line, u"costNameLabel"_s), 1);
    QLabel *value
        = labels::wrapped(amount + u" FCFA"_s, 13, QFont::DemiBold, shades::grey800, line, u"costAmountLabel"_s);
    // The amount stays on one line; only the name label, which has stretch 1, wraps when space
    // runs short.
    value->setWordWrap(false);
    layout->addWidget(value);
    return line;
}

// The accessible name is the visible text, and the minimum height of 46 gives every bottom-bar
// button the same height.
QPushButton *barButton(const QString &text, const QString &name, char16_t icon, const QColor &iconColour,
                       QWidget *parent)
{
    auto *button = new QPushButton(icons::icon(icon, iconColour), text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setMinimumHeight(46);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Without a sale transaction, only the total is read; paid, discount and payable keep the struct's
// defaults. Example: total 10000, paid 4000, discount 1000 gives remaining 5000 and progress 0.4.
// Paid 9000 with discount 1000 gives remaining 0, yet progress is only 0.9, because the discount
// counts toward the remainder but not toward progress.
OrderAmounts OrderAmounts::of(const Order &order)
{
    OrderAmounts amounts;
    amounts.total = amountOf(order.totalCost);
    if (order.saleTransaction) {
        amounts.hasSale = true;
        amounts.paid = amountOf(order.saleTransaction->paidAmount);
        amounts.discount = amountOf(order.saleTransaction->discount);
        // The Paiement button in the bottom bar is offered only when isPendingStatus accepts the
        // sale's status.
        amounts.payable = isPendingStatus(order.saleTransaction->status);
    }
    // Overpayment never yields a negative remainder: with total 10000 and paid 12000, remaining is
    // 0 and progress is clamped to 1.
    amounts.remaining = std::max(0.0, amounts.total - amounts.paid - amounts.discount);
    // A zero or negative total gives progress 0 rather than dividing by it.
    amounts.progress = amounts.total > 0 ? std::clamp(amounts.paid / amounts.total, 0.0, 1.0) : 0.0;
    return amounts;
}

// An unset value shows "-". Text that dates::readIso can parse is shown as dd/MM/yyyy, and any
// other text is returned unchanged, so a date the parser rejects is still displayed.
QString CommandeDetailsScreen::formatDate(const OptionalText &text)
{
    if (!text)
        return u"-"_s;
    const std::optional<QDate> day = dates::readIso(*text);
    return day ? day->toString(u"dd/MM/yyyy"_s) : *text;
}

// With no delivery date, the order is never late. Delivered and completed orders are never late,
// whatever their date. An unset status compares unequal to both codes, so it goes on to the date
// check.
bool CommandeDetailsScreen::isOverdue(const OptionalText &deliveryDate, const OptionalText &status,
                                      const QDateTime &now)
{
    if (!deliveryDate)
        return false;
    if (status == u"delivered"_s || status == u"completed"_s)
        return false;
    // Only the delivery date is copied into a scratch order, so the detail screen applies the same
    // lateness rule as the order list; the finished statuses are already filtered out above.
    Order order;
    order.deliveryDate = deliveryDate;
    return OrderListModel::isOverdue(order, now);
}

CommandeDetailsScreen::CommandeDetailsScreen(int orderId, QWidget *parent)
    : QWidget(parent), m_orderId(orderId), m_actions(new OrderActions(this))
{
    setObjectName(u"commandeDetailsScreen"_s);
    // The page paints its own grey100 background, which the scroll viewport and content column
    // repeat in build.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, shades::grey100);
    setPalette(page);

    m_bar = new AppBar(u"Détails de la commande"_s, this);
    m_bar->setObjectName(u"orderAppBar"_s);
    m_bar->setColours(colours::white, shades::black87);
    m_bar->addBackButton();
    // The order sheet's three outputs.
    using Output = QCoro::Task<void> (*)(QWidget *, Order);
    const struct
    {
        QString text;
        QString name;
        char16_t icon;
        Output output;
    } outputs[] = {
        {u"Imprimer"_s, u"printToolButton"_s, icons::print, &order_sheet_outputs::printCommande},
        {u"Ouvrir le PDF"_s, u"openPdfToolButton"_s, icons::pictureAsPdf, &order_sheet_outputs::shareCommande},
        {u"Enregistrer le PDF"_s, u"savePdfToolButton"_s, icons::download, &order_sheet_outputs::saveCommande},
    };
    // Each table entry becomes an auto-raised tool button in the app bar. The buttons are kept in
    // m_outputs so that render can hide them while no order data is loaded.
    for (const auto &entry : outputs) {
        auto *button = new QToolButton(m_bar);
        button->setObjectName(entry.name);
        button->setIcon(icons::icon(entry.icon, colours::indigo));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(entry.text);
        button->setAccessibleName(entry.text);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        m_bar->addActionWidget(button);
        m_outputs.append(button);
        // The function pointer is captured by value. Overlapping runs are stopped by the
        // m_outputRunning guard inside runOutput, not here.
        connect(button, &QToolButton::clicked, this, [this, output = entry.output] { runOutput(output); });
    }

    // The async view switches between the loading, red error and built-data presentations of the
    // provider state.
    m_view = new AsyncValueView(AsyncValueView::Style::redError(), this);
    m_view->setObjectName(u"orderAsyncValueView"_s);

    m_bottomBar = new QFrame(this);
    m_bottomBar->setObjectName(u"orderBottomBar"_s);
    m_bottomBar->setAutoFillBackground(true);
    QPalette white = m_bottomBar->palette();
    white.setColor(QPalette::Window, colours::white);
    m_bottomBar->setPalette(white);
    // This row starts empty; buildBottomBar clears it and refills it on every render.
    m_bottomRow = new QHBoxLayout(m_bottomBar);
    m_bottomRow->setContentsMargins(16, 10, 16, 14);
    m_bottomRow->setSpacing(12);

    // A one-pixel grey line above the bottom bar, stored so that it can be shown and hidden
    // together with the bar.
    auto *shadow = new QFrame(this);
    m_bottomShadow = shadow;
    shadow->setFixedHeight(1);
    shadow->setAutoFillBackground(true);
    QPalette line = shadow->palette();
    line.setColor(QPalette::Window, shades::grey300);
    shadow->setPalette(line);

    // The app bar is on top, and the async view takes all spare height (stretch 1), pushing the
    // shadow line and the bottom bar to the foot of the screen.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(shadow);
    layout->addWidget(m_bottomBar);

    // render is connected first and then called once, so the screen reflects the current state at
    // once instead of waiting for the first change.
    SingleOrderNotifier &holder = singleOrderProvider(orderId);
    connect(&holder, &Notifier::changed, this, &CommandeDetailsScreen::render);
    render();
}

void CommandeDetailsScreen::render()
{
    const AsyncValue<Order> &state = singleOrderProvider(m_orderId).state();
    // While loading or after an error, an empty Order stands in, so the amounts and the bottom bar
    // can still be computed; having no id, it hides the bottom bar.
    const Order empty;
    const Order &order = state.value() ? *state.value() : empty;
    const OrderAmounts amounts = OrderAmounts::of(order);
    // The builder gets the amounts computed just above, so build does not derive them a second
    // time.
    m_view->render(state, [this, &amounts](const Order &shown) { return build(shown, amounts); });
    // The document buttons only while the order value is data.
    for (QToolButton *button : std::as_const(m_outputs))
        button->setVisible(state.value() != nullptr);
    // The bottom bar is rebuilt on every render, including the loading and error states.
    buildBottomBar(order, amounts);
}

QCoro::Task<void> CommandeDetailsScreen::runOutput(QCoro::Task<void> (*output)(QWidget *, Order))
{
    const AsyncValue<Order> &state = singleOrderProvider(m_orderId).state();
    // One document at a time: a second press while one is built is ignored.
    if (!state.value() || m_outputRunning)
        co_return;
    // The QPointer records whether the screen still exists after the await; if it was destroyed
    // while the document was being produced, the flag is not touched.
    QPointer<CommandeDetailsScreen> self(this);
    m_outputRunning = true;
    // The order is copied before the await, so a provider change during the output does not alter
    // the document being produced.
    const Order order = *state.value();
    co_await output(this, order);
    if (self)
        m_outputRunning = false;
}

QWidget *CommandeDetailsScreen::build(const Order &order, const OrderAmounts &amounts)
{
    auto *scroll = new QScrollArea();
    scroll->setObjectName(u"orderScrollArea"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget();
    content->setObjectName(u"orderCardsColumn"_s);
    auto *cards = new QVBoxLayout(content);
    cards->setContentsMargins(12, 12, 12, 96);
    cards->setSpacing(12);
    cards->addWidget(buildHeaderCard(order, amounts));
    // The client card appears only when the order carries a customer.
    if (order.customer)
        cards->addWidget(buildClientCard(*order.customer));
    cards->addWidget(buildFinancialCard(order, amounts));
    cards->addWidget(buildOrderItemsCard(order));
    // The costs card needs a non-empty orderCosts list; embroidery and other costs alone never
    // make it appear, even when positive.
    if (order.orderCosts && !order.orderCosts->isEmpty())
        cards->addWidget(buildCostsCard(order));
    cards->addWidget(buildStatusTimelineCard(order));
    // The notes card is added when at least one of the two notes has non-empty text.
    if (present(order.customerNotes) || present(order.internalNotes))
        cards->addWidget(buildNotesCard(order));
    cards->addStretch(1);
    scroll->setWidget(content);
    // The viewport and content column take the page's grey100, so the cards sit on the same
    // background as the rest of the screen.
    QPalette clear = scroll->viewport()->palette();
    clear.setColor(QPalette::Window, shades::grey100);
    scroll->viewport()->setPalette(clear);
    content->setPalette(clear);
    return scroll;
}

QWidget *CommandeDetailsScreen::buildHeaderCard(const Order &order, const OrderAmounts &amounts)
{
    auto *card = new SectionCard();
    card->setObjectName(u"headerSectionCard"_s);

    QHBoxLayout *top = row(12);
    QVBoxLayout *titles = column(4);
    // A missing reference reads "Commande #-".
    titles->addWidget(labels::wrapped(u"Commande #"_s + order.ref.value_or(u"-"_s), 20, QFont::Bold, shades::black87,
                                      card, u"orderTitleLabel"_s));
    if (order.createdAt)
        titles->addWidget(labels::wrapped(u"Créée le "_s + formatDate(order.createdAt), 12, QFont::Normal,
                                          shades::grey600, card, u"createdAtLabel"_s));
    top->addLayout(titles, 1);
    const QString code = order.status.value_or(QString());
    // The chip's tint, icon and French label all come from the same status code; an unset status
    // is mapped as the empty string.
    ChipStyle style = ChipStyle::tinted(order_status::mapStatusColor(code), 0.12);
    style.icon = order_status::mapStatusIcon(code);
    style.pixelSize = 12;
    style.padding = QMargins(10, 5, 10, 5);
    style.radius = 20;
    auto *chip = new Chip(order_status::mapStatusToFr(code), style, card);
    chip->setObjectName(u"statusChip"_s);
    top->addWidget(chip, 0, Qt::AlignTop);
    card->body()->addLayout(top);

    card->body()->addWidget(section_card::divider(card));

    QHBoxLayout *figures = row(12);
    // The delivery value turns red only when isOverdue holds at the current clock time; otherwise
    // a default-constructed QColor is passed.
    const bool late = isOverdue(order.deliveryDate, order.status, clock_source::now());
    // The planned delivery date is shown as raw text, not through formatDate; an unset date shows
    // "N/A".
    figures->addWidget(section_card::keyInfo(icons::event, u"Livraison prévue"_s, order.deliveryDate.value_or(u"N/A"_s),
                                             late ? colours::red : QColor(), u"deliveryValueLabel"_s, card),
                       1);
    if (order.actualDeliveryDate)
        figures->addWidget(section_card::keyInfo(icons::done, u"Livraison effective"_s, *order.actualDeliveryDate,
                                                 colours::green, u"actualDeliveryValueLabel"_s, card),
                           1);
    const QString priority = order.priorityLevel.value_or(QString());
    // The priority label and colour come from the list model, so the detail screen and the list
    // show the same values.
    figures->addWidget(section_card::keyInfo(icons::flag, u"Priorité"_s, OrderListModel::priorityLabel(priority),
                                             OrderListModel::priorityColor(priority), u"priorityValueLabel"_s, card),
                       1);
    card->body()->addLayout(figures);

    // The total is amounts.total, taken from totalCost; the costs card does not add anything to
    // it.
    card->body()->addWidget(section_card::keyInfo(icons::payments, u"Total"_s, money_text::wholeFcfa(amounts.total),
                                                  colours::indigo, u"totalValueLabel"_s, card));
    if (order.estimatedDuration) {
        QHBoxLayout *duration = row(6);
        duration->addWidget(icons::iconLabel(icons::timer, shades::grey600, 16, card));
        duration->addWidget(
            labels::wrapped(u"Durée estimée : "_s + QString::number(*order.estimatedDuration) + u" jour(s)"_s, 12,
                            QFont::Normal, shades::grey600, card, u"durationLabel"_s),
            1);
        card->body()->addLayout(duration);
    }
    return card;
}

QWidget *CommandeDetailsScreen::buildClientCard(const Customer &customer)
{
    auto *card = new SectionCard(u"Client"_s, icons::person, shades::purple);
    card->setObjectName(u"clientSectionCard"_s);
    QHBoxLayout *line = row(12);
    AvatarStyle style;
    style.radius = 24;
    style.fill = shades::withOpacity(shades::purple, 0.12);
    style.letter = shades::purple;
    style.pixelSize = 18;
    auto *avatar = new Avatar(style, card);
    avatar->setObjectName(u"clientAvatar"_s);
    // The avatar letter is derived from the optional name by avatar::letterOf; the name line below
    // falls back to "-".
    avatar->setLetter(avatar::letterOf(customer.name));
    line->addWidget(avatar, 0, Qt::AlignTop);
    QVBoxLayout *details = column(4);
    details->addWidget(
        labels::wrapped(customer.name.value_or(u"-"_s), 15, QFont::Bold, shades::black87, card, u"clientNameLabel"_s));
    // The entries hold references to the customer's own fields, which outlive this local table. An
    // unset field is skipped, but an empty string still gets a row, unlike the notes, which use
    // present.
    const struct
    {
        const OptionalText &value;
        char16_t icon;
        QString name;
    } lines[] = {
        {customer.phone, icons::phone, u"clientPhoneLabel"_s},
        {customer.email, icons::email, u"clientEmailLabel"_s},
        {customer.address, icons::locationOn, u"clientAddressLabel"_s},
    };
    for (const auto &entry : lines) {
        if (!entry.value)
            continue;
        QHBoxLayout *detail = row(6);
        detail->addWidget(icons::iconLabel(entry.icon, shades::grey600, 14, card));
        detail->addWidget(labels::wrapped(*entry.value, 13, QFont::Normal, shades::grey600, card, entry.name), 1);
        details->addLayout(detail);
    }
    line->addLayout(details, 1);
    card->body()->addLayout(line);
    return card;
}

QWidget *CommandeDetailsScreen::buildFinancialCard(const Order &order, const OrderAmounts &amounts)
{
    auto *card = new SectionCard(u"Paiement"_s, icons::payments, colours::green);
    card->setObjectName(u"paymentSectionCard"_s);
    // With no sale transaction, the card shows only an info line and returns early, so nothing
    // below here runs without a sale.
    if (!order.saleTransaction) {
        QHBoxLayout *line = row(8);
        line->addWidget(icons::iconLabel(icons::info, shades::grey500, 18, card));
        line->addWidget(labels::wrapped(u"Aucune transaction liée à cette commande."_s, 13, QFont::Normal,
                                        shades::grey600, card, u"noTransactionLabel"_s),
                        1);
        card->body()->addLayout(line);
        return card;
    }
    const Transaction &sale = *order.saleTransaction;

    QHBoxLayout *columns = row(8);
    columns->addWidget(order_sheets::buildSheetAmount(u"Total"_s, money_text::wholeFcfa(amounts.total),
                                                      colours::darkGrey, u"saleTotalLabel"_s, card),
                       1);
    columns->addWidget(order_sheets::buildSheetAmount(u"Encaissé"_s, money_text::wholeFcfa(amounts.paid),
                                                      colours::green, u"salePaidLabel"_s, card),
                       1);
    // The remainder is orange while anything is left and turns green at exactly 0.
    columns->addWidget(order_sheets::buildSheetAmount(u"Reste"_s, money_text::wholeFcfa(amounts.remaining),
                                                      amounts.remaining > 0 ? colours::orange : colours::green,
                                                      u"saleRemainingLabel"_s, card),
                       1);
    card->body()->addLayout(columns);
    // The discount line appears only for a positive discount.
    if (amounts.discount > 0)
        card->body()->addWidget(labels::wrapped(u"Remise appliquée : "_s + money_text::wholeFcfa(amounts.discount), 12,
                                                QFont::Normal, shades::grey600, card, u"discountLabel"_s));

    const PaymentState state = paymentState(sale.status);
    // The percentage label and the bar share this colour. Progress 0.995 shows as "100%" because
    // lround rounds 99.5 up, yet the colour stays orange, since progress is still below 1.
    const QColor progressColour = amounts.progress >= 1 ? colours::green : colours::orange;
    QHBoxLayout *progressRow = row(8);
    auto *badge = new Chip(state.label, ChipStyle::tinted(state.colour, 0.12), card);
    badge->setObjectName(u"paymentStateChip"_s);
    progressRow->addWidget(badge, 0, Qt::AlignVCenter);
    progressRow->addStretch(1);
    progressRow->addWidget(labels::wrapped(QString::number(std::lround(amounts.progress * 100)) + u"%"_s, 13,
                                           QFont::Bold, progressColour, card, u"progressLabel"_s));
    card->body()->addLayout(progressRow);
    LinearProgressStyle barStyle;
    barStyle.height = 8;
    barStyle.radius = 4;
    barStyle.track = shades::grey200;
    barStyle.fill = progressColour;
    auto *bar = new LinearProgressBar(barStyle, card);
    bar->setObjectName(u"paymentProgressBar"_s);
    bar->setAccessibleName(u"Progression du paiement"_s);
    bar->setFraction(amounts.progress);
    card->body()->addWidget(bar);

    // Installments are numbered from 1 in the order the list gives them, and their count appears
    // in the heading.
    if (sale.payments && !sale.payments->isEmpty()) {
        card->body()->addWidget(section_card::divider(card));
        card->body()->addWidget(labels::wrapped(u"Versements ("_s + QString::number(sale.payments->size()) + u")"_s, 13,
                                                QFont::DemiBold, shades::grey800, card, u"installmentsTitleLabel"_s));
        int position = 0;
        for (const PaymentInstallment &payment : *sale.payments) {
            ++position;
            auto *entry = new QWidget(card);
            entry->setObjectName(u"installmentRow"_s);
            QHBoxLayout *line = row(8);
            entry->setLayout(line);
            ChipStyle number = ChipStyle::tinted(colours::green, 0.15);
            number.radius = 11;
            number.padding = QMargins(7, 3, 7, 3);
            auto *circle = new Chip(QString::number(position), number, entry);
            circle->setObjectName(u"installmentPositionChip"_s);
            line->addWidget(circle, 0, Qt::AlignVCenter);
            // The payment date is shown as received, not through formatDate.
            line->addWidget(labels::wrapped(payment.paymentDate.value_or(u"-"_s), 13, QFont::Normal, shades::grey800,
                                            entry, u"installmentDateLabel"_s));
            // The method chip is added only when a payment method is set.
            if (payment.paymentMethod) {
                auto *method
                    = new Chip(*payment.paymentMethod, ChipStyle::solid(shades::grey700, shades::grey200), entry);
                method->setObjectName(u"installmentMethodChip"_s);
                line->addWidget(method, 0, Qt::AlignVCenter);
            }
            line->addStretch(1);
            // Unlike the item figures, each installment amount is parsed with amountOf and
            // reformatted as whole FCFA.
            QLabel *paid = labels::wrapped(money_text::wholeFcfa(amountOf(payment.amountPaid)), 13, QFont::Bold,
                                           colours::green, entry, u"installmentAmountLabel"_s);
            paid->setWordWrap(false);
            line->addWidget(paid);
            card->body()->addWidget(entry);
        }
    }
    return card;
}

QWidget *CommandeDetailsScreen::buildOrderItemsCard(const Order &order)
{
    const QList<OrderItem> items = order.orderItems.value_or(QList<OrderItem>());
    // The title carries the item count, and shows "Articles (0)" when there are none.
    auto *card
        = new SectionCard(u"Articles ("_s + QString::number(items.size()) + u")"_s, icons::checkroom, colours::indigo);
    card->setObjectName(u"itemsSectionCard"_s);
    if (items.isEmpty()) {
        card->body()->addWidget(
            labels::wrapped(u"Aucun article."_s, 13, QFont::Normal, shades::grey600, card, u"noItemsLabel"_s));
        return card;
    }
    // A missing quantity, unit price or subtotal is displayed as the literal word null.
    const QString null = u"null"_s;
    for (const OrderItem &item : items) {
        auto *entry = new QWidget(card);
        entry->setObjectName(u"itemRow"_s);
        QHBoxLayout *line = row(12);
        entry->setLayout(line);
        line->addWidget(new IconBadge(icons::checkroom, 20, colours::indigo, indigo50, 40, 10, entry), 0, Qt::AlignTop);
        QVBoxLayout *texts = column(2);
        texts->addWidget(labels::wrapped(item.name.value_or(u"Modèle"_s), 14, QFont::DemiBold, shades::black87, entry,
                                         u"itemNameLabel"_s));
        // The quantity and unit price are shown as the server's text, not reformatted, and are
        // joined with a bullet separator.
        texts->addWidget(labels::wrapped(u"Qté : "_s + item.quantity.value_or(null) + u"  •  "_s
                                             + item.unitPrice.value_or(null) + u" FCFA/u"_s,
                                         12, QFont::Normal, shades::grey600, entry, u"itemDetailLabel"_s));
        if (present(item.description))
            texts->addWidget(labels::wrapped(*item.description, 11, QFont::Normal, shades::grey500, entry,
                                             u"itemDescriptionLabel"_s));
        line->addLayout(texts, 1);
        QLabel *subtotal = labels::wrapped(item.subtotal.value_or(null) + u" FCFA"_s, 14, QFont::Bold, shades::black87,
                                           entry, u"itemSubtotalLabel"_s);
        subtotal->setWordWrap(false);
        line->addWidget(subtotal, 0, Qt::AlignTop);
        card->body()->addWidget(entry);
    }
    return card;
}

QWidget *CommandeDetailsScreen::buildCostsCard(const Order &order)
{
    auto *card = new SectionCard(u"Coûts additionnels"_s, icons::payments, darkAmber);
    card->setObjectName(u"costsSectionCard"_s);
    // The dereference relies on the caller: build only calls this method when orderCosts holds a
    // non-empty list. A missing type reads "Coût" and a missing amount reads "0".
    for (const OrderCost &cost : *order.orderCosts)
        card->body()->addWidget(buildCostRow(cost.type.value_or(u"Coût"_s), cost.amount.value_or(u"0"_s), card));
    // Embroidery and other costs are parsed, and each gets a row only when it is positive,
    // formatted with wholeUnits.
    const double embroidery = amountOf(order.embroideryCost);
    if (embroidery > 0)
        card->body()->addWidget(buildCostRow(u"Broderie"_s, money_text::wholeUnits(embroidery), card));
    const double other = amountOf(order.otherCost);
    if (other > 0)
        card->body()->addWidget(buildCostRow(u"Autres frais"_s, money_text::wholeUnits(other), card));
    return card;
}

QWidget *CommandeDetailsScreen::buildStatusTimelineCard(const Order &order)
{
    auto *card = new SectionCard(u"Suivi des statuts"_s, icons::timeline, colours::teal);
    card->setObjectName(u"timelineSectionCard"_s);
    const QList<OrderStatut> entries = order.orderStatuts.value_or(QList<OrderStatut>());
    if (entries.isEmpty()) {
        card->body()->addWidget(labels::wrapped(u"Aucun statut enregistré."_s, 13, QFont::Normal, shades::grey600, card,
                                                u"noStatusLabel"_s));
        return card;
    }
    QVBoxLayout *timeline = column(0);
    // Entries are drawn in list order, each with an icon badge on a left rail and its texts on the
    // right.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const OrderStatut &entry = entries.at(i);
        const QString code = entry.toStatus.value_or(QString());
        const QColor colour = order_status::mapStatusColor(code);
        auto *step = new QWidget(card);
        step->setObjectName(u"statusEntry"_s);
        QHBoxLayout *line = row(12);
        step->setLayout(line);

        QVBoxLayout *rail = column(0);
        auto *badge = new IconBadge(order_status::mapStatusIcon(code), 16, colour, shades::withOpacity(colour, 0.15),
                                    32, -1, step);
        badge->setObjectName(u"statusEntryBadge"_s);
        rail->addWidget(badge, 0, Qt::AlignHCenter);
        // A connector line follows every entry except the last. With three entries, lines follow
        // the first and second, and a stretch fills the third entry's rail instead.
        if (i + 1 < entries.size()) {
            auto *joint = new QFrame(step);
            joint->setObjectName(u"statusEntryLine"_s);
            joint->setFixedWidth(2);
            joint->setMinimumHeight(18);
            joint->setAutoFillBackground(true);
            QPalette grey = joint->palette();
            grey.setColor(QPalette::Window, shades::grey300);
            joint->setPalette(grey);
            rail->addWidget(joint, 1, Qt::AlignHCenter);
        } else {
            rail->addStretch(1);
        }
        line->addLayout(rail);

        QVBoxLayout *texts = column(2);
        texts->addWidget(labels::wrapped(order_status::mapStatusToFr(code), 14, QFont::DemiBold, colour, step,
                                         u"statusEntryLabel"_s));
        if (present(entry.comment))
            texts->addWidget(labels::wrapped(*entry.comment, 12, QFont::Normal, shades::grey600, step,
                                             u"statusEntryCommentLabel"_s));
        if (entry.createdAt)
            texts->addWidget(labels::wrapped(formatDate(entry.createdAt), 11, QFont::Normal, shades::grey500, step,
                                             u"statusEntryDateLabel"_s));
        // The gap of 12 below each entry's texts matches the connector; the last entry gets none.
        texts->addSpacing(i + 1 < entries.size() ? 12 : 0);
        line->addLayout(texts, 1);
        timeline->addWidget(step);
    }
    card->body()->addLayout(timeline);
    return card;
}

QWidget *CommandeDetailsScreen::buildNotesCard(const Order &order)
{
    auto *card = new SectionCard(u"Notes"_s, icons::notes, blueGrey);
    card->setObjectName(u"notesSectionCard"_s);
    const struct
    {
        const OptionalText &text;
        QString heading;
        QString name;
    } notes[] = {
        {order.customerNotes, u"Client"_s, u"customerNotesLabel"_s},
        {order.internalNotes, u"Interne"_s, u"internalNotesLabel"_s},
    };
    // The customer note comes first and the internal note second; each present note adds a small
    // unnamed heading and then its text.
    for (const auto &note : notes) {
        if (!present(note.text))
            continue;
        card->body()->addWidget(labels::wrapped(note.heading, 12, QFont::DemiBold, shades::grey700, card));
        card->body()->addWidget(labels::wrapped(*note.text, 13, QFont::Normal, shades::grey800, card, note.name));
    }
    return card;
}

void CommandeDetailsScreen::buildBottomBar(const Order &order, const OrderAmounts &amounts)
{
    // The previous render's buttons are hidden at once and deleted later through deleteLater,
    // which leaves their destruction to the event loop; every layout item is deleted straight
    // away.
    while (QLayoutItem *item = m_bottomRow->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    // The empty order (the list reloading or failed, or an id it lacks) offers no action: nothing is ever sent for
    // an order without id.
    m_bottomBar->setVisible(order.id.has_value());
    m_bottomShadow->setVisible(order.id.has_value());
    if (!order.id)
        return;

    // The status button is offered for every order that has an id.
    QPushButton *status
        = barButton(u"Changer statut"_s, u"changeStatusPushButton"_s, icons::swapHoriz, colours::indigo, m_bottomBar);
    status->setStyleSheet(theme::sheet(u"QPushButton { background: white; color: @indigo; border: 1.5px solid @indigo;"
                                       " border-radius: 12px; padding: 0 12px; font-weight: 600; }"_s));
    // The order is captured by value, so the sheet receives the order as it was at this render;
    // the next render replaces the button.
    connect(status, &QPushButton::clicked, this, [this, order] { m_actions->openStatusBottomSheet(order); });
    m_bottomRow->addWidget(status, 1);

    // Without a sale, Encaisser opens the sheet that creates a transaction. With a payable sale,
    // Paiement opens the payment sheet. A sale that is not payable leaves only the status button.
    if (!amounts.hasSale) {
        QPushButton *collect
            = barButton(u"Encaisser"_s, u"collectPushButton"_s, icons::add, colours::black, m_bottomBar);
        collect->setStyleSheet(theme::sheet(u"QPushButton { background: @amber; color: black; border: none;"
                                            " border-radius: 12px; padding: 0 12px; font-weight: 600; }"_s));
        connect(collect, &QPushButton::clicked, this, [this, order] { m_actions->openCreateTransactionSheet(order); });
        m_bottomRow->addWidget(collect, 1);
    } else if (amounts.payable) {
        // The label carries the remaining amount in whole units followed by " F", so it reflects
        // the same remainder that the payment card shows.
        QPushButton *pay = barButton(u"Paiement ("_s + money_text::wholeUnits(amounts.remaining) + u" F)"_s,
                                     u"paymentPushButton"_s, icons::payments, colours::white, m_bottomBar);
        pay->setStyleSheet(theme::sheet(u"QPushButton { background: @indigo; color: white; border: none;"
                                        " border-radius: 12px; padding: 0 12px; font-weight: 600; }"_s));
        connect(pay, &QPushButton::clicked, this, [this, order] { m_actions->openPaymentBottomSheet(order); });
        m_bottomRow->addWidget(pay, 1);
    }
}
