// The new-customer form and the customer file, driven through their widgets against the fake back-end: what the
// form checks and sends, what follows a save, and what the file's cards show for a few customers.

#include "screen_fixture.h"
#include "typing.h"

#include "domain/measure_vocabulary.h"
#include "fake_backend.h"
#include "providers/customer_provider.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/add_measurement_screen.h"
#include "views/customer/customer_infos_screen.h"
#include "views/customer/customers_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/avatar.h"
#include "views/widgets/chip.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

namespace {

// List path whose next GET answer the tests script with ScriptedReply, so the customer list loads
// exactly the customers a test supplies.
const QString customersPath = u"/api/customers/1"_s;

using testsupport::shownContent;

// What the labels named `name` of the file's current content show.
QString textOf(const QWidget *root, const QString &name)
{
    // Looks only inside what shownContent returns for the file. A label with this name elsewhere
    // under root is not seen, so results follow the content on display (for instance the empty
    // record during a reload).
    return testsupport::textOf(shownContent(root), name);
}

// Every label carrying `name` in the shown content, in findChildren order. Used where the file
// repeats a name per transaction row, per tag or per chip.
QStringList textsOf(const QWidget *root, const QString &name)
{
    return testsupport::textsOf(shownContent(root), name);
}

// The measurement tiles as "short label: value".
QStringList tilesOf(const QWidget *file)
{
    // Each tile gives one "short label: value" string read from its two child labels. The list
    // keeps findChildren order, which the tests compare against the vocabulary's order.
    QStringList tiles;
    for (const QWidget *tile : shownContent(file)->findChildren<QWidget *>(u"measurementTile"_s))
        tiles.append(tile->findChild<QLabel *>(u"measureLabel"_s)->text() + u": "_s
                     + tile->findChild<QLabel *>(u"measureValueLabel"_s)->text());
    return tiles;
}

} // namespace

