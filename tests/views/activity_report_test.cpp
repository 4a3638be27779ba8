// The activity report download, driven through its widgets against the fake back-end over HTTPS: the period and
// its shortcuts, the request as the server saw it, the file written, the progress, each failure text, the success
// card, opening and sharing the file, and a download stopped by closing the screen.

#include "screen_fixture.h"

#include "platform/file_launcher.h"
#include "platform/share.h"
#include "raw_server.h"
#include "services/api_core.h"
#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/finance/activity_report.h"
#include "views/finance/report_download.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/navigator.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::Store;
using State = ActivityReportView::DownloadState;

namespace {

const QString exportPath = u"/api/atelier/1/transactions/export"_s;

// What the back-end sends as a generated report of `size` bytes.
QByteArray generated(qint64 size)
{
    // Repeats the ten digits and cuts to length, so a size of 25 takes three rounds (30 bytes) and
    // keeps "0123456789012345678901234". A size of 0 gives empty bytes. Downloads are compared
    // byte for byte against this pattern.
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += "0123456789";
    bytes.truncate(size);
    return bytes;
}

// A generated report of `size` bytes, sent 20,000 bytes every 40 ms.
Store::ReportOptions slowly(qint64 size)
{
    // At 20,000 bytes per chunk, 200,000 bytes arrive as 10 chunks over about 400 ms. That is long
    // enough for tests polling every 10 ms to see the download midway.
    Store::ReportOptions options;
    options.generatedBytes = size;
    options.chunkBytes = 20000;
    options.chunkIntervalMs = 40;
    return options;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so it never matches an expected report or
    // empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class ActivityReportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // HOME must point at the temporary home before the screen process is prepared and the
    // documents location is resolved. The comparison then proves that every report this run writes
    // lands under m_home and not in a real user's folder.
    void initTestCase()
    {
        // The user's documents are in a home of this run's own.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        testsupport::prepareScreenProcess();
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), m_home.path() + u"/Documents"_s);
    }

    void init()
    {
        // Both removals are needed because unexpectedFailure leaves a plain file named Documents
        // where the folder would be.
        QDir(m_home.path() + u"/Documents"_s).removeRecursively();
        QFile::remove(m_home.path() + u"/Documents"_s);
        // A fixed clock at 14 December 2026, 10:30 makes the default period 01/01/2026 →
        // 14/12/2026, which the file names and texts across the tests rely on.
        setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
        m_scene = std::make_unique<testsupport::ScreenScene>();
        m_opened.clear();
        m_shared.clear();
        // The fake launcher returns m_openFailure as it is when called, so a test can set a
        // failure after init and the next "Ouvrir" reports it.
        file_launcher::setForTests([this](const QString &path) -> std::optional<QString> {
            m_opened.append(path);
            return m_openFailure;
        });
        // The fake share records what it is given and always reports success.
        share::setForTests([this](const share::Shared &shared) -> std::optional<QString> {
            m_shared.append(shared);
            return std::nullopt;
        });
        m_openFailure.reset();
    }

    void cleanup()
    {
        // A picker still open from a failed date test is closed before its scene goes away.
        if (DayPickerDialog *picker = DayPickerDialog::current())
            picker->reject();
        m_scene.reset();
        file_launcher::setForTests({});
        share::setForTests({});
        clock_source::setForTests({});
        // Undoes the silence bound set by stalledDownload and the answer limit set by
        // cutOrOversizedReport, so later tests get the defaults.
        api::HttpExchange::setTimeBounds({});
        report_download::Download::setAnswerLimit(api::reportAnswerLimit);
    }

    // The request line and headers as the back-end saw them, and the file's bytes where the user finds them.
    void downloadsTheReport_data()
    {
        QTest::addColumn<bool>("withLength");
        QTest::newRow("with a length") << true;
        QTest::newRow("without a length") << false;
    }

    // The default period runs from 1 January to 14 December. That is 334 days through November
    // plus 14, so 348 days counted inclusively. The query sends the dates as dd/MM/yyyy, while the
    // file name uses yyyy-MM-dd.
    void downloadsTheReport()
    {
        QFETCH(bool, withLength);
        Store::ReportOptions options;
        options.generatedBytes = 300000;
        ActivityReportView *view = startDownload(options, withLength);
        QCOMPARE(textOf(u"periodLabel"_s), u"Période : 348 jours (01/01/2026 → 14/12/2026)"_s);
        QTRY_COMPARE(view->state(), State::done);

        const QList<fakebackend::RecordedRequest> sent = m_scene->requestsTo(exportPath, "GET");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.constFirst().query, u"start_date=01/01/2026&end_date=14/12/2026"_s);
        QVERIFY(sent.constFirst().header("Authorization").startsWith("Bearer "));
        QVERIFY(sent.constFirst().header("Authorization").size() > 10);
        QCOMPARE(sent.constFirst().header("Accept"), QByteArray("application/json"));
        QCOMPARE(sent.constFirst().header("Content-Type"), QByteArray("multipart/form-data"));

        // The folder must hold only the report's own name afterwards, so nothing else it wrote
        // stays visible beside it.
        const QString folder = m_home.path() + u"/Documents/BilanActivite"_s;
        const QString path = folder + u"/bilan_activite_2026-01-01_2026-12-14.xlsx"_s;
        QCOMPARE(view->filePath(), path);
        QCOMPARE(contentsOf(path), generated(300000));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"bilan_activite_2026-01-01_2026-12-14.xlsx"_s});

        QCOMPARE(textOf(u"successTitleLabel"_s), u"Rapport généré avec succès"_s);
        QCOMPARE(textOf(u"successPeriodLabel"_s), u"Période : 01/01/2026 → 14/12/2026"_s);
        QCOMPARE(textOf(u"fileNameLabel"_s), u"bilan_activite_2026-01-01_2026-12-14.xlsx"_s);
        QCOMPARE(textOf(u"savedInLabel"_s), u"Fichier enregistré dans : Documents/BilanActivite/"_s);
        // After a success the generate button stays enabled and offers to make the report again.
        QCOMPARE(textOf(u"generatePushButton"_s), u"Regénérer le rapport"_s);
        QVERIFY(button(u"generatePushButton"_s)->isEnabled());
    }

    // The server's own workbook arrives whole.
    void savesTheServersWorkbook()
    {
        // No report options are set, so the back-end serves its own workbook rather than the digit
        // pattern. The check looks only at the file's first bytes.
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE(view->state(), State::done);
        QVERIFY(contentsOf(view->filePath()).startsWith("PK\x03\x04"));
    }

    void failureTexts_data()
    {
        // A status of 0 does not come from the back-end. It selects the row where the connection
        // is refused.
        QTest::addColumn<int>("status"); // 0: the connection is refused
        QTest::addColumn<QString>("text");
        QTest::newRow("401") << 401 << u"Accès refusé (erreur 401)."_s;
        QTest::newRow("403") << 403 << u"Accès refusé (erreur 403)."_s;
        QTest::newRow("404") << 404 << u"Endpoint introuvable (404)."_s;
        QTest::newRow("422") << 422 << u"Erreur HTTP 422."_s;
        QTest::newRow("500") << 500 << u"Erreur serveur (500). Réessayez plus tard."_s;
        QTest::newRow("503") << 503 << u"Erreur HTTP 503."_s;
        QTest::newRow("refused connection") << 0 << u"Pas de connexion réseau."_s;
    }

    // Each failure has its text; nothing is left half-written and an earlier report of the period stays.
    void failureTexts()
    {
        // The earlier report has the same name the default period's download would write. A
        // failure that replaced or removed it would show in the contents and count checks below.
        QFETCH(int, status);
        QFETCH(QString, text);
        const QString folder = m_home.path() + u"/Documents/BilanActivite"_s;
        const QString path = placeEarlierReport(folder);
        Store::ReportOptions options;
        options.failureStatus = status;
        m_scene->store().setReportOptions(options);
        if (status == 0) {
            // Listening and then closing frees a local port that nothing serves, so connecting to
            // it is refused at once.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            api::setServerRoot(QUrl(u"https://127.0.0.1:%1"_s.arg(port)));
        }
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE(view->state(), State::error);
        QCOMPARE(textOf(u"errorTextLabel"_s), text);
        QVERIFY(m_scene->window()->findChild<QWidget *>(u"errorCard"_s)->isVisible());
        QVERIFY(!m_scene->window()->findChild<QWidget *>(u"successCard"_s)->isVisible());
        QCOMPARE(contentsOf(path), QByteArray("an earlier report"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        QVERIFY(view->filePath().isEmpty());

        // "Réessayer" asks again, and the period can still change while the error shows.
        if (status == 0)
            api::setServerRoot(m_scene->server().rootUrl());
        // Clearing the failure options lets the retry succeed. The "this month" click changes the
        // period to 01/12 → 14/12 while the error stays shown, and the retry uses that new period,
        // as the file name proves.
        m_scene->store().setReportOptions({});
        button(u"thisMonthPushButton"_s)->click();
        QCOMPARE(view->state(), State::error);
        button(u"retryPushButton"_s)->click();
        QTRY_COMPARE(view->state(), State::done);
        QCOMPARE(view->filePath(), folder + u"/bilan_activite_2026-12-01_2026-12-14.xlsx"_s);
    }

    // A connection that fails or breaks: its text, the one request sent (never a second), and no file left.
    void brokenDownloads_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        // The number of export requests the back-end receives. It is 0 for the unreachable host,
        // because the connection never reaches the server.
        QTest::addColumn<int>("requests");
        // A TCP connection to the broadcast address is refused by the system at once as unreachable, the kind a
        // host without a route gives.
        QTest::newRow("host unreachable") << u"unreachable"_s << u"Pas de connexion réseau."_s << 0;
        QTest::newRow("dropped before the answer")
            << u"drop"_s << u"Erreur : La connexion a été fermée par le serveur sans réponse"_s << 1;
        QTest::newRow("answer cut mid-body")
            << u"cut"_s << u"Erreur : La connexion a été coupée avant la fin de la réponse"_s << 1;
    }
    void brokenDownloads()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(int, requests);
        const QString folder = m_home.path() + u"/Documents/BilanActivite"_s;
        const QString path = placeEarlierReport(folder);
        fakebackend::ScriptedReply broken;
        // The scripted reply carries the whole 300,000-byte body. The drop row closes before any
        // answer, the cut row stops after 100,000 bytes, and the other rows use -1.
        broken.headers = {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}};
        broken.body = generated(300000);
        broken.dropConnection = how == u"drop"_s;
        broken.cutBodyAfter = how == u"cut"_s ? 100000 : -1;
        m_scene->server().scriptNext("GET", exportPath, broken);
        if (how == u"unreachable"_s)
            api::setServerRoot(QUrl(u"https://255.255.255.255:%1"_s.arg(m_scene->server().port())));
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE(view->state(), State::error);
        QCOMPARE(textOf(u"errorTextLabel"_s), text);
        QTest::qWait(100); // a second request would come within milliseconds
        QCOMPARE(m_scene->countRequests(exportPath), requests);
        QCOMPARE(contentsOf(path), QByteArray("an earlier report"));
        // Hidden files are listed too, so a partly written file under a dotted name would also
        // fail the check.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{path.section(u'/', -1)});
        QVERIFY(view->filePath().isEmpty());
        // The root is restored only here at the end, after the checks.
        api::setServerRoot(m_scene->server().rootUrl());
    }

    // A report is saved only when it is whole and within its limit: one cut by a reset, or over TLS by a close
    // without the TLS closing message, or past the limit, gives its reason and leaves the earlier file as it was.
    void cutOrOversizedReport_data()
    {
        using End = testsupport::RawServer::End;
        QTest::addColumn<bool>("tls");
        QTest::addColumn<End>("end");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("text"); // empty: the report is saved
        const QString cut = u"Erreur : La connexion a été coupée avant la fin de la réponse"_s;
        const QString tooLarge = u"Erreur : Réponse trop volumineuse"_s;
        // The reset row runs over plain TCP. The TLS rows tell a bare TCP close, which counts as a
        // cut, from a proper TLS close, which completes a body of unknown length.
        QTest::newRow("reset mid-body") << false << End::Reset << false << api::reportAnswerLimit << cut;
        QTest::newRow("TLS, bare TCP close") << true << End::BareClose << false << api::reportAnswerLimit << cut;
        QTest::newRow("TLS, closing message") << true << End::Close << false << api::reportAnswerLimit << QString();
        // With a limit of 4999 and a 5000-byte body, both the announced length and the bytes
        // counted up to the close are refused. A limit of exactly 5000 still saves the report.
        QTest::newRow("announced past the limit") << true << End::Close << true << qint64(4999) << tooLarge;
        QTest::newRow("past the limit, until the close") << true << End::Close << false << qint64(4999) << tooLarge;
        QTest::newRow("at the limit") << true << End::Close << true << qint64(5000) << QString();
    }
    void cutOrOversizedReport()
    {
        QFETCH(bool, tls);
        QFETCH(testsupport::RawServer::End, end);
        QFETCH(bool, withLength);
        QFETCH(qint64, limit);
        QFETCH(QString, text);
        // The limit stays in force for this test only; cleanup restores api::reportAnswerLimit.
        report_download::Download::setAnswerLimit(limit);
        const QString folder = m_home.path() + u"/Documents/BilanActivite"_s;
        const QString path = placeEarlierReport(folder);
        const QByteArray report = generated(5000);
        // The raw server sends this fixed response for one request and then ends the connection as
        // `end` says. The Content-Length header is added only when withLength is set.
        testsupport::RawServer server(
            tls ? testsupport::RawServer::Transport::Tls : testsupport::RawServer::Transport::Plain,
            "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n"_ba
                + (withLength ? "Content-Length: 5000\r\n" : "") + "\r\n" + report,
            end);
        api::setServerRoot(server.rootUrl());
        ActivityReportView *view = open();
        generate(view);
        // The wait ends on done or error. The root is then set back at once, and 50 ms pass so
        // that a second request to the raw server would be counted.
        QTRY_VERIFY(view->state() != State::loading);
        api::setServerRoot(m_scene->server().rootUrl());
        QTest::qWait(50);
        QCOMPARE(server.requests(), 1);
        // Whichever way it ends, the folder holds only the report's own name, hidden files
        // included.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{path.section(u'/', -1)});
        if (text.isEmpty()) {
            QCOMPARE(view->state(), State::done);
            // On success the earlier report is replaced in place by the 5,000 served bytes,
            // because the default period gives the same file name.
            QCOMPARE(contentsOf(path), report);
            return;
        }
        QCOMPARE(view->state(), State::error);
        QCOMPARE(textOf(u"errorTextLabel"_s), text);
        QCOMPARE(contentsOf(path), QByteArray("an earlier report"));
        QVERIFY(view->filePath().isEmpty());
    }

    // A documents folder that cannot hold the report folder.
    void unexpectedFailure()
    {
        // A plain file named Documents means no report folder can be made beneath it.
        writeFile(m_home.path() + u"/Documents"_s, "not a folder");
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE(view->state(), State::error);
        QVERIFY(textOf(u"errorTextLabel"_s).startsWith(u"Erreur inattendue : "_s));
        // The prefix "Erreur inattendue : " is 20 characters, so a longer text proves a reason
        // follows it.
        QVERIFY(textOf(u"errorTextLabel"_s).size() > 20);
        // The failure comes before any request is sent.
        QCOMPARE(m_scene->countRequests(exportPath), 0);
    }

    // With a length the card counts up; without one it says the server is preparing until the end.
    void progress_data()
    {
        QTest::addColumn<bool>("withLength");
        QTest::newRow("with a length") << true;
        QTest::newRow("without a length") << false;
    }

    // The screen is sampled every 10 ms until it leaves loading. The first sample is taken right
    // after the click, so it must show the preparing line at 0%.
    void progress()
    {
        QFETCH(bool, withLength);
        ActivityReportView *view = startDownload(slowly(200000), withLength);
        QCOMPARE(view->state(), State::loading);
        QVERIFY(!button(u"generatePushButton"_s)->isEnabled());
        QVERIFY(m_scene->window()->findChild<QWidget *>(u"progressCard"_s)->isVisible());
        auto *bar = m_scene->window()->findChild<QProgressBar *>(u"reportProgressBar"_s);
        QStringList lines;
        QStringList percents;
        bool determinate = false;
        while (view->state() == State::loading) {
            lines.append(textOf(u"progressLineLabel"_s));
            percents.append(textOf(u"progressPercentLabel"_s));
            // A bar whose maximum stays 0 is Qt's busy, indeterminate bar. Any sample with a
            // positive maximum marks the download as counted.
            determinate = determinate || bar->maximum() > 0;
            QTest::qWait(10);
        }
        QCOMPARE(view->state(), State::done);
        QCOMPARE(lines.constFirst(), u"Le serveur prépare votre rapport…"_s);
        QCOMPARE(percents.constFirst(), u"0%"_s);
        if (withLength) {
            QVERIFY(lines.contains(u"Téléchargement du fichier Excel…"_s));
            QVERIFY(determinate);
            const bool midway = std::any_of(percents.cbegin(), percents.cend(), [](const QString &percent) {
                // chopped(1) drops the percent sign, so "45%" gives 45. Only a value strictly
                // between 0 and 100 counts as midway.
                const int value = percent.chopped(1).toInt();
                return value > 0 && value < 100;
            });
            QVERIFY(midway);
        } else {
            // Without a length, every sample must keep the preparing line and 0%, and the bar
            // never counts.
            QCOMPARE(lines.count(u"Le serveur prépare votre rapport…"_s), lines.size());
            QCOMPARE(percents.count(u"0%"_s), percents.size());
            QVERIFY(!determinate);
        }
        // Both rows end with the progress at exactly 1.0.
        QCOMPARE(view->progress(), 1.0);
    }

    // A redirect to another origin is not followed: the token never reaches it.
    void redirectElsewhereIsRefused()
    {
        // A second fake back-end on its own port is another origin. The redirect points at the
        // same export path there.
        fakebackend::FakeBackend elsewhere;
        QVERIFY(elsewhere.listen());
        fakebackend::ScriptedReply moved;
        moved.status = 302;
        moved.headers = {{"Location", elsewhere.rootUrl().toString().toUtf8() + exportPath.toUtf8()}};
        m_scene->server().scriptNext("GET", exportPath, moved);
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE(view->state(), State::error);
        QVERIFY(textOf(u"errorTextLabel"_s).startsWith(u"Erreur"_s));
        // The pause gives a followed redirect time to reach the second back-end before its
        // requests are checked.
        QTest::qWait(100);
        QVERIFY(elsewhere.requests().isEmpty());
        QVERIFY(QDir(m_home.path() + u"/Documents/BilanActivite"_s).entryList(QDir::Files).isEmpty());
    }

    // Nothing for too long gives the time-out text.
    void stalledDownload()
    {
        // A silence bound of 300 ms with a reply that never comes should end in the time-out. The
        // 5000 ms wait leaves wide margin.
        api::HttpExchange::setTimeBounds({.silence = 300ms});
        m_scene->server().scriptNext("GET", exportPath, [] {
            fakebackend::ScriptedReply reply;
            reply.neverAnswer = true;
            return reply;
        }());
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->state(), State::error, 5000);
        QCOMPARE(textOf(u"errorTextLabel"_s), u"Délai d'attente dépassé. Vérifiez votre connexion."_s);
    }

    // The bar's title shows its two lines, and assistive technologies read both, in that order.
    void title()
    {
        ActivityReportView *view = open();
        const auto *title = view->findChild<QLabel *>(u"appBarTitleLabel"_s);
        const auto *subtitle = view->findChild<QLabel *>(u"appBarSubtitleLabel"_s);
        QVERIFY(title && subtitle);
        QTRY_VERIFY(title->isVisible() && subtitle->isVisible());
        QCOMPARE(title->text(), u"Bilan d'activité"_s);
        QCOMPARE(subtitle->text(), u"Export Excel de la boutique"_s);
        // The title's bottom edge must not pass the subtitle's top edge, so the title sits above.
        QVERIFY(title->geometry().bottom() <= subtitle->geometry().top());
        QStringList read;
        // The static texts among the bar's accessible children are read in child order. That order
        // must be title, then subtitle.
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(title->parentWidget());
        for (int i = 0; i < bar->childCount(); ++i) {
            if (bar->child(i)->role() == QAccessible::StaticText)
                read.append(bar->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(read, (QStringList{u"Bilan d'activité"_s, u"Export Excel de la boutique"_s}));
    }

    void periodLine_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("line");
        // Days are counted as calendar dates inclusively, not as 24-hour spans. Midnight on 2
        // January already counts 2 days, while 23:59 on 1 January still counts 1.
        QTest::newRow("opened on 1 January")
            << QDateTime(QDate(2026, 1, 1), QTime(9, 0)) << u"Période : 1 jour (01/01/2026 → 01/01/2026)"_s;
        QTest::newRow("one whole day") << QDateTime(QDate(2026, 1, 2), QTime(0, 0))
                                       << u"Période : 2 jours (01/01/2026 → 02/01/2026)"_s;
        QTest::newRow("not quite one day")
            << QDateTime(QDate(2026, 1, 1), QTime(23, 59)) << u"Période : 1 jour (01/01/2026 → 01/01/2026)"_s;
    }

    void periodLine()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, line);
        setNow(now);
        ActivityReportView *view = open();
        // The start is midnight on 1 January of the clock's year, and the end is the current
        // instant, time included.
        QCOMPARE(view->start(), QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0)));
        QCOMPARE(view->end(), now);
        QCOMPARE(textOf(u"periodLabel"_s), line);
        QCOMPARE(button(u"startDatePushButton"_s)->accessibleName(),
                 u"Date de début 01/01/"_s + QString::number(now.date().year()));
    }

    void shortcuts_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QDateTime>("start");
        // An invalid end means the shortcut should end at the current instant.
        QTest::addColumn<QDateTime>("end"); // invalid: now
        const QDateTime august(QDate(2026, 8, 20), QTime(15, 0));
        const QDateTime december(QDate(2026, 12, 14), QTime(8, 0));
        const QDateTime january(QDate(2026, 1, 20), QTime(8, 0));
        auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
        QTest::newRow("this month") << august << u"thisMonthPushButton"_s << day(2026, 8, 1) << QDateTime();
        // The quarter starts on its first month: August gives 1 July, December gives 1 October,
        // and January gives 1 January.
        QTest::newRow("quarter in August") << august << u"thisQuarterPushButton"_s << day(2026, 7, 1) << QDateTime();
        QTest::newRow("quarter in December")
            << december << u"thisQuarterPushButton"_s << day(2026, 10, 1) << QDateTime();
        QTest::newRow("quarter in January") << january << u"thisQuarterPushButton"_s << day(2026, 1, 1) << QDateTime();
        // The year shortcuts end at midnight on 31 December, not at the current instant, even for
        // the current year.
        QTest::newRow("this year") << august << u"thisYearPushButton"_s << day(2026, 1, 1) << day(2026, 12, 31);
        QTest::newRow("last year") << august << u"lastYearPushButton"_s << day(2025, 1, 1) << day(2025, 12, 31);
    }

    void shortcuts()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, chip);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        setNow(now);
        ActivityReportView *view = open();
        button(chip)->click();
        QCOMPARE(view->start(), start);
        QCOMPARE(view->end(), end.isValid() ? end : now);
    }

    // The picker is French, bounded by the other date; after a success a new date hides the card.
    void pickingDates()
    {
        ActivityReportView *view = open();
        generate(view);
        QTRY_COMPARE(view->state(), State::done);

        // After a success, the start picker is bounded by 1 January 2000 and by the end date, 14
        // December. Dismissing it leaves the success as it was.
        button(u"startDatePushButton"_s)->click();
        DayPickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        QCalendarWidget *calendar = picker->startCalendar();
        QCOMPARE(calendar->locale().language(), QLocale::French);
        QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2026, 12, 14));
        picker->reject();
        QCOMPARE(view->state(), State::done);

        button(u"endDatePushButton"_s)->click();
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        // The end picker is bounded below by the start, 1 January, and above by 1 January 2100.
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2026, 1, 1));
        QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2100, 1, 1));
        picker->startCalendar()->setSelectedDate(QDate(2026, 3, 31));
        picker->confirmButton()->click();
        // A confirmed day becomes midnight of that date and clears the success back to idle.
        QCOMPARE(view->end(), QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
        QCOMPARE(view->state(), State::idle);
        QVERIFY(view->filePath().isEmpty());
        QVERIFY(!m_scene->window()->findChild<QWidget *>(u"successCard"_s)->isVisible());
        QCOMPARE(textOf(u"generatePushButton"_s), u"Générer le rapport Excel"_s);
        // From 1 January to 31 March is 31 + 28 + 31 = 90 days inclusive.
        QCOMPARE(textOf(u"periodLabel"_s), u"Période : 90 jours (01/01/2026 → 31/03/2026)"_s);
    }

    // Each picker opens on its own day, the one its cell shows, and the arrows move from there a day at a time,
    // back as well as forward, within its bounds; OK takes the day the keyboard reached.
    void pickersFollowTheArrowKeys_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("picked");
        // With the clock on 16 December, "this month" makes the start 1 December and the end 16
        // December. Left and Right move one day, and Up and Down move one week.
        const QDate first(2026, 12, 1);
        const QDate last(2026, 12, 16);
        QTest::newRow("start as it opens") << u"startDatePushButton"_s << QList<int>{} << first;
        QTest::newRow("start, a day back") << u"startDatePushButton"_s << QList<int>{Qt::Key_Left} << first.addDays(-1);
        QTest::newRow("start, a day on") << u"startDatePushButton"_s << QList<int>{Qt::Key_Right} << first.addDays(1);
        QTest::newRow("start, a week back") << u"startDatePushButton"_s << QList<int>{Qt::Key_Up} << first.addDays(-7);
        QTest::newRow("end as it opens") << u"endDatePushButton"_s << QList<int>{} << last;
        QTest::newRow("end, a day on") << u"endDatePushButton"_s << QList<int>{Qt::Key_Right} << last.addDays(1);
        QTest::newRow("end, two days back")
            << u"endDatePushButton"_s << QList<int>{Qt::Key_Left, Qt::Key_Left} << last.addDays(-2);
        QTest::newRow("end, a week on") << u"endDatePushButton"_s << QList<int>{Qt::Key_Down} << last.addDays(7);
        // The end stops on the start, the start on the end.
        QTest::newRow("end, stopped by the start")
            << u"endDatePushButton"_s << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << first;
        QTest::newRow("start, stopped by the end")
            << u"startDatePushButton"_s << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << last;
    }

    void pickersFollowTheArrowKeys()
    {
        QFETCH(QString, selector);
        QFETCH(QList<int>, keys);
        QFETCH(QDate, picked);
        // A system whose weeks start on Sunday: the picker's French weeks start on Monday.
        const QLocale system;
        // The default locale is set to English (United States), whose weeks start on Sunday. The
        // scope guard restores the previous locale even when a check fails and the test returns
        // early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([system] { QLocale::setDefault(system); });
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 15));
        setNow(now);
        ActivityReportView *view = open();
        button(u"thisMonthPushButton"_s)->click();
        QCOMPARE(view->start(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        QCOMPARE(view->end(), now);
        const bool forStart = selector == u"startDatePushButton"_s;
        const QDate initial = forStart ? QDate(2026, 12, 1) : QDate(2026, 12, 16);

        button(selector)->click();
        // The picker opens once the press has returned.
        QTRY_VERIFY(DayPickerDialog::current());
        DayPickerDialog *picker = DayPickerDialog::current();
        QCalendarWidget *calendar = picker->startCalendar();
        QCOMPARE(calendar->locale().language(), QLocale::French);
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(calendar->minimumDate(), forStart ? QDate(2000, 1, 1) : QDate(2026, 12, 1));
        QCOMPARE(calendar->maximumDate(), forStart ? QDate(2026, 12, 16) : QDate(2100, 1, 1));
        QCOMPARE(calendar->selectedDate(), initial);
        // The cell the keyboard stands on is the chosen day's.
        auto *grid = calendar->findChild<QAbstractItemView *>(u"qt_calendar_calendarview"_s);
        QVERIFY(grid);
        // The picker must be exposed before its current cell is read and keys are sent to the
        // grid.
        QTRY_VERIFY(QTest::qWaitForWindowExposed(picker));
        QCOMPARE(grid->currentIndex().data().toInt(), initial.day());

        for (int key : keys)
            QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(calendar->selectedDate(), picked);
        QCOMPARE(grid->currentIndex().data().toInt(), picked.day());
        picker->confirmButton()->click();
        // Only the date is compared, because confirming sets the day rather than the time.
        QCOMPARE((forStart ? view->start() : view->end()).date(), picked);
    }

    // "Ouvrir" and "Enregistrer" hand over the file of the download that ran, even when the period changed during
    // it; a file that cannot be opened says why in amber.
    void openAndShare()
    {
        // A 100,000-byte report arrives in five slow chunks. The "last year" click lands while it
        // is still loading, yet the card and both actions keep the running download's period and
        // file.
        ActivityReportView *view = startDownload(slowly(100000));
        QCOMPARE(view->state(), State::loading);
        button(u"lastYearPushButton"_s)->click();
        QTRY_COMPARE(view->state(), State::done);
        QCOMPARE(textOf(u"successPeriodLabel"_s), u"Période : 01/01/2026 → 14/12/2026"_s);
        QCOMPARE(textOf(u"fileNameLabel"_s), u"bilan_activite_2026-01-01_2026-12-14.xlsx"_s);
        const QString path = m_home.path() + u"/Documents/BilanActivite/bilan_activite_2026-01-01_2026-12-14.xlsx"_s;

        button(u"openPushButton"_s)->click();
        QTRY_COMPARE(m_opened, QStringList{path});
        button(u"sharePushButton"_s)->click();
        QTRY_COMPARE(m_shared.size(), 1);
        QCOMPARE(m_shared.constFirst().path, path);
        QCOMPARE(m_shared.constFirst().subject, u"Bilan d'activité — 01/01/2026 au 14/12/2026"_s);
        QCOMPARE(m_shared.constFirst().text, u"Veuillez trouver ci-joint le bilan d'activité de la boutique."_s);

        // From here the fake launcher fails. The message joins the screen's own text and the
        // launcher's reason on two lines.
        m_openFailure = u"Aucune application pour ce type de fichier."_s;
        button(u"openPushButton"_s)->click();
        QVERIFY(m_scene->waitForMessage(
            u"Impossible d'ouvrir le fichier. Installez une application compatible Excel.\nAucune application pour ce type de fichier."_s));
        QCOMPARE(m_scene->messages().constLast().backgroundColour, QColor::fromRgba(0xFFD97706));
    }

    // Closing the screen stops the download: no file, no temporary file, nothing arrives afterwards.
    void closingAbortsTheDownload()
    {
        const QString folder = m_home.path() + u"/Documents/BilanActivite"_s;
        // 400,000 bytes take about 20 chunks, so the screen is closed well before the end, once
        // some progress has shown.
        ActivityReportView *view = startDownload(slowly(400000));
        QTRY_VERIFY(view->progress() > 0);
        // What has arrived is not under the report's name.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        // The folder must empty, hidden files included, once the screen is gone. It is checked
        // again after 300 ms, so a late write would still show.
        QTRY_VERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QTest::qWait(300);
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The desktop's mail composer gets every value as its own argument, never read by a shell.
    void composerGetsArgumentsAsGiven()
    {
        // With the fake share removed, share::shareFile runs for real and starts the xdg-email it
        // finds first on PATH.
        share::setForTests({});
        QTemporaryDir bin;
        const QString record = bin.path() + u"/arguments"_s;
        writeFile(bin.path() + u"/xdg-email"_s,
                  ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + "'\n"));
        QFile::setPermissions(bin.path() + u"/xdg-email"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const share::Shared shared{u"/tmp/a b/$(touch x).xlsx"_s, u"Bilan d'activité — 01/01/2026 au 14/12/2026"_s,
                                   u"Veuillez trouver \"ci-joint\"; `id`"_s};
        const std::optional<QString> failure = QCoro::waitFor(share::shareFile(shared));
        // PATH is restored before the checks, so a failing check does not leave it changed.
        qputenv("PATH", path);
        QVERIFY(!failure);
        // None of the values holds a newline, so each recorded line is exactly one argument, in
        // the order the composer received them.
        QCOMPARE(QString::fromUtf8(contentsOf(record)).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{u"--subject"_s, shared.subject, u"--body"_s, shared.text, u"--attach"_s, shared.path}));
    }

private:
    void setNow(const QDateTime &now)
    {
        // Every clock read returns the same instant, so time does not move during a test.
        clock_source::setForTests([now] { return now; });
    }

    // The report served as `options` say (with or without a length), and the screen downloading it.
    ActivityReportView *startDownload(const Store::ReportOptions &options, bool withLength = true)
    {
        // The store is set before the view opens. The view is returned just after the click, while
        // the download is usually still loading.
        m_scene->store().setReportWithContentLength(withLength);
        m_scene->store().setReportOptions(options);
        ActivityReportView *view = open();
        generate(view);
        return view;
    }

    ActivityReportView *open() { return m_scene->push(new ActivityReportView()); }

    QPushButton *button(const QString &name) const { return m_scene->window()->findChild<QPushButton *>(name); }
    // Widgets are looked up across the whole window, not just the view, so the bar and cards are
    // found too.
    QString textOf(const QString &name) const { return testsupport::textOf(m_scene->window(), name); }

    void generate(ActivityReportView *view)
    {
        // The click is made only once the view is shown.
        QVERIFY(view->isVisible());
        button(u"generatePushButton"_s)->click();
    }

    // The report of the default period, as an earlier download left it in `folder`; its path.
    static QString placeEarlierReport(const QString &folder)
    {
        const QString path = folder + u"/bilan_activite_2026-01-01_2026-12-14.xlsx"_s;
        // qFatal is used because QVERIFY returns nothing and cannot be used in a function that
        // returns a QString.
        if (!QDir().mkpath(folder))
            qFatal("the report folder cannot be made");
        writeFile(path, "an earlier report");
        return path;
    }

    // Opening for write replaces any earlier contents. The file is closed when it leaves scope.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The temporary home lives for the whole run. init and cleanup only clear what lies under it.
    QTemporaryDir m_home;
    std::unique_ptr<testsupport::ScreenScene> m_scene;
    // Paths the fake launcher received, in the order of the clicks.
    QStringList m_opened;
    // Empty means opening succeeds. Otherwise the fake launcher returns this text as the reason.
    std::optional<QString> m_openFailure;
    QList<share::Shared> m_shared;
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ActivityReportTest)
#include "activity_report_test.moc"
