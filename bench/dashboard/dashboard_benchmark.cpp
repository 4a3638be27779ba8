// The dashboard's figures over 10,000 orders and 50,000 transactions (target: 4 ms).

#include "answer_generator.h"
#include "models/json_reading.h"
#include "models/order.h"
#include "support/dashboard_figures.h"

#include <benchmark/benchmark.h>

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

const Lists &lists()
{
    static const Lists held;
    return held;
}

void dashboardFigures(benchmark::State &state)
{
    const Lists &held = lists();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        DashboardFigures figures = dashboard::compute(held.orders, held.transactions, now);
        for (const Order *order : figures.urgent)
            benchmark::DoNotOptimize(dashboard::urgentCard(*order, figures.today));
        benchmark::DoNotOptimize(figures);
    }
    state.counters["orders"] = double(held.orders.size());
    state.counters["transactions"] = double(held.transactions.size());
}

} // namespace

BENCHMARK(dashboardFigures)->Name("dashboard/figures")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
