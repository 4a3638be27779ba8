// The customer file's changes, driven through its sheets and dialog against the fake back-end: what each sheet
// shows and sends, what follows a success or a failure, and the file's loose ends (the selected profile, the
// profile chips, amounts compared as numbers, record texts on buttons).

#include "screen_fixture.h"
#include "typing.h"

#include "providers/customer_provider.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/add_measurement_screen.h"
#include "views/customer/customer_infos_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;
using testsupport::ScreenScene;

// Json values are compared as they are and shown as JSON text when they differ.
#define JSON_COMPARE(actual, expected)                                                                                 \
    do {                                                                                                               \
        const Json actualJson = (actual);                                                                              \
        const Json expectedJson = (expected);                                                                          \
        QVERIFY2(actualJson == expectedJson,                                                                           \
                 qPrintable(QString::fromStdString(actualJson.dump() + " != " + expectedJson.dump())));                \
    } while (false)

namespace {

// GET requests on this path load the customer list. Later tests count them to detect a reload, and
// script this path's reply to feed in a customer built by hand.
const QString customersPath = u"/api/customers/1"_s;
// A POST here creates a profile. An existing profile is reached through profilePath(id).
const QString profilesPath = u"/api/customers/measurement-profiles"_s;

QString profilePath(qint64 id)
{
    // For example, id 7 gives ".../measurement-profiles/7". The deletion tests append "/force" to
    // this path.
    return profilesPath + u"/"_s + QString::number(id);
}

// The file's current content: a redraw deletes the old one later.
const QWidget *shown(const CustomerInfosScreen *file)
{
    // Falls back to the screen itself while no AsyncValueView or no content exists yet, so callers
    // always get a widget to search under. Each lookup calls this again, so it follows the content
    // that replaced the old one.
    const auto *view = file->findChild<AsyncValueView *>();
    return view && view->content() ? view->content() : file;
}

QString shownText(const CustomerInfosScreen *file, const QString &name)
{
    // Goes through shown() on every call, so a QTRY_COMPARE on it keeps reading the newest content
    // after a reload redraws the file.
    return testsupport::textOf(shown(file), name);
}

template<typename T = QPushButton>
T *control(const CustomerInfosScreen *file, const QString &name)
{
    // Searches only the current content, and returns nullptr when that content has no such
    // control. This is why the add-profile wait checks for null before reading isEnabled().
    return shown(file)->findChild<T *>(name);
}

Json bodyOf(const fakebackend::RecordedRequest &request)
{
    // Parses the recorded body bytes as JSON text, so a sent field can be checked key by key with
    // JSON_COMPARE.
    return Json::parse(request.body.toStdString());
}

BottomSheet *openSheet()
{
    // The tests read a null result as "no sheet is open". Several tests check it before and after
    // a save or an Escape.
    return BottomSheet::current();
}

template<typename T = QWidget>
T *inSheet(const QString &name)
{
    BottomSheet *sheet = openSheet();
    // Gives nullptr when no sheet is open, rather than dereferencing a null sheet.
    return sheet ? sheet->findChild<T *>(name) : nullptr;
}

void replaceText(QLineEdit *edit, const QString &text)
{
    // Focus comes first so that the key events below reach this field.
    edit->setFocus();
    edit->selectAll();
    // Empties the selected text with a Delete key press, so the field is cleared through key
    // events as a user would clear it, before the new text is typed.
    QTest::keyClick(edit, Qt::Key_Delete);
    testsupport::typeText(edit, text);
}

// Picks `choice` in a drop-down from the keyboard, as a user does.
void pick(QComboBox *box, const QString &choice)
{
    box->setFocus();
    // Steps one key at a time, so the screen sees every choice passed on the way. For example,
    // going from index 0 to index 2 takes two Down presses and passes through index 1.
    const int target = box->findText(choice);
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace

// Drives the customer file and its sheets through real clicks and keys against a scene that is
// rebuilt for every test. The private helpers below store records, open the file once the list has
// loaded, and open the delete confirmation.
class CustomerEditingTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every test function and every data row, so the store, the recorded
    // requests and the messages never carry over from one test to the next.
    void init() { m_scene = std::make_unique<ScreenScene>(); }
    // Destroying the scene after each run also drops the screens and sheets it pushed.
    void cleanup() { m_scene.reset(); }

    // ---- The customer sheet ----

    void customerSheetSendsTheFiveFieldsTrimmedWithoutCompany()
    {
        // The customer has a company, notes held as the literal text "null", and no address at
        // all.
        const qint64 id = addCustomer({{"name", "Awa"},
                                       {"phone", "90000000"},
                                       {"email", "awa@example.org"},
                                       {"company", "Atelier Awa"},
                                       {"notes", "null"}});
        CustomerInfosScreen *file = openFile(id);
        // The edit button is looked up anywhere under the screen, not only in the current content.
        QTest::mouseClick(file->findChild<QPushButton *>(u"editCustomerPushButton"_s), Qt::LeftButton);
        QVERIFY(openSheet());
        QCOMPARE(testsupport::textOf(openSheet(), u"sheetTitleLabel"_s), u"Modifier le client"_s);
        // Filled from the customer; only an absent value gives an empty field, the text "null" is shown as held.
        QCOMPARE(inSheet<QLineEdit>(u"customerNameLineEdit"_s)->text(), u"Awa"_s);
        QCOMPARE(inSheet<QLineEdit>(u"customerPhoneLineEdit"_s)->text(), u"90000000"_s);
        QCOMPARE(inSheet<QLineEdit>(u"customerEmailLineEdit"_s)->text(), u"awa@example.org"_s);
        QCOMPARE(inSheet<QLineEdit>(u"customerAddressLineEdit"_s)->text(), QString());
        QCOMPARE(inSheet<QPlainTextEdit>(u"notesPlainTextEdit"_s)->toPlainText(), u"null"_s);
        // Clearing the notes directly, not through keys, is what makes them go out as an empty
        // string below.
        inSheet<QPlainTextEdit>(u"notesPlainTextEdit"_s)->clear();

        // The leading and trailing spaces check trimming: "  Awa Diallo " must be sent without
        // them. In the same way, "Lomé, Bè " loses its last space.
        replaceText(inSheet<QLineEdit>(u"customerNameLineEdit"_s), u"  Awa Diallo "_s);
        replaceText(inSheet<QLineEdit>(u"customerAddressLineEdit"_s), u"Lomé, Bè "_s);
        QTest::mouseClick(inSheet<QPushButton>(u"saveCustomerPushButton"_s), Qt::LeftButton);

        const QString path = u"/api/customers/"_s + QString::number(id);
        // The save is a PUT to the customer's own path.
        QVERIFY(m_scene->waitForRequests(path, 1, "PUT"));
        const Json body = bodyOf(m_scene->requestsTo(path, "PUT").constFirst());
        // The company is stored on the record, yet the sheet leaves it out of the body.
        QVERIFY(!body.contains("company"));
        JSON_COMPARE(body["name"], Json("Awa Diallo"));
        JSON_COMPARE(body["phone"], Json("90000000"));
        JSON_COMPARE(body["email"], Json("awa@example.org"));
        JSON_COMPARE(body["address"], Json("Lomé, Bè"));
        JSON_COMPARE(body["notes"], Json(""));

        // The label only changes after the list reloads and the content is redrawn, so the check
        // is polled.
        QTRY_COMPARE(shownText(file, u"customerNameLabel"_s), u"Awa Diallo"_s);
        QVERIFY(!openSheet());
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        // The company was not sent: the card shows what the reloaded record holds.
        QCOMPARE(shownText(file, u"companyLabel"_s), u"Atelier Awa"_s);
        QCOMPARE(shownText(file, u"addressLabel"_s), u"Lomé, Bè"_s);
    }

    // Texts held as "null" go back as they are when the user leaves them alone: saving the sheet rewrites nothing.
    void customerSheetSendsUntouchedNullTextsBack()
    {
        // Every optional text is the literal "null", to check what the sheet does with values the
        // user never edits.
        const qint64 id = addCustomer(
            {{"name", "Kodjo"}, {"phone", "91000000"}, {"email", "null"}, {"address", "null"}, {"notes", "null"}});
        CustomerInfosScreen *file = openFile(id);
        QTest::mouseClick(file->findChild<QPushButton *>(u"editCustomerPushButton"_s), Qt::LeftButton);
        QVERIFY(openSheet());
        QCOMPARE(inSheet<QLineEdit>(u"customerEmailLineEdit"_s)->text(), u"null"_s);
        QCOMPARE(inSheet<QLineEdit>(u"customerAddressLineEdit"_s)->text(), u"null"_s);
        QTest::mouseClick(inSheet<QPushButton>(u"saveCustomerPushButton"_s), Qt::LeftButton);

        const QString path = u"/api/customers/"_s + QString::number(id);
        QVERIFY(m_scene->waitForRequests(path, 1, "PUT"));
        const Json body = bodyOf(m_scene->requestsTo(path, "PUT").constFirst());
        // Each untouched "null" comes back verbatim. The profile sheet instead turns a "null" into
        // an empty value, as editedProfileIsSentBackUnchanged shows.
        for (const char *key : {"email", "address", "notes"})
            JSON_COMPARE(body[key], Json("null"));
    }

    void customerSheetRequiresNameAndPhone_data()
    {
        // Each row names the field to empty, the error text expected, and the label that shows it.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("errorLabel");
        QTest::newRow("name") << u"customerNameLineEdit"_s << u"Nom requis"_s << u"customerNameErrorLabel"_s;
        QTest::newRow("phone") << u"customerPhoneLineEdit"_s << u"Téléphone requis"_s << u"customerPhoneErrorLabel"_s;
    }
    void customerSheetRequiresNameAndPhone()
    {
        QFETCH(QString, field);
        QFETCH(QString, error);
        QFETCH(QString, errorLabel);
        const qint64 id = addCustomer({{"name", "Awa"}, {"phone", "90000000"}});
        CustomerInfosScreen *file = openFile(id);
        QTest::mouseClick(file->findChild<QPushButton *>(u"editCustomerPushButton"_s), Qt::LeftButton);
        // Emptying one required field while the other stays filled shows that each field is
        // checked on its own.
        inSheet<QLineEdit>(field)->clear();
        QTest::mouseClick(inSheet<QPushButton>(u"saveCustomerPushButton"_s), Qt::LeftButton);
        QCOMPARE(inSheet<QLabel>(errorLabel)->text(), error);
        QVERIFY(inSheet<QLabel>(errorLabel)->isVisible());
        // The short wait gives a PUT that was wrongly sent time to reach the fake back-end before
        // the count is checked against 0.
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(u"/api/customers/"_s + QString::number(id), "PUT"), 0);
    }

