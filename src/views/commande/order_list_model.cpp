/*
 * Turns the provider's orders into the rows of the orders list. Each list's statuses are lowered
 * once and shared through MadePerList. The filter keeps the indexes of orders whose lowered status
 * equals the chosen filter's backend code. Each row's OrderCard is made on first request and
 * cached per source order. Lateness is judged against one moment that judgeNow takes at each new
 * list or filter, and a cached card's overdue flag is refreshed only when that judgement number
 * has changed; setOrders and setFilter reset the model around these steps.
 */
#include "views/commande/order_list_model.h"

#include "providers/order_provider.h"
#include "support/clock.h"
#include "support/dates.h"
#include "support/decimal.h"
#include "support/made_per_list.h"
#include "support/money_text.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/commande/order_status.h"
#include "views/widgets/avatar.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The filter labels under which no order is shown as late.
const QString delivered = u"Livrée"_s;
const QString completed = u"Terminée"_s;

using decimal::amountOf;

double totalOf(const Order &order)
{
    return amountOf(order.totalCost);
}

double paidOf(const Order &order)
{
    // Without a sale transaction nothing counts as paid.
    return order.saleTransaction ? amountOf(order.saleTransaction->paidAmount) : 0.0;
}

// The moment of a delivery date: "dd/MM/yyyy" at local midnight; else an ISO-8601 date (local midnight) or date
// and time (a zone or an offset makes it a universal time).
std::optional<QDateTime> deliveryMoment(const OptionalText &text)
{
    if (!text)
        return std::nullopt;
    // dd/MM/yyyy is tried before ISO-8601.
    if (const std::optional<QDate> day = dates::readDayMonthYear(*text))
        return dates::midnight(*day);
    const std::optional<QDate> day = dates::readIso(*text);
    if (!day)
        return std::nullopt;
    QString iso = *text;
    // A space between date and time is turned into 'T', so the ISO reader takes "yyyy-MM-dd HH:mm"
    // too.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    const QDateTime exact = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (exact.isValid())
        return exact;
    // Fields beyond their range, which the toolkit refuses: the day they roll over to.
    return dates::midnight(*day);
}

QString counted(int count, const QString &word)
{
    // Plural from 2 up: "1 pièce", "3 pièces".
    return QString::number(count) + u' ' + word + (count >= 2 ? u"s"_s : QString());
}

} // namespace

QString OrderCard::accessibleText() const
{
    // The name comes first and the parts are joined with ", ", in the order the card paints them.
    QStringList parts{customerName};
    if (reference)
        parts.append(u"Réf : "_s + *reference);
    if (priority)
        parts.append(priority->label);
    parts.append(u"Livraison : "_s + delivery);
    if (!pieces.isEmpty())
        parts.append(u"Articles : "_s + pieces);
    parts.append(u"Paiement : "_s + paymentLabel);
    if (hasSale) {
        parts.append(paidText + ofTotalText);
        parts.append(remainingText);
    } else {
        parts.append(totalText);
        parts.append(u"Pas de transaction"_s);
    }
    if (overdue)
        parts.append(u"Date de livraison dépassée"_s);
    return parts.join(u", "_s);
}

const std::array<std::pair<QString, QString>, 5> &OrderListModel::statusFilters()
{
    // The statuses an order can be moved to, but "Annulée", which comes last.
    static const std::array<std::pair<QString, QString>, 5> filters = [] {
        std::array<std::pair<QString, QString>, 5> all;
        const QStringList &labels = order_status::statusLabels();
        // Labels and backend codes are paired by position: the first five labels of
        // statusLabels(), each with its backend code, made once at the first call.
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = {labels.at(qsizetype(i)), order_status::mapStatusToBackend(labels.at(qsizetype(i)))};
        return all;
    }();
    return filters;
}

struct OrderListModel::Statuses
{
    QList<Order> orders; // what they were made from, kept so that the list stays where it is
    // One lowered status per order, at the same index; an absent status counts as empty text.
    std::vector<QString> lowered;

    const QList<Order> &list() const { return orders; }

    static std::shared_ptr<const Statuses> of(const QList<Order> &orders)
    {
        auto made = std::make_shared<Statuses>();
        made->orders = orders;
        made->lowered.reserve(std::size_t(orders.size()));
        for (const Order &order : orders)
            made->lowered.push_back(order.status.value_or(QString()).toLower());
        return made;
    }

    // A single slot for the whole program, used by prepareStatuses and by every model.
    static MadePerList<Order, Statuses> &slot()
    {
        static MadePerList<Order, Statuses> made;
        return made;
    }
};

void OrderListModel::prepareStatuses(const QList<Order> *orders)
{
    Statuses::slot().prepare(orders, &Statuses::of);
}

namespace {
// The order list's statuses are lowered once per list, on a worker thread as it arrives, not at each visit of the
// orders tab.
[[maybe_unused]] const bool statusesPrepared = OrderNotifier::prepareEach(&OrderListModel::prepareStatuses);
} // namespace

OrderListModel::OrderListModel(QObject *parent)
    : QAbstractListModel(parent), m_filter(statusFilters().front().first), m_code(statusFilters().front().second)
{
}

