// The dashboard's figures over 10,000 orders and 50,000 transactions (target: 4 ms), beside the routine they
// replace, kept here as the floor to compare with.

#include "answer_generator.h"
#include "domain/dashboard_figures.h"
#include "models/json_reading.h"
#include "models/order.h"
#include "support/dates.h"
#include "support/decimal.h"

#include <QHash>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

template<typename Record>
QList<Record> decode(const std::string &answer, std::string_view key)
{
    return json::readListAnswer<Record>(answer, key);
}

struct Lists
{
    QList<Order> orders = decode<Order>(benchdata::ordersAnswer(10'000), "orders");
    QList<Transaction> transactions = decode<Transaction>(benchdata::transactionsAnswer(50'000), "transactions");
};

// Decoded on the first call and kept for the program's life, so parsing the 10,000 orders and
// 50,000 transactions happens before the first timed iteration.
const Lists &lists()
{
    static const Lists held;
    return held;
}

// The figures as they were computed before: every open order sorted to find the three most urgent, every code
// compared as text and every amount and date read again for each record.
namespace previous {

bool hasStatus(const OptionalText &status, QStringView code)
{
    // An absent status matches no code.
    return status && *status == code;
}

bool isClosed(const Order &order)
{
    return hasStatus(order.status, u"completed") || hasStatus(order.status, u"delivered");
}

double amountOf(const OptionalText &text)
{
    return text ? decimal::readOrZero(*text) : 0.0;
}

// When the system zone has no daylight saving, the calendar difference is used directly; otherwise
// each distinct date is computed once with dates::daysBetween and cached in days for the rest of
// the call. steady is decided once per process.
int daysTo(QDate today, QDate day, QHash<QDate, int> &days)
{
    static const bool steady = !QTimeZone::systemTimeZone().hasDaylightTime();
    if (steady)
        return int(today.daysTo(day));
    auto found = days.constFind(day);
    if (found != days.cend())
        return *found;
    return *days.insert(day, dates::daysBetween(today, day));
}

DashboardFigures compute(const QList<Order> &orders, const QList<Transaction> &transactions, const QDateTime &now)
{
    DashboardFigures figures;
    figures.today = now.date();
    QHash<QDate, int> days;
    struct Open
    {
        const Order *order;
        std::optional<QDate> day;
    };
    QList<Open> open;
    for (const Order &order : orders) {
        const std::optional<QDate> day = dashboard::deliveryDay(order);
        figures.registered += hasStatus(order.status, u"registered");
        figures.inProgress += hasStatus(order.status, u"in_progress");
        figures.completed += hasStatus(order.status, u"completed");
        figures.delivered += hasStatus(order.status, u"delivered");
        // Overdue means a delivery day strictly before today on an order neither completed nor
        // delivered; orders without a day never count.
        if (day && *day < figures.today && !isClosed(order))
            ++figures.overdue;
        // Completed orders still count here, only delivered ones are left out; 0 days means due
        // today, 1 to 3 due soon, past or later days neither.
        if (day && !hasStatus(order.status, u"delivered")) {
            const int count = daysTo(figures.today, *day, days);
            if (count == 0)
                figures.dueToday.append(&order);
            else if (count >= 1 && count <= 3)
                figures.dueSoon.append(&order);
        }
        if (!isClosed(order))
            open.append({&order, day});
    }
    figures.orderCount = int(orders.size());
    // The share in progress as a rounded percentage, 250 of 1000 giving "25"; an empty list gives
    // "0" instead of dividing by zero.
    figures.rate = orders.isEmpty()
        ? u"0"_s
        : QString::number(std::round(double(figures.inProgress) / double(orders.size()) * 100.0), 'f', 0);
    // Dated orders come before undated ones and earlier days first; the stable sort keeps list
    // order among equal days and among undated orders, so the three chosen are deterministic.
    std::stable_sort(open.begin(), open.end(), [](const Open &a, const Open &b) {
        if (!a.day || !b.day)
            return a.day.has_value() && !b.day.has_value();
        return *a.day < *b.day;
    });
    for (qsizetype i = 0; i < std::min<qsizetype>(3, open.size()); ++i)
        figures.urgent.append(open[i].order);
    // Income adds its paid amount, and pending income also adds its unpaid rest: amount 15000 with
    // 7500 paid adds 7500 to collect. Types other than income and expense are skipped.
    for (const Transaction &transaction : transactions) {
        if (hasStatus(transaction.type, u"income")) {
            figures.cashedIn += amountOf(transaction.paidAmount);
            if (dashboard::isPending(transaction))
                figures.toCollect += amountOf(transaction.amount) - amountOf(transaction.paidAmount);
        } else if (hasStatus(transaction.type, u"expense")) {
            figures.spent += amountOf(transaction.paidAmount);
        }
    }
    figures.balance = figures.cashedIn - figures.spent;
    return figures;
}

} // namespace previous

using Compute = DashboardFigures (*)(const QList<Order> &, const QList<Transaction> &, const QDateTime &);

void run(benchmark::State &state, Compute compute)
{
    const Lists &held = lists();
    // Taken once, so every iteration counts days from the same date.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        DashboardFigures figures = compute(held.orders, held.transactions, now);
        // Building the urgent cards is inside the timed loop, and DoNotOptimize keeps the compiler
        // from dropping them or the figures.
        for (const Order *order : figures.urgent)
            benchmark::DoNotOptimize(dashboard::urgentCard(*order, figures.today));
        benchmark::DoNotOptimize(figures);
    }
    state.counters["orders"] = double(held.orders.size());
    state.counters["transactions"] = double(held.transactions.size());
}

void dashboardFigures(benchmark::State &state)
{
    run(state, &dashboard::compute);
}

void previousFigures(benchmark::State &state)
{
    run(state, &previous::compute);
}

} // namespace

// Each routine runs for at least a second of iterations and is reported in milliseconds, the new
// one beside the old one for comparison.
BENCHMARK(dashboardFigures)->Name("dashboard/figures")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(previousFigures)->Name("dashboard/figures_previous")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
