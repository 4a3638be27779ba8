#include "domain/dashboard_figures.h"

#include "support/dates.h"
#include "support/decimal.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace dashboard {
namespace {

using decimal::amountOf;

// Whether the system's time zone never changes its clock (read once: reading the zone's rules is slow).
bool zoneWithoutClockChanges()
{
    static const bool steady = !QTimeZone::systemTimeZone().hasDaylightTime();
    return steady;
}

// What one computation has made of a text, found again from the text's buffer: a list's equal short texts share
// one buffer (codes, dates and amounts, as they were read), so most records repeat a text already worked out. The
// lists are not changed while the figures are computed, so a buffer seen again holds the same text.
template<typename Value>
class ByBuffer
{
public:
    template<typename Work>
    Value of(const QString &text, Work work)
    {
        const QChar *buffer = text.constData();
        Slot &slot = m_slots[(reinterpret_cast<std::uintptr_t>(buffer) >> 4) % m_slots.size()];
        if (slot.buffer != buffer || slot.size != text.size())
            slot = {buffer, text.size(), work(text)};
        return slot.value;
    }

private:
    struct Slot
    {
        const QChar *buffer = nullptr;
        qsizetype size = -1;
        Value value{};
    };
    std::array<Slot, 512> m_slots{};
};

class Amounts
{
public:
    double of(const OptionalText &text)
    {
        return text ? m_read.of(*text, [](const QString &amount) { return decimal::readOrZero(amount); }) : 0.0;
    }

private:
    ByBuffer<double> m_read;
};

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
    return isPendingStatus(transaction.status);
}

namespace {

enum class OrderCode : std::uint8_t { other, registered, inProgress, completed, delivered };
enum class MoneyKind : std::uint8_t { other, income, expense };

OrderCode orderCodeOf(const QString &status)
{
    if (status == u"registered")
        return OrderCode::registered;
    if (status == u"in_progress")
        return OrderCode::inProgress;
    if (status == u"completed")
        return OrderCode::completed;
    if (status == u"delivered")
        return OrderCode::delivered;
    return OrderCode::other;
}

MoneyKind moneyKindOf(const QString &type)
{
    if (type == u"income")
        return MoneyKind::income;
    if (type == u"expense")
        return MoneyKind::expense;
    return MoneyKind::other;
}

} // namespace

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
    ByBuffer<OrderCode> orderCodes;
    ByBuffer<std::optional<QDate>> days;
    for (const Order &order : orders) {
        const std::optional<QDate> day = order.deliveryDate
            ? days.of(*order.deliveryDate, [](const QString &text) { return dates::readLenient(text); })
            : std::nullopt;
        const OrderCode code = order.status ? orderCodes.of(*order.status, &orderCodeOf) : OrderCode::other;
        figures.registered += code == OrderCode::registered;
        figures.inProgress += code == OrderCode::inProgress;
        figures.completed += code == OrderCode::completed;
        figures.delivered += code == OrderCode::delivered;
        const bool closed = code == OrderCode::completed || code == OrderCode::delivered;
        // Local midnights follow the order of their days, so the moments compare as the days do.
        if (day && *day < figures.today && !closed)
            ++figures.overdue;
        if (day && code != OrderCode::delivered) {
            const int count = counter.daysTo(*day);
            if (count == 0)
                figures.dueToday.append(&order);
            else if (count >= 1 && count <= 3)
                figures.dueSoon.append(&order);
        }
        if (closed)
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

    ByBuffer<MoneyKind> kinds;
    ByBuffer<bool> pending;
    Amounts amounts;
    for (const Transaction &transaction : transactions) {
        const MoneyKind kind = transaction.type ? kinds.of(*transaction.type, &moneyKindOf) : MoneyKind::other;
        if (kind == MoneyKind::income) {
            const double paid = amounts.of(transaction.paidAmount);
            figures.cashedIn += paid;
            if (transaction.status
                && pending.of(*transaction.status, [&](const QString &) { return isPending(transaction); }))
                figures.toCollect += amounts.of(transaction.amount) - paid;
        } else if (kind == MoneyKind::expense) {
            figures.spent += amounts.of(transaction.paidAmount);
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
