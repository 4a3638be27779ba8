// The models screen of a catalogue of 1,000 models, each with a 12-megapixel JPEG cover as the application's own
// HEIF conversion uploads them, in a 1200 × 900 window (six columns):
//  - first screenful: the screen is opened with empty caches; the time from its opening until every card in view
//    shows its cover. Beside it, in the same run: what curl takes to fetch the same covers from the same server,
//    as many at once as the application fetches, and what the same screenful takes to show from the disk copies
//    (the decoding alone). Target: the first screenful within 1.2 times curl's time, plus the decoding;
//  - scrolling: once every cover has been seen (fetched, stored on disk, decoded once), the grid is scrolled from
//    top to bottom and back by 60 pixels a frame; each frame is the time from the scroll until the window is
//    painted again (target: median 8 ms, 99th percentile 16 ms). Beside it, in the same run, the floor: the same
//    grid whose models have no picture, painting the placeholder.
// The fake back-end answers over TLS from a process of its own, as a server on another machine would: it shares
// neither the application's allocator nor its address space. It is warmed up by one fetch of other covers before
// the clock starts, as a server that has been answering for a while is. Run it offscreen
// (QT_QPA_PLATFORM=offscreen, the default here) on cores of its own.
//
// Usage: models_grid_benchmark [passes]   (3 by default). Fails when a target is missed. Needs curl on the PATH.

#include "app_window.h"
#include "fake_backend.h"
#include "platform/allocator.h"
#include "providers/catalogue_provider.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/home/catalogue/models_catalogue.h"
#include "views/home/catalogue/network_picture.h"
#include "views/widgets/navigator.h"

#include "process_memory.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArrayList>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QListView>
#include <QMainWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::Table;

