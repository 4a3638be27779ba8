// The customer search and the order list's status chips over 10,000 records. What the user waits for is a key or a
// chip to the list painted again, measured in the real screen below ("customerSearchTyped"). The first cases run
// the list model with its painting delegate and a shown QListView attached, laid out in one pass as on the screens:
//  - "laidOut:0": the filter and the model's reset, with the view's own reaction to it;
//  - "laidOut:1": the same, then the event loop run until the view has laid out its rows.
// Beside them, painting the cards that a 480 × 800 view shows, into an image.
// Then in the real screens, shown in a 1100 × 760 window, the lists loaded from the fake back-end over HTTPS, each
// key one press, from the key event until the page has painted and the work that followed is done:
//  - "customerSearchTyped": a letter typed into the customer search, then taken back by Backspace: "a", which
//    keeps the first screenful's rows in place, and "k", which moves them;
//  - "customerSearchNewCards": "j" on a freshly opened screen, whose customers were never shown, so that every
//    card in view is painted anew;
//  - "orderCardsRepainted": the order list's cards painted again, as on a scroll or an expose.
// At the end each kind of key is judged by its median (target: 4 ms), the slowest key shown beside it, and the
// repaint by its median (target: 8 ms); the exit status is 1 when a target is missed.

#include "answer_generator.h"
#include "app_window.h"
#include "backend_thread.h"
#include "models/json_reading.h"
#include "providers/customer_provider.h"
#include "providers/order_provider.h"
#include "screen_answers.h"
#include "screen_bench.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/commande/commandes.h"
#include "views/commande/order_card_delegate.h"
#include "views/commande/order_list_model.h"
#include "views/customer/customer_card_delegate.h"
#include "views/customer/customer_list_model.h"
#include "views/customer/customers_screen.h"
#include "views/widgets/navigator.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int recordCount = 10'000;
constexpr double keyTargetMs = 4;
constexpr double repaintTargetMs = 8;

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

const QList<Order> &orders()
{
    static const QList<Order> held = json::readListAnswer<Order>(benchdata::ordersAnswer(recordCount), "orders");
    return held;
}

// A shown list of 480 × 800, set up as the screens set theirs.
struct ShownList
{
    ShownList(QAbstractItemModel *model, QAbstractItemDelegate *delegate)
    {
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setSelectionMode(QAbstractItemView::NoSelection);
        view.setResizeMode(QListView::Adjust);
        view.setLayoutMode(QListView::SinglePass);
        view.setItemDelegate(delegate);
        view.setModel(model);
        view.resize(480, 800);
        view.show();
        settle();
    }

    // Runs the event loop until the view has laid out its rows.
    void settle()
    {
        const QPoint top(view.viewport()->width() / 2, 10);
        for (int turn = 0; turn < 1000 && view.model()->rowCount() > 0 && !view.indexAt(top).isValid(); ++turn)
            QCoreApplication::processEvents();
    }

    QListView view;
};