OrderListModel::~OrderListModel()
{
    // The model's own hold goes first, so releaseUnheld can drop the statuses when nothing else
    // keeps them.
    m_statuses.reset();
    Statuses::slot().releaseUnheld(); // kept only while the holder keeps their list
}

bool OrderListModel::isOverdue(const Order &order, const QDateTime &now)
{
    // Only the date is compared here; overdueAt also weighs the filter.
    const std::optional<QDateTime> moment = deliveryMoment(order.deliveryDate);
    return moment && *moment < now;
}

double OrderListModel::getPaymentProgress(const Order &order)
{
    const double total = totalOf(order);
    // Clamped: a payment above the total gives 1, and a total of 0 gives 0 rather than a division
    // by zero. E.g. 15000 paid of 20000 gives 0.75.
    return total > 0 ? std::clamp(paidOf(order) / total, 0.0, 1.0) : 0.0;
}

double OrderListModel::getRemainingAmount(const Order &order)
{
    // Never negative, so an overpaid order leaves 0; any discount is not subtracted here.
    return std::max(0.0, totalOf(order) - paidOf(order));
}

// Unknown levels give "-" here and grey in priorityColor; the two functions check the same three
// codes.
QString OrderListModel::priorityLabel(const QString &priorityLevel)
{
    if (priorityLevel == u"high"_s)
        return u"Haute"_s;
    if (priorityLevel == u"medium"_s)
        return u"Moyenne"_s;
    if (priorityLevel == u"low"_s)
        return u"Basse"_s;
    return u"-"_s;
}

QColor OrderListModel::priorityColor(const QString &priorityLevel)
{
    if (priorityLevel == u"high"_s)
        return colours::red;
    if (priorityLevel == u"medium"_s)
        return colours::orange;
    if (priorityLevel == u"low"_s)
        return colours::green;
    return colours::grey;
}

QString OrderListModel::paymentStatusLabel(const OptionalText &status)
{
    const QString code = status.value_or(QString());
    if (code == u"paid"_s)
        return u"Payée"_s;
    if (code == u"partially_paid"_s)
        return u"Partielle"_s;
    if (code == u"unpaid"_s)
        return u"Impayée"_s;
    if (code == u"pending"_s)
        return u"En attente"_s;
    // A missing sale or any other code reads "Aucun paiement". "pending" has its own label, but
    // its icon and colour are the default ones.
    return u"Aucun paiement"_s;
}

char16_t OrderListModel::paymentStatusIcon(const OptionalText &status)
{
    const QString code = status.value_or(QString());
    if (code == u"paid"_s)
        return icons::checkCircle;
    if (code == u"partially_paid"_s)
        return icons::timelapse;
    if (code == u"unpaid"_s)
        return icons::highlightOff;
    return icons::radioButtonUnchecked;
}

QColor OrderListModel::paymentStatusColor(const OptionalText &status)
{
    const QString code = status.value_or(QString());
    if (code == u"paid"_s)
        return colours::green;
    if (code == u"partially_paid"_s)
        return colours::orange;
    if (code == u"unpaid"_s)
        return colours::red;
    return colours::grey;
}

OrderCard OrderListModel::cardOf(const Order &order)
{
    OrderCard card;
    // A missing customer or name shows "Client inconnu", and the avatar letter comes from that
    // text.
    card.customerName = order.customer && order.customer->name ? *order.customer->name : u"Client inconnu"_s;
    card.letter = avatar::letterOf(card.customerName);
    card.reference = order.ref;
    if (order.priorityLevel)
        card.priority = OrderCard::Tag{priorityLabel(*order.priorityLevel), priorityColor(*order.priorityLevel)};
    card.delivery = order.deliveryDate.value_or(u"N/A"_s);
    if (order.orderItems && !order.orderItems->isEmpty())
        card.pieces = counted(int(order.orderItems->size()), u"pièce"_s);
    const OptionalText paymentStatus = order.saleTransaction ? order.saleTransaction->status : OptionalText();
    card.paymentLabel = paymentStatusLabel(paymentStatus);
    card.paymentIcon = paymentStatusIcon(paymentStatus);
    card.paymentColour = paymentStatusColor(paymentStatus);
    card.hasSale = order.saleTransaction.has_value();
    card.total = totalOf(order);
    card.paid = paidOf(order);
    card.remaining = getRemainingAmount(order);
    card.progress = getPaymentProgress(order);
    card.totalText = u"Total : "_s + money_text::wholeFcfa(card.total);
    card.paidText = money_text::wholeFcfa(card.paid);
    card.ofTotalText = u" / "_s + money_text::wholeFcfa(card.total);
    // "Soldée" once nothing remains of total − paid, so an overpaid order is "Soldée" as well.
    card.remainingText = card.remaining > 0 ? u"Reste : "_s + money_text::wholeFcfa(card.remaining) : u"Soldée"_s;
    // Green only once the payment covers the total.
    card.progressColour = card.progress >= 1 ? colours::green : colours::orange;
    return card;
}

