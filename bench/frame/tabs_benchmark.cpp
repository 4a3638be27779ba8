// A press on each tab of the frame of a signed-in user, to the new page painted, with 10,000 orders, 10,000
// customers and 50,000 transactions loaded from the fake back-end over HTTPS. The frame is shown in a real window
// (QT_QPA_PLATFORM=offscreen is the default here) and the process allocates as the application does; each press is
// one run, from another tab: the mouse press and release reach the tab through the event loop, and the time runs
// until the new page has painted and the work that followed is done: no event left (the previous page deleted
// among them), no task on the global thread pool, no timer of the frame pending. The first timed press of each tab
// is the first press of that tab in the run. Each tab reports the median of its presses, the worst ("max") and its
// first press ("first"); at the end each tab is judged (targets: median 16 ms, one frame; first press 33 ms, two)
// and the exit status is 1 when a target is missed.

#include "answer_generator.h"
#include "app_window.h"
#include "backend_thread.h"
#include "providers/customer_provider.h"
#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#include "screen_answers.h"
#include "screen_bench.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/shell/master_app.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QToolButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double medianTargetMs = 16;
constexpr double firstTargetMs = 33;

const std::array<QString, 5> tabButtons{u"homeTabToolButton"_s, u"ordersTabToolButton"_s, u"newOrderTabToolButton"_s,
                                        u"customersTabToolButton"_s, u"financesTabToolButton"_s};

struct FrameScene
{
    FrameScene()
    {
        scriptAnswers();
        auto *navigator = benchsupport::frameWindow(window);
        frame = new MasterAppScreen();
        navigator->push(frame);
        window.show();
        // The home page loads orders and transactions; the customers are loaded as the list tab does.
        customerProvider();
        if (!benchsupport::runUntil(
                [this] {
                    return window.windowHandle()->isExposed() && orderProvider().state().hasData()
                        && transactionProvider().state().hasData() && customerProvider().state().hasData();
                },
                std::chrono::seconds(120)))
            qFatal("the lists never came");
        if (orderProvider().state().value()->size() != 10'000 || customerProvider().state().value()->size() != 10'000
            || transactionProvider().state().value()->size() != 50'000)
            qFatal("the lists are not the answers'");
    }

    void scriptAnswers()
    {
        benchsupport::BackendThread &backend = session.backend();
        backend.scriptJson("GET", u"/api/orders/1"_s, QByteArray::fromStdString(benchdata::ordersAnswer(10'000)));
        backend.scriptJson("GET", u"/api/transactions/1"_s,
                           QByteArray::fromStdString(benchdata::transactionsAnswer(50'000)));
        backend.scriptJson("GET", u"/api/customers/1"_s, QByteArray::fromStdString(benchdata::customersAnswer(10'000)));
    }

    QToolButton *tab(int index) const { return frame->findChild<QToolButton *>(tabButtons[std::size_t(index)]); }

    benchsupport::SignedInSession session;
    QMainWindow window;
    MasterAppScreen *frame = nullptr;
};

FrameScene *scene = nullptr;

// Sees the first paint of the page that a press puts in place of the one before, whether the press paints it
// itself (the pressed tab repaints at once, the new page with it) or the event loop does afterwards.
class NewPageWatch final : public QObject
{
public:
    explicit NewPageWatch(const MasterAppScreen *frame) : m_frame(frame), m_before(frame->currentPage())
    {
        qApp->installEventFilter(this);
    }
    ~NewPageWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            const QWidget *page = m_frame->currentPage();
            auto *widget = static_cast<QWidget *>(object);
            if (page && page != m_before && (widget == page || page->isAncestorOf(widget)))
                painted = true;
        }
        return false;
    }

private:
    const MasterAppScreen *m_frame;
    const QWidget *m_before;
};

// Presses the tab and runs the event loop, without waiting, until the new page has painted and the work that
// followed is done. Returns the time taken.
double press(int index)
{
    QToolButton *button = scene->tab(index);
    QElapsedTimer clock;
    NewPageWatch watch(scene->frame);
    clock.start();
    benchsupport::click(button, button->rect().center());
    if (!benchsupport::runUntilSettled([&] { return watch.painted; }, [] { return scene->frame; },
                                       std::chrono::seconds(10)))
        qFatal("the page never painted, or its work never ended");
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (scene->frame->currentIndex() != index)
        qFatal("the press did not switch tabs");
    return seconds;
}

// The press that is timed, apart from the press that leads to its starting tab, so that a profiler can count it
// alone: valgrind --tool=callgrind --toggle-collect='*timedPress*'.
[[gnu::noinline]] double timedPress(int index)
{
    const double seconds = press(index);
    benchmark::ClobberMemory(); // a call of its own, not a jump into press()
    return seconds;
}

double first(const std::vector<double> &values)
{
    return values.front();
}

std::string tabName(int index)
{
    return "tab " + scene->tab(index)->text().toStdString();
}

// From the home page, shown from the start, so that no tab is pressed before its own timed presses; the home page
// from the orders tab, whose presses are timed before.
void tabPressed(benchmark::State &state)
{
    const int index = int(state.range(0));
    const int from = index == 0 ? 1 : 0;
    for (auto _ : state) {
        if (scene->frame->currentIndex() != from) // a press on the tab shown keeps its page
            press(from);
        benchsupport::runFor(std::chrono::milliseconds(30)); // what the previous page left behind
        benchsupport::pressTimes()[tabName(index)].push_back(timedPress(index));
        state.SetIterationTime(benchsupport::pressTimes()[tabName(index)].back());
        benchsupport::runFor(std::chrono::milliseconds(30));
    }
    state.SetLabel(scene->tab(index)->text().toStdString());
}

} // namespace

BENCHMARK(tabPressed)
    ->ArgName("tab")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(0)
    ->Apply(benchsupport::timedRepetitions<1, 20>)
    ->ComputeStatistics("first", first);

int main(int argc, char **argv)
{
    return benchsupport::runScreenBenchmarks(argc, argv, scene, [] {
        bool met = true;
        for (const auto &[tab, times] : benchsupport::pressTimes())
            met = benchsupport::judgePresses(tab, medianTargetMs, firstTargetMs) && met;
        return met;
    });
}
