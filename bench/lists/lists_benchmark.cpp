// The customer search and the order list's status chips over 10,000 records (target: 4 ms for one keystroke and
// for one chip change). Each case runs against the list model with its painting delegate and a shown QListView
// attached, as on the screens:
//  - "filter": the filter and the model's reset, with the view's own reaction to it;
//  - "shown": the same, then the pending events handled, so that the view has laid out and painted the rows it
//    shows (what the user waits for before seeing the new list).

#include "answer_generator.h"
#include "models/json_reading.h"
#include "views/commande/order_card_delegate.h"
#include "views/commande/order_list_model.h"
#include "views/customer/customer_card_delegate.h"
#include "views/customer/customer_list_model.h"
#include "views/icons.h"
#include "views/theme.h"

#include <QApplication>
#include <QListView>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int recordCount = 10'000;

// Customers as a workshop has them: most with a phone, one in ten with a company, one or two measured people and
// a few transactions.
QList<Customer> makeCustomers()
{
    static const std::array<const char16_t *, 12> firstNames{u"Akossiwa", u"Kofi",  u"Ama",   u"Yao",
                                                             u"Élodie",   u"Kossi", u"Afi",   u"Komlan",
                                                             u"Mawuli",   u"Sena",  u"Dzifa", u"Edem"};
    static const std::array<const char16_t *, 10> lastNames{u"Mensah", u"Agbeko",  u"Kpodar", u"Adjovi",  u"Amegah",
                                                            u"Lawson", u"Tchalla", u"Dossou", u"Gbeasor", u"Koffi"};
    QList<Customer> customers;
    customers.reserve(recordCount);
    for (int i = 0; i < recordCount; ++i) {
        Customer customer;
        customer.id = i + 1;
        customer.name = QString::fromUtf16(firstNames[std::size_t(i) % firstNames.size()]) + u' '
            + QString::fromUtf16(lastNames[std::size_t(i / 12) % lastNames.size()]);
        if (i % 20 != 0)
            customer.phone = u"+228 9%1 %2 %3"_s.arg(i % 10)
                                 .arg(i / 100 % 100, 2, 10, QChar(u'0'))
                                 .arg(i % 100, 2, 10, QChar(u'0'));
        if (i % 10 == 3)
            customer.company = u"Boutique Wax & Co"_s;
        customer.measurementProfiles = QList<MeasurementProfile>(1 + i % 2);
        QList<Transaction> transactions(i % 4);
        for (Transaction &transaction : transactions)
            transaction.paidAmount = u"%1.50"_s.arg(1000 + i % 7 * 500);
        customer.transactions = std::move(transactions);
        customers.append(std::move(customer));
    }
    return customers;
}

// The application's look and a shown list of 480 × 800, as in a window.
struct Screen
{
    explicit Screen(QAbstractItemModel *model, QAbstractItemDelegate *delegate, bool singlePass = false)
    {
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setSelectionMode(QAbstractItemView::NoSelection);
        view.setResizeMode(QListView::Adjust);
        view.setLayoutMode(singlePass ? QListView::SinglePass : QListView::Batched);
        view.setBatchSize(100);
        view.setItemDelegate(delegate);
        view.setModel(model);
        view.resize(480, 800);
        view.show();
        QCoreApplication::processEvents();
    }
    QListView view;
};

QApplication &application()
{
    static int argc = 1;
    static char name[] = "lists_benchmark";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static const bool themed = [] {
        icons::loadFont();
        theme::apply(app);
        return true;
    }();
    (void)themed;
    return app;
}

// Typing one more letter, then taking it back: "a" keeps nearly everybody, "ak" a twelfth.
void customerSearchKeystroke(benchmark::State &state)
{
    application();
    const bool shown = state.range(0) != 0;
    CustomerListModel model;
    model.setCustomers(makeCustomers());
    CustomerCardDelegate delegate;
    Screen screen(&model, &delegate, state.range(0) == 2);
    const std::array<QString, 2> queries{u"a"_s, u"ak"_s};
    std::size_t next = 0;
    for (auto _ : state) {
        model.setQuery(queries[next]);
        next = 1 - next;
        if (shown)
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

// Going from one chip to the next, back and forth: "Enregistrée" and "En cours".
void orderChipChange(benchmark::State &state)
{
    application();
    const bool shown = state.range(0) != 0;
    OrderListModel model;
    model.setOrders(json::readListAnswer<Order>(benchdata::ordersAnswer(recordCount), "orders"));
    OrderCardDelegate delegate;
    Screen screen(&model, &delegate, state.range(0) == 2);
    const std::array<QString, 2> chips{u"En cours"_s, u"Enregistrée"_s};
    std::size_t next = 0;
    for (auto _ : state) {
        model.setFilter(chips[next]);
        next = 1 - next;
        if (shown)
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

} // namespace

BENCHMARK(customerSearchKeystroke)->ArgName("shown")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(orderChipChange)->ArgName("shown")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
