// The catalogue list of a workshop with 1,000 catalogues (a few models each, some with pictures): the time from the
// creation of the real screen to its first painted frame, in a 1280 × 800 window, the list already held (it was
// loaded from the fake back-end over HTTPS beforehand, as after the screen's first opening). Run it offscreen with
// QT_QPA_PLATFORM=offscreen.
//
// Usage: catalogue_open_benchmark [runs]   (30 by default). Fails when the median is above 50 ms.

#include "app_window.h"
#include "catalogue_fixture.h"
#include "fake_backend.h"
#include "platform/allocator.h"
#include "providers/catalogue_provider.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/home/catalogue/catalogues.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSettings>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The process exits with 1 when the median opening time is above this.
constexpr double targetMs = 50.0;
constexpr int catalogueCount = 1000;

// Processes pending events in slices of at most 5 ms until the condition holds or the deadline
// passes, and returns whether it finally held.
bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Notes the first paint of a catalogue row.
class FirstRowPaint final : public QObject
{
public:
    // Set by the filter, reset by main before each opening.
    bool painted = false;

protected:
    // Installed on the application, so it sees events for every object; it only notes a paint of
    // an object with the card's name and returns false, leaving each event to be delivered as
    // usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == u"catalogueCardButton"_s)
            painted = true;
        return false;
    }
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(std::lround(fraction * double(values.size() - 1)));
    return values[at];
}

} // namespace

int main(int argc, char **argv)
{
    allocator::keepHeapTrimmed(); // as the application's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No argument gives 30 runs; zero, negative or non-numeric text is raised to 1, so times is
    // never empty.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    icons::loadFont();
    theme::apply(application);

    QTemporaryDir preferences;
    // Settings written by the session below go to a temporary directory that lives until main
    // returns.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(fakebackend::FakeBackend::caCertificates());
    QSslConfiguration::setDefaultConfiguration(configuration);

    fakebackend::FakeBackend server;
    if (!server.listen())
        qFatal("the fake back-end cannot listen");
    server.addAccount(u"amina"_s, u"secret1"_s);
    api::setServerRoot(server.rootUrl());
    QCoro::waitFor(base_service::saveToken(server.issueToken(u"amina"_s)));
    base_service::saveValue(base_service::atelierIdKey, 1);

    // A workshop's catalogues: names and descriptions of various lengths, 0 to 7 models each, one in three with
    // pictures.
    for (int i = 1; i <= catalogueCount; ++i) {
        // Every fourth catalogue has no description; catalogue i gets i % 8 models and every third
        // model from the first has a picture, so catalogue 7 has 7 models, 3 with pictures.
        const qint64 catalogue = catalogue_fixture::addCatalogue(
            server.store(), u"Collection %1 — tenues de cérémonie"_s.arg(i),
            i % 4 == 0 ? std::optional<QString>() : u"Boubous, robes et ensembles en wax, saison %1"_s.arg(i % 12));
        for (int m = 0; m < i % 8; ++m)
            catalogue_fixture::addModel(
                server.store(), catalogue, catalogue_fixture::modelFields([&](catalogue_fixture::ModelFields &s) {
                    s.name = u"Modèle %1-%2"_s.arg(i).arg(m);
                    s.picturePaths
                        = m % 3 == 0 ? QList<QString>{u"/storage/m%1-%2.jpg"_s.arg(i).arg(m)} : QList<QString>();
                }));
    }
    CatalogueNotifier &catalogues = catalogueProvider();
    // The provider fetches from the fake server; timing starts only once the whole list is held,
    // so loading is never measured.
    if (!runUntil([&] { return catalogues.state().hasData(); }, std::chrono::seconds(120)))
        qFatal("the catalogues never load");
    if (catalogues.state().value()->size() != catalogueCount)
        qFatal("the list is not the workshop's");
    std::printf("%d catalogues held, platform %s\n", catalogueCount, qPrintable(QGuiApplication::platformName()));

    QMainWindow window;
    auto *navigator = benchsupport::frameWindow(window, QSize(1280, 800));
    window.show();
    // Paints arrive only once the window is exposed, so the first run would otherwise include
    // showing the window.
    if (!runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); },
                  std::chrono::seconds(10)))
        qFatal("the window is never shown");

    FirstRowPaint watch;
    application.installEventFilter(&watch);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        watch.painted = false;
        QElapsedTimer clock;
        // The clock covers creating the screen, pushing it and every event processed up to the
        // first card's paint.
        clock.start();
        auto *screen = new CataloguesScreen();
        navigator->push(screen);
        if (!runUntil([&] { return watch.painted; }, std::chrono::seconds(30)))
            qFatal("the screen is never painted");
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        navigator->pop();
        // Events keep running for 50 ms after the pop, so teardown of the closed screen is not
        // counted in the next opening.
        runUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    application.removeEventFilter(&watch);

    const double mean = std::accumulate(times.cbegin(), times.cend(), 0.0) / double(times.size());
    double squares = 0;
    for (double time : times)
        squares += (time - mean) * (time - mean);
    // Population deviation, dividing by the number of runs.
    const double deviation = std::sqrt(squares / double(times.size()));
    const double median = percentile(times, 0.5);
    std::printf("first painted frame over %d openings: median %.2f ms, mean %.2f ± %.2f ms, min %.2f, p90 %.2f, "
                "max %.2f (target %.0f ms)\n",
                runs, median, mean, deviation, percentile(times, 0.0), percentile(times, 0.9), percentile(times, 1.0),
                targetMs);
    return median <= targetMs ? 0 : 1;
}