namespace {

constexpr int modelCount = 1000;
constexpr QSize windowSize(1200, 900);
constexpr QSize pictureSize(4032, 3024); // 12 megapixels, as a phone takes them
constexpr int scrollStep = 60;
// The first screenful, against curl fetching the same covers at once, plus their decoding.
constexpr double firstScreenOverCurl = 1.2;
constexpr int fetchesAtOnce = PictureCache::fetchesAtOnce;
constexpr double medianTargetMs = 8;
constexpr double p99TargetMs = 16;

// Runs the event loop until `done` holds, looking at it between events rather than on a timer, so that the moment
// it holds is seen at once. The loop waits for events as the application's own does: the connections of the
// pictures are read on this thread, and a pause between turns would slow them.
bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    QTimer wake; // the wait for events ends at the deadline at the latest
    wake.setSingleShot(true);
    wake.start(timeout);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// A photograph-like 12-megapixel JPEG: soft gradients and a fine grain, about the size a phone writes.
QByteArray photo(int variant)
{
    QImage image(pictureSize, QImage::Format_RGB32);
    QRandomGenerator grain(quint32(variant + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(grain.bounded(24u)) - 12;
            const int r = std::clamp(60 + variant * 40 + x * 120 / image.width() + noise, 0, 255);
            const int g = std::clamp(80 + y * 100 / image.height() + noise, 0, 255);
            const int b
                = std::clamp(200 - variant * 30 - (x + y) * 80 / (image.width() + image.height()) + noise, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("cannot write the JPEG");
    return bytes;
}

// A catalogue of `modelCount` models, each with its own cover address (the bytes shared among a few photographs),
// whose addresses go to `coverPaths` when given.
qint64 addCatalogue(fakebackend::Store &store, const QString &name, const QList<QByteArray> &photos,
                    QByteArrayList *coverPaths = nullptr)
{
    Json catalogue = Json::object();
    catalogue["atelier_id"] = 1;
    catalogue["name"] = name.toStdString();
    catalogue["slug"] = nullptr;
    catalogue["description"] = "Collection de la saison";
    const qint64 catalogueId = store.insert(Table::Catalogues, std::move(catalogue))["id"].get<qint64>();
    for (int i = 0; i < modelCount; ++i) {
        Json row = Json::object();
        row["catalogue_id"] = catalogueId;
        row["name"] = u"Modèle %1"_s.arg(i + 1).toStdString();
        row["slug"] = "modele";
        row["description"] = nullptr;
        row["base_price"] = "15000.00";
        row["couture_price"] = "5000.00";
        row["difficulty_level"] = "medium";
        row["tags"] = nullptr;
        row["is_public"] = 1;
        row["category_ids"] = Json::array();
        const qint64 modelId = store.insert(Table::CatalogueModels, std::move(row))["id"].get<qint64>();
        if (photos.isEmpty())
            continue;
        const QString path = u"/storage/catalogues/models/%1/cover.jpg"_s.arg(modelId);
        Json image = Json::object();
        image["model_id"] = modelId;
        image["media_type"] = "image";
        image["media_url"] = path.toStdString();
        image["is_primary"] = 1;
        store.insert(Table::ModelImages, std::move(image));
        store.putFile(path, {"image/jpeg", photos[i % photos.size()]});
        if (coverPaths)
            coverPaths->append(path.toUtf8());
    }
    return catalogueId;
}

struct Figures
{
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Figures figuresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at
        = [&](double q) { return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))]; };
    return {at(0.5), at(0.99), values.back()};
}

// Counts the paints of the grid's viewport.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class Bench
{
public:
    Bench(QMainWindow &window, Navigator &navigator) : m_window(window), m_navigator(navigator)
    {
        QObject::connect(&PictureCache::shared(), &PictureCache::failed, &m_window, [this] { ++m_failures; });
        QObject::connect(&PictureCache::shared(), &PictureCache::ready, &m_window,
                         [this](const QUrl &url) { m_ready.insert(url, m_clock.nsecsElapsed()); });
        m_clock.start();
    }

    // Opens the models screen of `catalogueId` (the catalogue list is loaded).
    void open(qint64 catalogueId)
    {
        if (m_screen) {
            m_navigator.pop();
            // Deleted now, as the application's event loop would: processEvents() leaves deferred deletions.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        m_opened = m_clock.nsecsElapsed();
        m_screen = new ModelsCatalogueScreen(int(catalogueId));
        m_navigator.push(m_screen);
        if (!runUntil(
                [this] {
                    return grid() && grid()->model()->rowCount() == modelCount
                        && grid()->indexAt(QPoint(40, 40)).isValid();
                },
                std::chrono::seconds(30)))
            qFatal("the grid is never shown");
        grid()->viewport()->installEventFilter(&m_paints);
    }

    QListView *grid() const { return m_screen ? m_screen->grid() : nullptr; }

    // The cover addresses of the cards in view.
    QList<QUrl> inView() const
    {
        QList<QUrl> urls;
        QListView *view = grid();
        const auto *models = static_cast<const ModelGridModel *>(view->model());
        for (int row = 0; row < models->rowCount(); ++row) {
            if (!view->visualRect(models->index(row, 0)).intersects(view->viewport()->rect()))
                continue;
            const CatalogueModel &model = models->modelAt(row);
            if (model.images && !model.images->isEmpty())
                if (const auto url = api::pictureAddress(model.images->constFirst().mediaUrl.value_or(QString())))
                    urls.append(*url);
        }
        return urls;
    }

    // Waits until every cover in view is decoded and the grid painted after the last of them; returns the time, in
    // ms, from `since`.
    double coversShown(qint64 since)
    {
        // The cards in view once the grid has its final layout (it is laid out again after the first turn).
        QList<QUrl> urls;
        const auto allReady = [&] {
            urls = inView();
            return std::all_of(urls.begin(), urls.end(), [&](const QUrl &url) { return m_ready.contains(url); });
        };
        if (!runUntil(allReady, std::chrono::seconds(60)))
            qFatal("the covers in view never arrive (%lld in view, %lld decoded, %d failed)", qlonglong(urls.size()),
                   qlonglong(m_ready.size()), m_failures);
        paintNow();
        return double(m_clock.nsecsElapsed() - since) / 1e6;
    }

    // The first screenful of the screen just opened, in ms from its opening.
    double firstScreen() { return coversShown(m_opened); }

    // The screen of `catalogueId` opened again with its covers on disk but not in memory, as after a restart: in ms
    // from its opening, the screen and the decoding without the network.
    double fromDiskCopies(qint64 catalogueId)
    {
        m_ready.clear();
        PictureCache::shared().forgetMemory();
        open(catalogueId);
        return firstScreen();
    }

    // Scrolls down a screenful at a time, waiting for each screenful's covers: every cover is then fetched, on disk
    // and decoded.
    void seeEveryCover()
    {
        QScrollBar *bar = grid()->verticalScrollBar();
        bar->setValue(0);
        for (;;) {
            paintNow();
            const QList<QUrl> urls = inView();
            if (!runUntil(
                    [&] {
                        return std::all_of(urls.begin(), urls.end(),
                                           [&](const QUrl &u) { return m_ready.contains(u); });
                    },
                    std::chrono::seconds(60)))
                qFatal("covers never arrive while scrolling");
            if (bar->value() >= bar->maximum())
                break;
            bar->setValue(bar->value() + grid()->viewport()->height());
        }
        bar->setValue(0);
        paintNow();
    }

    // Scrolls from top to bottom and back; the time of each frame in ms.
    std::vector<double> scroll()
    {
        QScrollBar *bar = grid()->verticalScrollBar();
        bar->setValue(0);
        paintNow();
        std::vector<double> frames;
        for (int direction : {1, -1}) {
            for (;;) {
                const int next = std::clamp(bar->value() + direction * scrollStep, 0, bar->maximum());
                if (next == bar->value())
                    break;
                QElapsedTimer frame;
                frame.start();
                bar->setValue(next);
                paintNow();
                frames.push_back(double(frame.nsecsElapsed()) / 1e6);
            }
        }
        return frames;
    }

    // Runs the event loop until the grid has been painted once more.
    void paintNow()
    {
        const int before = m_paints.paints;
        for (int turn = 0; turn < 200 && m_paints.paints == before; ++turn)
            QCoreApplication::processEvents();
    }

private:
    QMainWindow &m_window;
    Navigator &m_navigator;
    QElapsedTimer m_clock;
    qint64 m_opened = 0;
    QHash<QUrl, qint64> m_ready;
    int m_failures = 0;
    ModelsCatalogueScreen *m_screen = nullptr;
    PaintCounter m_paints;
};

// What curl takes, in ms, to fetch `urls` from the server of the CA `caFile`, `fetchesAtOnce` at a time, into files
// of `folder`.
double curlFetch(const QList<QUrl> &urls, const QString &caFile, const QString &folder)
{
    QStringList arguments{
        u"--silent"_s,       u"--no-progress-meter"_s,       u"--show-error"_s, u"--fail"_s, u"--parallel"_s,
        u"--parallel-max"_s, QString::number(fetchesAtOnce), u"--cacert"_s,     caFile};
    for (qsizetype i = 0; i < urls.size(); ++i)
        arguments << u"--output"_s << folder + u"/curl-"_s + QString::number(i) << urls[i].toString(QUrl::FullyEncoded);
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    curl.start(u"curl"_s, arguments);
    if (!curl.waitForFinished(60000) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        qFatal("curl failed");
    return double(clock.nsecsElapsed()) / 1e6;
}

void printFrames(const char *what, const std::vector<Figures> &passes)
{
    for (std::size_t i = 0; i < passes.size(); ++i)
        std::printf("%-22s pass %zu: median %5.2f ms, p99 %5.2f ms, worst %6.2f ms\n", what, i + 1, passes[i].median,
                    passes[i].p99, passes[i].worst);
}

} // namespace

// What the back-end's process tells the benchmark once it listens: its address, the token of the signed-in user, the
// two catalogues and the covers' addresses.
struct Served
{
    QUrl root;
    QString token;
    qint64 withCovers = 0;
    qint64 withoutCovers = 0;
    QByteArrayList coverPaths;
};

// The back-end's process: makes the catalogues, listens, writes one line "root token withCovers withoutCovers
// path..." to `out` and answers until the benchmark ends (the process ends with its parent).
[[noreturn]] void serve(int argc, char **argv, int out)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication application(argc, argv);
    std::printf("making the photographs...\n");
    QList<QByteArray> photos;
    for (int variant = 0; variant < 4; ++variant)
        photos.append(photo(variant));
    std::printf("covers: %d × %d JPEG, %.1f MB each on average\n", pictureSize.width(), pictureSize.height(),
                double(std::accumulate(photos.begin(), photos.end(), qsizetype(0),
                                       [](qsizetype sum, const QByteArray &b) { return sum + b.size(); }))
                    / photos.size() / 1e6);
    fakebackend::FakeBackend server;
    if (!server.listen())
        qFatal("the fake back-end cannot listen");
    server.addAccount(u"amina"_s, u"secret1"_s);
    QByteArrayList coverPaths;
    const qint64 withCovers = addCatalogue(server.store(), u"Grand catalogue"_s, photos, &coverPaths);
    const qint64 withoutCovers = addCatalogue(server.store(), u"Catalogue sans photo"_s, {});
    photos.clear();
    const QByteArray line = (QByteArrayList{server.rootUrl().toEncoded(), server.issueToken(u"amina"_s).toUtf8(),
                                            QByteArray::number(withCovers), QByteArray::number(withoutCovers)}
                             + coverPaths)
                                .join(' ')
        + '\n';
    if (write(out, line.constData(), std::size_t(line.size())) != line.size())
        qFatal("cannot tell the benchmark where the back-end listens");
    close(out);
    std::exit(application.exec());
}

// Starts the back-end's process, before anything of Qt exists in this one, and waits until it listens.
Served startBackend(int argc, char **argv)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        qFatal("cannot make a pipe");
    std::fflush(stdout);
    if (fork() == 0) {
        close(pipeEnds[0]);
        serve(argc, argv, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    QByteArray line;
    char byte = 0;
    while (read(pipeEnds[0], &byte, 1) == 1 && byte != '\n')
        line.append(byte);
    close(pipeEnds[0]);
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 4 + modelCount)
        qFatal("the fake back-end never listened");
    return {QUrl::fromEncoded(fields[0]), QString::fromUtf8(fields[1]), fields[2].toLongLong(), fields[3].toLongLong(),
            fields.mid(4)};
}

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Served server = startBackend(argc, argv);
    allocator::keepHeapTrimmed(); // as the application's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir home;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    PictureCache::shared().setFolder(home.path() + u"/pictures"_s);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(fakebackend::FakeBackend::caCertificates());
    QSslConfiguration::setDefaultConfiguration(configuration);
    icons::loadFont();
    theme::apply(application);

