// Linked into the start-up probes only: reports when the first frame of the first window shown has been painted,
// then ends the process at once (the time of tearing down is not part of starting up).
//
// It prints one line, "first-frame-epoch-us <microseconds since the epoch>", read by the run script, which knows
// when it started the process.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long epochMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

class FirstPaintProbe final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            // The paint of the window and of all its children, and the flush to the screen, run in this one pass;
            // the frame is complete when the event loop comes back.
            QTimer::singleShot(0, [] {
                std::printf("first-frame-epoch-us %lld\n", epochMicroseconds());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