    // A failure keeps the sheet open with what was typed; while the request runs, the spinner stands in for the
    // button, so that nothing is sent twice.
    void customerSheetFailureAndBusyState()
    {
        const qint64 id = addCustomer({{"name", "Awa"}, {"phone", "90000000"}});
        CustomerInfosScreen *file = openFile(id);
        QTest::mouseClick(file->findChild<QPushButton *>(u"editCustomerPushButton"_s), Qt::LeftButton);
        replaceText(inSheet<QLineEdit>(u"customerNameLineEdit"_s), u"Awa D"_s);
        const QString path = u"/api/customers/"_s + QString::number(id);
        // The 400 reply carries the back-end's message, and the delay leaves time to observe the
        // busy state.
        ScriptedReply slow = ScriptedReply::json(400, {{"message", "Le téléphone est déjà utilisé."}});
        slow.delayMs = 300;
        // The script applies only to the next PUT on this path.
        m_scene->backend()->scriptNext("PUT", path, slow);

        auto *save = inSheet<QPushButton>(u"saveCustomerPushButton"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!save->isVisible());
        QVERIFY(inSheet<ProgressSpinner>(u"customerSaveProgressSpinner"_s)->isVisible());
        // A Space press on the hidden button must not send the request again. The count of 1 below
        // confirms it.
        QTest::keyClick(save, Qt::Key_Space);
        // The back-end's own message is shown to the user, in red.
        QVERIFY(m_scene->waitForMessage(u"Le téléphone est déjà utilisé."_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        QCOMPARE(m_scene->countRequests(path, "PUT"), 1);
        QVERIFY(openSheet());
        // Once the failure arrives, the button comes back so the user can retry.
        QVERIFY(save->isVisible());
        QCOMPARE(inSheet<QLineEdit>(u"customerNameLineEdit"_s)->text(), u"Awa D"_s);

        // Closed without saving, the sheet keeps nothing back from the record: the next opening refills it.
        QTest::keyClick(openSheet(), Qt::Key_Escape);
        // Closing the sheet is not checked as instant, so it is polled.
        QTRY_VERIFY(!openSheet());
        QTest::mouseClick(file->findChild<QPushButton *>(u"editCustomerPushButton"_s), Qt::LeftButton);
        // Because the PUT failed, the record still holds the old name, and that is what the
        // refilled sheet shows.
        QCOMPARE(inSheet<QLineEdit>(u"customerNameLineEdit"_s)->text(), u"Awa"_s);
    }

    // ---- The profile sheet ----

    void freshProfileSheetSendsSelfMaleAndAgeZero()
    {
        const qint64 id = addCustomer({{"name", "Awa"}, {"phone", "90000000"}});
        CustomerInfosScreen *file = openFile(id);
        // The add button lives in the redrawn content, so it is reached through control().
        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(openSheet());
        QCOMPARE(testsupport::textOf(openSheet(), u"sheetTitleLabel"_s), u"Ajouter un profile"_s);
        // A fresh sheet defaults to relation "Client(e)", gender "Homme" and the name "Soi-même".
        QCOMPARE(inSheet<QComboBox>(u"relationComboBox"_s)->currentText(), u"Client(e)"_s);
        QCOMPARE(inSheet<QComboBox>(u"genderComboBox"_s)->currentText(), u"Homme"_s);
        QCOMPARE(inSheet<QLineEdit>(u"profileNameLineEdit"_s)->text(), u"Soi-même"_s);

        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForRequests(profilesPath, 1, "POST"));
        const Json body = bodyOf(m_scene->requestsTo(profilesPath, "POST").constFirst());
        // Every value is sent as a string, customer_id included. An empty age becomes birth_year
        // "0" and empty notes become "".
        JSON_COMPARE(body,
                     (Json{{"customer_id", std::to_string(id)},
                           {"name", "Soi-même"},
                           {"relation", "self"},
                           {"birth_year", "0"},
                           {"gender", "M"},
                           {"notes", ""}}));
        // One profile gives the singular "1 profil". Three give "3 profils" further on.
        QTRY_COMPARE(shownText(file, u"profileCountLabel"_s), u"1 profil"_s);
        QVERIFY(!openSheet());
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
    }

    void pickingARelationSetsTheName()
    {
        // The customer needs no phone here, since only the profile sheet is used.
        const qint64 id = addCustomer({{"name", "Awa"}});
        CustomerInfosScreen *file = openFile(id);
        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        auto *relation = inSheet<QComboBox>(u"relationComboBox"_s);
        auto *name = inSheet<QLineEdit>(u"profileNameLineEdit"_s);
        // Leaving "Client(e)" clears the default name.
        pick(relation, u"Enfant"_s);
        QCOMPARE(name->text(), QString());
        testsupport::typeText(name, u"Kofi"_s);
        // Changing the relation again also drops a name the user typed.
        pick(relation, u"Conjoint(e)"_s);
        QCOMPARE(name->text(), QString());
        pick(relation, u"Client(e)"_s);
        // Going back to "Client(e)" brings the default name back.
        QCOMPARE(name->text(), u"Soi-même"_s);

        // An empty name is refused, and nothing is sent.
        pick(relation, u"Autre"_s);
        // The relation "Autre" left the name empty, so this save must be refused.
        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        QCOMPARE(testsupport::textOf(openSheet(), u"profileNameErrorLabel"_s), u"Nom requis"_s);
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(profilesPath, "POST"), 0);
    }

