// Resident memory of the application as a user has it: the frame of a signed-in user (MasterAppScreen, its home
// screen loading the order and transaction lists) in a window, loading 10,000 orders and 50,000 transactions from a
// back-end in a child process (so that the back-end's memory is not counted), then reloading both lists through
// "Actualiser" again and again. The records are the local back-end's demo records (`ourlette-backend --demo-size`):
// the orders of a demo workshop of 10,000, the transactions of one whose transactions number 50,000. The resident size
// is read once the lists are shown and the window has settled. Fails above 150 MiB once loaded, or when a reload leaves
// more than 5 % over the first load. Usage: records_memory_check [reloads]   (2 by default; the child:
// records_memory_check --serve reloads)

#include "app_window.h"
#include "demo_data.h"
#include "fake_backend.h"
#include "platform/allocator.h"
#include "process_memory.h"
#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/shell/master_app.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double limitMiB = 150;
constexpr double reloadGrowthShare = 0.05;
constexpr int orderCount = 10'000;
constexpr int transactionCount = 50'000;
// The demo workshop whose sales, salaries, purchases and hand-entered movements number `transactionCount`.
constexpr int transactionsDemoSize = 43'859;

std::string demoAnswer(fakebackend::ListRoute route, int size)
{
    fakebackend::DemoOptions options;
    options.size = size;
    return fakebackend::demoListAnswer(route, options);
}

bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return done();
}

void settle(std::chrono::milliseconds time)
{
    QDeadlineTimer deadline(time);
    runUntil([&] { return deadline.hasExpired(); }, time + std::chrono::seconds(1));
}

// The back-end: the two answers of a busy workshop, for the first load and every reload.
int serve(int loads)
{
    fakebackend::FakeBackend backend;
    backend.addAccount(u"amina"_s, u"secret1"_s);
    const QByteArray orders = QByteArray::fromStdString(demoAnswer(fakebackend::ListRoute::Orders, orderCount));
    const QByteArray transactions
        = QByteArray::fromStdString(demoAnswer(fakebackend::ListRoute::Transactions, transactionsDemoSize));
    for (int load = 0; load < loads; ++load) {
        backend.scriptNext("GET", u"/api/orders/1"_s, fakebackend::ScriptedReply::jsonText(200, orders));
        backend.scriptNext("GET", u"/api/transactions/1"_s, fakebackend::ScriptedReply::jsonText(200, transactions));
    }
    if (!backend.listen())
        return 1;
    std::printf("%u %s %.1f %.1f\n", backend.port(), qPrintable(backend.issueToken(u"amina"_s)),
                double(orders.size()) / 1e6, double(transactions.size()) / 1e6);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

void show(const char *step)
{
    std::printf("%-34s RSS %6.1f MiB, peak %6.1f MiB\n", step, statusMiB("VmRSS:"), statusMiB("VmHWM:"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--serve") {
        QCoreApplication application(argc, argv);
        return serve(std::atoi(argv[2]));
    }
    allocator::keepHeapTrimmed(); // as the application's main() does
    QApplication application(argc, argv);
    const int reloads = argc > 1 ? std::max(0, std::atoi(argv[1])) : 2;
    show("start");

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {u"--serve"_s, QString::number(reloads + 1)});
    if (!server.waitForStarted(5000) || !server.waitForReadyRead(120'000)) {
        std::fprintf(stderr, "the back-end did not start\n");
        return 2;
    }
    const QStringList announced = QString::fromLatin1(server.readLine()).trimmed().split(u' ');
    if (announced.size() != 4) {
        std::fprintf(stderr, "the back-end said nothing usable\n");
        return 2;
    }
    std::printf("answers: %s MB of orders (10000), %s MB of transactions (50000)\n", qPrintable(announced.at(2)),
                qPrintable(announced.at(3)));

    QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(fakebackend::FakeBackend::caCertificates());
    QSslConfiguration::setDefaultConfiguration(configuration);
    api::setServerRoot(QUrl(u"https://127.0.0.1:"_s + announced.at(0)));
    QCoro::waitFor(base_service::saveToken(announced.at(1)));
    base_service::saveValue(base_service::atelierIdKey, 1);

    theme::apply(application);
    QMainWindow window;
    auto *navigator = benchsupport::frameWindow(window);
    auto *frame = new MasterAppScreen();
    navigator->push(frame);
    window.show();
    show("window shown");

    const auto bothShown = [] { return orderProvider().state().hasData() && transactionProvider().state().hasData(); };
    if (!runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed() && bothShown(); },
                  std::chrono::seconds(120)))
        qFatal("the first load never ends");
    if (orderProvider().state().value()->size() != orderCount
        || transactionProvider().state().value()->size() != transactionCount)
        qFatal("the lists are not the answers' ones (%lld orders, %lld transactions)",
               qlonglong(orderProvider().state().value()->size()),
               qlonglong(transactionProvider().state().value()->size()));
    settle(std::chrono::seconds(1));
    show("loaded and shown");
    const double loaded = statusMiB("VmRSS:");

    auto *refresh = frame->findChild<QToolButton *>(u"refreshToolButton"_s);
    if (!refresh)
        qFatal("no refresh button");
    std::vector<double> afterReload;
    for (int reload = 0; reload < reloads; ++reload) {
        refresh->click();
        if (!runUntil(bothShown, std::chrono::seconds(120)))
            qFatal("a reload never ends");
        settle(std::chrono::seconds(1));
        const std::string step = "after reload " + std::to_string(reload + 1);
        show(step.c_str());
        afterReload.push_back(statusMiB("VmRSS:"));
    }
    const double peak = statusMiB("VmHWM:");
    window.close();
    server.terminate();
    server.waitForFinished(5000);

    double worstReload = loaded;
    for (double rss : afterReload)
        worstReload = std::max(worstReload, rss);
    std::printf("10000 orders, 50000 transactions shown: RSS %.1f MiB (limit %.0f MiB), peak %.1f MiB; after %d "
                "reloads at most %.1f MiB (%+.1f %%, limit %+.0f %%)\n",
                loaded, limitMiB, peak, reloads, worstReload, (worstReload / loaded - 1) * 100,
                reloadGrowthShare * 100);
    return loaded <= limitMiB && worstReload <= loaded * (1 + reloadGrowthShare) ? 0 : 1;
}
