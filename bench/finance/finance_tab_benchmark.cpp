// The transactions tab's recomputation (listing, totals, to collect, the list's rows) over 50,000 transactions
// with 2 instalments each, for a one-day period and for all periods (target: 4 ms each), and the reading of the
// list when it arrives.

#include "domain/transaction_figures.h"
#include "views/finance/transaction_list_model.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
namespace figures = transaction_figures;

namespace {

const QDate firstDay(2024, 1, 1);

// Spread over a year: incomes and expenses, open and paid, each with two instalments a few days apart.
QList<Transaction> transactions(int count)
{
    QList<Transaction> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.id = i + 1;
        t.type = i % 3 == 0 ? u"expense"_s : u"income"_s;
        t.category = i % 3 == 0 ? u"purchase"_s : u"sale"_s;
        t.status = i % 4 == 0 ? u"paid"_s : u"partially_paid"_s;
        t.amount = QString::number(10000 + i % 900 * 10);
        t.paidAmount = QString::number(4000 + i % 300 * 10);
        t.discount = u"0"_s;
        const QDate day = firstDay.addDays(i % 366);
        t.transactionDate = day.toString(u"dd/MM/yyyy"_s);
        QList<PaymentInstallment> payments;
        for (int k = 0; k < 2; ++k) {
            PaymentInstallment payment;
            payment.id = 2 * i + k;
            payment.amountPaid = u"2000"_s;
            payment.paymentDate = day.addDays(k * 3).toString(u"dd/MM/yyyy"_s);
            payment.paymentMethod = u"Espèce"_s;
            payments.append(payment);
        }
        t.payments = payments;
        list.append(t);
    }
    return list;
}

const QList<Transaction> &held()
{
    static const QList<Transaction> list = transactions(50'000);
    return list;
}

const std::shared_ptr<const figures::Ledger> &ledger()
{
    static const auto read = std::make_shared<const figures::Ledger>(held());
    return read;
}

// A change of period or filter: the list, its totals and the model's rows, plus the tiles of a screenful (what a
// view then asks for).
void recompute(benchmark::State &state, const figures::Period &period)
{
    TransactionListModel model;
    for (auto _ : state) {
        figures::Listing listing = figures::listed(*ledger(), figures::allFilter, period);
        benchmark::DoNotOptimize(listing.totals);
        model.setListing(ledger(), std::move(listing.rows), period);
        for (int row = 0; row < std::min(model.rowCount(), 10); ++row)
            benchmark::DoNotOptimize(model.tileAt(row));
    }
    state.counters["listed"] = double(model.rowCount());
}

// The list's arrival: the days and amounts read once.
void load(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(figures::Ledger(held()));
}

void oneDay(benchmark::State &state)
{
    figures::Period period;
    period.start = QDate(2024, 6, 15);
    period.end = period.start;
    recompute(state, period);
}

void allPeriods(benchmark::State &state)
{
    figures::Period period;
    period.all = true;
    period.start = QDate(2024, 6, 15);
    period.end = period.start;
    recompute(state, period);
}

} // namespace

BENCHMARK(oneDay)->Name("transactions_tab/one_day")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(allPeriods)->Name("transactions_tab/all_periods")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(load)->Name("transactions_tab/load")->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
