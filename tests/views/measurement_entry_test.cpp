// The measurement entry of a customer's profile, driven through its widgets against the fake back-end: where it
// starts from, what the value dialog changes, what a save sends and what it reports.

#include "screen_fixture.h"
#include "typing.h"

#include "domain/measure_vocabulary.h"
#include "fake_backend.h"
#include "providers/customer_provider.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/customer/add_measurement_screen.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::ScriptedReply;

namespace {

// Drives an AddMeasurementScreen for customer 5 and profile 3 through its chips, rows, value
// dialog, notes field and two save controls against the fake back-end of a ScreenScene. Each case
// checks what the rows and chips show, which POST body reaches the measurements path and which
// message the scene records. init builds a fresh scene and waits for the first load of the
// customer list to end. cleanup waits until every counted load end matches a GET of that list,
// then drops the scene. The helpers below read the screen only through children found by object
// name, so every check sees what a user would see, and the path here carries the same customer id
// 5 that openScreen passes.
const QString measurementsPath = u"/api/customers/5/measurements"_s;

// A latest measurement: every measure holds `others`, those named in `values` hold their text.
Measurement measurementOf(const QList<std::pair<QString, QString>> &values, const QString &others,
                          std::optional<QString> notes = std::nullopt)
{
    // The id is fixed at 31 and does not appear in any expected body, which carry only the atelier
    // and profile ids.
    Measurement measurement;
    measurement.id = 31;
    // The loop runs over the vocabulary rather than over `values`, so a key that no measure has is
    // dropped silently. The inner loop does not stop on a match, so when a key is listed twice its
    // last pair wins.
    for (const measure_vocabulary::Measure &measure : measure_vocabulary::measures()) {
        QString text = others;
        for (const auto &[key, value] : values) {
            if (measure.key == key)
                text = value;
        }
        // Each vocabulary entry names its Measurement member through a pointer-to-member, so one
        // loop fills every field whatever its name. For example, {{"poitrine","42.00"}} with
        // others "null" leaves poitrine holding "42.00" and every other measure holding "null".
        measurement.*(measure.field) = text;
    }
    // With the default nullopt, the measurement has no notes, and a save then sends JSON null for
    // them.
    measurement.notes = notes;
    return measurement;
}

} // namespace

// Lets QTest carry an optional measurement in a data column and QFETCH it back out.
Q_DECLARE_METATYPE(std::optional<Measurement>)

class MeasurementEntryTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new scene for each case, so the recorded requests, the messages and the navigator
        // stack all start empty.
        m_scene = std::make_unique<testsupport::ScreenScene>();
        // The customer list the file under the entry shows, loaded once; every load's end is counted.
        m_listLoads = 0;
        // A change counts only once the provider is no longer loading, so a load adds one at its
        // end and not at its start.
        connect(&customerProvider(), &Notifier::changed, this, [this] {
            if (!customerProvider().state().isLoading())
                ++m_listLoads;
        });
        // Waiting for that first load here keeps it from landing inside a case's own request or
        // message counts.
        QTRY_COMPARE(m_listLoads, 1);
    }

    void cleanup()
    {
        // No reload of the list is left on its way when the back-end goes.
        // (A loaded machine can take a while to answer it.)
        QTRY_COMPARE_WITH_TIMEOUT(m_listLoads, m_scene->countRequests(u"/api/customers/1"_s, "GET"), 30000);
        // Tears down the screens and the back-end before the next case builds its own.
        m_scene.reset();
    }

    // Where the screen starts from, what it shows then, and what saving at once sends.
    void startsFromTheLatestMeasurement_data()
    {
        // An empty optional opens the screen with no latest measurement at all.
        QTest::addColumn<std::optional<Measurement>>("measurement");
        QTest::addColumn<QStringList>("rows"); // "label value"
        QTest::addColumn<QByteArray>("body"); // empty: nothing is sent

        // With no measurement there are no rows and no checked chips, and pressing save sends
        // nothing.
        QTest::newRow("no measurement yet") << std::optional<Measurement>() << QStringList() << QByteArray();
        // The stored text "42.00" shows as "42.0 cm" and is sent as the number 42.0. The other
        // measures hold "null", so they neither show nor appear in the body, and the absent notes
        // go out as JSON null.
        QTest::newRow("chest 42.00, the others null")
            << std::optional<Measurement>(measurementOf({{u"poitrine"_s, u"42.00"_s}}, u"null"_s))
            << QStringList{u"Poitrine 42.0 cm"_s}
            << QByteArray(R"({"atelier_id":"1","measurement_profile_id":"3","poitrine":42.0,"notes":null})");
        // bas is listed first in `values`, but Épaule shows first, so the rows follow the
        // vocabulary. " 18.5 " still reads despite its blanks, "55,5" gives neither a row nor a
        // key, and the notes are sent trimmed to "ancienne note".
        QTest::newRow("rows in the vocabulary's order, blanks around a value")
            << std::optional<Measurement>(
                   measurementOf({{u"bas"_s, u" 18.5 "_s}, {u"epaule"_s, u"44"_s}, {u"cuisse"_s, u"55,5"_s}}, u""_s,
                                 u"  ancienne note "_s))
            << QStringList{u"Épaule 44.0 cm"_s, u"Bas 18.5 cm"_s}
            << QByteArray(R"({"atelier_id":"1","measurement_profile_id":"3","epaule":44.0,"bas":18.5,)"
                          R"("notes":"ancienne note"})");
        // The only value does not read, so no row shows, yet a save still sends a body with the
        // notes alone.
        QTest::newRow("no value reads as a number")
            << std::optional<Measurement>(measurementOf({{u"poitrine"_s, u"abc"_s}}, u"null"_s, u"note"_s))
            << QStringList() << QByteArray(R"({"atelier_id":"1","measurement_profile_id":"3","notes":"note"})");
    }

    void startsFromTheLatestMeasurement()
    {
        QFETCH(std::optional<Measurement>, measurement);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, body);
        // Only a case that expects a POST scripts an answer, so a case that sends nothing leaves
        // no scripted reply waiting.
        if (!body.isEmpty())
            m_scene->server().scriptNext("POST", measurementsPath, acceptedAnswer());
        AddMeasurementScreen *screen = openScreen(measurement);

        // rowsOf gives each row as its label, a space and its value, which is the same "label
        // value" form as the data column.
        QCOMPARE(rowsOf(screen), rows);
        // The empty-state label exists as a child exactly when there are no rows.
        QCOMPARE(screen->findChild<QLabel *>(u"noMeasureLabel"_s) != nullptr, rows.isEmpty());
        // Each row has one checked chip, and no other chip is checked.
        QCOMPARE(selectedChips(screen).size(), rows.size());
        // section(' ', 0, -3) drops the last two words, the number and "cm". So "Épaule 44.0 cm"
        // gives "Épaule", and a label of several words such as "Tour taille" stays whole.
        for (const QString &row : std::as_const(rows))
            QVERIFY(selectedChips(screen).contains(row.section(u' ', 0, -3)));

        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        if (body.isEmpty()) {
            // When nothing should be sent there is no reply to wait for, so a fixed 100 ms gives a
            // stray request time to show up before the checks.
            QTest::qWait(100);
            // The screen did not stay busy, and no message was raised, so a save with nothing to
            // send passes unnoticed.
            QVERIFY(!screen->isBusy());
            QCOMPARE(posts().size(), 0);
            QVERIFY(m_scene->messages().isEmpty());
            return;
        }
        // The POST is sent asynchronously after the click, hence the retrying compare.
        QTRY_COMPARE(posts().size(), 1);
        QCOMPARE(posts()[0].path, measurementsPath);
        // The body is compared byte for byte, so key order and number format both count: "42.00"
        // must leave as 42.0.
        QCOMPARE(posts()[0].body, body);
    }

    // The value dialog, opened from a chip: what each answer leaves in the list, and what is sent afterwards.
    void dialogSetsTheMeasures_data()
    {
        QTest::addColumn<QStringList>("steps"); // chip label, typed text, then "ok" or "cancel"; repeated
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("body"); // empty: nothing is sent

        // Every expected body opens with the atelier id and profile id 3, which is the profile
        // that openScreen passes.
        const QByteArray head = R"({"atelier_id":"1","measurement_profile_id":"3",)";
        // A whole number typed as "42" is shown and sent as 42.0.
        QTest::newRow("a whole number") << QStringList{u"Poitrine"_s, u"42"_s, u"ok"_s} << QString()
                                        << QStringList{u"Poitrine 42.0 cm"_s}
                                        << head + R"("poitrine":42.0,"notes":null})";
        // Tour taille gets 80.25, then Épaule gets "  44 ", then Tour taille gets 81. The second
        // value replaces the first in place, so Tour taille keeps the first position, and the
        // notes "  large  " are sent as "large".
        QTest::newRow("in the order of first entry, notes trimmed")
            << QStringList{u"Tour taille"_s, u"80.25"_s,       u"ok"_s, u"Épaule"_s, u"  44 "_s,
                           u"ok"_s,          u"Tour taille"_s, u"81"_s, u"ok"_s}
            << u"  large  "_s << QStringList{u"Tour taille 81.0 cm"_s, u"Épaule 44.0 cm"_s}
            << head + R"("tour_taille":81.0,"epaule":44.0,"notes":"large"})";
        // "12,5" does not read, so no row is added. Notes of blanks only go out as null, yet the
        // save still sends a body.
        QTest::newRow("a decimal comma does not read")
            << QStringList{u"Poitrine"_s, u"12,5"_s, u"ok"_s} << u"   "_s << QStringList() << head + R"("notes":null})";
        // Submitting blanks over an existing value leaves 42 in place rather than clearing it.
        QTest::newRow("a blank field keeps the value")
            << QStringList{u"Poitrine"_s, u"42"_s, u"ok"_s, u"Poitrine"_s, u"   "_s, u"ok"_s} << QString()
            << QStringList{u"Poitrine 42.0 cm"_s} << head + R"("poitrine":42.0,"notes":null})";
        // Typing "null" over 42 removes Poitrine, while Bas keeps its 20.
        QTest::newRow("a text that does not read removes the value")
            << QStringList{u"Poitrine"_s, u"42"_s,       u"ok"_s,   u"Bas"_s, u"20"_s,
                           u"ok"_s,       u"Poitrine"_s, u"null"_s, u"ok"_s}
            << QString() << QStringList{u"Bas 20.0 cm"_s} << head + R"("bas":20.0,"notes":null})";
        // A cancelled dialog adds nothing, and the later save sends nothing.
        QTest::newRow("cancelled") << QStringList{u"Poitrine"_s, u"42"_s, u"cancel"_s} << QString() << QStringList()
                                   << QByteArray();
        // An empty field submitted with ok leaves no row, so there is nothing to send.
        QTest::newRow("blank only, nothing entered")
            << QStringList{u"Poitrine"_s, u""_s, u"ok"_s} << QString() << QStringList() << QByteArray();
    }

    void dialogSetsTheMeasures()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, notes);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, body);
        // The answer is scripted for every row, so rows that send nothing leave it unused.
        m_scene->server().scriptNext("POST", measurementsPath, acceptedAnswer());
        AddMeasurementScreen *screen = openScreen(std::nullopt);
        // Steps come in groups of three. The i + 2 bound stops before a trailing group that is
        // incomplete.
        for (qsizetype i = 0; i + 2 < steps.size(); i += 3) {
            MeasureValueDialog *dialog = openFromChip(screen, steps[i]);
            QVERIFY(dialog);
            // The dialog's title is "Mesure : " followed by the chip's own label.
            QCOMPARE(dialog->findChild<QLabel *>(u"measureValueTitleLabel"_s)->text(), u"Mesure : "_s + steps[i]);
            // Selecting all first makes the typed text replace whatever the dialog prefilled
            // instead of adding to it.
            dialog->valueEdit()->selectAll();
            testsupport::typeText(dialog->valueEdit(), steps[i + 1]);
            QTest::mouseClick(steps[i + 2] == u"ok"_s ? dialog->saveButton() : dialog->cancelButton(), Qt::LeftButton);
            // Waiting for the dialog to hide keeps currentDialog from returning the closing dialog
            // when the next chip is clicked.
            QTRY_VERIFY(!currentDialog(screen));
        }
        QCOMPARE(rowsOf(screen), rows);
        QCOMPARE(screen->findChild<QLabel *>(u"noMeasureLabel"_s) != nullptr, rows.isEmpty());
        QStringList labels;
        for (const QString &row : std::as_const(rows))
            labels.append(row.section(u' ', 0, -3));
        QStringList selected = selectedChips(screen);
        // Chips are compared as sorted lists because their order follows the chip layout, while
        // the rows keep the order of entry.
        std::sort(labels.begin(), labels.end());
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected, labels);

        // The notes are typed before saving so that their trimming shows in the body.
        typeNotes(screen, notes);
        // The app-bar icon saves as the button does.
        QTest::mouseClick(screen->findChild<QToolButton *>(u"saveToolButton"_s), Qt::LeftButton);
        if (body.isEmpty()) {
            // As in the starting case, a short fixed wait lets any stray POST appear before the
            // count is read.
            QTest::qWait(100);
            QCOMPARE(posts().size(), 0);
            return;
        }
        QTRY_COMPARE(posts().size(), 1);
        // Only the body is compared here. The path was already checked in the starting case.
        QCOMPARE(posts()[0].body, body);
    }

    // A row reopens the dialog with the measure's number; the dialog's answer replaces it in place.
    void rowReopensTheValue()
    {
        // "1e1" reads in exponent notation as 10, so Bas shows "10.0 cm".
        AddMeasurementScreen *screen
            = openScreen(measurementOf({{u"poitrine"_s, u"42.00"_s}, {u"bas"_s, u"1e1"_s}}, u"null"_s));
        QCOMPARE(rowsOf(screen), (QStringList{u"Poitrine 42.0 cm"_s, u"Bas 10.0 cm"_s}));
        // The first row is Poitrine, since the rows follow the vocabulary order.
        QPushButton *row = screen->findChildren<QPushButton *>(u"measureRowPushButton"_s).at(0);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_VERIFY(currentDialog(screen));
        MeasureValueDialog *dialog = currentDialog(screen);
        // The dialog is prefilled with the shown form "42.0" and not with the stored text "42.00".
        QCOMPARE(dialog->valueEdit()->text(), u"42.0"_s);
        // Clearing rather than selecting makes sure the typed text starts from an empty field.
        dialog->valueEdit()->clear();
        testsupport::typeText(dialog->valueEdit(), u"-0.5"_s);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!currentDialog(screen));
        // A negative value is accepted, and Poitrine keeps its first position with the new number.
        QCOMPARE(rowsOf(screen), (QStringList{u"Poitrine -0.5 cm"_s, u"Bas 10.0 cm"_s}));
    }

    // What a save reports, and that the screen keeps its values and stays open either way.
    void saveReportsTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("succeeded");

        // A message from the server is shown as it stands, in green.
        QTest::newRow("created with a message")
            << 201 << QByteArray(R"({"message":"Mesures ok","measurement":{"id":9}})") << u"Mesures ok"_s << true;
        // A 200 answer carrying a customer record and no message counts as success and shows the
        // default success text.
        QTest::newRow("accepted without message")
            << 200 << QByteArray(R"({"customer":{"id":5}})") << u"Mesure enregistrée avec succès."_s << true;
        // A refusal shows the server's own message in red.
        QTest::newRow("refused") << 400 << QByteArray(R"({"message":"Profil inconnu"})") << u"Profil inconnu"_s
                                 << false;
        // A 404 without a message falls back to a generic not-found text.
        QTest::newRow("not found without message") << 404 << QByteArray("{}") << u"Ressource introuvable."_s << false;
        // A 201 that carries neither a measurement nor a customer is reported as a communication
        // error, and its message "ok" is not shown.
        QTest::newRow("answered with neither record")
            << 201 << QByteArray(R"({"message":"ok"})") << u"Erreur de connexion/communication avec server"_s << false;
    }

    void saveReportsTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(bool, succeeded);
        ScriptedReply reply = ScriptedReply::jsonText(status, answer);
        // The 150 ms delay keeps the save running long enough for the busy state to be observed.
        reply.delayMs = 150;
        m_scene->server().scriptNext("POST", measurementsPath, reply);
        // The key "hanche" is shown with the label "Hanche/Bassin".
        AddMeasurementScreen *screen = openScreen(measurementOf({{u"hanche"_s, u"98"_s}}, u"null"_s));
        typeNotes(screen, u"note"_s);

        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        // While busy, the save button is hidden and the spinner takes its place.
        QTRY_VERIFY(screen->isBusy());
        QVERIFY(!saveButton(screen)->isVisible());
        QVERIFY(screen->findChild<ProgressSpinner *>()->isVisible());

        // Exactly one message is raised for the answer.
        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages()[0].text, message);
        // The message is green for a success and red for any failure.
        QCOMPARE(m_scene->messages()[0].textColour, succeeded ? colours::green : colours::red);
        QVERIFY(!screen->isBusy());
        QVERIFY(saveButton(screen)->isVisible());
        // The screen is still the top page, whatever the outcome.
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        QCOMPARE(rowsOf(screen), QStringList{u"Hanche/Bassin 98.0 cm"_s});
        QCOMPARE(screen->findChild<QPlainTextEdit *>(u"notesPlainTextEdit"_s)->toPlainText(), u"note"_s);
        // A success reloads the customer list, so that the file below shows the new measurement.
        if (succeeded) {
            // init's load of the customer list is the first GET, so a reload after success makes
            // it two.
            QTRY_COMPARE(m_scene->countRequests(u"/api/customers/1"_s, "GET"), 2);
        } else {
            // After a failure, a short wait shows that no second GET follows.
            QTest::qWait(50);
            QCOMPARE(m_scene->countRequests(u"/api/customers/1"_s, "GET"), 1);
        }
    }

    // The app-bar icon stays active during a save: a second press sends a second measurement with the same values,
    // and the screen is busy until both are answered.
    // While a save runs, the app-bar icon is inactive too: a press sends nothing more.
    void saveIconDuringASaveSendsNothing()
    {
        ScriptedReply slow = ScriptedReply::jsonText(201, R"({"measurement":{"id":9}})");
        // The 300 ms delay keeps the first save running while the icon is pressed.
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", measurementsPath, slow);
        AddMeasurementScreen *screen = openScreen(measurementOf({{u"bas"_s, u"20"_s}}, u"null"_s));
        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        QTRY_VERIFY(screen->isBusy());
        auto *icon = screen->findChild<QToolButton *>(u"saveToolButton"_s);
        // The icon is disabled for as long as the screen is busy.
        QVERIFY(!icon->isEnabled());
        // A click on a disabled button is not delivered, so it starts nothing.
        QTest::mouseClick(icon, Qt::LeftButton);
        QTRY_COMPARE(m_scene->messages().size(), 1);
        QTRY_VERIFY(!screen->isBusy());
        // The icon comes back once the answer has been handled.
        QVERIFY(icon->isEnabled());
        // Only the first press reached the server.
        QCOMPARE(posts().size(), 1);
    }

    // Leaving during a save: the answer is still reported, nothing touches the closed screen.
    void leavingDuringASave()
    {
        ScriptedReply reply = ScriptedReply::jsonText(201, R"({"message":"Mesures ok","measurement":{"id":9}})");
        reply.delayMs = 200;
        m_scene->server().scriptNext("POST", measurementsPath, reply);
        AddMeasurementScreen *screen = openScreen(measurementOf({{u"bas"_s, u"20"_s}}, u"null"_s));
        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        // Waiting for the POST to be recorded makes sure the screen closes while its answer is
        // still pending.
        QTRY_COMPARE(posts().size(), 1);
        QTest::mouseClick(screen->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        // The back arrow returns to the home page at once, without waiting for the answer.
        QCOMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        // The delayed answer still raises its message after the screen has gone.
        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages()[0].text, u"Mesures ok"_s);
    }

