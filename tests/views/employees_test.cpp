// The employee list and picker, its entry sheet, and the employee file with its edit sheet, driven through their
// widgets against the fake back-end: the cards' figures, the search, the exact bodies of a creation and of an
// update, the picker's hand-back, the file's tiles, badges and sorted history.

#include "screen_fixture.h"
#include "staff_test_helpers.h"
#include "typing.h"

#include "models/api_response.h"
#include "providers/employee_provider.h"
#include "views/base/theme.h"
#include "views/employee/employee_form.h"
#include "views/employee/employee_infos_screen.h"
#include "views/employee/employee_list_model.h"
#include "views/employee/employees_screen.h"
#include "views/employee/pay_history.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/avatar.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/navigator.h"
#include "views/widgets/section_card.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using stafftest::Pay;

// Registers the back-end's JSON type and the list of Pay records with the meta-type system, so
// that QTest::addColumn, newRow and QFETCH can carry them as data-row values.
Q_DECLARE_METATYPE(fakebackend::Json)
Q_DECLARE_METATYPE(std::vector<stafftest::Pay>)

namespace {

// Tests count GET requests to this path to tell that the list was loaded again: a count of 2 means
// the first load plus one reload.
const QString listPath = u"/api/employees/1"_s;

// The text must be one of the combo's items. A missing text gives findText's -1, which clears the
// selection and emits activated(-1).
void chooseItem(QComboBox *combo, const QString &text)
{
    // As a user does: the choice is "activated", not merely set.
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    // setCurrentIndex only emits currentIndexChanged. Qt emits activated on user interaction
    // alone, so it is emitted here by hand to reach code that listens for a user's choice.
    Q_EMIT combo->activated(index);
}

// The pay history of the file shown, and its rows, newest first.
const PayHistoryList *historyList(const QWidget *file)
{
    // Searches the content the file currently shows rather than the file widget itself, and
    // returns null when that content holds no history list.
    return testsupport::shownContent(file)->findChild<PayHistoryList *>(u"payHistoryListView"_s);
}

// Reads the rows through the list's own model, in the order the list shows them.
QList<PayRow> historyRows(const QWidget *file)
{
    QList<PayRow> rows;
    // When no history list is shown, the result is an empty list rather than a failure, so callers
    // simply compare it with what they expect.
    if (const PayHistoryList *list = historyList(file)) {
        for (int row = 0; row < list->payModel()->rowCount(); ++row)
            rows.append(list->payModel()->rowAt(row));
    }
    return rows;
}

// What each row shows of one of its texts, for the rows that show it.
template<typename Text>
QStringList column(const QList<PayRow> &rows, Text textOf)
{
    // The result can be shorter than the rows. For example, the due-amount column of the five-row
    // history below yields only three texts.
    QStringList texts;
    for (const PayRow &row : rows) {
        // A nullopt from textOf drops that row from the result. A present but empty string is
        // still appended.
        if (const std::optional<QString> text = textOf(row))
            texts.append(*text);
    }
    return texts;
}

} // namespace

