#pragma once

// What the benchmarks of real screens share: a click, knowing when a widget has painted and the work that followed is
// done, the worst of the repetitions, the figures judged against their targets, and a main() that makes the application
// object before the benchmarks run and fails when a target is missed.

#include "platform/allocator.h"
#include "views/base/icons.h"
#include "views/base/theme.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Sets a flag when the widget it watches or one inside it paints (a page covered by its children paints only
// through them).
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *watched) : m_watched(watched) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (widget == m_watched || m_watched->isAncestorOf(widget))
                painted = true;
        }
        return false;
    }

private:
    QWidget *m_watched;
};

// A click of the mouse at `inside` the widget, delivered as the window system's events are: through the application,
// so that what the click leaves for later (deleteLater()) is done by the next turn of the event loop.
inline void click(QWidget *widget, QPoint inside)
{
    const QPointF at(inside);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Whether a single-shot QTimer of `root` or of an object inside it is still to fire.
inline bool timerPending(const QObject *root)
{
    const auto pending = [](const QTimer *timer) { return timer->isActive() && timer->isSingleShot(); };
    const QList<QTimer *> timers = root->findChildren<QTimer *>();
    return std::any_of(timers.begin(), timers.end(), pending);
}

// Runs the event loop without waiting until `painted` holds and what followed is done too: no event left, no task
// running on the global thread pool, no single-shot timer of `page()` (when it gives one) pending. A paint that the
// late work asks for is an event, so the last paint shows its outcome. False after `timeout`.
inline bool runUntilSettled(const std::function<bool()> &painted, const std::function<const QObject *()> &page,
                            std::chrono::milliseconds timeout)
{
    QAbstractEventDispatcher *dispatcher = QThread::currentThread()->eventDispatcher();
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        // Read before the events: a task has posted its outcome by the time it no longer counts as running.
        const bool workersIdle = QThreadPool::globalInstance()->activeThreadCount() == 0;
        const bool busy = dispatcher->processEvents(QEventLoop::AllEvents);
        if (!busy && workersIdle && painted()) {
            const QObject *watched = page();
            if (!watched || !timerPending(watched))
                return true;
        }
        if (deadline.hasExpired())
            return false;
    }
}

// The times of single presses (keys, taps), in seconds, by what was pressed, in the order they were taken.
inline std::map<std::string, std::vector<double>> &pressTimes()
{
    static std::map<std::string, std::vector<double>> times;
    return times;
}

inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Prints the median, the slowest and the first of the presses of `what`, in ms, beside their targets (a target of 0
// is none); false when one is missed. Presses left out of the run (--benchmark_filter) are said so and pass.
inline bool judgePresses(const std::string &what, double medianTargetMs, double firstTargetMs = 0)
{
    const std::vector<double> &times = pressTimes()[what];
    if (times.empty()) {
        std::printf("%-28s not run\n", what.c_str());
        return true;
    }
    const double median = medianOf(times) * 1e3;
    const double slowest = *std::max_element(times.begin(), times.end()) * 1e3;
    const double first = times.front() * 1e3;
    std::printf("%-28s %3zu presses: median %6.2f ms (target <= %.0f), slowest %6.2f ms, first %6.2f ms", what.c_str(),
                times.size(), median, medianTargetMs, slowest, first);
    if (firstTargetMs > 0)
        std::printf(" (target <= %.0f)", firstTargetMs);
    std::printf("\n");
    return median <= medianTargetMs && (firstTargetMs <= 0 || first <= firstTargetMs);
}

// The slowest of the repetitions, reported beside their median.
inline double worst(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

// Timed repetitions of `Iterations` runs each, reported in milliseconds as their median and their worst:
// BENCHMARK(name)->Apply(benchsupport::timedRepetitions<50, 10>).
template<int Iterations, int Repetitions>
void timedRepetitions(benchmark::internal::Benchmark *registered)
{
    registered->UseManualTime()
        ->Iterations(Iterations)
        ->Repetitions(Repetitions)
        ->ComputeStatistics("max", worst)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// `Iterations` runs, each of which notes its own press in pressTimes(), reported by google-benchmark as their mean
// in milliseconds: BENCHMARK(name)->Apply(benchsupport::timedPresses<50>).
template<int Iterations>
void timedPresses(benchmark::internal::Benchmark *registered)
{
    registered->UseManualTime()->Iterations(Iterations)->Unit(benchmark::kMillisecond);
}

// Runs the registered benchmarks in the look of the application, offscreen unless told otherwise, allocating as
// its main() does (memory freed is given back, then touched anew), with `Scene` (the windows and the back-end they
// talk to) made for them in `slot` and gone after them. Then `targetsMet` prints the figures beside their targets:
// exit status 1 when one is missed.
template<typename Scene>
int runScreenBenchmarks(int argc, char **argv, Scene *&slot, const std::function<bool()> &targetsMet = {})
{
    allocator::keepHeapTrimmed();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icons::loadFont();
    theme::apply(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        Scene scene;
        slot = &scene;
        benchmark::RunSpecifiedBenchmarks();
        slot = nullptr;
    }
    benchmark::Shutdown();
    if (!targetsMet)
        return 0;
    std::printf("\n");
    return targetsMet() ? 0 : 1;
}

} // namespace benchsupport