private:
    static ScriptedReply acceptedAnswer()
    {
        // A 201 with both a message and a measurement record, which saveReportsTheOutcome shows to
        // count as success.
        return ScriptedReply::jsonText(201, R"({"message":"Mesures ok","measurement":{"id":9}})");
    }

    AddMeasurementScreen *openScreen(const std::optional<Measurement> &measurement)
    {
        // 5 is the customer id in measurementsPath and 3 is the profile id that every expected
        // body carries.
        auto *screen = new AddMeasurementScreen(measurement, 5, 3);
        // The screen is shown by pushing it on the scene's navigator, and the pointer is returned
        // for direct checks.
        m_scene->navigator()->push(screen);
        return screen;
    }

    static QPushButton *saveButton(const AddMeasurementScreen *screen)
    {
        return screen->findChild<QPushButton *>(u"savePushButton"_s);
    }

    static MeasureValueDialog *currentDialog(const AddMeasurementScreen *screen)
    {
        // Every MeasureValueDialog child is searched, and the first visible one is returned, so a
        // dialog that is hidden but still a child counts as closed.
        const QList<MeasureValueDialog *> dialogs = screen->findChildren<MeasureValueDialog *>();
        for (MeasureValueDialog *dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        // A null result means no value dialog is showing.
        return nullptr;
    }

    static MeasureValueDialog *openFromChip(AddMeasurementScreen *screen, const QString &label)
    {
        // Chips are matched on their exact text, which is the measure label as it appears in the
        // rows.
        const QList<QPushButton *> chips = screen->findChildren<QPushButton *>(u"measureChipPushButton"_s);
        for (QPushButton *chip : chips) {
            if (chip->text() == label) {
                QTest::mouseClick(chip, Qt::LeftButton);
                // The dialog opens once the click has returned.
                if (!QTest::qWaitFor([screen] { return currentDialog(screen) != nullptr; }))
                    return nullptr;
                // The dialog is looked up again instead of reusing the one the wait saw.
                return currentDialog(screen);
            }
        }
        // A null result means either that no chip has that label or that no dialog appeared within
        // qWaitFor's default timeout.
        return nullptr;
    }

    static QStringList selectedChips(const AddMeasurementScreen *screen)
    {
        QStringList labels;
        // Returns the checked chips' texts in child order, which is the order the comparisons
        // elsewhere sort away.
        for (const QPushButton *chip : screen->findChildren<QPushButton *>(u"measureChipPushButton"_s)) {
            if (chip->isChecked())
                labels.append(chip->text());
        }
        return labels;
    }

    static QStringList rowsOf(const AddMeasurementScreen *screen)
    {
        QStringList rows;
        for (const QPushButton *row : screen->findChildren<QPushButton *>(u"measureRowPushButton"_s))
            rows.append(row->findChild<QLabel *>(u"measureRowLabel"_s)->text() + u" "_s
                        + row->findChild<QLabel *>(u"measureRowValueLabel"_s)->text());
        return rows;
    }

    static void typeNotes(AddMeasurementScreen *screen, const QString &text)
    {
        auto *notes = screen->findChild<QPlainTextEdit *>(u"notesPlainTextEdit"_s);
        // Focus is set first so that the typed keys reach the notes field.
        notes->setFocus();
        testsupport::typeText(notes, text);
    }

    QList<fakebackend::RecordedRequest> posts() const
    {
        QList<fakebackend::RecordedRequest> found;
        // Keeps every recorded POST in arrival order, whatever its path.
        for (const fakebackend::RecordedRequest &request : m_scene->server().requests()) {
            if (request.method == "POST")
                found.append(request);
        }
        return found;
    }

    // Rebuilt in init and released in cleanup.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
    // The number of customer-list loads seen to finish since init.
    int m_listLoads = 0;
};

// Builds the QApplication that the screens need and runs each private slot as a test function.
QTEST_MAIN(MeasurementEntryTest)
#include "measurement_entry_test.moc"
