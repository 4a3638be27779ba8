// The longest time the event loop stalls while the home screen reloads 10,000 orders and 50,000 transactions: the
// largest gap between the ticks of a 1 ms timer, from the press on "Actualiser" until both lists are shown again
// and the window has settled. The frame of a signed-in user is shown in a real window (run it offscreen with
// QT_QPA_PLATFORM=offscreen); the fake back-end answers over TLS from its own thread, as a server on another
// machine would, so that the figure is the application's alone.
//
// Usage: home_stall_benchmark [reloads]   (5 by default). Fails when the worst stall is above 100 ms.
// holders_stall_benchmark is the same measure without the window: the two list holders reloaded alone.

#include "answer_generator.h"
#include "backend_thread.h"
#include "models/json_reading.h"
#include "models/order.h"
#include "models/transaction.h"
#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#if OURLETTE_STALL_WINDOW
#include "app_window.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/shell/master_app.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolButton>
#include <QWindow>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double targetMs = 100.0;

using benchsupport::runFor;
using benchsupport::runUntil;

struct Reload
{
    double longestGapMs = 0;
    double untilShownMs = 0;
};

// Ticks a 1 ms timer from the event loop while `start`, called from the event loop too, sets off some work, until
// `done` holds and 300 ms more have passed (the paint that follows and anything queued behind it).
Reload measure(const std::function<void()> &start, const std::function<bool()> &done)
{
    Reload result;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestGapMs = std::max(result.longestGapMs, double(now - lastTick) / 1e6);
        lastTick = now;
    });
    bool started = false;
    clock.start();
    ticker.start(1);
    QTimer::singleShot(5, &ticker, [&] {
        start();
        started = true;
    });
    if (!runUntil([&] { return started && done(); }, std::chrono::seconds(120)))
        qFatal("the work never ends");
    result.untilShownMs = double(clock.nsecsElapsed()) / 1e6;
    runFor(std::chrono::milliseconds(300));
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    Application application(argc, argv);
    const int reloads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

#if OURLETTE_STALL_WINDOW
    std::printf("the frame of a signed-in user in a window, platform %s\n",
                qPrintable(QGuiApplication::platformName()));
#else
    std::printf("the list holders alone, without a window\n");
#endif
    std::printf("making the answers...\n");
    const QByteArray orders = QByteArray::fromStdString(benchdata::ordersAnswer(10'000));
    const QByteArray transactions = QByteArray::fromStdString(benchdata::transactionsAnswer(50'000));
    std::printf("answers: %.1f MB of orders (10000), %.1f MB of transactions (50000)\n", double(orders.size()) / 1e6,
                double(transactions.size()) / 1e6);

    benchsupport::SignedInSession session;
    const auto scriptAnswers = [&] {
        session.backend().scriptJson("GET", u"/api/orders/1"_s, orders);
        session.backend().scriptJson("GET", u"/api/transactions/1"_s, transactions);
    };

    OrderNotifier *orderList = nullptr;
    TransactionNotifier *transactionList = nullptr;
    const auto bothShown = [&] { return orderList->state().hasData() && transactionList->state().hasData(); };
    std::function<void()> reload;
#if OURLETTE_STALL_WINDOW
    theme::apply(application);
    QMainWindow window;
    auto *navigator = benchsupport::frameWindow(window);
    scriptAnswers(); // for the first load, which the home screen starts
    auto *frame = new MasterAppScreen();
    navigator->push(frame);
    window.show();

    orderList = &orderProvider();
    transactionList = &transactionProvider();
    if (!runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed() && bothShown(); },
                  std::chrono::seconds(120)))
        qFatal("the first load never ends");
    auto *refresh = frame->findChild<QToolButton *>(u"refreshToolButton"_s);
    if (!refresh)
        qFatal("no refresh button");
    reload = [refresh] { refresh->click(); };
#else
    // The holders alone, reloaded as the home screen's refresh button reloads them.
    scriptAnswers();
    orderList = &orderProvider();
    transactionList = &transactionProvider();
    if (!runUntil(bothShown, std::chrono::seconds(120)))
        qFatal("the first load never ends");
    reload = [&] {
        orderList->getAllOrders();
        transactionList->getAllTransactions();
    };
#endif
    if (orderList->state().value()->size() != 10'000 || transactionList->state().value()->size() != 50'000)
        qFatal("the lists are not the answers' ones");
    runFor(std::chrono::milliseconds(300));

    // For comparison: both answers read whole from one event, as each answer was read inside its reply's handler
    // before the reading was sliced, and the lists then dropped at once.
    std::vector<double> atOnce;
    for (int run = 0; run < std::min(reloads, 3); ++run) {
        bool read = false;
        const Reload result = measure(
            [&] {
                const QList<Order> readOrders = json::readListAnswer<Order>(view(orders), "orders");
                const QList<Transaction> readTransactions
                    = json::readListAnswer<Transaction>(view(transactions), "transactions");
                read = readOrders.size() == 10'000 && readTransactions.size() == 50'000;
            },
            [&] { return read; });
        atOnce.push_back(result.longestGapMs);
        std::printf("read at once %d: longest stall %.1f ms\n", run + 1, result.longestGapMs);
    }

    std::vector<double> gaps;
    for (int run = 0; run < reloads; ++run) {
        scriptAnswers();
        const Reload result = measure(reload, bothShown);
        gaps.push_back(result.longestGapMs);
        std::printf("reload %d: longest stall %.1f ms, lists shown after %.0f ms\n", run + 1, result.longestGapMs,
                    result.untilShownMs);
    }
    const double worst = *std::max_element(gaps.begin(), gaps.end());
    std::printf("answers read at once: longest stall, median %.1f ms\n", median(atOnce));
    std::printf("home screen reload:   longest stall, median %.1f ms, worst %.1f ms (target <= %.0f)\n", median(gaps),
                worst, targetMs);

    return worst <= targetMs ? 0 : 1;
}