// Each test function, and each row of a data-driven one, runs against a fresh scene: a fake store,
// a scripted server and a navigator. Screens are pushed onto that navigator and read back through
// their widgets' object names.
class EmployeesTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // A new scene for every run, so that stored employees, scripted replies and recorded requests
    // never carry over from one test to the next.
    void init() { m_scene = std::make_unique<testsupport::ScreenScene>(); }

    // If the wait fails, QTRY_VERIFY returns before the reset. The old scene is then destroyed
    // only when the next init replaces it.
    void cleanup()
    {
        // Every load of the list has ended before the back-end goes.
        QTRY_VERIFY(!employeeProvider().state().isLoading());
        m_scene.reset();
    }

    // The card of one employee: the type pill, the paid total, the pending line, the rate and the activity dot.
    void cardShowsItsFigures_data()
    {
        // Each row gives the stored fields and the pay records, and then what the card must show
        // for them.
        QTest::addColumn<Json>("fields");
        QTest::addColumn<std::vector<Pay>>("pay");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QColor>("pillColour");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("rate"); // "(none)": not shown
        // is_active 1 gives true. A missing or 0 value gives false.
        QTest::addColumn<bool>("active");

        // The rate text "0" gives no rate line at all, while "0.00" in the next row is shown as "0
        // FCFA". The two are told apart by their text, not by their value. An empty pending
        // QString means no pending line.
        QTest::newRow("no pay, the rate text 0")
            << Json{{"type", "salary"}, {"salary_rate", "0"}, {"is_active", 1}} << std::vector<Pay>() << u"Salarié"_s
            << colours::blue << u"0 FCFA payé"_s << QString() << u"(none)"_s << true;
        QTest::newRow("rate 0.00 is shown") << Json{{"type", "contractor"}, {"salary_rate", "0.00"}, {"is_active", 0}}
                                            << std::vector<Pay>() << u"Entrepreneur"_s << QColor::fromRgba(0xFF9C27B0)
                                            << u"0 FCFA payé"_s << QString() << u"0 FCFA"_s << false;
        // A null rate is shown as "- FCFA" on the card, as is the unreadable "abc" two rows below.
        // The file screen shows a null rate as "0 FCFA" instead.
        QTest::newRow("no rate from the server")
            << Json{{"type", "hourly"}, {"salary_rate", nullptr}} << std::vector<Pay>() << u"Honoraire"_s
            << colours::teal << u"0 FCFA payé"_s << QString() << u"- FCFA"_s << false;
        // The second field of a Pay record is the amount paid. Paid 1500.5 + 0 (the unreadable
        // "mille" counts as nothing) = 1500.5, shown rounded as "1501 FCFA". The rate 12500.50
        // becomes "12501 FCFA". Only partially_paid counts as pending here, hence one transaction.
        QTest::newRow("1500.5 and an unreadable amount, one pending")
            << Json{{"type", "salary"}, {"salary_rate", "12500.50"}, {"is_active", 1}}
            << std::vector<Pay>{{"2000", "1500.5", "partially_paid", "01/03/2024"},
                                {"1000", "mille", "paid", "01/02/2024"}}
            << u"Salarié"_s << colours::blue << u"1501 FCFA payé"_s << u"1 transaction en attente"_s << u"12501 FCFA"_s
            << true;
        // The unpaid and pending records count as pending, while paid and cancelled do not, which
        // gives 2 and the plural wording. The paid total is 0 + 50 + 100 + 0 = 150. A type outside
        // the known codes is shown as its raw text in grey.
        QTest::newRow("two pending; paid and other statuses are not")
            << Json{{"type", "stagiaire"}, {"salary_rate", "abc"}}
            << std::vector<Pay>{{"100", "0", "unpaid", nullptr},
                                {"100", "50", "pending", nullptr},
                                {"100", "100", "paid", nullptr},
                                {"100", "0", "cancelled", nullptr}}
            << u"stagiaire"_s << colours::grey << u"150 FCFA payé"_s << u"2 transactions en attente"_s << u"- FCFA"_s
            << false;
        // With no type the label is empty and the colour falls back to grey. A plain "75000" rate
        // is shown unchanged with its currency.
        QTest::newRow("no type: an empty grey pill")
            << Json{{"salary_rate", "75000"}} << std::vector<Pay>() << QString() << colours::grey << u"0 FCFA payé"_s
            << QString() << u"75000 FCFA"_s << false;
    }

    void cardShowsItsFigures()
    {
        QFETCH(Json, fields);
        QFETCH(std::vector<Pay>, pay);
        // Every row gets the same name, so the letter check below holds for all rows: "Afi Mensah"
        // gives "A".
        fields["name"] = "Afi Mensah";
        stafftest::addEmployee(m_scene->store(), fields, pay);

        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QListView *view = waitForList(screen);
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 1);
        const EmployeeCard &card = screen->model()->cardAt(0);
        QCOMPARE(card.letter, u"A"_s);
        QTEST(card.typeLabel, "pill");
        QTEST(card.typeColour, "pillColour");
        QTEST(card.paid, "paid");
        QTEST(card.pending, "pending");
        // A missing rate is mapped to "(none)", so that absent and present rates fit one string
        // column.
        QTEST(card.rate.value_or(u"(none)"_s), "rate");
        QTEST(card.active, "active");
        // The row's accessible text carries the same paid text as the card, so assistive
        // technologies read the figure the card shows.
        QVERIFY(view->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().contains(card.paid));
    }

    // The query is the typed text lower-cased; name, phone and role are compared lower-cased too.
    void searchIgnoresLetterCase()
    {
        // Yao Brodeur matches "coup" nowhere, Kossi matches only through the role "Chef Coupeur",
        // and Ama CouPé matches through the mixed-case name.
        stafftest::addEmployee(m_scene->store(), Json{{"name", "Yao Brodeur"}, {"role", "Brodeur"}});
        stafftest::addEmployee(m_scene->store(), Json{{"name", "Kossi"}, {"role", "Chef Coupeur"}});
        stafftest::addEmployee(m_scene->store(), Json{{"name", "Ama CouPé"}, {"phone", "+228 90 00"}});

        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QListView *view = waitForList(screen);
        QVERIFY(view);
        auto *search = screen->findChild<QLineEdit *>(u"employeeSearchLineEdit"_s);
        QVERIFY(search);
        QCOMPARE(search->accessibleName(), u"Rechercher un employé..."_s);

        // "COUP" is kept as "coup" and finds Kossi and Ama CouPé but not Yao Brodeur.
        testsupport::typeText(search, u"COUP"_s);
        QCOMPARE(screen->query(), u"coup"_s);
        // names() sorts what it reads, so this checks which rows match, not the order they come
        // in.
        QCOMPARE(names(view), (QStringList{u"Ama CouPé"_s, u"Kossi"_s}));
        search->clear();
        // The query keeps its spaces and digits, and matches only the phone "+228 90 00".
        testsupport::typeText(search, u"+228 90"_s);
        QCOMPARE(names(view), QStringList{u"Ama CouPé"_s});

        search->clear();
        // Nothing matches "coupx". The empty view quotes the lower-cased query, not the typed
        // text.
        testsupport::typeText(search, u"COUPX"_s);
        auto *empty = screen->findChild<EmptyView *>();
        QVERIFY(empty);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->text(), u"Aucun résultat pour \"coupx\""_s);

        search->clear();
        // This is checked without waiting: clearing the search shows all three rows again by the
        // time clear() returns.
        QCOMPARE(view->model()->rowCount(), 3);
    }

    void emptyListSaysSo()
    {
        // With nothing in the store, the list still reaches its data state and then shows the
        // empty view with the no-employee text. The no-result text of a search is different.
        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QVERIFY(waitForList(screen));
        auto *empty = screen->findChild<EmptyView *>();
        QVERIFY(empty);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->text(), u"Aucun employé enregistré"_s);
    }

    // The sheet sends the typed texts trimmed, the codes of the choices, the rate and the switch; after a success the
    // list reloads and the next sheet starts empty with the switch as it was.
    void creationSendsTheExactBody()
    {
        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QVERIFY(waitForList(screen));
        openSheet(screen);
        EmployeeForm *form = screen->form();
        // The leading and trailing blanks are typed so that the body can show them trimmed: "
        // Élodie Kpodar " goes out as "Élodie Kpodar".
        testsupport::typeText(edit(form, u"employeeName"_s), u"  Élodie Kpodar "_s);
        testsupport::typeText(edit(form, u"employeePhone"_s), u"+228 90 12 34 56"_s);
        testsupport::typeText(edit(form, u"employeeEmail"_s), u"elodie@atelier.tg"_s);
        testsupport::typeText(edit(form, u"employeeRole"_s), u"Brodeuse"_s);
        // The typed "75000" goes out as "75000.0", read as a number and written back with one
        // decimal.
        testsupport::typeText(edit(form, u"employeeRate"_s), u"75000"_s);
        // The combos are chosen by their shown labels. The body carries the codes: "Entrepreneur"
        // becomes "contractor" and "Par semaine" becomes "weekly".
        chooseItem(form->findChild<QComboBox *>(u"employeeTypeComboBox"_s), u"Entrepreneur"_s);
        chooseItem(form->findChild<QComboBox *>(u"employeeCycleComboBox"_s), u"Par semaine"_s);
        auto *external = form->findChild<QCheckBox *>(u"externalCheckBox"_s);
        QVERIFY(external);
        // The external switch starts unchecked, so one toggle makes is_external "1" in the body.
        external->toggle();

        auto *save = form->findChild<QPushButton *>(u"saveEmployeePushButton"_s);
        QVERIFY(save);
        QCOMPARE(save->text(), u"Enregistrer l'employé"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // A second press while the first is on its way sends nothing more.
        save->click();
        QVERIFY(m_scene->waitForMessage(u"Employé créé avec succès"_s));
        // requestsTo filters by both path and method. Exactly one POST proves that the second
        // press was ignored.
        const QList<fakebackend::RecordedRequest> sent = m_scene->requestsTo(u"/api/employees"_s, "POST");
        QCOMPARE(sent.size(), 1);
        // The whole body is compared byte for byte, key order included. Address was never typed
        // and goes out as an empty string.
        QCOMPARE(sent.first().body,
                 QByteArray(R"({"name":"Élodie Kpodar","phone":"+228 90 12 34 56","email":"elodie@atelier.tg",)"
                            R"("address":"","role":"Brodeuse","type":"contractor","salary_rate":"75000.0",)"
                            R"("payment_cycle":"weekly","is_external":"1"})"));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        QCOMPARE(m_scene->messages().last().backgroundColour, colours::black);
        QTRY_VERIFY(!BottomSheet::current());
        // Two GETs of the list: the first load and the reload after the success.
        QTRY_COMPARE(m_scene->countRequests(listPath, "GET"), 2);
        QListView *view = waitForList(screen);
        QVERIFY(view);
        // After the reload the new employee is the first row.
        QTRY_COMPARE(testsupport::rowNamed(view, u"Élodie Kpodar"_s), 0);

        // The same form object, and so the same switch pointer taken above, is reused by the next
        // sheet. Its texts and combos are reset, but the switch keeps its checked state.
        openSheet(screen);
        QCOMPARE(edit(form, u"employeeName"_s)->text(), QString());
        QCOMPARE(edit(form, u"employeeRate"_s)->text(), QString());
        QCOMPARE(form->findChild<QComboBox *>(u"employeeTypeComboBox"_s)->currentText(), u"Salarié"_s);
        QCOMPARE(form->findChild<QComboBox *>(u"employeeCycleComboBox"_s)->currentText(), u"Par mois"_s);
        QVERIFY(external->isChecked());
    }

    // Empty texts are refused under their fields; blanks pass the check, and a refusal keeps the sheet and its texts.
    void checksAndRefusalKeepTheEntries()
    {
        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QVERIFY(waitForList(screen));
        openSheet(screen);
        EmployeeForm *form = screen->form();
        auto *save = form->findChild<QPushButton *>(u"saveEmployeePushButton"_s);
        // A save with nothing typed is stopped before sending: both error labels appear under
        // their fields.
        save->click();
        QCOMPARE(testsupport::textOf(form, u"employeeNameErrorLabel"_s), u"Nom requis"_s);
        QCOMPARE(testsupport::textOf(form, u"employeePhoneErrorLabel"_s), u"Téléphone requis"_s);
        // A missing request cannot be waited for, so the test lets events run for 50 ms and then
        // checks that no POST was made.
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(u"/api/employees"_s, "POST"), 0);

        // Three blanks pass the form's own check, since the text is not empty. Once trimmed, the
        // name goes out empty, and the refusal that follows is shown in red.
        testsupport::typeText(edit(form, u"employeeName"_s), u"   "_s);
        testsupport::typeText(edit(form, u"employeePhone"_s), u"90"_s);
        save->click();
        QVERIFY(m_scene->waitForMessage(u"Le nom de l'employé est obligatoire."_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        // The refused request still went out, with the trimmed empty name first and the phone as
        // typed.
        QVERIFY(m_scene->requestsTo(u"/api/employees"_s, "POST").first().body.startsWith(R"({"name":"","phone":"90")"));
        QVERIFY(BottomSheet::current());
        QCOMPARE(edit(form, u"employeePhone"_s)->text(), u"90"_s);
        QVERIFY(save->isVisible());
    }

    // In the picker an added employee closes only the sheet; the tapped card is handed back.
    void pickerAddsThenHandsBackTheTappedEmployee()
    {
        stafftest::addEmployee(m_scene->store(), Json{{"name", "Kofi"}, {"type", "salary"}});
        // Only the title differs from the list screens above, and isPicker is already true right
        // after construction.
        auto *picker = new EmployeesScreen(u"Choisir l'employé"_s);
        QVERIFY(picker->isPicker());
        // The task resolves to the employee the pushed page hands back. It is awaited only after
        // the card is tapped, at the end of the test.
        QCoro::Task<std::optional<Employee>> chosen = m_scene->navigator()->push<Employee>(picker);
        QVERIFY(waitForList(picker));
        openSheet(picker);
        testsupport::typeText(edit(picker->form(), u"employeeName"_s), u"Sena"_s);
        testsupport::typeText(edit(picker->form(), u"employeePhone"_s), u"91"_s);
        testsupport::typeText(edit(picker->form(), u"employeeRate"_s), u"50000"_s);
        picker->form()->findChild<QPushButton *>(u"saveEmployeePushButton"_s)->click();
        QVERIFY(m_scene->waitForMessage(u"Employé créé avec succès"_s));
        // Creating an employee in the picker closes the sheet but does not hand anything back: the
        // picker is still the current page.
        QCOMPARE(m_scene->navigator()->currentPage(), picker);
        QTRY_COMPARE(m_scene->countRequests(listPath, "GET"), 2);
        QListView *view = waitForList(picker);
        QVERIFY(view);
        QTRY_VERIFY(testsupport::rowNamed(view, u"Sena"_s) >= 0);
        // rowNamed is called again after the wait, because the reload can change the row index of
        // "Sena".
        QVERIFY(testsupport::clickRow(view, testsupport::rowNamed(view, u"Sena"_s)));

        const std::optional<Employee> employee = testsupport::await(std::move(chosen));
        QVERIFY(employee);
        QCOMPARE(employee->name, std::optional(u"Sena"_s));
        // The handed-back record carries the rate as stored, "50000.00", not the typed "50000".
        QCOMPARE(employee->salaryRate, std::optional(u"50000.00"_s));
        // Handing back the employee pops the picker, which leaves only the base page.
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    void listOpensTheFile()
    {
        const qint64 id = stafftest::addEmployee(m_scene->store(), Json{{"name", "Kofi"}});
        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QListView *view = waitForList(screen);
        QVERIFY(view);
        QVERIFY(testsupport::clickRow(view, 0));
        QTRY_VERIFY(qobject_cast<EmployeeInfosScreen *>(m_scene->navigator()->currentPage()));
        // The id from the store is a qint64, and the file screen's id is an int, hence the cast on
        // both sides.
        QCOMPARE(qobject_cast<EmployeeInfosScreen *>(m_scene->navigator()->currentPage())->employeeId(), int(id));
    }

    // The file of a known employee: profile, contract terms, summary tiles, and the history newest first by the
    // day each date denotes, undated last, with the bars and instalment lines.
    void fileShowsTheEmployee()
    {
        // Beyond due, paid, status and date, a Pay record here takes the notes and its instalments
        // as amount-and-method pairs, where a method may be null. The five records cover a full
        // payment, a partial one with two instalments, a pending one with no date, an unreadable
        // due amount with an ISO date, and a day that does not exist.
        const qint64 id = stafftest::addEmployee(
            m_scene->store(),
            Json{{"name", "kofi Agbeko"},
                 {"role", "Coupeur"},
                 {"type", "hourly"},
                 {"phone", "+228 90"},
                 {"address", "Bè"},
                 {"salary_rate", nullptr},
                 {"payment_cycle", "weekly"},
                 {"is_external", 1},
                 {"is_active", 0}},
            {{"10000", "10000", "paid", "12/01/2024", "Paie de janvier", {{"10000", "Flooz"}}},
             {"10000", "4000", "partially_paid", "05/03/2024", "", {{"3000", "Espèce"}, {"1000", nullptr}}},
             {"0", "500", "pending", nullptr},
             {"abc", "0", nullptr, "2024-02-10"},
             {"2500", "2500.5", "paid", "31/02/2024"}});
        EmployeeInfosScreen *file = m_scene->push(new EmployeeInfosScreen(int(id)));
        // The name label is waited on, because the file loads the employee asynchronously after
        // being pushed.
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"kofi Agbeko"_s);

        QCOMPARE(file->findChild<Avatar *>(u"employeeAvatar"_s)->letter(), u"K"_s);
        QCOMPARE(testsupport::textOf(file, u"roleLabel"_s), u"Coupeur"_s);
        QCOMPARE(testsupport::textOf(file, u"typeBadge"_s), u"Honoraire"_s);
        QCOMPARE(testsupport::textOf(file, u"externalBadge"_s), u"Externe"_s);
        QCOMPARE(testsupport::textOf(file, u"inactiveBadge"_s), u"Inactif"_s);
        QCOMPARE(file->findChild<QWidget *>(u"activityDot"_s)->accessibleName(), u"Inactif"_s);
        QCOMPARE(testsupport::textOf(file, u"phoneLabel"_s), u"+228 90"_s);
        // textOf yields "(none)" when no such label is shown. No email was stored, so none is
        // shown.
        QCOMPARE(testsupport::textOf(file, u"emailLabel"_s), u"(none)"_s);
        QCOMPARE(testsupport::textOf(file, u"addressLabel"_s), u"Bè"_s);
        QCOMPARE(testsupport::textOf(file, u"rateValueLabel"_s), u"0 FCFA"_s);
        QCOMPARE(testsupport::textOf(file, u"cycleValueLabel"_s), u"Par semaine"_s);

        // Paid 10000 + 4000 + 500 + 0 + 2500.5 = 17000.5, shown as "17001". Due 10000 + 10000 + 0
        // + 0 ("abc") + 2500 = 22500.
        QCOMPARE(testsupport::textOf(file, u"paidValueLabel"_s), u"17001 FCFA"_s);
        QCOMPARE(testsupport::textOf(file, u"dueValueLabel"_s), u"22500 FCFA"_s);
        // The remaining tile is computed before rounding: 22500 − 17000.5 = 5499.5, shown as
        // "5500", not 22500 − 17001 = 5499.
        QCOMPARE(testsupport::textOf(file, u"remainingValueLabel"_s), u"5500 FCFA"_s);
        // Only partially_paid and pending count. The record with a null status and the paid ones
        // do not.
        QCOMPARE(testsupport::textOf(file, u"pendingNoticeLabel"_s), u"2 paiements en attente ou incomplets"_s);

        // The section title carries the number of transactions in brackets.
        QCOMPARE(file->findChild<SectionCard *>(u"historySectionCard"_s)->titleLabel()->text(),
                 u"Historique des paiements (5)"_s);
        const QList<PayRow> rows = historyRows(file);
        // Dates with slashes are read day first, so 05/03 comes before 10 February and 12/01. The
        // null date shows as "-" and comes fourth, and "31/02/2024", which names no real day,
        // comes after it.
        QCOMPARE(column(rows, [](const PayRow &row) { return std::optional(row.date); }),
                 (QStringList{u"05/03/2024"_s, u"2024-02-10"_s, u"12/01/2024"_s, u"-"_s, u"31/02/2024"_s}));
        // Paid texts follow the sorted order. The record with the "abc" due paid "0", and 2500.5
        // rounds to "2501 FCFA".
        QCOMPARE(column(rows, [](const PayRow &row) { return std::optional(row.paid); }),
                 (QStringList{u"4000 FCFA"_s, u"0 FCFA"_s, u"10000 FCFA"_s, u"500 FCFA"_s, u"2501 FCFA"_s}));
        // Only three of the five rows carry a due-amount text, so the column skips the others.
        QCOMPARE(column(rows, [](const PayRow &row) { return row.amount; }),
                 (QStringList{u"/ 10000"_s, u"/ 0"_s, u"/ 2500"_s}));
        // A null status shows as "-". The remaining codes map to their labels.
        QCOMPARE(column(rows, [](const PayRow &row) { return std::optional(row.statusLabel); }),
                 (QStringList{u"Partielle"_s, u"-"_s, u"Payée"_s, u"En attente"_s, u"Payée"_s}));
        // The partial payment's empty notes are treated as none, so a single note remains.
        QCOMPARE(
            column(rows,
                   [](const PayRow &row) { return row.notes.isEmpty() ? std::nullopt : std::optional(row.notes); }),
            QStringList{u"Paie de janvier"_s});
        QList<double> bars;
        for (const PayRow &row : rows) {
            if (row.fraction)
                bars.append(*row.fraction);
        }
        // Only the partial payment has a fraction: 4000 / 10000 = 0.4. The other rows show no bar.
        QCOMPARE(bars, QList<double>{0.4});
        // Only the transaction with two instalments lists them.
        QStringList amounts;
        QStringList methods;
        for (const PayRow &row : rows) {
            for (const PayRow::Instalment &instalment : row.instalments) {
                amounts.append(instalment.amount);
                if (instalment.method)
                    methods.append(*instalment.method);
            }
        }
        QCOMPARE(amounts, (QStringList{u"3000 FCFA"_s, u"1000 FCFA"_s}));
        // The second instalment has a null method and adds an amount but no method.
        QCOMPARE(methods, QStringList{u"Espèce"_s});
        // Assistive technologies read each row as it shows.
        const QStringList read = testsupport::rowTexts(historyList(file));
        QCOMPARE(read.size(), 5);
        QCOMPARE(read.first(),
                 u"05/03/2024, 4000 FCFA / 10000, Partielle, 01/03/2024 Espèce 3000 FCFA, 01/03/2024 1000 FCFA"_s);
        // For the paid row, the notes come right after the date and before the paid amount, and no
        // due amount appears.
        QCOMPARE(read.at(2), u"12/01/2024, Paie de janvier, 10000 FCFA, Payée"_s);
    }

    // A long history scrolls with the page: the wheel over the rows and moving through them from the keyboard both
    // bring later rows into view, and the list is as high as all its rows.
    void longHistoryScrollsWithThePage()
    {
        std::vector<Pay> pay;
        // Days run from i % 28 + 1, padded to two digits: i = 0 gives "01/01/2024", i = 27 gives
        // "28/01/2024", and i = 28 starts again at "01". Dates repeat, but there are always 40
        // rows.
        for (int i = 0; i < 40; ++i)
            pay.push_back({"5000", "5000", "paid", u"%1/01/2024"_s.arg(i % 28 + 1, 2, 10, QChar(u'0')).toStdString()});
        const qint64 id = stafftest::addEmployee(m_scene->store(), Json{{"name", "Ama"}}, pay);
        EmployeeInfosScreen *file = m_scene->push(new EmployeeInfosScreen(int(id)));
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"Ama"_s);
        // historyList returns a const pointer, and the focus and selection calls below need a
        // mutable one.
        auto *list = const_cast<PayHistoryList *>(historyList(file));
        QVERIFY(list);
        QTRY_VERIFY(list->height() > 0);
        // The list takes its full size hint as its height, so it has nothing to scroll itself, and
        // the page must scroll instead.
        QCOMPARE(list->height(), list->sizeHint().height());
        const QRect last = list->visualRect(list->model()->index(39, 0));
        QVERIFY(last.isValid());
        // visualRect's bottom is inclusive, hence the +1: the last of the 40 rows ends exactly at
        // the list's lower edge.
        QCOMPARE(last.bottom() + 1, list->height());
        // The file's content is its scrolling page.
        auto *page = qobject_cast<QScrollArea *>(const_cast<QWidget *>(testsupport::shownContent(file)));
        QVERIFY(page);
        QScrollBar *bar = page->verticalScrollBar();
        // The page starts at the top, so any later positive value is the result of the scrolling
        // under test.
        QCOMPARE(bar->value(), 0);

        // This maps the centre of the page's visible area into the list viewport's coordinates, so
        // the wheel lands on rows that are actually on screen.
        const QPoint inside = list->viewport()->mapFrom(page->viewport(), page->viewport()->rect().center());
        // An angle delta of (0, −120) is one wheel notch downward. The pixel delta is left empty,
        // as from a plain mouse wheel.
        QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the list's viewport. The page only moves if the list passes the wheel
        // on to it.
        QApplication::sendEvent(list->viewport(), &wheel);
        QTRY_VERIFY(bar->value() > 0);

        // Back to the top, so that moving to the last row must scroll the page again on its own.
        bar->setValue(0);
        list->setFocus();
        list->setCurrentIndex(list->model()->index(39, 0));
        QTRY_VERIFY(bar->value() > 0);
        // The last row's rectangle is mapped into the page widget's coordinates. Lying between the
        // bar value and the value plus the viewport height means it is fully in view.
        const QRect shown = QRect(list->viewport()->mapTo(page->widget(), last.topLeft()), last.size());
        QVERIFY(shown.top() >= bar->value());
        QVERIFY(shown.bottom() <= bar->value() + page->viewport()->height());
    }

    void summaryTilesAndNotice_data()
    {
        QTest::addColumn<std::vector<Pay>>("pay");
        QTest::addColumn<QString>("remaining"); // "(none)": no tile
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("history");

        // Without pay there is no remaining tile and no notice, and the title has no count.
        QTest::newRow("no pay") << std::vector<Pay>() << u"(none)"_s << u"(none)"_s << u"Historique des paiements"_s;
        // When paid equals due there is no remaining tile. The same holds when paid is above due,
        // rather than a negative figure.
        QTest::newRow("due equal to paid") << std::vector<Pay>{{"5000", "5000", "paid", "01/01/2024"}} << u"(none)"_s
                                           << u"(none)"_s << u"Historique des paiements (1)"_s;
        QTest::newRow("paid above due") << std::vector<Pay>{{"5000", "6000", "paid", "01/01/2024"}} << u"(none)"_s
                                        << u"(none)"_s << u"Historique des paiements (1)"_s;
        // 5000 − 1000 = 4000 remaining, and with one pending record the notice uses the singular
        // wording.
        QTest::newRow("one pending") << std::vector<Pay>{{"5000", "1000", "unpaid", "01/01/2024"}} << u"4000 FCFA"_s
                                     << u"1 paiement en attente ou incomplet"_s << u"Historique des paiements (1)"_s;
    }

    void summaryTilesAndNotice()
    {
        QFETCH(std::vector<Pay>, pay);
        const qint64 id = stafftest::addEmployee(m_scene->store(), Json{{"name", "Ama"}}, pay);
        EmployeeInfosScreen *file = m_scene->push(new EmployeeInfosScreen(int(id)));
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"Ama"_s);
        QTEST(testsupport::textOf(file, u"remainingValueLabel"_s), "remaining");
        QTEST(testsupport::textOf(file, u"pendingNoticeLabel"_s), "notice");
        QTEST(file->findChild<SectionCard *>(u"historySectionCard"_s)->titleLabel()->text(), "history");
        // The no-payment label is shown only when there is no pay at all.
        QCOMPARE(testsupport::textOf(file, u"noPaymentLabel"_s),
                 pay.empty() ? u"Aucun paiement enregistré"_s : u"(none)"_s);
    }

    // Saving the edit sheet without touching the choices sends the record's own codes; a rate that is not a number
    // goes as 0; the update is a PUT without "Accept".
    void editSendsTheRecordsOwnCodes_data()
    {
        QTest::addColumn<Json>("fields");
        QTest::addColumn<QString>("pickType"); // empty: untouched
        QTest::addColumn<QString>("shownType");
        QTest::addColumn<QByteArray>("body");

        // A null rate fills the rate field with the text "null". That text is not a number and
        // goes out as "0.0".
        QTest::newRow("hourly, no rate")
            << Json{{"type", "hourly"}, {"payment_cycle", "monthly"}, {"salary_rate", nullptr}} << QString()
            << QString()
            << QByteArray(R"("type":"hourly","salary_rate":"0.0","payment_cycle":"monthly",)"
                          R"("is_external":"0"})");
        // Codes the combos do not know are sent back unchanged. 12500.50 goes out as "12500.5",
        // and is_external 1 as "1".
        QTest::newRow("codes outside the vocabulary")
            << Json{{"type", "stagiaire"}, {"payment_cycle", "daily"}, {"salary_rate", "12500.50"}, {"is_external", 1}}
            << QString() << QString()
            << QByteArray(R"("type":"stagiaire","salary_rate":"12500.5","payment_cycle":"daily","is_external":"1"})");
        // Only the type is changed, so the body gets "salary" while the cycle keeps the record's
        // "weekly".
        QTest::newRow("hourly changed to salaried")
            << Json{{"type", "hourly"}, {"payment_cycle", "weekly"}, {"salary_rate", "60000"}} << u"Salarié"_s
            << u"Salarié"_s
            << QByteArray(R"("type":"salary","salary_rate":"60000.0","payment_cycle":"weekly","is_external":"0"})");
    }

    void editSendsTheRecordsOwnCodes()
    {
        QFETCH(Json, fields);
        QFETCH(QString, pickType);
        fields["name"] = "Kofi";
        fields["phone"] = "90";
        const qint64 id = stafftest::addEmployee(m_scene->store(), fields);
        EmployeeInfosScreen *file = m_scene->push(new EmployeeInfosScreen(int(id)));
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"Kofi"_s);

        // This local is named like the member function edit, which is why the field lookups below
        // go through this->edit.
        auto *edit = file->findChild<QPushButton *>(u"editEmployeePushButton"_s);
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(BottomSheet::current());
        EmployeeForm *form = file->form();
        QCOMPARE(this->edit(form, u"employeeName"_s)->text(), u"Kofi"_s);
        // Only the row with a null rate checks the rate field's text.
        if (fields["salary_rate"].is_null())
            QCOMPARE(this->edit(form, u"employeeRate"_s)->text(), u"null"_s);
        auto *type = form->findChild<QComboBox *>(u"employeeTypeComboBox"_s);
        if (!pickType.isEmpty())
            chooseItem(type, pickType);
        // In the two untouched rows the type box shows no text, and the body below still carries
        // the record's own code.
        QTEST(type->currentText(), "shownType");

        form->findChild<QPushButton *>(u"saveEmployeePushButton"_s)->click();
        const QString path = u"/api/employees/"_s + QString::number(id);
        // The update goes to the employee's own path, with the id appended.
        QVERIFY(m_scene->waitForRequests(path, 1, "PUT"));
        const fakebackend::RecordedRequest sent = m_scene->requestsTo(path, "PUT").first();
        QVERIFY(!sent.hasHeader("Accept"));
        QFETCH(QByteArray, body);
        // Email, address and role were never stored, and go out as empty strings ahead of the
        // row-specific tail.
        QCOMPARE(sent.body, QByteArray(R"({"name":"Kofi","phone":"90","email":"","address":"","role":"",)") + body);
    }

    void editSuccessReloadsAndFailureKeepsTheSheet()
    {
        const qint64 id
            = stafftest::addEmployee(m_scene->store(), Json{{"name", "Kofi"}, {"phone", "90"}, {"type", "salary"}});
        EmployeeInfosScreen *file = m_scene->push(new EmployeeInfosScreen(int(id)));
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"Kofi"_s);
        const QString path = u"/api/employees/"_s + QString::number(id);

        // The next PUT to this path is answered with a 401. The screen shows its own authorisation
        // text in red, not the server's message.
        m_scene->server().scriptNext("PUT", path, ScriptedReply::json(401, Json{{"message", "Unauthenticated."}}));
        file->openEditBottomSheet();
        EmployeeForm *form = file->form();
        // setText is used instead of typing, and the changed name must still reach the save.
        edit(form, u"employeeName"_s)->setText(u"Kofi Mensah"_s);
        form->findChild<QPushButton *>(u"saveEmployeePushButton"_s)->click();
        // A refused update keeps the sheet open with the edited name, so the same save can be
        // pressed again.
        QVERIFY(m_scene->waitForMessage(u"Autorisation requière"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        QVERIFY(BottomSheet::current());
        QCOMPARE(edit(form, u"employeeName"_s)->text(), u"Kofi Mensah"_s);

        // This second save gets the fake server's ordinary success reply. The sheet then closes,
        // and the file shows the new name once it has reloaded.
        form->findChild<QPushButton *>(u"saveEmployeePushButton"_s)->click();
        QVERIFY(m_scene->waitForMessage(u"Employé mis à jour avec succès"_s));
        QTRY_VERIFY(!BottomSheet::current());
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"Kofi Mensah"_s);
    }

    // A save on its way, driven through the accessibility tree: Escape closes the sheet, and the screen can be left by
    // its back arrow; the answer is told and the list reloads all the same. Opened again before the answer, the
    // sheet is the one on its way, its spinner in place of the button, nothing more is sent, and the answer closes it.
    void saveOnItsWayLetsTheScreenGo_data()
    {
        QTest::addColumn<bool>("openedAgain");
        QTest::newRow("screen left") << false;
        QTest::newRow("sheet opened again") << true;
    }

    void saveOnItsWayLetsTheScreenGo()
    {
        QFETCH(bool, openedAgain);
        EmployeesScreen *screen = m_scene->push(new EmployeesScreen(u"Employés"_s));
        QVERIFY(waitForList(screen));
        // The 400 ms delay keeps the POST unanswered long enough to close the sheet, and either
        // leave the screen or reopen the sheet, before the answer comes.
        ScriptedReply slow = ScriptedReply::json(
            200, Json{{"message", "Employé créé avec succès"}, {"employee", Json{{"id", 7}, {"name", "Sena"}}}});
        slow.delayMs = 400;
        m_scene->server().scriptNext("POST", u"/api/employees"_s, slow);
        auto *add = screen->findChild<QToolButton *>(u"addEmployeeToolButton"_s);
        QVERIFY(testsupport::pressAccessibly(add));
        QTRY_VERIFY(BottomSheet::current());
        // A QPointer is kept, so the test can later see the sheet being destroyed once the answer
        // arrives.
        QPointer<BottomSheet> sheet = BottomSheet::current();
        EmployeeForm *form = screen->form();
        testsupport::typeText(edit(form, u"employeeName"_s), u"Sena"_s);
        testsupport::typeText(edit(form, u"employeePhone"_s), u"91"_s);
        auto *save = form->findChild<QPushButton *>(u"saveEmployeePushButton"_s);
        QVERIFY(testsupport::pressAccessibly(save));
        // Waiting for the POST to be recorded ensures the save is really on its way before the
        // sheet is dismissed.
        QVERIFY(m_scene->waitForRequests(u"/api/employees"_s, 1, "POST"));
        // The number of list loads before the answer, so a single extra load afterwards shows the
        // reload.
        const int listLoads = m_scene->countRequests(listPath, "GET");
        // Escape goes to whatever widget has focus inside the sheet, and closes the sheet at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!BottomSheet::current());

        if (openedAgain) {
            QVERIFY(testsupport::pressAccessibly(add));
            // Reopening gives back the very sheet that is waiting, with its typed name, rather
            // than a new one.
            QCOMPARE(BottomSheet::current(), sheet.data());
            QCOMPARE(edit(form, u"employeeName"_s)->text(), u"Sena"_s);
            QVERIFY(!save->isVisible());
            QVERIFY(form->findChild<QWidget *>(u"employeeSaveProgressSpinner"_s)->isVisible());
        } else {
            QVERIFY(testsupport::pressAccessibly(screen->findChild<QToolButton *>(u"backToolButton"_s)));
            // The back arrow pops the list screen, and only the base page is left while the
            // request is still pending.
            QTRY_COMPARE(m_scene->navigator()->depth(), 1);
        }
        QVERIFY(m_scene->waitForMessage(u"Employé créé avec succès"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        QVERIFY(m_scene->waitForRequests(listPath, listLoads + 1, "GET"));
        // Whether the screen was left or the sheet reopened, only the one POST was sent.
        QCOMPARE(m_scene->countRequests(u"/api/employees"_s, "POST"), 1);
        if (openedAgain) {
            // The answer destroys the reopened sheet, which the QPointer sees as null.
            QTRY_VERIFY(!sheet);
            QVERIFY(!BottomSheet::current());
            QVERIFY(testsupport::pressAccessibly(add));
            QTRY_VERIFY(BottomSheet::current());
            // The next sheet starts empty, with its save button back in place of the spinner.
            QCOMPARE(edit(form, u"employeeName"_s)->text(), QString());
            QVERIFY(save->isVisible());
        }
    }

    // An answer that comes after the file closed is the server's all the same: it is told and the list reloads.
    void answerAfterTheFileClosed()
    {
        const qint64 id = stafftest::addEmployee(m_scene->store(), Json{{"name", "Kofi"}, {"phone", "90"}});
        EmployeeInfosScreen *file = m_scene->push(new EmployeeInfosScreen(int(id)));
        QTRY_COMPARE(testsupport::textOf(file, u"employeeNameLabel"_s), u"Kofi"_s);
        const QString path = u"/api/employees/"_s + QString::number(id);
        // The reply's message is "ok", so the green message checked below is the server's own
        // text.
        ScriptedReply slow = ScriptedReply::json(200, Json{{"message", "ok"}, {"employee", Json{{"id", id}}}});
        slow.delayMs = 300;
        m_scene->server().scriptNext("PUT", path, slow);
        file->openEditBottomSheet();
        file->form()->findChild<QPushButton *>(u"saveEmployeePushButton"_s)->click();
        QVERIFY(m_scene->waitForRequests(path, 1, "PUT"));
        // The list path is counted even though no list screen is pushed in this test: the reload
        // follows the answer of the update.
        const int listLoads = m_scene->countRequests(u"/api/employees/1"_s, "GET");
        // The file is popped while the PUT is still unanswered.
        m_scene->navigator()->pop();
        QVERIFY(m_scene->waitForMessage(u"ok"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        QVERIFY(m_scene->waitForRequests(u"/api/employees/1"_s, listLoads + 1, "GET"));
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

private:
    // Returns null when the screen has no async view or when the view does not reach its data
    // branch within qWaitFor's default timeout. Callers check the result with QVERIFY, and call
    // this again after reloads.
    QListView *waitForList(QWidget *screen)
    {
        auto *area = screen->findChild<AsyncValueView *>(u"employeesAsyncValueView"_s);
        if (!area || !QTest::qWaitFor([&] { return area->branch() == AsyncValueView::Branch::Data; }))
            return nullptr;
        return screen->findChild<QListView *>(u"employeesListView"_s);
    }

    // A failed check here records the failure and returns from this helper only. Callers continue
    // unless they check the state themselves.
    void openSheet(EmployeesScreen *screen)
    {
        auto *add = screen->findChild<QToolButton *>(u"addEmployeeToolButton"_s);
        QVERIFY(add);
        QCOMPARE(add->accessibleName(), u"Ajouter un employé"_s);
        QTest::mouseClick(add, Qt::LeftButton);
        // The sheet being current is not enough: the screen's form must also be visible before
        // typing starts.
        QTRY_VERIFY(BottomSheet::current() && screen->form()->isVisible());
    }

    // Field names are given without their suffix, so "employeeName" finds "employeeNameLineEdit".
    // The result is null when no such field exists.
    QLineEdit *edit(QWidget *form, const QString &name) { return form->findChild<QLineEdit *>(name + u"LineEdit"_s); }

    // Sorted, so that searches compare the set of names shown and not the order of the rows.
    static QStringList names(const QListView *view)
    {
        QStringList shown;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shown.append(view->model()->index(row, 0).data(Qt::DisplayRole).toString());
        shown.sort();
        return shown;
    }

    // Created in init and released in cleanup, so it lives exactly as long as one test run.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// QTEST_MAIN builds the application object and runs each private slot in turn. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(EmployeesTest)
#include "employees_test.moc"
