#include "support/dashboard_figures.h"

#include "support/dates.h"
#include "support/decimal.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dashboard {
namespace {

bool hasStatus(const std::optional<QString> &status, QStringView code)
{
    return status && *status == code;
}

bool isClosed(const Order &order)
{
    return hasStatus(order.status, u"completed") || hasStatus(order.status, u"delivered");
}

double amountOf(const std::optional<QString> &text)
{
    return text ? decimal::readOrZero(*text) : 0.0;
}

// Whether the system's time zone never changes its clock (read once: reading the zone's rules is slow).
bool zoneWithoutClockChanges()
{
    static const bool steady = !QTimeZone::systemTimeZone().hasDaylightTime();
    return steady;
}

// Whole days from today to a day, as the span between their local midnights; orders share few distinct days, and
// finding a local midnight is the costly part, so each is found once.
class DayCounter
{
public:
    explicit DayCounter(QDate today) : m_today(today), m_steadyClock(zoneWithoutClockChanges()) { }
    int daysTo(QDate day)
    {
        // Without clock changes every day lasts 24 hours.
        if (m_steadyClock)
            return int(m_today.daysTo(day));
        auto found = m_days.constFind(day);
        if (found != m_days.cend())
            return *found;
        const int days = dates::daysBetween(m_today, day);
        m_days.insert(day, days);
        return days;
    }

private:
    QDate m_today;
    bool m_steadyClock;
    QHash<QDate, int> m_days;
};

} // namespace

std::optional<QDate> deliveryDay(const Order &order)
{
    if (!order.deliveryDate)
        return std::nullopt;
    return dates::readLenient(*order.deliveryDate);
}

bool isPending(const Transaction &transaction)
{
    return hasStatus(transaction.status, u"pending") || hasStatus(transaction.status, u"unpaid")
        || hasStatus(transaction.status, u"partially_paid");
}

DashboardFigures compute(const QList<Order> &orders, const QList<Transaction> &transactions, const QDateTime &now)
{
    DashboardFigures figures;
    figures.today = now.date();
    DayCounter counter(figures.today);

    // The three most urgent open orders, as a stable sort by delivery day (undated last, no tie-break) would put
    // them first, found in one pass.
    struct Open
    {
        const Order *order = nullptr;
        std::optional<QDate> day;
    };
    const auto before = [](const Open &a, const Open &b) {
        if (!a.day || !b.day)
            return a.day.has_value() && !b.day.has_value();
        return *a.day < *b.day;
    };
    std::array<Open, 3> urgent;
    std::size_t urgentCount = 0;
    for (const Order &order : orders) {
        const std::optional<QDate> day = deliveryDay(order);
        figures.registered += hasStatus(order.status, u"registered");
        figures.inProgress += hasStatus(order.status, u"in_progress");
        figures.completed += hasStatus(order.status, u"completed");
        figures.delivered += hasStatus(order.status, u"delivered");
        // Local midnights follow the order of their days, so the moments compare as the days do.
        if (day && *day < figures.today && !isClosed(order))
            ++figures.overdue;
        if (day && !hasStatus(order.status, u"delivered")) {
            const int days = counter.daysTo(*day);
            if (days == 0)
                figures.dueToday.append(&order);
            else if (days >= 1 && days <= 3)
                figures.dueSoon.append(&order);
        }
        if (isClosed(order))
            continue;
        // After every earlier order that is not later than it.
        const Open candidate{&order, day};
        std::size_t place = urgentCount;
        while (place > 0 && before(candidate, urgent[place - 1]))
            --place;
        if (place >= urgent.size())
            continue;
        for (std::size_t i = std::min(urgentCount, urgent.size() - 1); i > place; --i)
            urgent[i] = urgent[i - 1];
        urgent[place] = candidate;
        urgentCount = std::min(urgentCount + 1, urgent.size());
    }
    for (std::size_t i = 0; i < urgentCount; ++i)
        figures.urgent.append(urgent[i].order);
    figures.orderCount = int(orders.size());
    figures.rate = orders.isEmpty()
        ? u"0"_s
        : QString::number(std::round(double(figures.inProgress) / double(orders.size()) * 100.0), 'f', 0);

    for (const Transaction &transaction : transactions) {
        if (hasStatus(transaction.type, u"income")) {
            figures.cashedIn += amountOf(transaction.paidAmount);
            if (isPending(transaction))
                figures.toCollect += amountOf(transaction.amount) - amountOf(transaction.paidAmount);
        } else if (hasStatus(transaction.type, u"expense")) {
            figures.spent += amountOf(transaction.paidAmount);
        }
    }
    figures.balance = figures.cashedIn - figures.spent;
    return figures;
}

UrgentCardFigures urgentCard(const Order &order, QDate today)
{
    UrgentCardFigures card;
    if (const std::optional<QDate> day = deliveryDay(order)) {
        card.overdue = *day < today;
        card.dayCount = dates::daysBetween(today, *day);
        card.dueToday = *card.dayCount == 0;
    }
    card.total = amountOf(order.totalCost);
    if (order.saleTransaction)
        card.paid = amountOf(order.saleTransaction->paidAmount);
    card.progress = card.total > 0 ? std::clamp(card.paid / card.total, 0.0, 1.0) : 0.0;
    return card;
}

} // namespace dashboard
