#pragma once

// What the benchmarks of real screens share: knowing when a widget has painted, the worst of the repetitions, and
// a main() that makes the application object before the benchmarks run.

#include "platform/allocator.h"
#include "views/base/icons.h"
#include "views/base/theme.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Runs the registered benchmarks in the look of the application, offscreen unless told otherwise, allocating as
// its main() does (memory freed is given back, then touched anew), with `Scene` (the windows and the back-end they
// talk to) made for them in `slot` and gone after them.
template<typename Scene>
int runScreenBenchmarks(int argc, char **argv, Scene *&slot)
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
    return 0;
}

} // namespace benchsupport
