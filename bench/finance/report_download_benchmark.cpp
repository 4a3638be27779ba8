// The activity report's download of 200 MB from a local back-end over HTTPS: how much the resident memory of the
// downloading process grows (the body must stream to disk: at most 16 MiB) and its throughput beside curl
// fetching the same address in the same run (at least half). The back-end runs in a child process, so that its
// memory is not counted.
// Usage: report_download_benchmark [megabytes]        (the child: report_download_benchmark --serve megabytes)

#include "fake_backend.h"
#include "process_memory.h"
#include "services/api_core.h"
#include "views/finance/report_download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr double growthLimitMiB = 16;
constexpr double throughputShare = 0.5;

// Resets the peak resident size (VmHWM) to the present one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

int serve(qint64 bytes)
{
    fakebackend::FakeBackend backend;
    backend.addAccount(u"bench"_s, u"bench-secret"_s);
    fakebackend::Store::ReportOptions options;
    options.generatedBytes = bytes;
    backend.store().setReportOptions(options);
    if (!backend.listen())
        return 1;
    std::printf("%u %s\n", backend.port(), qPrintable(backend.issueToken(u"bench"_s)));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct Run
{
    std::optional<QString> error;
    double seconds = 0;
    double peakGrowthMiB = 0;
};

Run download(const QUrl &url, const QString &token, const QString &target)
{
    Run run;
    const double before = statusMiB("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    report_download::Download job(url, token, target);
    bool done = false;
    QObject::connect(&job, &report_download::Download::finished, &job, [&](const std::optional<QString> &error) {
        run.error = error;
        done = true;
        QCoreApplication::exit();
    });
    QTimer::singleShot(120'000, &job, [&] {
        run.error = u"more than two minutes"_s;
        QCoreApplication::exit();
    });
    job.start();
    QCoreApplication::exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakGrowthMiB = statusMiB("VmHWM:") - before;
    if (!done && !run.error)
        run.error = u"unfinished"_s;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == u"--serve"_s)
        return serve(arguments.at(2).toLongLong() * 1'000'000);
    const qint64 megabytes = arguments.size() > 1 ? arguments.at(1).toLongLong() : 200;
    const qint64 bytes = megabytes * 1'000'000;

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {u"--serve"_s, QString::number(megabytes)});
    if (!server.waitForStarted(5000) || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the back-end did not start\n");
        return 2;
    }
    const QStringList announced = QString::fromLatin1(server.readLine()).trimmed().split(u' ');
    if (announced.size() != 2) {
        std::fprintf(stderr, "the back-end said nothing usable\n");
        return 2;
    }
    const QString root = u"https://127.0.0.1:"_s + announced.at(0);
    const QString token = announced.at(1);
    const QUrl url(root + u"/api/atelier/1/transactions/export?start_date=01/01/2026&end_date=14/12/2026"_s);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(fakebackend::FakeBackend::caCertificates());
    QSslConfiguration::setDefaultConfiguration(tls);
    QTemporaryDir folder;
    QFile ca(folder.filePath(u"ca.pem"_s));
    if (!ca.open(QIODevice::WriteOnly))
        return 2;
    for (const QSslCertificate &certificate : fakebackend::FakeBackend::caCertificates())
        ca.write(certificate.toPem());
    ca.close();

    // A first small exchange sets up the network stack, so that its one-off cost is not counted as growth.
    const QString target = folder.filePath(u"bilan.xlsx"_s);
    {
        const Run warmUp = download(QUrl(root + u"/api/atelier/1/transactions/export?start_date=x"_s), token, target);
        Q_UNUSED(warmUp);
    }
    const Run ours = download(url, token, target);
    const qint64 written = QFileInfo(target).size();
    QFile::remove(target);

    QProcess curl;
    curl.start(u"curl"_s,
               {u"-s"_s, u"-o"_s, folder.filePath(u"curl.xlsx"_s), u"--cacert"_s, ca.fileName(), u"-H"_s,
                u"Authorization: Bearer "_s + token, u"-w"_s, u"%{speed_download}"_s, url.toString()});
    double curlSeconds = 0;
    QElapsedTimer clock;
    clock.start();
    const bool curlDone = curl.waitForFinished(120'000) && curl.exitCode() == 0;
    curlSeconds = clock.nsecsElapsed() / 1e9;
    const qint64 curlBytes = QFileInfo(folder.filePath(u"curl.xlsx"_s)).size();
    QFile::remove(folder.filePath(u"curl.xlsx"_s));
    server.terminate();
    server.waitForFinished(5000);

    if (ours.error) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(*ours.error));
        return 1;
    }
    const double oursRate = double(written) / 1e6 / ours.seconds;
    const double curlRate = curlDone ? double(curlBytes) / 1e6 / curlSeconds : 0;
    std::printf("report of %lld MB: %lld bytes written in %.2f s (%.1f MB/s)\n", megabytes, written, ours.seconds,
                oursRate);
    std::printf("resident memory growth during the download: %.1f MiB (limit %.0f MiB)\n", ours.peakGrowthMiB,
                growthLimitMiB);
    std::printf("curl: %lld bytes in %.2f s (%.1f MB/s); ours / curl = %.2f (at least %.2f)\n", curlBytes, curlSeconds,
                curlRate, curlRate > 0 ? oursRate / curlRate : 0, throughputShare);
    const bool ok = written == bytes && ours.peakGrowthMiB <= growthLimitMiB && curlRate > 0
        && oursRate >= throughputShare * curlRate;
    return ok ? 0 : 1;
}