// Drives the customer screens through a ScreenScene that holds the fake store, the scripted
// server, the navigator and the shown messages. Each test builds on a fresh scene.
class CustomerFileTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt calls init before every test function and before every data row. Each row therefore
    // starts with an empty store, no scripted replies, no messages and a fresh navigator.
    void init() { m_scene = std::make_unique<testsupport::ScreenScene>(); }

    // Resetting the unique_ptr deletes the scene after each test or row, so nothing reaches the
    // next one.
    void cleanup() { m_scene.reset(); }

    // ---- Routing ----

    void theListOpensTheFormAndTheFile()
    {
        // The customer is inserted straight into the fake store, and the id the store assigns is
        // read back. That id is later compared with the id of the file opened from the list.
        const qint64 id
            = store().insert(Table::Customers, Json{{"atelier_id", 1}, {"name", "Awa"}})["id"].get<qint64>();
        // The screen sits in a plain page with a vertical layout, and the navigator is given the
        // page rather than the screen itself.
        auto *page = new QWidget();
        auto *screen = new CustomersScreen(u"Clients"_s, page);
        (new QVBoxLayout(page))->addWidget(screen);
        m_scene->navigator()->push(page);
        // Clicking the list is only meaningful once its AsyncValueView has switched to the Data
        // branch; before that there is no row.
        auto *area = screen->findChild<AsyncValueView *>();
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);

        // The new-customer button pushes the form onto the navigator. Popping it brings the list
        // page back for the second half of the test.
        QTest::mouseClick(screen->findChild<QPushButton *>(u"newCustomerPushButton"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<AddCustomerScreen *>(m_scene->navigator()->currentPage()));
        m_scene->navigator()->pop();

        // The first row's visual rect becomes valid only after the view has laid it out. Clicking
        // its centre earlier would hit empty viewport.
        auto *view = screen->findChild<QListView *>(u"customersListView"_s);
        const QModelIndex first = view->model()->index(0, 0);
        QTRY_VERIFY(view->visualRect(first).isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
        // A click on the row pushes the customer's file. Its id must equal the stored customer's
        // id, and its name label fills in once the list data is there.
        auto *file = qobject_cast<CustomerInfosScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(file);
        QCOMPARE(file->customerId(), int(id));
        QTRY_COMPARE(textOf(file, u"customerNameLabel"_s), u"Awa"_s);
    }

    // ---- The new-customer form ----

    void formChecksNameAndPhone_data()
    {
        // An empty expected error means the matching error label must be hidden after the save
        // click.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("phoneError");
        // Both fields empty: both labels show their message.
        QTest::newRow("both empty") << QString() << QString() << u"Nom du client invalide"_s
                                    << u"Numéro du client invalide"_s;
        // Only the phone is missing, so only the phone label shows.
        QTest::newRow("phone empty") << u"Awa"_s << QString() << QString() << u"Numéro du client invalide"_s;
        // Only the name is missing; "90" is enough to pass the phone check.
        QTest::newRow("name empty") << QString() << u"90"_s << u"Nom du client invalide"_s << QString();
    }

    void formChecksNameAndPhone()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, nameError);
        QFETCH(QString, phoneError);
        // A fresh form for each row; the field helpers type into it by object name.
        AddCustomerScreen *form = openForm();
        type(form, u"nameLineEdit"_s, name);
        type(form, u"phoneLineEdit"_s, phone);
        QTest::mouseClick(saveButton(form), Qt::LeftButton);
        // Each error label's visibility must match whether a message is expected, and its text is
        // checked only when it is shown.
        for (const auto &[label, expected] :
             {std::pair{u"nameErrorLabel"_s, nameError}, {u"phoneErrorLabel"_s, phoneError}}) {
            auto *error = form->findChild<QLabel *>(label);
            QCOMPARE(error->isVisible(), !expected.isEmpty());
            if (!expected.isEmpty())
                QCOMPARE(error->text(), expected);
        }
        // The short wait leaves time for any request the click might have sent. No POST may
        // appear, and the form must still be the current page.
        QTest::qWait(50);
        QCOMPARE(requests("POST").size(), 0);
        QCOMPARE(m_scene->navigator()->currentPage(), form);
    }

    // What the form sends: the customer trimmed, then the first measures that hold a number, in the order their
    // fields were first edited. Blank names pass the form's check (the server refuses them: nothing is closed).
    void formSendsTheCustomerAndItsMeasures_data()
    {
        // Each row types a name plus extra measure edits, then compares the bodies of the POSTs
        // that follow the save.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("typing"); // field, text; "⌫N" erases N characters
        QTest::addColumn<QByteArray>("customerBody");
        QTest::addColumn<QByteArray>("measuresBody"); // empty: no measures request
        QTest::addColumn<bool>("saved");

        // Expected creation body for the fixed contact fields. The phone is typed as "+228 90 "
        // and arrives trimmed, and atelier_id is sent as the string "1".
        const QByteArray awa = R"({"atelier_id":"1","name":"Awa Mensah","phone":"+228 90","email":"awa@mail.tg",)"
                               R"("address":"Lomé","notes":"Préfère le wax"})";
        // The name " Awa Mensah " is trimmed to the same body as the plain name. With no measure
        // edited, only the creation POST is sent.
        QTest::newRow("no measure touched") << u" Awa Mensah "_s << QStringList() << awa << QByteArray() << true;
        // "12,5" does not read as a number, so no measures request follows the creation.
        QTest::newRow("decimal comma") << u"Awa Mensah"_s << QStringList{u"poitrine"_s, u"12,5"_s} << awa
                                       << QByteArray() << true;
        // poitrine is edited before epaule, and the body keeps that order. Each value is sent as a
        // double, so 42 becomes 42.0.
        QTest::newRow("order of first edit")
            << u"Awa Mensah"_s << QStringList{u"poitrine"_s, u"42"_s, u"epaule"_s, u"38"_s} << awa
            << QByteArray(R"({"atelier_id":"1","poitrine":42.0,"epaule":38.0})") << true;
        // Trace: poitrine gets 42, both digits are erased, 4 is typed, and that digit is erased
        // too. The field ends empty and is left out, while epaule 38 stays.
        QTest::newRow("erased value left out")
            << u"Awa Mensah"_s << QStringList{u"poitrine"_s, u"42"_s,       u"epaule"_s, u"38"_s,       u"poitrine"_s,
                                              u"⌫2"_s,       u"poitrine"_s, u"4"_s,      u"poitrine"_s, u"⌫1"_s}
            << awa << QByteArray(R"({"atelier_id":"1","epaule":38.0})") << true;
        // Zero counts as a number and is kept. "1e2" reads as 100, and " +12.5 " is read after
        // trimming. The camelCase field names map to snake_case keys such as tour_jambe.
        QTest::newRow("zero, exponent and fractions")
            << u"Awa Mensah"_s
            << QStringList{u"bas"_s, u"0"_s, u"tourJambe"_s, u"1e2"_s, u"longueurManche"_s, u" +12.5 "_s} << awa
            << QByteArray(R"({"atelier_id":"1","bas":0.0,"tour_jambe":100.0,"longueur_manche":12.5})") << true;
        // Three spaces trim to an empty name that the form still sends. The fake server then
        // refuses it, so saved is false and no measures request is made.
        QTest::newRow("blank name sent empty")
            << u"   "_s << QStringList{u"poitrine"_s, u"42"_s}
            << QByteArray(R"({"atelier_id":"1","name":"","phone":"+228 90","email":"awa@mail.tg",)"
                          R"("address":"Lomé","notes":"Préfère le wax"})")
            << QByteArray() << false;
    }

    // Types the fixed contact fields, applies the row's edits, saves, then checks the creation and
    // measures POSTs, the messages, and the reloaded customer list.
    void formSendsTheCustomerAndItsMeasures()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, typing);
        QFETCH(QByteArray, customerBody);
        QFETCH(QByteArray, measuresBody);
        QFETCH(bool, saved);
        AddCustomerScreen *form = openForm();
        type(form, u"nameLineEdit"_s, name);
        type(form, u"phoneLineEdit"_s, u"+228 90 "_s);
        type(form, u"emailLineEdit"_s, u"awa@mail.tg"_s);
        type(form, u"addressLineEdit"_s, u"Lomé"_s);
        type(form, u"notesPlainTextEdit"_s, u"Préfère le wax"_s);
        // The typing list is read as (field, text) pairs. A trailing entry without a partner is
        // skipped by the i + 1 bound.
        for (qsizetype i = 0; i + 1 < typing.size(); i += 2) {
            const QString &text = typing[i + 1];
            // For an erase such as "⌫2", the field is focused and its cursor moved to the end.
            // mid(1).toInt() gives 2 backspaces.
            if (text.startsWith(u"⌫"_s)) {
                auto *edit = form->findChild<QLineEdit *>(typing[i] + u"LineEdit"_s);
                edit->setFocus();
                edit->end(false);
                for (int n = text.mid(1).toInt(); n > 0; --n)
                    QTest::keyClick(edit, Qt::Key_Backspace);
            } else {
                type(form, typing[i] + u"LineEdit"_s, text);
            }
        }
        // GETs are counted before the save so the reloads it triggers can be counted on their own.
        const int loadsBefore = requests("GET").size();
        QTest::mouseClick(saveButton(form), Qt::LeftButton);

        // At least one POST is awaited, since the measures POST may follow. The first POST
        // recorded is always the creation.
        QTRY_COMPARE(requests("POST").size() >= 1, true);
        const fakebackend::RecordedRequest creation = requests("POST").first();
        QCOMPARE(creation.path, u"/api/customers"_s);
        QCOMPARE(creation.body, customerBody);

        // A refused creation must leave exactly one red message.
        if (!saved) {
            // The server's refusal in red; the form stays as typed, ready for another attempt.
            QTRY_COMPARE(m_scene->messages().size(), 1);
            QCOMPARE(m_scene->messages()[0].textColour, colours::red);
            QTRY_VERIFY(saveButton(form)->isVisible());
            QCOMPARE(m_scene->navigator()->currentPage(), form);
            // The typed measure is still in its field.
            QCOMPARE(form->findChild<QLineEdit *>(u"poitrineLineEdit"_s)->text(), u"42"_s);
            // No measures request is sent after a refused creation.
            QCOMPARE(requests("POST").size(), 1);
            return;
        }
        // A successful save pops the form back to the home page with a green success message.
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        QCOMPARE(m_scene->messages().value(0).text, u"Client créé avec succès"_s);
        QCOMPARE(m_scene->messages().value(0).textColour, colours::green);
        const QList<fakebackend::RecordedRequest> posts = requests("POST");
        if (measuresBody.isEmpty()) {
            QCOMPARE(posts.size(), 1);
        } else {
            QCOMPARE(posts.size(), 2);
            // The measures path uses the id the fake store gave the new customer, which is the
            // only customer row.
            const qint64 id = store().rows(Table::Customers).begin()->second["id"].get<qint64>();
            QCOMPARE(posts[1].path, u"/api/customers/%1/measurements"_s.arg(id));
            QCOMPARE(posts[1].body, measuresBody);
            // The measures answer adds a second, green message.
            QTRY_COMPARE(m_scene->messages().size(), 2);
            QCOMPARE(m_scene->messages()[1].textColour, colours::green);
        }
        // The list is reloaded after the creation, and again after the measures.
        QTRY_COMPARE(requests("GET").size() - loadsBefore, measuresBody.isEmpty() ? 1 : 2);
        // The provider's reloaded list must contain the one new customer. It carries one
        // measurement profile exactly when measures were sent.
        QTRY_VERIFY(customerProvider().state().hasData());
        const QList<Customer> customers = *customerProvider().state().value();
        QCOMPARE(customers.size(), 1);
        QCOMPARE(customers[0].name, u"Awa Mensah"_s);
        const QList<MeasurementProfile> profiles
            = customers[0].measurementProfiles.value_or(QList<MeasurementProfile>());
        QCOMPARE(profiles.size(), measuresBody.isEmpty() ? 0 : 1);
    }

    // The messages of a save, in order, and whether the form closes, for the server's answers.
    void formReportsTheOutcome_data()
    {
        // The creation answer is scripted with a delay, so the busy state can be checked right
        // after the click.
        QTest::addColumn<int>("creationStatus");
        QTest::addColumn<QByteArray>("creationAnswer");
        QTest::addColumn<int>("measuresStatus"); // 0: the measures call is not made
        QTest::addColumn<QByteArray>("measuresAnswer");
        QTest::addColumn<QStringList>("messages"); // text, then "green" or "red"
        QTest::addColumn<bool>("closed");

        // The id 77 in this answer matches the path under which the measures answer is scripted.
        const QByteArray created = R"({"message":"Client créé","customer":{"id":77,"name":"Awa"}})";
        // A refusal's own message is shown in red, and the form stays open.
        QTest::newRow("creation refused") << 400 << QByteArray(R"({"message":"Ce numéro existe déjà"})") << 0
                                          << QByteArray() << QStringList{u"Ce numéro existe déjà"_s, u"red"_s} << false;
        // A 401 shows a fixed text instead of anything from the answer body.
        QTest::newRow("creation unauthorised") << 401 << QByteArray("{}") << 0 << QByteArray()
                                               << QStringList{u"Autorisation requière"_s, u"red"_s} << false;
        // A creation answer without a message still gives a green message whose text is "null".
        // The measures refusal then adds its own message in red.
        QTest::newRow("created without message, measures refused")
            << 200 << QByteArray(R"({"customer":{"id":77}})") << 400 << QByteArray(R"({"message":"Mesures refusées"})")
            << QStringList{u"null"_s, u"green"_s, u"Mesures refusées"_s, u"red"_s} << true;
        // A measurement record without a message falls back to the fixed success text.
        QTest::newRow("measures accepted without message")
            << 200 << created << 201 << QByteArray(R"({"measurement":{"id":5}})")
            << QStringList{u"Client créé"_s, u"green"_s, u"Mesure enregistrée avec succès."_s, u"green"_s} << true;
        // A measures answer holding neither a measurement record nor a refusal is reported as a
        // communication error, even though it carries a message.
        QTest::newRow("measures answered with neither record")
            << 200 << created << 201 << QByteArray(R"({"message":"ok"})")
            << QStringList{u"Client créé"_s, u"green"_s, u"Erreur de connexion/communication avec server"_s, u"red"_s}
            << true;
    }

    void formReportsTheOutcome()
    {
        QFETCH(int, creationStatus);
        QFETCH(QByteArray, creationAnswer);
        QFETCH(int, measuresStatus);
        QFETCH(QByteArray, measuresAnswer);
        QFETCH(QStringList, messages);
        QFETCH(bool, closed);
        // The 150 ms delay keeps the creation pending while the busy checks below run.
        ScriptedReply creation = ScriptedReply::jsonText(creationStatus, creationAnswer);
        creation.delayMs = 150;
        m_scene->server().scriptNext("POST", u"/api/customers"_s, creation);
        // The measures reply is scripted only for rows where the measures call is expected.
        if (measuresStatus)
            m_scene->server().scriptNext("POST", u"/api/customers/77/measurements"_s,
                                         ScriptedReply::jsonText(measuresStatus, measuresAnswer));
        AddCustomerScreen *form = openForm();
        type(form, u"nameLineEdit"_s, u"Awa"_s);
        type(form, u"phoneLineEdit"_s, u"90"_s);
        // One measure is typed so that a successful creation is followed by a measures request.
        type(form, u"cuisseLineEdit"_s, u"55.5"_s);
        QTest::mouseClick(saveButton(form), Qt::LeftButton);
        // One save at a time: the button gives way to the spinner until the answer.
        QVERIFY(form->isBusy());
        QVERIFY(!saveButton(form)->isVisible());
        QVERIFY(form->findChild<ProgressSpinner *>()->isVisible());

        // The messages column alternates text and colour, so its size halves to the message count.
        QTRY_COMPARE(m_scene->messages().size(), int(messages.size() / 2));
        for (int i = 0; i < m_scene->messages().size(); ++i) {
            QCOMPARE(m_scene->messages()[i].text, messages[2 * i]);
            QCOMPARE(m_scene->messages()[i].textColour,
                     messages[2 * i + 1] == u"red"_s ? colours::red : colours::green);
        }
        // A closed form leaves the home page current. An open one must come back out of the busy
        // state with the button shown and the typed fields kept.
        if (closed) {
            QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        } else {
            QTRY_VERIFY(!form->isBusy());
            QCOMPARE(m_scene->navigator()->currentPage(), form);
            QVERIFY(saveButton(form)->isVisible());
            QCOMPARE(form->findChild<QLineEdit *>(u"nameLineEdit"_s)->text(), u"Awa"_s);
            QCOMPARE(form->findChild<QLineEdit *>(u"cuisseLineEdit"_s)->text(), u"55.5"_s);
        }
        // The wait lets any extra POST arrive before the count is checked. The count is two when
        // the measures call is made, otherwise one.
        QTest::qWait(50);
        QCOMPARE(requests("POST").size(), measuresStatus ? 2 : 1);
    }

    // Leaving the form while the creation is on its way does not lose the measures typed: the customer is created
    // and its measures follow.
    void leavingDuringTheSaveKeepsTheMeasures()
    {
        // The 200 ms delay keeps the creation pending while the back button is clicked.
        ScriptedReply creation
            = ScriptedReply::jsonText(200, R"({"message":"Client créé","customer":{"id":77,"name":"Awa"}})");
        creation.delayMs = 200;
        m_scene->server().scriptNext("POST", u"/api/customers"_s, creation);
        m_scene->server().scriptNext(
            "POST", u"/api/customers/77/measurements"_s,
            ScriptedReply::jsonText(201, R"({"message":"Mesures ok","measurement":{"id":5}})"));
        AddCustomerScreen *form = openForm();
        type(form, u"nameLineEdit"_s, u"Awa"_s);
        type(form, u"phoneLineEdit"_s, u"90"_s);
        type(form, u"hancheLineEdit"_s, u"98"_s);
        QTest::mouseClick(saveButton(form), Qt::LeftButton);
        // Going back pops the form at once, before the creation answer arrives.
        QTest::mouseClick(form->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        QCOMPARE(m_scene->navigator()->currentPage(), m_scene->home());

        // The measures POST still goes out once the creation answers, carrying the hanche value
        // typed before leaving. Its message is then shown while home stays current.
        QTRY_COMPARE(requests("POST").size(), 2);
        QCOMPARE(requests("POST")[1].body, QByteArray(R"({"atelier_id":"1","hanche":98.0})"));
        QTRY_COMPARE(m_scene->messages().size(), 2);
        QCOMPARE(m_scene->messages()[1].text, u"Mesures ok"_s);
        QCOMPARE(m_scene->navigator()->currentPage(), m_scene->home());
    }

    // Every measure of the form reaches the server under its own key, and the file shows it back under its short
    // label, in the vocabulary's order.
    void everyMeasureGoesThereAndBack()
    {
        // Types every measure of the vocabulary and checks the key it is stored under, then the
        // tiles the file builds from the stored measurement.
        AddCustomerScreen *form = openForm();
        type(form, u"nameLineEdit"_s, u"Awa"_s);
        type(form, u"phoneLineEdit"_s, u"90"_s);
        const auto &vocabulary = measure_vocabulary::measures();
        // Typed from the last to the first: the body follows the typing, the file the vocabulary.
        for (int i = measure_vocabulary::count - 1; i >= 0; --i) {
            QString name;
            // Turns a snake_case key into the field's camelCase name, for example "tour_jambe"
            // into "tourJambe", then appends "LineEdit".
            for (const QString &part : vocabulary[i].key.toString().split(u'_'))
                name += name.isEmpty() ? part : part.left(1).toUpper() + part.mid(1);
            auto *edit = form->findChild<QLineEdit *>(name + u"LineEdit"_s);
            QVERIFY2(edit, qPrintable(name));
            // Each field is named for assistive tools with the measure's full label.
            QCOMPARE(edit->accessibleName(), vocabulary[i].fullLabel.toString());
            // The value i + 1 makes every measure distinct and non-zero, so none is dropped as
            // blank.
            type(form, name + u"LineEdit"_s, QString::number(i + 1));
        }
        QTest::mouseClick(saveButton(form), Qt::LeftButton);
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        QTRY_COMPARE(requests("POST").size(), 2);
        // All measures go in one measurement row of the fake store.
        QCOMPARE(store().rows(Table::Measurements).size(), size_t(1));
        // The server keeps the measures it knows and drops unknown keys: all nineteen are there.
        const Json &stored = store().rows(Table::Measurements).begin()->second;
        // The store holds each measure as a string with two decimals, such as "3.00". Only those
        // strings are counted, which leaves out id and other fields.
        QStringList measured;
        for (const auto &[key, value] : stored.items()) {
            if (value.is_string() && QString::fromStdString(value.get<std::string>()).endsWith(u".00"_s))
                measured.append(QString::fromStdString(key) + u"="_s
                                + QString::fromStdString(value.get<std::string>()));
        }
        QCOMPARE(measured.size(), measure_vocabulary::count);

        // Opens the file of the stored customer and expects one tile per vocabulary entry. Each
        // tile reads "short label: i+1.00".
        auto *file = new CustomerInfosScreen(int(store().rows(Table::Customers).begin()->second["id"].get<qint64>()));
        m_scene->navigator()->push(file);
        QStringList expected;
        for (int i = 0; i < measure_vocabulary::count; ++i)
            expected.append(vocabulary[i].shortLabel.toString() + u": "_s + QString::number(i + 1) + u".00"_s);
        // The two reloads may end in either order: the file follows the last.
        QTRY_COMPARE(tilesOf(file), expected);
    }

    // ---- The customer file ----

    void identityCard_data()
    {
        // "(none)" in the shown list stands for a label the card does not show.
        QTest::addColumn<QByteArray>("customer");
        QTest::addColumn<QStringList>("shown"); // avatar, name, company, phone, email, address, notes

        // With no name, the avatar shows "?" and the name label shows "-".
        QTest::newRow("absent name and contacts")
            << QByteArray(R"({"id":5})")
            << QStringList{u"?"_s, u"-"_s, u"(none)"_s, u"(none)"_s, u"(none)"_s, u"(none)"_s, u"(none)"_s};
        // The avatar takes the upper-cased first letter, so "élodie" gives "É". Empty company and
        // phone are shown as empty labels, while empty notes and a missing address are left out.
        QTest::newRow("empty values shown, empty notes left out")
            << QByteArray(R"({"id":5,"name":"élodie","company":"","phone":"","email":"e@mail.tg","notes":""})")
            << QStringList{u"É"_s, u"élodie"_s, u""_s, u""_s, u"e@mail.tg"_s, u"(none)"_s, u"(none)"_s};
        QTest::newRow("everything") << QByteArray(
            R"({"id":5,"name":"Awa","company":"Wax & Co","phone":"+228 90","email":"a@b.tg",)"
            R"("address":"Lomé","notes":"Cliente fidèle"})")
                                    << QStringList{u"A"_s,      u"Awa"_s,  u"Wax & Co"_s,      u"+228 90"_s,
                                                   u"a@b.tg"_s, u"Lomé"_s, u"Cliente fidèle"_s};
        // An empty name gives the "?" avatar and an empty name label, not "-".
        QTest::newRow("empty name") << QByteArray(R"({"id":5,"name":""})")
                                    << QStringList{u"?"_s,      u""_s,       u"(none)"_s, u"(none)"_s,
                                                   u"(none)"_s, u"(none)"_s, u"(none)"_s};
    }

    // Opens a file from one customer record and checks the avatar, the six identity labels, and
    // the cards that depend on transactions and profiles.
    void identityCard()
    {
        QFETCH(QByteArray, customer);
        QFETCH(QStringList, shown);
        CustomerInfosScreen *file = openFile(customer);
        QCOMPARE(shownContent(file)->findChild<Avatar *>(u"customerAvatar"_s)->letter(), shown[0]);
        // The labels line up with shown[1] to shown[6], after the avatar letter.
        const QString labels[] = {u"customerNameLabel"_s, u"companyLabel"_s, u"phoneLabel"_s,
                                  u"emailLabel"_s,        u"addressLabel"_s, u"notesLabel"_s};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(textOf(file, labels[i]), shown[i + 1]);
        // No transaction: no financial card; no profile: the empty measurement card.
        QVERIFY(!shownContent(file)->findChild<QWidget *>(u"financialHistorySectionCard"_s));
        QCOMPARE(textOf(file, u"profileCountLabel"_s), u"0 profil"_s);
        QCOMPARE(textOf(file, u"noProfileLabel"_s), u"Aucune mesure enregistrée"_s);
        // The edit actions are shown and usable.
        for (const QPushButton *action : {file->findChild<QPushButton *>(u"editCustomerPushButton"_s),
                                          shownContent(file)->findChild<QPushButton *>(u"addProfilePushButton"_s)}) {
            QVERIFY(action->isVisible());
            QVERIFY(action->isEnabled());
        }
        // Without a profile, the measures button is not created.
        QVERIFY(!shownContent(file)->findChild<QPushButton *>(u"measuresPushButton"_s));
    }

    void financialHistory_data()
    {
        // Each row gives a transaction list and what the financial card shows. Totals are rounded
        // to whole FCFA.
        QTest::addColumn<QByteArray>("transactions");
        QTest::addColumn<QStringList>("tiles"); // paid, due, remaining
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("ratioColour");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("notice");

        // "abc" and "null" amounts count as zero. With nothing due, the count, the ratio, the
        // progress bar and the notice are all absent, so the fraction is never read.
        QTest::newRow("all zero or unreadable")
            << QByteArray(R"([{"id":1,"amount":"abc","paid_amount":"null","status":"paid"},{"id":2,"amount":"0.00"}])")
            << QStringList{u"0 FCFA"_s, u"0 FCFA"_s, u"(none)"_s} << u"(none)"_s << u"(none)"_s << QString() << 0.0
            << u"(none)"_s;
        // Paid above due caps the ratio at 100% and shows green with a full bar. There is no
        // remaining tile, since nothing is left to pay.
        QTest::newRow("paid above due") << QByteArray(
            R"([{"id":1,"amount":"10000.00","paid_amount":"15000.00","status":"paid"}])")
                                        << QStringList{u"15000 FCFA"_s, u"10000 FCFA"_s, u"(none)"_s}
                                        << u"1 transaction"_s << u"100%"_s << u"green"_s << 1.0 << u"(none)"_s;
        // 2500 / 10000 gives 25% in orange. The remaining amount is 10000 - 2500 = 7500, and one
        // transaction is pending.
        QTest::newRow("a quarter paid") << QByteArray(
            R"([{"id":1,"amount":"10000.00","paid_amount":"2500.00","status":"pending"}])")
                                        << QStringList{u"2500 FCFA"_s, u"10000 FCFA"_s, u"7500 FCFA"_s}
                                        << u"1 transaction"_s << u"25%"_s << u"orange"_s << 0.25
                                        << u"1 paiement en attente ou incomplet"_s;
        // Paid is 500 + 0 + 1000 + 1000.5 = 2500.5 and due is 4000.5, shown rounded as 2501 and
        // 4001. The ratio 0.62505 shows as 63%. Only the partially_paid and unpaid rows count as
        // pending.
        QTest::newRow("pending counted over every status")
            << QByteArray(R"([{"id":1,"amount":"1000","paid_amount":"500","status":"partially_paid"},)"
                          R"({"id":2,"amount":"1000","paid_amount":"0","status":"unpaid"},)"
                          R"({"id":3,"amount":"1000","paid_amount":"1000","status":"paid"},)"
                          R"({"id":4,"amount":"1000.5","paid_amount":"1000.5","status":"cancelled"}])")
            << QStringList{u"2501 FCFA"_s, u"4001 FCFA"_s, u"1500 FCFA"_s} << u"4 transactions"_s << u"63%"_s
            << u"orange"_s << 2500.5 / 4000.5 << u"2 paiements en attente ou incomplets"_s;
    }

    void financialHistory()
    {
        QFETCH(QByteArray, transactions);
        QFETCH(QStringList, tiles);
        QFETCH(QString, count);
        QFETCH(QString, ratio);
        QFETCH(QString, ratioColour);
        QFETCH(double, fraction);
        QFETCH(QString, notice);
        // The transactions are placed inside a customer record whose id 5 matches the file.
        CustomerInfosScreen *file = openFile(R"({"id":5,"name":"Awa","transactions":)" + transactions + "}");
        QVERIFY(shownContent(file)->findChild<QWidget *>(u"financialHistorySectionCard"_s));
        QCOMPARE(textOf(file, u"paidValueLabel"_s), tiles[0]);
        QCOMPARE(textOf(file, u"dueValueLabel"_s), tiles[1]);
        QCOMPARE(textOf(file, u"remainingValueLabel"_s), tiles[2]);
        QCOMPARE(textOf(file, u"transactionCountLabel"_s), count);
        QCOMPARE(textOf(file, u"ratioLabel"_s), ratio);
        auto *bar = shownContent(file)->findChild<LinearProgressBar *>(u"paymentLinearProgressBar"_s);
        // The bar exists exactly when the row expects a ratio colour. Its fill and the ratio label
        // share that colour.
        QCOMPARE(bar != nullptr, !ratioColour.isEmpty());
        if (bar) {
            const QColor colour = ratioColour == u"green"_s ? colours::green : colours::orange;
            QCOMPARE(testsupport::colourOf(shownContent(file)->findChild<QLabel *>(u"ratioLabel"_s)), colour);
            QCOMPARE(bar->progressStyle().fill, colour);
            QCOMPARE(bar->fraction(), fraction);
        }
        QCOMPARE(textOf(file, u"pendingNoticeLabel"_s), notice);
        // One row per transaction, in the order of the list.
        const int rows = int(shownContent(file)->findChildren<QWidget *>(u"transactionRow"_s).size());
        QCOMPARE(rows, int(transactions.count("\"id\"")));
    }

    // Six transactions cover the mapping of categories, dates, amounts and statuses.
    void transactionRows()
    {
        CustomerInfosScreen *file = openFile(
            R"({"id":5,"transactions":[)"
            R"({"id":1,"category":"sale","amount":"10000.00","paid_amount":"2500.49","status":"partially_paid",)"
            R"("transaction_date":"12/01/2026"},)"
            R"({"id":2,"category":"salary","amount":"5000","paid_amount":"5000.00","status":"paid"},)"
            R"({"id":3,"category":"purchase","amount":"3000.5","status":"unpaid","transaction_date":"01/01/2026"},)"
            R"({"id":4,"category":"refund","amount":"700","paid_amount":"700","status":"pending"},)"
            R"({"id":5,"amount":"1","paid_amount":"1","status":"cancelled"},)"
            R"({"id":6,"amount":"1","paid_amount":"1"}]})");
        // Known categories are translated, an unknown one such as salary is shown as it is, and a
        // missing one gives "-".
        QCOMPARE(
            textsOf(file, u"transactionCategoryLabel"_s),
            (QStringList{u"Prestation de service"_s, u"salary"_s, u"Achat"_s, u"Remboursement"_s, u"-"_s, u"-"_s}));
        QCOMPARE(textsOf(file, u"transactionDateLabel"_s),
                 (QStringList{u"12/01/2026"_s, u"-"_s, u"01/01/2026"_s, u"-"_s, u"-"_s, u"-"_s}));
        // 2500.49 rounds to 2500, and a missing paid amount shows as 0 FCFA.
        QCOMPARE(textsOf(file, u"transactionPaidLabel"_s),
                 (QStringList{u"2500 FCFA"_s, u"5000 FCFA"_s, u"0 FCFA"_s, u"700 FCFA"_s, u"1 FCFA"_s, u"1 FCFA"_s}));
        // The amount only where the paid amount differs from it, rounded, without the currency.
        QCOMPARE(textsOf(file, u"transactionAmountLabel"_s), (QStringList{u"/ 10000"_s, u"/ 3001"_s}));
        // Unknown statuses such as cancelled are shown raw, and a missing status gives "-". The
        // chip text colours follow the same order: orange, green, red, then grey for the last
        // three.
        QCOMPARE(textsOf(file, u"transactionStatusChip"_s),
                 (QStringList{u"Partielle"_s, u"Payée"_s, u"Impayée"_s, u"En attente"_s, u"cancelled"_s, u"-"_s}));
        const QList<Chip *> chips = shownContent(file)->findChildren<Chip *>(u"transactionStatusChip"_s);
        const QColor colours[]
            = {colours::orange, colours::green, colours::red, colours::grey, colours::grey, colours::grey};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(chips[i]->chipStyle().text, colours[i]);
    }

    void profilesAndMeasures_data()
    {
        // Each row is one profile placed inside customer 5's record.
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("tiles"); // short label: value; empty with no measurement

        // A null relation gives no relation tag, and gender "X" is shown as Femme. birth_year 30
        // gives the age tag. An empty measurement list asks to add measures.
        QTest::newRow("null relation, other gender, age, no measurement")
            << QByteArray(R"({"id":9,"name":"Awa","relation":null,"gender":"X","birth_year":30,"notes":"",)"
                          R"("measurements":[]})")
            << u"Awa"_s << QStringList{u"Femme"_s, u"Âge 30"_s} << u"(none)"_s << u"Ajouter les mesures"_s
            << QStringList();
        // Only the last measurement in the list is shown. "0" is kept, while "null" and "" are
        // dropped. The tiles follow the vocabulary's order, not the record's key order.
        QTest::newRow("every tag, the latest measurement")
            << QByteArray(R"({"id":9,"name":"Kofi","relation":"child","gender":"M","birth_year":null,)"
                          R"("notes":"Gaucher","measurements":[{"id":1,"poitrine":"80"},)"
                          R"({"id":2,"epaule":"0","poitrine":"null","tour_manche":"","bas":"42.50",)"
                          R"("longueur_pantalon":"101"}]})")
            << u"Kofi"_s << QStringList{u"Enfant"_s, u"Homme"_s} << u"Gaucher"_s << u"Modifier les mesures"_s
            << QStringList{u"Épaule: 0"_s, u"L. pantalon: 101"_s, u"Bas: 42.50"_s};
        // A null name is shown as "null". A measurement with no measure in it gives no tiles, yet
        // the button still reads "Modifier".
        QTest::newRow("spouse, unknown relation text, nothing measured")
            << QByteArray(R"({"id":9,"name":null,"relation":"spouse","gender":"F","measurements":[{"id":3}]})")
            << u"null"_s << QStringList{u"Conjoint(e)"_s, u"Femme"_s} << u"(none)"_s << u"Modifier les mesures"_s
            << QStringList();
        // Gender "null" gives no gender tag. Without a measurements key there is nothing to edit,
        // so the button asks to add.
        QTest::newRow("other relation") << QByteArray(R"({"id":9,"name":"Ama","relation":"other","gender":"null"})")
                                        << u"Ama"_s << QStringList{u"Autre"_s} << u"(none)"_s
                                        << u"Ajouter les mesures"_s << QStringList();
    }

    void profilesAndMeasures()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, name);
        QFETCH(QStringList, tags);
        QFETCH(QString, notes);
        QFETCH(QString, button);
        QFETCH(QStringList, tiles);
        // Wraps the row's profile as the only entry of measurement_profiles.
        CustomerInfosScreen *file = openFile(R"({"id":5,"name":"Awa","measurement_profiles":[)" + profile + "]}");
        QCOMPARE(textOf(file, u"profileCountLabel"_s), u"1 profil"_s);
        // A single profile: no chip row.
        QVERIFY(shownContent(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s).isEmpty());
        QCOMPARE(textOf(file, u"profileNameLabel"_s), name);
        // Tags are collected in the order relation, gender, age. Absent chips add nothing to the
        // list.
        QStringList shownTags;
        for (const QString &tag : {u"relationTagChip"_s, u"genderTagChip"_s, u"ageTagChip"_s})
            shownTags += textsOf(file, tag);
        QCOMPARE(shownTags, tags);
        QCOMPARE(textOf(file, u"profileNotesLabel"_s), notes);
        QCOMPARE(shownContent(file)->findChild<QPushButton *>(u"measuresPushButton"_s)->text(), button);

        QCOMPARE(tilesOf(file), tiles);
        // A profile counts as measured when it has a non-empty measurements list. Only then is the
        // "no measure" label absent, even if no tile is shown.
        const bool measured = !profile.contains(R"("measurements":[])") && profile.contains("measurements");
        QCOMPARE(textOf(file, u"noMeasureLabel"_s), measured ? u"(none)"_s : u"Aucune mesure pour ce profil"_s);
    }

    // With three profiles a chip row chooses the one shown; the choice survives reloads of the list, and the
    // measure button hands the entry the latest measurement of that profile.
    void chipsChooseTheProfile()
    {
        const QByteArray customer
            = R"({"id":5,"name":"Awa","measurement_profiles":[{"id":1,"name":"Awa","measurements":[]},)"
              R"({"id":2,"name":"Kofi","measurements":[]},)"
              R"({"id":3,"name":"Ama","measurements":[{"id":30,"bas":"10"},{"id":31,"bas":"12"}]}]})";
        CustomerInfosScreen *file = openFile(customer);
        // With three profiles, the chips appear in list order and the first one starts checked and
        // shown.
        QCOMPARE(textOf(file, u"profileCountLabel"_s), u"3 profils"_s);
        QList<QPushButton *> chips = shownContent(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s);
        QCOMPARE(textsOf(file, u"profileChipPushButton"_s), (QStringList{u"Awa"_s, u"Kofi"_s, u"Ama"_s}));
        QVERIFY(chips[0]->isChecked());
        QCOMPARE(textOf(file, u"profileNameLabel"_s), u"Awa"_s);

        // A click on the third chip selects index 2. The chips are looked up again because the
        // shown content changes after the choice.
        QTest::mouseClick(chips[2], Qt::LeftButton);
        QCOMPARE(file->selectedProfile(), 2);
        QTRY_COMPARE(textOf(file, u"profileNameLabel"_s), u"Ama"_s);
        chips = shownContent(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s);
        QVERIFY(!chips[0]->isChecked() && chips[2]->isChecked());

        // A reload: the empty record while it loads, then the same profile selected.
        m_scene->server().scriptNext("GET", customersPath,
                                     ScriptedReply::jsonText(200, "{\"customers\":[" + customer + "]}"));
        customerProvider().getAllCustomers();
        QCOMPARE(textOf(file, u"customerNameLabel"_s), u"-"_s);
        QTRY_COMPARE(textOf(file, u"customerNameLabel"_s), u"Awa"_s);
        QCOMPARE(file->selectedProfile(), 2);
        QCOMPARE(textOf(file, u"profileNameLabel"_s), u"Ama"_s);

        // The entry screen receives customer 5 and profile id 3. Its measures cover the whole
        // vocabulary, with bas = 12 taken from measurement 31, the latest.
        QTest::mouseClick(shownContent(file)->findChild<QPushButton *>(u"measuresPushButton"_s), Qt::LeftButton);
        auto *entry = qobject_cast<AddMeasurementScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(entry);
        QCOMPARE(entry->customerId(), 5);
        QCOMPARE(entry->profileId(), 3);
        // It starts from the profile's latest measurement.
        QCOMPARE(entry->measures().size(), measure_vocabulary::count);
        QCOMPARE(entry->measures().last(), (std::pair<QString, std::optional<double>>(u"bas"_s, 12.0)));
        m_scene->navigator()->pop();

        // Profiles removed while the file is open: the first one stands in for a position now out of range.
        m_scene->server().scriptNext(
            "GET", customersPath,
            ScriptedReply::jsonText(200,
                                    R"({"customers":[{"id":5,"name":"Awa","measurement_profiles":[)"
                                    R"({"id":1,"name":"Awa","measurements":[]}]}]})"));
        // The reload leaves one profile, so the remembered index 2 no longer exists and the
        // selection falls back to 0.
        customerProvider().getAllCustomers();
        QTRY_COMPARE(textOf(file, u"profileCountLabel"_s), u"1 profil"_s);
        QCOMPARE(textOf(file, u"profileNameLabel"_s), u"Awa"_s);
        QCOMPARE(file->selectedProfile(), 0);
    }