void OrderListModel::setOrders(const QList<Order> &orders)
{
    beginResetModel();
    m_orders = orders;
    m_statuses.reset(); // what was made of another list goes before this one's is
    m_statuses = Statuses::slot().of(m_orders, &Statuses::of);
    // Cards and delivery readings are emptied, then given one empty slot per order, filled on
    // demand by cardAt and deliveryOf.
    m_cards.clear();
    m_cards.resize(std::size_t(m_orders.size()));
    m_deliveries.clear();
    m_deliveries.resize(std::size_t(m_orders.size()));
    applyFilter();
    // A fresh moment is taken, so every cached card's overdue flag is judged again the next time
    // it is read.
    judgeNow();
    endResetModel();
}

void OrderListModel::setFilter(const QString &label)
{
    // The same label or an unknown one changes nothing and sends no reset.
    if (label == m_filter)
        return;
    const auto &filters = statusFilters();
    const auto found
        = std::find_if(filters.begin(), filters.end(), [&](const auto &entry) { return entry.first == label; });
    if (found == filters.end())
        return;
    beginResetModel();
    m_filter = found->first;
    m_code = found->second;
    applyFilter();
    judgeNow();
    endResetModel();
}

void OrderListModel::applyFilter()
{
    m_shown.clear();
    static const std::vector<QString> none;
    // Before any list has been set there are no statuses, hence no rows.
    const std::vector<QString> &statuses = m_statuses ? m_statuses->lowered : none;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        // An exact match between the filter's backend code and the lowered status.
        if (statuses[i] == m_code)
            m_shown.push_back(int(i));
    }
}

void OrderListModel::judgeNow()
{
    // Now is read once and kept three ways: epoch milliseconds, today's Julian day in local time,
    // and whether today's local midnight has passed.
    const QDateTime now = clock_source::now();
    m_now = now.toMSecsSinceEpoch();
    const QDate today = now.toLocalTime().date();
    m_today = today.toJulianDay();
    // False only when now is exactly local midnight, so a day-only delivery date of today is late
    // from the next millisecond on.
    m_todayBegun = dates::midnight(today).toMSecsSinceEpoch() < m_now;
    // The counter tells cached cards that their overdue flag is stale.
    ++m_judgement;
}

bool OrderListModel::lateShown() const
{
    // Compares the filter's label, not the backend code.
    return m_filter != delivered && m_filter != completed;
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    // Rows outside the filtered range give no data.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cardAt(index.row()).customerName;
    case Qt::AccessibleTextRole:
        return cardAt(index.row()).accessibleText();
    default:
        return {};
    }
}

const Order &OrderListModel::orderAt(int row) const
{
    // A row is a position in m_shown, mapped back to the order's index in the full list.
    return m_orders.at(m_shown.at(std::size_t(row)));
}

const std::optional<OrderListModel::Delivery> &OrderListModel::deliveryOf(std::size_t source) const
{
    // Two levels of optional: the outer one says whether the date has been read, the inner one
    // whether it gave a moment, so an unreadable date is read only once.
    std::optional<std::optional<Delivery>> &delivery = m_deliveries[source];
    if (!delivery) {
        const OptionalText &text = m_orders.at(qsizetype(source)).deliveryDate;
        // A dd/MM/yyyy date keeps only its day, compared with today by Julian day; any other
        // readable form keeps its exact milliseconds.
        if (const std::optional<QDate> day = text ? dates::readDayMonthYear(*text) : std::nullopt)
            delivery = std::optional(Delivery{day->toJulianDay(), true});
        else if (const std::optional<QDateTime> moment = deliveryMoment(text))
            delivery = std::optional(Delivery{moment->toMSecsSinceEpoch(), false});
        else
            delivery = std::optional<Delivery>();
    }
    return *delivery;
}

bool OrderListModel::overdueAt(int row) const
{
    // Under "Livrée" or "Terminée" no card is late, whatever its date.
    if (!lateShown())
        return false;
    const std::optional<Delivery> &delivery = deliveryOf(std::size_t(m_shown.at(std::size_t(row))));
    if (!delivery)
        return false;
    // A day's midnight lies before now when the day is past, or is today once today has begun.
    if (delivery->day)
        return delivery->value < m_today || (delivery->value == m_today && m_todayBegun);
    // A dated moment is late when it lies before the moment judgeNow took.
    return delivery->value < m_now;
}

const OrderCard &OrderListModel::cardAt(int row) const
{
    const std::size_t source = std::size_t(m_shown.at(std::size_t(row)));
    // Cached per source order, not per row, so a card made under one filter is reused under
    // another.
    std::unique_ptr<Cached> &cached = m_cards[source];
    if (!cached)
        cached = std::make_unique<Cached>(Cached{cardOf(m_orders.at(qsizetype(source)))});
    // Only the overdue flag depends on the clock and the filter. It is refreshed once judgeNow has
    // run again, and the rest of the card is kept.
    if (cached->judged != m_judgement) {
        cached->card.overdue = overdueAt(row);
        cached->judged = m_judgement;
    }
    return cached->card;
}