    const qint64 withCovers = server.withCovers;
    const qint64 withoutCovers = server.withoutCovers;
    api::setServerRoot(server.root);
    QCoro::waitFor(base_service::saveToken(server.token));
    base_service::saveValue(base_service::atelierIdKey, 1);

    QMainWindow window;
    auto *navigator = benchsupport::frameWindow(window, windowSize);
    navigator->push(new QWidget());
    window.show();
    if (!runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); },
                  std::chrono::seconds(10)))
        qFatal("the window is never shown");

    catalogueProvider();
    if (!runUntil([] { return catalogueProvider().state().hasData(); }, std::chrono::seconds(60)))
        qFatal("the catalogue list never arrives");
    const QString caFile = home.path() + u"/ca.pem"_s;
    {
        QFile ca(caFile);
        if (!ca.open(QIODevice::WriteOnly))
            qFatal("cannot write the CA file");
        for (const QSslCertificate &certificate : fakebackend::FakeBackend::caCertificates())
            ca.write(certificate.toPem());
    }
    // The server warmed up on covers far down the grid, so that neither the screen nor curl meets it cold.
    QList<QUrl> warmUp;
    for (const QByteArray &path : server.coverPaths.mid(modelCount - 3 * fetchesAtOnce))
        warmUp.append(*api::pictureAddress(QString::fromUtf8(path)));
    curlFetch(warmUp, caFile, home.path());

    Bench bench(window, *navigator);
    std::printf("first screenful, empty caches:\n");
    bench.open(withCovers);
    const double fromOpening = bench.firstScreen();
    const QList<QUrl> covers = bench.inView();
    const double byCurl = curlFetch(covers, caFile, home.path());
    const double decoding = bench.fromDiskCopies(withCovers);
    const double firstScreenTarget = firstScreenOverCurl * byCurl + decoding;
    std::printf("  %lld covers in view: shown %.0f ms after the opening; curl fetches them in %.0f ms (%d at once), "
                "the screenful shows from the disk copies in %.0f ms (target <= %.1f x %.0f + %.0f = %.0f)\n",
                qlonglong(covers.size()), fromOpening, byCurl, fetchesAtOnce, decoding, firstScreenOverCurl, byCurl,
                decoding, firstScreenTarget);

    QElapsedTimer seeing;
    seeing.start();
    bench.seeEveryCover();
    std::printf("every cover fetched and decoded once: %.1f s; RSS %.0f MiB\n", double(seeing.elapsed()) / 1e3,
                statusMiB("VmRSS:"));

    std::vector<Figures> covered;
    std::vector<Figures> floor;
    for (int pass = 0; pass < passes; ++pass) {
        // Interleaved, so that neither side gets the quieter moments of the machine.
        covered.push_back(figuresOf(bench.scroll()));
        bench.open(withoutCovers);
        floor.push_back(figuresOf(bench.scroll()));
        bench.open(withCovers);
        bench.paintNow();
    }
    printFrames("12-MP covers", covered);
    printFrames("floor (no picture)", floor);
    const auto worstOf = [](const std::vector<Figures> &all, double Figures::*field) {
        double worst = 0;
        for (const Figures &f : all)
            worst = std::max(worst, f.*field);
        return worst;
    };
    const double median = worstOf(covered, &Figures::median);
    const double p99 = worstOf(covered, &Figures::p99);
    std::printf("scrolling with cached 12-MP covers: median %.2f ms (target <= %.0f), p99 %.2f ms (target <= %.0f); "
                "floor median %.2f ms, p99 %.2f ms (worst pass of each)\n",
                median, medianTargetMs, p99, p99TargetMs, worstOf(floor, &Figures::median),
                worstOf(floor, &Figures::p99));
    std::printf("RSS %.0f MiB, peak %.0f MiB\n", statusMiB("VmRSS:"), statusMiB("VmHWM:"));
    window.close();
    return fromOpening <= firstScreenTarget && median <= medianTargetMs && p99 <= p99TargetMs ? 0 : 1;
}
