// The activity report's download of 200 MB from a local back-end over HTTPS: how much the resident memory of the
// downloading process grows (the body must stream to disk: at most 16 MiB) and its throughput beside curl
// fetching the same address in the same run (at least half). The fake back-end is itself slower than a real file
// server, so both are also measured against a plain local TLS file server (openssl s_server serving a file that
// holds its own HTTP headers), which shows what the downloader does when the server is not the limit. The runs are
// interleaved (ours and curl, on each server, three rounds) and every figure is given with its spread. The servers
// run in child processes, so that their memory is not counted.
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
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// Throughput in MB/s of curl fetching `url`; 0 when it fails.
double curlRate(const QUrl &url, const QString &caFile, const QString &token, const QString &target)
{
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(u"curl"_s,
               {u"-s"_s, u"-o"_s, target, u"--cacert"_s, caFile, u"-H"_s, u"Authorization: Bearer "_s + token,
                url.toString()});
    const bool done = curl.waitForFinished(120'000) && curl.exitCode() == 0;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const qint64 bytes = QFileInfo(target).size();
    QFile::remove(target);
    return done ? double(bytes) / 1e6 / seconds : 0;
}

// A port on 127.0.0.1 that nobody listens on now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// openssl s_server in `folder`, serving `name` (its HTTP headers included) over TLS with a certificate of its own,
// written to `caFile`; the address of the file, or nothing when it cannot start.
std::optional<QUrl> startPlainServer(QProcess &server, const QString &folder, const QString &name, qint64 bytes,
                                     const QString &caFile)
{
    QProcess request;
    request.start(u"openssl"_s,
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                   u"-nodes"_s, u"-days"_s, u"1"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                   u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s, folder + u"/plain-key.pem"_s, u"-out"_s, caFile});
    if (!request.waitForFinished(20'000) || request.exitCode() != 0)
        return std::nullopt;
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.write("HTTP/1.1 200 OK\r\nContent-Type: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n"
               "Content-Length: "
               + QByteArray::number(bytes) + "\r\nConnection: close\r\n\r\n");
    const QByteArray block(1 << 20, 'x');
    for (qint64 left = bytes; left > 0; left -= block.size())
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    file.close();
    const quint16 port = freePort();
    server.setWorkingDirectory(folder);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(u"openssl"_s,
                 {u"s_server"_s, u"-quiet"_s, u"-HTTP"_s, u"-http_server_binmode"_s, u"-accept"_s,
                  u"127.0.0.1:"_s + QString::number(port), u"-cert"_s, caFile, u"-key"_s,
                  folder + u"/plain-key.pem"_s});
    QElapsedTimer waited;
    waited.start();
    while (!accepts(port)) {
        if (waited.elapsed() > 10'000 || server.state() == QProcess::NotRunning)
            return std::nullopt;
    }
    return QUrl(u"https://127.0.0.1:"_s + QString::number(port) + u'/' + name);
}

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

void printRate(const char *what, const std::vector<double> &rates)
{
    const Spread spread = spreadOf(rates);
    std::printf("%-32s median %6.1f MB/s (%.1f-%.1f over %zu runs)\n", what, spread.median, spread.low, spread.high,
                rates.size());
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
    constexpr int rounds = 3;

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

    QTemporaryDir folder;
    QFile ca(folder.filePath(u"ca.pem"_s));
    if (!ca.open(QIODevice::WriteOnly))
        return 2;
    for (const QSslCertificate &certificate : fakebackend::FakeBackend::caCertificates())
        ca.write(certificate.toPem());
    ca.close();
    QProcess plainServer;
    const QString plainCa = folder.filePath(u"plain-ca.pem"_s);
    const std::optional<QUrl> plainUrl
        = startPlainServer(plainServer, folder.path(), u"bilan-plain.xlsx"_s, bytes, plainCa);
    if (!plainUrl)
        std::fprintf(stderr, "the plain TLS file server did not start: its figures are left out\n");

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(fakebackend::FakeBackend::caCertificates());
    if (plainUrl)
        tls.addCaCertificates(plainCa);
    QSslConfiguration::setDefaultConfiguration(tls);

    // A first small exchange sets up the network stack, so that its one-off cost is not counted as growth.
    const QString target = folder.filePath(u"bilan.xlsx"_s);
    {
        const Run warmUp = download(QUrl(root + u"/api/atelier/1/transactions/export?start_date=x"_s), token, target);
        Q_UNUSED(warmUp);
    }
    std::vector<double> ours;
    std::vector<double> curl;
    std::vector<double> oursPlain;
    std::vector<double> curlPlain;
    double growthMiB = 0;
    bool allWritten = true;
    for (int round = 0; round < rounds; ++round) {
        const Run run = download(url, token, target);
        if (run.error) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(*run.error));
            return 1;
        }
        allWritten = allWritten && QFileInfo(target).size() == bytes;
        QFile::remove(target);
        growthMiB = std::max(growthMiB, run.peakGrowthMiB);
        ours.push_back(double(bytes) / 1e6 / run.seconds);
        curl.push_back(curlRate(url, ca.fileName(), token, folder.filePath(u"curl.xlsx"_s)));
        if (plainUrl) {
            const Run plain = download(*plainUrl, token, target);
            const bool whole = !plain.error && QFileInfo(target).size() == bytes;
            QFile::remove(target);
            if (whole)
                oursPlain.push_back(double(bytes) / 1e6 / plain.seconds);
            else
                std::fprintf(stderr, "download from the plain server failed: %s\n",
                             qPrintable(plain.error.value_or(u"short file"_s)));
            curlPlain.push_back(curlRate(*plainUrl, plainCa, token, folder.filePath(u"curl.xlsx"_s)));
        }
    }
    server.terminate();
    server.waitForFinished(5000);
    plainServer.terminate();
    plainServer.waitForFinished(5000);

    std::printf("report of %lld MB, %d interleaved rounds\n", megabytes, rounds);
    std::printf("resident memory growth during a download: at most %.1f MiB (limit %.0f MiB)\n", growthMiB,
                growthLimitMiB);
    printRate("ours, fake back-end:", ours);
    printRate("curl, fake back-end:", curl);
    printRate("ours, plain TLS file server:", oursPlain);
    printRate("curl, plain TLS file server:", curlPlain);
    const double share = spreadOf(curl).median > 0 ? spreadOf(ours).median / spreadOf(curl).median : 0;
    std::printf("ours / curl on the fake back-end = %.2f (at least %.2f)\n", share, throughputShare);
    if (!curlPlain.empty() && spreadOf(curlPlain).median > 0)
        std::printf("ours / curl on the plain server  = %.2f (for reference: the fake back-end is the limit above)\n",
                    spreadOf(oursPlain).median / spreadOf(curlPlain).median);
    const bool ok = allWritten && growthMiB <= growthLimitMiB && share >= throughputShare;
    return ok ? 0 : 1;
}