// Typing one more letter, then taking it back: "a" keeps nearly everybody, "ak" a twelfth.
void customerSearchKeystroke(benchmark::State &state)
{
    const bool laidOut = state.range(0) != 0;
    CustomerListModel model;
    model.setCustomers(makeCustomers());
    CustomerCardDelegate delegate;
    ShownList shown(&model, &delegate);
    const std::array<QString, 2> queries{u"ak"_s, u"a"_s};
    std::size_t next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        model.setQuery(queries[next]);
        next = 1 - next;
        if (laidOut)
            shown.settle();
        rows += model.rowCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// Going from one chip to the next, back and forth: "En cours" and "Enregistrée".
void orderChipChange(benchmark::State &state)
{
    const bool laidOut = state.range(0) != 0;
    OrderListModel model;
    model.setOrders(orders());
    OrderCardDelegate delegate;
    ShownList shown(&model, &delegate);
    const std::array<QString, 2> chips{u"En cours"_s, u"Enregistrée"_s};
    std::size_t next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        model.setFilter(chips[next]);
        next = 1 - next;
        if (laidOut)
            shown.settle();
        rows += model.rowCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

template<typename Model, typename Delegate>
void paintShownCards(benchmark::State &state, Model &model)
{
    Delegate delegate;
    ShownList shown(&model, &delegate);
    QImage image(shown.view.size(), QImage::Format_ARGB32_Premultiplied);
    shown.settle();
    for (auto _ : state) {
        shown.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void customerCardsPainted(benchmark::State &state)
{
    CustomerListModel model;
    model.setCustomers(makeCustomers());
    paintShownCards<CustomerListModel, CustomerCardDelegate>(state, model);
}

void orderCardsPainted(benchmark::State &state)
{
    OrderListModel model;
    model.setOrders(orders());
    paintShownCards<OrderListModel, OrderCardDelegate>(state, model);
}

// The application's window with its page stack, signed in to a back-end that holds 10,000 customers and 10,000
// orders, both lists loaded.
struct ScreenScene
{
    ScreenScene()
    {
        session.backend().scriptJson("GET", u"/api/customers/1"_s,
                                     QByteArray::fromStdString(benchdata::customersAnswer(recordCount)));
        session.backend().scriptJson("GET", u"/api/orders/1"_s,
                                     QByteArray::fromStdString(benchdata::ordersAnswer(recordCount)));
        navigator = benchsupport::frameWindow(window);
        navigator->push(new QWidget());
        window.show();
        customerProvider();
        orderProvider();
        if (!benchsupport::runUntil(
                [this] {
                    return window.windowHandle()->isExposed() && customerProvider().state().hasData()
                        && orderProvider().state().hasData();
                },
                std::chrono::seconds(120)))
            qFatal("the lists never came");
    }

    // `page` pushed and shown, with its list of cards painted.
    QListView *show(QWidget *page, const QString &listName)
    {
        navigator->push(page);
        auto *list = page->findChild<QListView *>(listName);
        if (!list || !benchsupport::runUntil([list] { return list->isVisible(); }, std::chrono::seconds(10)))
            qFatal("the list is not shown");
        benchsupport::runFor(std::chrono::milliseconds(200));
        return list;
    }

    benchsupport::SignedInSession session;
    QMainWindow window;
    Navigator *navigator = nullptr;
};

ScreenScene *scene = nullptr;

// A key typed into `search` of `page`, then the event loop run without waiting until the page has painted and the
// work that followed is done (benchsupport::runUntilSettled): the seconds it took.
double keyToListShown(QWidget *page, QLineEdit *search, int key, const QString &text)
{
    benchsupport::PaintWatch watch(page);
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(search, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(search, &release);
    if (!benchsupport::runUntilSettled([&] { return watch.painted; }, [page] { return page; }, std::chrono::seconds(5)))
        qFatal("the list was never shown again");
    return double(clock.nsecsElapsed()) / 1e9;
}

std::string typedKey(char16_t letter)
{
    return "key \"" + QString(QChar(letter)).toStdString() + "\"";
}

std::string backspaceAfter(char16_t letter)
{
    return "Backspace after \"" + QString(QChar(letter)).toStdString() + "\"";
}

const std::string newCardsKey = "key \"j\", screen just opened";
const std::string orderCardsRepaint = "order cards repainted";

// Typing `letter`, then taking it back: each key one press, from the key event to the list painted again; a run
// times the letters, each Backspace is noted apart. Every customer of the first screenful has an "a": those rows
// stay where they are. A "k" moves the rows of the first screenful.
void customerSearchTyped(benchmark::State &state, char16_t letter)
{
    QListView *list = scene->show(new CustomersScreen(u"Clients"_s), u"customersListView"_s);
    QWidget *page = scene->navigator->currentPage();
    auto *search = page->findChild<QLineEdit *>();
    search->setFocus();
    benchsupport::runFor(std::chrono::milliseconds(200));
    std::vector<double> &typed = benchsupport::pressTimes()[typedKey(letter)];
    std::vector<double> &erased = benchsupport::pressTimes()[backspaceAfter(letter)];
    for (auto _ : state) {
        typed.push_back(keyToListShown(page, search, Qt::Key_A + (letter - u'a'), QString(QChar(letter))));
        state.SetIterationTime(typed.back());
        state.counters["rows"] = double(list->model()->rowCount());
        benchsupport::runFor(std::chrono::milliseconds(5));
        erased.push_back(keyToListShown(page, search, Qt::Key_Backspace, QString()));
        benchsupport::runFor(std::chrono::milliseconds(5));
    }
    scene->navigator->pop();
    benchsupport::runFor(std::chrono::milliseconds(50));
}

// On a freshly opened screen, "j" typed: the customers named Adjovi, none of whom the screen has shown yet.
void customerSearchNewCards(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QListView *list = scene->show(new CustomersScreen(u"Clients"_s), u"customersListView"_s);
        QWidget *page = scene->navigator->currentPage();
        auto *search = page->findChild<QLineEdit *>();
        search->setFocus();
        benchsupport::runFor(std::chrono::milliseconds(20));
        state.ResumeTiming();
        benchsupport::pressTimes()[newCardsKey].push_back(keyToListShown(page, search, Qt::Key_J, u"j"_s));
        state.SetIterationTime(benchsupport::pressTimes()[newCardsKey].back());
        state.counters["rows"] = double(list->model()->rowCount());
        state.PauseTiming();
        scene->navigator->pop();
        benchsupport::runFor(std::chrono::milliseconds(20));
        state.ResumeTiming();
    }
}

// The order list's cards painted again where they are.
void orderCardsRepainted(benchmark::State &state)
{
    QListView *list = scene->show(new CommandesScreen(u"Commandes"_s), u"ordersListView"_s);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        list->viewport()->repaint();
        benchsupport::pressTimes()[orderCardsRepaint].push_back(double(clock.nsecsElapsed()) / 1e9);
        state.SetIterationTime(benchsupport::pressTimes()[orderCardsRepaint].back());
    }
    scene->navigator->pop();
    benchsupport::runFor(std::chrono::milliseconds(50));
}

} // namespace

BENCHMARK(customerSearchKeystroke)->ArgName("laidOut")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(orderChipChange)->ArgName("laidOut")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(customerCardsPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(orderCardsPainted)->Unit(benchmark::kMillisecond);
// Each key and each paint noted apart: judged below by their median, the slowest shown beside it.
BENCHMARK_CAPTURE(customerSearchTyped, a, u'a')->Apply(benchsupport::timedPresses<50>);
BENCHMARK_CAPTURE(customerSearchTyped, k, u'k')->Apply(benchsupport::timedPresses<50>);
BENCHMARK(customerSearchNewCards)->Apply(benchsupport::timedPresses<20>);
BENCHMARK(orderCardsRepainted)->Apply(benchsupport::timedPresses<50>);

int main(int argc, char **argv)
{
    return benchsupport::runScreenBenchmarks(argc, argv, scene, [] {
        bool met = true;
        for (const char16_t letter : {u'a', u'k'})
            met = benchsupport::judgePresses(typedKey(letter), keyTargetMs) && met;
        for (const char16_t letter : {u'a', u'k'})
            met = benchsupport::judgePresses(backspaceAfter(letter), keyTargetMs) && met;
        met = benchsupport::judgePresses(newCardsKey, keyTargetMs) && met;
        return benchsupport::judgePresses(orderCardsRepaint, repaintTargetMs) && met;
    });
}