private:
    // The store belonging to the current scene.
    fakebackend::Store &store() { return m_scene->store(); }

    // Keeps the recorded requests of one method, in the order they were recorded.
    QList<fakebackend::RecordedRequest> requests(const QByteArray &method) const
    {
        QList<fakebackend::RecordedRequest> found;
        const QList<fakebackend::RecordedRequest> all = m_scene->server().requests();
        for (const fakebackend::RecordedRequest &request : all) {
            if (request.method == method)
                found.append(request);
        }
        return found;
    }

    // Waits for the provider's first list load, which has no scripted reply here, before pushing
    // the form. That keeps the load's GET out of the form's counts.
    AddCustomerScreen *openForm()
    {
        // The customer list has been shown before: its first load is done.
        customerProvider();
        // A timeout only logs a warning, and the form is pushed anyway.
        if (!QTest::qWaitFor([] { return !customerProvider().state().isLoading(); }))
            qWarning("the customer list did not come");
        auto *form = new AddCustomerScreen();
        m_scene->navigator()->push(form);
        return form;
    }

    QPushButton *saveButton(QWidget *form) { return form->findChild<QPushButton *>(u"savePushButton"_s); }

    // The field is focused first so that the typed keys reach it. A missing field fails with its
    // name in the message.
    void type(QWidget *form, const QString &name, const QString &text)
    {
        auto *field = form->findChild<QWidget *>(name);
        QVERIFY2(field, qPrintable(name));
        field->setFocus();
        testsupport::typeText(field, text);
    }

    // The file of a customer that the list answer holds as `customer`, once the list has come.
    CustomerInfosScreen *openFile(const QByteArray &customer)
    {
        m_scene->server().scriptNext("GET", customersPath,
                                     ScriptedReply::jsonText(200, "{\"customers\":[" + customer + "]}"));
        customerProvider();
        // Id 5 is the id the test records use for the customer.
        auto *file = new CustomerInfosScreen(5);
        m_scene->navigator()->push(file);
        // Waits until the provider has data, so the file shows the record instead of the empty
        // one.
        if (!QTest::qWaitFor([] { return customerProvider().state().hasData(); }))
            qWarning("the customer list did not come");
        return file;
    }

    // Created in init and destroyed in cleanup.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// Creates the application and runs every private slot with its data rows. The moc include supplies
// the Q_OBJECT code for this class.
QTEST_MAIN(CustomerFileTest)
#include "customer_file_test.moc"