    // An edited profile comes back unchanged: the values as the record holds them, "null" as empty.
    void editedProfileIsSentBackUnchanged_data()
    {
        QTest::addColumn<Json>("profile");
        // The five fields are read in this order from the sheet's controls in the test below.
        QTest::addColumn<QStringList>("shownFields"); // relation, name, age, gender, notes
        QTest::addColumn<Json>("sent");
        // A profile with known codes passes through the sheet unchanged.
        QTest::newRow("child, F")
            << Json{{"name", "Kofi"}, {"relation", "child"}, {"birth_year", "7"}, {"gender", "F"}, {"notes", "Lent"}}
            << QStringList{u"Enfant"_s, u"Kofi"_s, u"7"_s, u"Femme"_s, u"Lent"_s}
            << Json{{"name", "Kofi"}, {"relation", "child"}, {"birth_year", "7"}, {"gender", "F"}, {"notes", "Lent"}};
        // birth_year "null" shows as an empty age and is sent as "0". Notes "null" show as empty
        // and are sent as "".
        QTest::newRow("null age and notes")
            << Json{{"name", "Ama"}, {"relation", "spouse"}, {"birth_year", "null"}, {"gender", "M"}, {"notes", "null"}}
            << QStringList{u"Conjoint(e)"_s, u"Ama"_s, QString(), u"Homme"_s, QString()}
            << Json{{"name", "Ama"}, {"relation", "spouse"}, {"birth_year", "0"}, {"gender", "M"}, {"notes", ""}};
        // The relation "cousin" and gender "X" are not among the choices, so the first choices
        // show and self/M are sent. "12.5" appears in the age field, yet "0" is sent. Missing
        // notes go out as "".
        QTest::newRow("unknown codes keep the choices")
            << Json{{"name", "Eli"}, {"relation", "cousin"}, {"birth_year", "12.5"}, {"gender", "X"}}
            << QStringList{u"Client(e)"_s, u"Eli"_s, u"12.5"_s, u"Homme"_s, QString()}
            << Json{{"name", "Eli"}, {"relation", "self"}, {"birth_year", "0"}, {"gender", "M"}, {"notes", ""}};
    }
    void editedProfileIsSentBackUnchanged()
    {
        QFETCH(Json, profile);
        QFETCH(QStringList, shownFields);
        QFETCH(Json, sent);
        const qint64 id = addCustomer({{"name", "Awa"}});
        const qint64 profileId = addProfile(id, profile);
        CustomerInfosScreen *file = openFile(id);
        // The edit button acts on the selected profile, which here is the only one.
        QTest::mouseClick(control(file, u"editProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(openSheet());
        // The edit sheet carries the same title as the add sheet.
        QCOMPARE(testsupport::textOf(openSheet(), u"sheetTitleLabel"_s), u"Ajouter un profile"_s);
        const QStringList fields{inSheet<QComboBox>(u"relationComboBox"_s)->currentText(),
                                 inSheet<QLineEdit>(u"profileNameLineEdit"_s)->text(),
                                 inSheet<QLineEdit>(u"profileAgeLineEdit"_s)->text(),
                                 inSheet<QComboBox>(u"genderComboBox"_s)->currentText(),
                                 inSheet<QPlainTextEdit>(u"notesPlainTextEdit"_s)->toPlainText()};
        QCOMPARE(fields, shownFields);

        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        // Editing sends a PUT to the profile's own path, not a POST to the profile list.
        QVERIFY(m_scene->waitForRequests(profilePath(profileId), 1, "PUT"));
        JSON_COMPARE(bodyOf(m_scene->requestsTo(profilePath(profileId), "PUT").constFirst()), sent);
        QTRY_VERIFY(!openSheet());
    }

    // After a save the sheet starts over (relation "Client(e)", the gender kept) and the file keeps the profile
    // that was selected; a failure keeps what was entered.
    void profileSaveResetsTheSheetAndKeepsTheSelection()
    {
        const qint64 id = addCustomer({{"name", "Awa"}});
        addProfile(id, {{"name", "Awa"}, {"relation", "self"}, {"gender", "F"}});
        addProfile(id, {{"name", "Kofi"}, {"relation", "child"}, {"gender", "M"}});
        CustomerInfosScreen *file = openFile(id);
        // Chip index 1 is the second stored profile. Selecting it makes that profile the one
        // shown.
        QTest::mouseClick(shown(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s).at(1), Qt::LeftButton);
        QTRY_COMPARE(shownText(file, u"profileNameLabel"_s), u"Kofi"_s);

        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        // Every field is changed from its default, so the test can show what a save resets and
        // what it keeps.
        pick(inSheet<QComboBox>(u"relationComboBox"_s), u"Enfant"_s);
        pick(inSheet<QComboBox>(u"genderComboBox"_s), u"Femme"_s);
        testsupport::typeText(inSheet<QLineEdit>(u"profileNameLineEdit"_s), u"Ama"_s);
        testsupport::typeText(inSheet<QLineEdit>(u"profileAgeLineEdit"_s), u"4"_s);

        // Only the first POST fails, with 422. The retry below reaches the fake back-end's normal
        // handling.
        m_scene->backend()->scriptNext("POST", profilesPath,
                                       ScriptedReply::json(422, {{"message", "Le nom du profil est trop long."}}));
        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Le nom du profil est trop long."_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        // The failure leaves the typed name in place for a retry.
        QCOMPARE(inSheet<QLineEdit>(u"profileNameLineEdit"_s)->text(), u"Ama"_s);

        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForRequests(profilesPath, 2, "POST"));
        // last() is the retry, the second POST.
        const Json body = bodyOf(m_scene->requestsTo(profilesPath, "POST").last());
        JSON_COMPARE(body["relation"], Json("child"));
        JSON_COMPARE(body["gender"], Json("F"));
        // The age typed as "4" goes out unchanged as birth_year.
        JSON_COMPARE(body["birth_year"], Json("4"));
        QTRY_COMPARE(shownText(file, u"profileCountLabel"_s), u"3 profils"_s);
        // The selection stays at index 1, on the same profile as before. It does not move to the
        // new one.
        QCOMPARE(file->selectedProfile(), 1);
        QCOMPARE(shownText(file, u"profileNameLabel"_s), u"Kofi"_s);

        QTRY_VERIFY(!openSheet());
        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        // The next opening resets the relation, the name and the age, but keeps the gender chosen
        // last, "Femme".
        QCOMPARE(inSheet<QComboBox>(u"relationComboBox"_s)->currentText(), u"Client(e)"_s);
        QCOMPARE(inSheet<QLineEdit>(u"profileNameLineEdit"_s)->text(), u"Soi-même"_s);
        QCOMPARE(inSheet<QLineEdit>(u"profileAgeLineEdit"_s)->text(), QString());
        QCOMPARE(inSheet<QComboBox>(u"genderComboBox"_s)->currentText(), u"Femme"_s);
    }

    // A profile on its way: Escape closes its sheet and frees the file; the customer sheet opened meanwhile shows the
    // spinner in place of its button (one change at a time); the profile sheet opened again is the one on its way,
    // still busy, and the answer closes it. An answer that comes after the file closed lands all the same: told, the
    // list reloaded.
    void profileOnItsWayLetsTheFileGoAndLandsLate()
    {
        const qint64 id = addCustomer({{"name", "Awa"}, {"phone", "90000000"}});
        CustomerInfosScreen *file = openFile(id);
        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        // A QPointer, so the test can later see the sheet deleted.
        QPointer<BottomSheet> sheet = openSheet();
        QVERIFY(sheet);
        // A success reply, delayed 400 ms so that the steps below all happen while the request is
        // pending.
        ScriptedReply slow = ScriptedReply::json(200, {{"message", "Profil ajouté"}, {"profile", {{"id", 50}}}});
        slow.delayMs = 400;
        m_scene->backend()->scriptNext("POST", profilesPath, slow);
        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        // Waiting until the POST has actually been sent makes sure the Escape below acts on a
        // sheet whose request is already on its way.
        QVERIFY(m_scene->waitForRequests(profilesPath, 1, "POST"));
        // Escape goes to the focused widget inside the sheet.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!openSheet());
        // A direct click, with no mouse event.
        file->findChild<QPushButton *>(u"editCustomerPushButton"_s)->click();
        QVERIFY(openSheet() && openSheet() != sheet);
        // The customer sheet opens busy, because the profile change is still running.
        QVERIFY(inSheet(u"customerSaveProgressSpinner"_s)->isVisible());
        QVERIFY(!inSheet(u"saveCustomerPushButton"_s)->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!openSheet());
        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        // Reopening the profile sheet gives back the very sheet object that is still waiting.
        QCOMPARE(openSheet(), sheet.data());
        QVERIFY(inSheet(u"profileSaveProgressSpinner"_s)->isVisible());
        QVERIFY(m_scene->waitForMessage(u"Profil ajouté"_s));
        // The answer deletes the sheet object itself, so the QPointer becomes null.
        QTRY_VERIFY(!sheet);
        QVERIFY(!openSheet());
        QCOMPARE(m_scene->countRequests(profilesPath, "POST"), 1);

        // Waits until the reload has redrawn the content and the add button is usable again.
        QTRY_VERIFY(control(file, u"addProfilePushButton"_s) && control(file, u"addProfilePushButton"_s)->isEnabled());
        QTest::mouseClick(control(file, u"addProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(openSheet());
        // Only the body changes. The 400 ms delay stays, so the file can be closed before the
        // answer arrives.
        slow.body = QByteArrayLiteral(R"({"message":"Profil ajouté tard","profile":{"id":51}})");
        m_scene->backend()->scriptNext("POST", profilesPath, slow);
        QTest::mouseClick(inSheet<QPushButton>(u"saveProfilePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForRequests(profilesPath, 2, "POST"));
        // The number of list loads so far, taken as the baseline for the reload checked below.
        const int listLoads = m_scene->countRequests(customersPath, "GET");
        // Closes the file while the second POST is still pending.
        m_scene->navigator()->pop();
        QVERIFY(m_scene->waitForMessage(u"Profil ajouté tard"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        // One more list load than before the pop shows that the late answer still reloaded the
        // list.
        QVERIFY(m_scene->waitForRequests(customersPath, listLoads + 1, "GET"));
    }

    // ---- The deletion ----

    void onlyYesDeletes_data()
    {
        QTest::addColumn<QString>("answer");
        // "non" is answered by clicking No, while "escape" dismisses the dialog with the Escape
        // key.
        QTest::newRow("non") << u"non"_s;
        QTest::newRow("dismissed") << u"escape"_s;
    }
    void onlyYesDeletes()
    {
        QFETCH(QString, answer);
        // A fresh customer with a single profile, its file already open.
        const auto [profileId, file] = openFileWithProfile();
        ConfirmationDialog *dialog = askToDeleteProfile(file);
        QVERIFY(dialog);
        if (answer == u"non"_s)
            QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        // The dialog closes first, then a short wait gives a wrongly sent DELETE time to arrive
        // before the count is checked.
        QTRY_VERIFY(!ConfirmationDialog::current());
        QTest::qWait(50);
        // Deletion goes to the profile path plus "/force". Nothing may reach it here.
        QCOMPARE(m_scene->countRequests(profilePath(profileId) + u"/force"_s, "DELETE"), 0);
        // The file stays open.
        QCOMPARE(m_scene->navigator()->currentPage(), file);
    }

    void yesDeletesAndClosesTheFile()
    {
        const auto [profileId, file] = openFileWithProfile();
        ConfirmationDialog *dialog = askToDeleteProfile(file);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationTitleLabel"_s)->text(), u"Suppression"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationQuestionLabel"_s)->text(),
                 u"Voulez-vous vraiment supprimer ce profile ??"_s);
        // The No button's text colour is compared with a fixed ARGB value, and the Yes button's
        // with colours::indigo.
        QCOMPARE(dialog->noButton()->palette().color(QPalette::ButtonText), QColor::fromRgba(0xFF2C2C2C));
        QCOMPARE(dialog->yesButton()->palette().color(QPalette::ButtonText), colours::indigo);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);

        QVERIFY(m_scene->waitForMessage(u"Profil de mesure supprimé définitivement"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        // Exactly one DELETE reached the force path.
        QCOMPARE(m_scene->countRequests(profilePath(profileId) + u"/force"_s, "DELETE"), 1);
        // A successful deletion closes the file and goes back to the home page.
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
    }

    void failedDeletionKeepsTheFile()
    {
        const auto [profileId, file] = openFileWithProfile();
        // Only this deletion gets the scripted 404 reply.
        m_scene->backend()->scriptNext("DELETE", profilePath(profileId) + u"/force"_s,
                                       ScriptedReply::json(404, {{"message", "Profil de mesure introuvable."}}));
        ConfirmationDialog *dialog = askToDeleteProfile(file);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Profil de mesure introuvable."_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        // On failure the file stays the current page.
        QCOMPARE(m_scene->navigator()->currentPage(), file);
    }

    // ---- The file's loose ends ----

    void selectionBeyondTheProfilesFallsBackToTheFirst()
    {
        const qint64 id = addCustomer({{"name", "Awa"}});
        addProfile(id, {{"name", "Awa"}});
        addProfile(id, {{"name", "Kofi"}});
        const qint64 third = addProfile(id, {{"name", "Ama"}});
        CustomerInfosScreen *file = openFile(id);
        // Chip index 2 selects the third profile.
        QTest::mouseClick(shown(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s).at(2), Qt::LeftButton);
        QTRY_COMPARE(shownText(file, u"profileNameLabel"_s), u"Ama"_s);
        // The profile is removed straight from the store, and a list reload is then started
        // through the provider, with no action on screen.
        m_scene->store().remove(Table::MeasurementProfiles, third);
        customerProvider().getAllCustomers();
        QTRY_COMPARE(shownText(file, u"profileCountLabel"_s), u"2 profils"_s);
        // Index 2 no longer exists among the two remaining profiles, so the selection falls back
        // to 0.
        QCOMPARE(file->selectedProfile(), 0);
        QCOMPARE(shownText(file, u"profileNameLabel"_s), u"Awa"_s);
        // The first chip is also checked, so the chip row agrees with the selection.
        QVERIFY(shown(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s).at(0)->isChecked());
    }

    // Many profiles with long names: the chips wrap onto more lines, each one whole inside the card.
    void profileChipsWrapWhole()
    {
        const qint64 id = addCustomer({{"name", "Awa"}});
        // Six long names, chosen so they cannot fit on a single row.
        for (const char *name :
             {"Awa & Kofi Mensah", "Kofi Mensah junior", "Ama Mensah", "Grand-mère Afi", "Yao Mensah", "Akosua Mensah"})
            addProfile(id, {{"name", name}});
        CustomerInfosScreen *file = openFile(id);
        const QList<QPushButton *> chips = shown(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s);
        QCOMPARE(chips.size(), 6);
        // Every chip is assumed to share the first chip's parent, the strip that lays them out.
        QWidget *strip = chips.first()->parentWidget();
        // Layout happens after the file is shown, so the test waits until the last chip has a
        // valid geometry.
        QTRY_VERIFY(chips.last()->isVisible() && chips.last()->geometry().isValid());
        QSet<int> lines;
        for (const QPushButton *chip : chips) {
            // Each chip lies fully inside the strip. The chip's text names any chip that fails.
            QVERIFY2(strip->rect().contains(chip->geometry()), qPrintable(chip->text()));
            // A chip as wide as its size hint has not been squeezed to fit.
            QCOMPARE(chip->width(), chip->sizeHint().width());
            // Chips on the same row share a y, so each distinct y counts one row.
            lines.insert(chip->y());
        }
        QVERIFY(lines.size() >= 2);
        // The strip wraps its chips rather than scrolling them.
        QVERIFY(strip->findChildren<QScrollBar *>().isEmpty());
    }

    // A record's text on a button is shown as typed: "&" is no shortcut mark.
    void ampersandsAreShownAsTyped()
    {
        const qint64 id = addCustomer({{"name", "Awa"}});
        addProfile(id, {{"name", "Awa & Kofi"}});
        addProfile(id, {{"name", "B&B"}});
        CustomerInfosScreen *file = openFile(id);
        const QList<QPushButton *> chips = shown(file)->findChildren<QPushButton *>(u"profileChipPushButton"_s);
        QCOMPARE(chips.size(), 2);
        for (const QPushButton *chip : chips) {
            // No shortcut is set, even though the names contain "&".
            QVERIFY(chip->shortcut().isEmpty());
            // In a button text, "&&" is drawn as a single literal "&". The doubling is what keeps
            // the name shown as typed.
            QVERIFY(chip->text().contains(u"&&"_s));
        }
        // The accessible name keeps the raw, undoubled text.
        QCOMPARE(chips.at(0)->accessibleName(), u"Awa & Kofi"_s);
    }

    // Beside a paid amount, the amount due shows when the two differ as numbers.
    void amountDueShowsWhenTheNumbersDiffer_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("amount");
        // shownDue is the amount label's text as textOf returns it. The "(none)" rows are those
        // where no amount due is expected.
        QTest::addColumn<QString>("shownDue");
        // 1000.00 and 1000 differ as text but equal as numbers, so no amount due is shown.
        QTest::newRow("same number, other text") << u"1000.00"_s << u"1000"_s << u"(none)"_s;
        QTest::newRow("same text") << u"1000"_s << u"1000"_s << u"(none)"_s;
        // 250.5 against 1000 differs, so "/ 1000" shows.
        QTest::newRow("partly paid") << u"250.5"_s << u"1000"_s << u"/ 1000"_s;
        // "+-5" cannot be read as a number, so it counts as 0. That equals the amount of 0, so no
        // amount due is shown.
        QTest::newRow("unreadable paid counts 0") << u"+-5"_s << u"0"_s << u"(none)"_s;
    }
    void amountDueShowsWhenTheNumbersDiffer()
    {
        QFETCH(QString, paid);
        QFETCH(QString, amount);
        QFETCH(QString, shownDue);
        const Json transaction{{"id", 9},
                               {"category", "sale"},
                               {"status", "partially_paid"},
                               {"paid_amount", paid.toStdString()},
                               {"amount", amount.toStdString()}};
        const Json customer{{"id", 5},
                            {"name", "Awa"},
                            {"measurement_profiles", Json::array()},
                            {"transactions", Json::array({transaction})}};
        // The scripted list reply supplies this hand-built customer instead of the store's
        // records.
        m_scene->backend()->scriptNext("GET", customersPath,
                                       ScriptedReply::json(200, {{"customers", Json::array({customer})}}));
        // 5 is the id given to the hand-built customer above.
        const qint64 id = 5;
        CustomerInfosScreen *file = openFile(id);
        QCOMPARE(shownText(file, u"transactionAmountLabel"_s), shownDue);
    }

    // A creation answered without the customer's id: the customer stays created, its measures go nowhere (never to
    // customer 0) and the user is told so in red.
    void customerCreatedWithoutIdSendsNoMeasures()
    {
        customerProvider();
        // Waits for the provider to finish loading first, so its list load is over before the form
        // is used.
        QVERIFY(QTest::qWaitFor([] { return !customerProvider().state().isLoading(); }));
        // The reply's customer has no id.
        m_scene->server().scriptNext(
            "POST", u"/api/customers"_s,
            ScriptedReply::jsonText(200, R"({"message":"Client créé","customer":{"name":"Awa"}})"));
        auto *form = m_scene->push(new AddCustomerScreen());
        // Name, phone and one measure, the last one so that there are measures that would be sent.
        for (const auto &[field, text] : {std::pair{u"nameLineEdit"_s, u"Awa"_s},
                                          {u"phoneLineEdit"_s, u"90"_s},
                                          {u"cuisseLineEdit"_s, u"55.5"_s}}) {
            auto *edit = form->findChild<QLineEdit *>(field);
            edit->setFocus();
            testsupport::typeText(edit, text);
        }
        QTest::mouseClick(form->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        // Two messages are expected: the reply's own success text, then a red one about the
        // measures.
        QTRY_COMPARE(m_scene->messages().size(), 2);
        QCOMPARE(m_scene->messages()[0].text, u"Client créé"_s);
        QCOMPARE(m_scene->messages()[1].textColour, colours::red);
        QVERIFY(m_scene->messages()[1].text.contains(u"mesures n'ont pas été enregistrées"_s));
        // The short wait lets a wrongly sent measurement request arrive, then no path may end in
        // "/measurements".
        QTest::qWait(50);
        for (const fakebackend::RecordedRequest &request : m_scene->server().requests())
            QVERIFY2(!request.path.endsWith(u"/measurements"_s), qPrintable(request.path));
        // The form still closes back to the home page.
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
    }

    // While a measurement is on its way, neither the button nor the app-bar icon sends it again.
    void measurementEntrySavesOnceAtATime()
    {
        // Measurements for customer 5 are posted to this path.
        const QString path = u"/api/customers/5/measurements"_s;
        // Delayed 300 ms, so the busy state can be observed.
        ScriptedReply slow = ScriptedReply::jsonText(201, R"({"message":"ok","measurement":{"id":9}})");
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", path, slow);
        // Only one measure is set before the entry is saved.
        Measurement measurement;
        measurement.poitrine = u"42"_s;
        // The 5 passed here is the one in the scripted path.
        auto *entry = m_scene->push(new AddMeasurementScreen(measurement, 5, 3));
        auto *icon = entry->findChild<QToolButton *>(u"saveToolButton"_s);
        auto *button = entry->findChild<QPushButton *>(u"savePushButton"_s);
        QTest::mouseClick(icon, Qt::LeftButton);
        // The save runs after the click, so the test waits for the busy state.
        QTRY_VERIFY(entry->isBusy());
        QVERIFY(!icon->isEnabled());
        QVERIFY(!button->isVisible());
        // A second click on the disabled icon must not send anything.
        QTest::mouseClick(icon, Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"ok"_s));
        QTRY_VERIFY(!entry->isBusy());
        // Once the answer has arrived, the icon is usable again.
        QVERIFY(icon->isEnabled());
        QCOMPARE(m_scene->countRequests(path, "POST"), 1);
    }

private:
    qint64 addCustomer(Json fields)
    {
        // Every stored customer gets atelier_id 1. fields is taken by value, so the caller's Json
        // is left untouched.
        fields["atelier_id"] = 1;
        // Returns the id the store gives the inserted row.
        return m_scene->store().insert(Table::Customers, fields)["id"].get<qint64>();
    }

    qint64 addProfile(qint64 customerId, Json fields)
    {
        // Ties the profile to its customer, then returns the id the store gives it.
        fields["customer_id"] = customerId;
        return m_scene->store().insert(Table::MeasurementProfiles, fields)["id"].get<qint64>();
    }

    // The file of a stored customer, once the customer list has come.
    CustomerInfosScreen *openFile(qint64 id)
    {
        // The id is narrowed to int for the screen's constructor.
        auto *file = m_scene->push(new CustomerInfosScreen(int(id)));
        // The file is ready once the name label has left its "-" placeholder and the provider
        // holds data.
        if (!QTest::qWaitFor([file] {
                return testsupport::textOf(shown(file), u"customerNameLabel"_s) != u"-"_s
                    && customerProvider().state().hasData();
            }))
            qWarning("the customer list did not come");
        return file;
    }

    // Awa's file, with the one profile she has.
    struct ProfileFile
    {
        // The stored profile's id, used to build its deletion path.
        qint64 profileId;
        // The file opened for that profile's customer, owned by the scene.
        CustomerInfosScreen *file;
    };
    ProfileFile openFileWithProfile()
    {
        const qint64 id = addCustomer({{"name", "Awa"}});
        const qint64 profileId = addProfile(id, {{"name", "Awa"}});
        // The profile is stored before the file opens, so the first list load already carries it.
        return {profileId, openFile(id)};
    }

    // Presses the profile's delete button: the confirmation it opens, nullptr when none comes.
    ConfirmationDialog *askToDeleteProfile(CustomerInfosScreen *file)
    {
        // The delete button is looked up in the current content.
        QTest::mouseClick(control<QToolButton>(file, u"deleteProfileToolButton"_s), Qt::LeftButton);
        // Waits for the dialog, since it may not open at once.
        if (!QTest::qWaitFor([] { return ConfirmationDialog::current() != nullptr; }))
            return nullptr;
        return ConfirmationDialog::current();
    }

    // Created in init() and reset in cleanup(), so it is alive only while one test runs.
    std::unique_ptr<ScreenScene> m_scene;
};

// Supplies main(), which creates the application object and runs each private slot as a test.
QTEST_MAIN(CustomerEditingTest)
#include "customer_editing_test.moc"
