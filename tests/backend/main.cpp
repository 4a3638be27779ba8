// The fake workshop back-end as a small program, for running the application against it on this machine.
#include "demo_data.h"
#include "fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Self-pipe: the signal handler writes a byte to one end and the event loop watches the other, so
// quitting happens outside the handler.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // write is async-signal-safe. Its result is ignored because a handler has no way to act on a
    // failure.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"ourlette-backend"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Serveur de démonstration de l'atelier, sur 127.0.0.1."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port d'écoute (8765 par défaut)."_s, u"port"_s, u"8765"_s);
    const QCommandLineOption userOption(u"username"_s, u"Nom d'utilisateur du compte."_s, u"name"_s);
    const QCommandLineOption passwordOption(u"password"_s, u"Mot de passe du compte."_s, u"password"_s);
    const QCommandLineOption tlsOption(u"tls"_s, u"Servir en HTTPS (certificat de test) au lieu de http."_s);
    const QCommandLineOption demoOption(
        u"demo-size"_s, u"Nombre de clients et de commandes de démonstration (0 : aucune donnée)."_s, u"n"_s, u"0"_s);
    const QCommandLineOption reportNoLengthOption(u"report-without-length"_s,
                                                  u"Envoyer le bilan d'activité sans Content-Length."_s);
    const QCommandLineOption reportSlowOption(
        u"report-slow"_s, u"Envoyer le bilan par morceaux de N octets, un toutes les 100 ms."_s, u"bytes"_s);
    const QCommandLineOption reportStatusOption(
        u"report-status"_s, u"Répondre au bilan par ce statut d'échec (403, 404, 422, 500…)."_s, u"status"_s);
    const QCommandLineOption reportSizeOption(
        u"report-size"_s, u"Un bilan de remplissage de N octets au lieu du classeur."_s, u"bytes"_s);
    parser.addOptions({portOption, userOption, passwordOption, tlsOption, demoOption, reportNoLengthOption,
                       reportSlowOption, reportStatusOption, reportSizeOption});
    parser.process(app);

    // Port must parse and fit 16 bits, demo size must be a non-negative integer, and both account
    // options are required; "--port 70000" or a missing password prints the help and exits with 2.
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool sizeOk = false;
    const int demoSize = parser.value(demoOption).toInt(&sizeOk);
    if (!portOk || port > 65535 || !sizeOk || demoSize < 0 || !parser.isSet(userOption)
        || !parser.isSet(passwordOption)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    // Both ends stay open until the event loop returns.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        std::perror("socketpair");
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    // The readable byte makes the notifier fire, and quit then ends exec.
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    using fakebackend::FakeBackend;
    FakeBackend backend(parser.isSet(tlsOption) ? FakeBackend::Transport::Tls : FakeBackend::Transport::PlainHttp);
    backend.addAccount(parser.value(userOption), parser.value(passwordOption));
    if (demoSize > 0) {
        fakebackend::DemoOptions demo;
        demo.size = demoSize;
        // Demo records are dated relative to today.
        demo.today = QDate::currentDate();
        fakebackend::fillDemoData(backend.store(), demo);
    }
    backend.store().setReportWithContentLength(!parser.isSet(reportNoLengthOption));
    fakebackend::Store::ReportOptions report;
    if (parser.isSet(reportSlowOption)) {
        // Chunks are at least one byte, so "--report-slow abc" parses to 0 and becomes 1.
        report.chunkBytes = std::max(1, parser.value(reportSlowOption).toInt());
        report.chunkIntervalMs = 100;
    }
    // An unset option gives an empty string, which converts to 0 here, leaving failureStatus and
    // generatedBytes at 0.
    report.failureStatus = parser.value(reportStatusOption).toInt();
    report.generatedBytes = parser.value(reportSizeOption).toLongLong();
    backend.store().setReportOptions(report);
    // The cast keeps the value because the port was checked against 65535 above.
    if (!backend.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "ourlette-backend: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("ourlette-backend listening on %s\n", qPrintable(backend.rootUrl().toString()));
    // Flushed so a process reading the pipe sees the URL at once, since stdout to a pipe is
    // buffered.
    std::fflush(stdout);

    const int status = QCoreApplication::exec();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    return status;
}
