// The manual transaction entry in its three modes, driven through its widgets against the fake back-end: the
// employee and order pickers, the category set by the picked employee's type, the checks in their order, the exact
// bodies sent, and the form made ready for the next entry.

#include "screen_fixture.h"
#include "staff_test_helpers.h"
#include "typing.h"

#include "providers/transaction_provider.h"
#include "support/clock.h"
#include "views/base/theme.h"
#include "views/commande/commandes.h"
#include "views/employee/employees_screen.h"
#include "views/finance/add_transaction_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

namespace {

// The endpoint every save posts to; the tests count POST requests here to prove that a save was
// sent once or not at all.
const QString postPath = u"/api/transactions"_s;

// Finds a field by its object name plus the "LineEdit" suffix. findChild returns null when the
// mode builds no such field, and the refund and salary tests rely on that to show a field is
// absent.
QLineEdit *edit(const QWidget *screen, const QString &name)
{
    return screen->findChild<QLineEdit *>(name + u"LineEdit"_s);
}

// Same lookup for combo boxes, using the "ComboBox" suffix; a null result means the current mode
// has no such choice.
QComboBox *combo(const QWidget *screen, const QString &name)
{
    return screen->findChild<QComboBox *>(name + u"ComboBox"_s);
}

} // namespace

// Each test function gets a fresh scene with its own fake store and server, built in init and
// destroyed in cleanup. No data or request counts carry over from one test to the next.
class ManualEntryTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The clock is fixed before the scene is built, so the date field starts at 15/03/2024 and the
    // expected bodies can carry that date.
    void init()
    {
        clock_source::setForTests([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
        m_scene = std::make_unique<testsupport::ScreenScene>();
    }

    // Any open day picker is closed first. The scene is destroyed only after the transaction
    // provider has no load pending. The clock is reset last.
    void cleanup()
    {
        if (DayPickerDialog *picker = DayPickerDialog::current())
            picker->reject();
        QTRY_VERIFY(!transactionProvider().state().isLoading());
        m_scene.reset();
        clock_source::setForTests({});
    }

    // A refund concerns nothing: no related type, related id 0; the typed figures and the notes are sent, then the
    // form is emptied with today's date again and the chosen method kept.
    void refundSendsNoRelatedRecord()
    {
        // The title passed to the screen chooses its mode: refund, salary payment or order
        // payment.
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(u"Remboursement client"_s));
        // In refund mode the screen has no employee, order or discount field, and no salary type
        // choice.
        QVERIFY(!edit(screen, u"employee"_s) && !edit(screen, u"order"_s) && !edit(screen, u"discount"_s));
        QVERIFY(!combo(screen, u"salaryType"_s));
        QLineEdit *date = edit(screen, u"transactionDate"_s);
        QCOMPARE(date->text(), u"15/03/2024"_s);
        QTest::mouseClick(date, Qt::LeftButton);
        DayPickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2023, 1, 1));
        QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2026, 1, 1));
        picker->startCalendar()->setSelectedDate(QDate(2024, 3, 2));
        picker->confirmButton()->click();
        // The confirmed day appears in the field as day/month/year.
        QCOMPARE(date->text(), u"02/03/2024"_s);

        testsupport::typeText(edit(screen, u"amount"_s), u"5000"_s);
        testsupport::typeText(edit(screen, u"paidAmount"_s), u"4500.5"_s);
        testsupport::typeText(screen->findChild<QPlainTextEdit *>(u"notesPlainTextEdit"_s), u"Retouche ratée"_s);
        combo(screen, u"paymentMethod"_s)->setCurrentText(u"Flooz"_s);
        // The transaction list reloads after a save, so the number of list loads is taken before
        // saving. The later wait then asks for exactly one more.
        const int listLoads = m_scene->countRequests(u"/api/transactions/1"_s, "GET");
        auto *save = screen->findChild<QPushButton *>(u"savePushButton"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // A second press while the first is on its way sends nothing more.
        save->click();
        // The test waits for one POST and checks the count afterwards, so a duplicate sent by the
        // second press would still be caught.
        QVERIFY(m_scene->waitForRequests(postPath, 1, "POST"));
        QVERIFY(m_scene->waitForMessage(u"Transaction enregistrée avec succès"_s));
        QCOMPARE(m_scene->requestsTo(postPath, "POST").size(), 1);
        // The body is compared byte for byte. The typed "5000" goes as "5000.0" and "4500.5" stays
        // as it is. related_id is the string "0" and related_type is null. discount is "0.0"
        // although refund mode has no discount field, and items is null.
        QCOMPARE(m_scene->requestsTo(postPath, "POST").first().body,
                 QByteArray(R"({"related_type":null,"related_id":"0","type":"expense","category":"refund",)"
                            R"("amount":"5000.0","discount":"0.0","paid_amount":"4500.5","payment_method":"Flooz",)"
                            R"("transaction_date":"02/03/2024","items":null,"notes":"Retouche ratée"})"));
        // A success message is shown in green.
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        QVERIFY(m_scene->waitForRequests(u"/api/transactions/1"_s, listLoads + 1, "GET"));

        // The form is reset after the answer arrives, so the test waits for the date to return to
        // the fixed today. The payment method is not reset.
        QTRY_COMPARE(date->text(), u"15/03/2024"_s);
        QCOMPARE(edit(screen, u"amount"_s)->text(), QString());
        QCOMPARE(edit(screen, u"paidAmount"_s)->text(), QString());
        QCOMPARE(screen->findChild<QPlainTextEdit *>(u"notesPlainTextEdit"_s)->toPlainText(), QString());
        QCOMPARE(combo(screen, u"paymentMethod"_s)->currentText(), u"Flooz"_s);
        QVERIFY(save->isVisible());
    }

    // The picked employee's type sets the category (other types keep it); changing "Type de salaire" by hand does
    // not; the discount, not shown, goes as 0.
    void salaryCategoryFollowsTheEmployeeType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("salaryType");
        QTest::addColumn<QString>("category");

        QTest::newRow("salaried") << u"salary"_s << u"Salaire"_s << u"salary"_s;
        QTest::newRow("contractor") << u"contractor"_s << u"Service"_s << u"contractor_payment"_s;
        // For an hourly employee the salary type stays at "Salaire" and the category stays "sale",
        // the screen's starting value, because only the salary and contractor types change it.
        QTest::newRow("hourly keeps the first category") << u"hourly"_s << u"Salaire"_s << u"sale"_s;
    }

    void salaryCategoryFollowsTheEmployeeType()
    {
        QFETCH(QString, type);
        // Yao is added first so that the employee picked is not in the first row. Picking by name
        // must then find the right one.
        stafftest::addEmployee(m_scene->store(), Json{{"name", "Yao"}, {"type", "salary"}});
        // The id returned by the store is what the body must carry as related_id, as a string.
        const qint64 id = stafftest::addEmployee(
            m_scene->store(), Json{{"name", "Kofi & Fils"}, {"type", type.toStdString()}, {"salary_rate", "60000.00"}});
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(u"Payer un salaire"_s));
        QVERIFY(!edit(screen, u"discount"_s));
        pickEmployee(screen, u"Kofi & Fils"_s);
        QCOMPARE(edit(screen, u"employee"_s)->text(), u"Kofi & Fils"_s);
        // The amount fields show the employee's salary_rate text "60000.00" as it is. The body
        // sends the same figure as "60000.0".
        QCOMPARE(edit(screen, u"amount"_s)->text(), u"60000.00"_s);
        QCOMPARE(edit(screen, u"paidAmount"_s)->text(), u"60000.00"_s);
        QTEST(combo(screen, u"salaryType"_s)->currentText(), "salaryType");
        // The salary type is changed by hand after the pick. Because the expected category comes
        // from the employee type, this proves the combo does not drive the category.
        combo(screen, u"salaryType"_s)->setCurrentText(u"Service"_s);

        screen->findChild<QPushButton *>(u"savePushButton"_s)->click();
        QVERIFY(m_scene->waitForRequests(postPath, 1, "POST"));
        QFETCH(QString, category);
        // related_type is "Employee", type is "expense", and payment_method is "Espèce", the
        // method left at its starting choice.
        const Json expected{{"related_type", "Employee"},
                            {"related_id", std::to_string(id)},
                            {"type", "expense"},
                            {"category", category.toStdString()},
                            {"amount", "60000.0"},
                            {"discount", "0.0"},
                            {"paid_amount", "60000.0"},
                            {"payment_method", "Espèce"},
                            {"transaction_date", "15/03/2024"},
                            {"items", nullptr},
                            {"notes", ""}};
        // The expected object is serialized and compared with the sent bytes. Key order and number
        // formatting must therefore match the screen's output exactly.
        QCOMPARE(m_scene->requestsTo(postPath, "POST").first().body, QByteArray::fromStdString(expected.dump()));
        // Ready for the next entry, which needs a new pick.
        QTRY_COMPARE(edit(screen, u"employee"_s)->text(), QString());
        // relatedId goes back to 0, so a following save without a new pick is stopped by the
        // "Veuillez sélectionner l'employé." check.
        QCOMPARE(screen->relatedId(), 0);
        // The category chosen by the employee type stays after the reset.
        QTEST(screen->category(), "category");
    }

    // An employee without a rate leaves both amounts empty (never the text "null"), so that they are asked for.
    void employeeWithoutRateLeavesTheAmountsEmpty()
    {
        // A null salary_rate must produce empty amount fields, which the amount check then
        // rejects.
        stafftest::addEmployee(m_scene->store(), Json{{"name", "Sena"}, {"type", "salary"}, {"salary_rate", nullptr}});
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(u"Payer un salaire"_s));
        pickEmployee(screen, u"Sena"_s);
        QCOMPARE(edit(screen, u"amount"_s)->text(), QString());
        screen->findChild<QPushButton *>(u"savePushButton"_s)->click();
        QCOMPARE(testsupport::textOf(screen, u"amountErrorLabel"_s), u"Montant requis"_s);
        // The short wait gives any POST sent by mistake time to reach the fake server before the
        // count is checked.
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(postPath, "POST"), 0);
    }

    // An order payment: the picked order's label and total, a discount that is required, the category "sale".
    void orderPaymentSendsTheOrderAndItsDiscount()
    {
        // The order's customer must exist in the store for the customer's name to appear in the
        // order label.
        const qint64 customer = m_scene->store()
                                    .insert(Table::Customers, Json{{"atelier_id", 1}, {"name", "Akossiwa"}})["id"]
                                    .get<qint64>();
        const qint64 order = m_scene->store()
                                 .insert(Table::Orders,
                                         Json{{"atelier_id", 1},
                                              {"customer_id", customer},
                                              {"order_number", "CMD-7"},
                                              {"status", "registered"},
                                              {"total_cost", "25000.00"}})["id"]
                                 .get<qint64>();
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(u"Encaisser une commande"_s));
        // Row 0 is the only order in the store.
        pickOrder(screen, 0);
        // The label is built from the order number and the customer's name:
        // "Commande/CMD-7/Akossiwa".
        QCOMPARE(edit(screen, u"order"_s)->text(), u"Commande/CMD-7/Akossiwa"_s);
        QCOMPARE(edit(screen, u"amount"_s)->text(), u"25000.00"_s);
        QCOMPARE(edit(screen, u"paidAmount"_s)->text(), u"25000.00"_s);

        auto *save = screen->findChild<QPushButton *>(u"savePushButton"_s);
        save->click();
        // In order mode the discount is required, so the first press only shows this error and
        // sends nothing.
        QCOMPARE(testsupport::textOf(screen, u"discountErrorLabel"_s), u"Remise requise"_s);
        testsupport::typeText(edit(screen, u"discount"_s), u"1000"_s);
        // setText replaces the prefilled 25000.00 outright. The screen does not subtract the
        // discount; the test sets 24000 itself.
        edit(screen, u"paidAmount"_s)->setText(u"24000"_s);
        save->click();
        QVERIFY(m_scene->waitForRequests(postPath, 1, "POST"));
        // An order payment is "income" with category "sale". related_type is "Order", and
        // related_id is the order's id as a string.
        const Json expected{{"related_type", "Order"},
                            {"related_id", std::to_string(order)},
                            {"type", "income"},
                            {"category", "sale"},
                            {"amount", "25000.0"},
                            {"discount", "1000.0"},
                            {"paid_amount", "24000.0"},
                            {"payment_method", "Espèce"},
                            {"transaction_date", "15/03/2024"},
                            {"items", nullptr},
                            {"notes", ""}};
        QCOMPARE(m_scene->requestsTo(postPath, "POST").first().body, QByteArray::fromStdString(expected.dump()));
    }

    // An order without a customer shows the order alone; without a total the amounts stay empty.
    void orderWithoutCustomerOrTotal()
    {
        // The order has neither customer_id nor total_cost.
        m_scene->store().insert(Table::Orders,
                                Json{{"atelier_id", 1}, {"order_number", "CMD-8"}, {"status", "registered"}});
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(u"Encaisser une commande"_s));
        pickOrder(screen, 0);
        // Without a customer, the label loses its last segment and shows only "Commande/" and the
        // order number.
        QCOMPARE(edit(screen, u"order"_s)->text(), u"Commande/CMD-8"_s);
        QCOMPARE(edit(screen, u"amount"_s)->text(), QString());
        QCOMPARE(edit(screen, u"paidAmount"_s)->text(), QString());
    }

    // The fields are checked first, the pick second; nothing is sent until both pass.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("amountError"); // "" : none shown
        QTest::addColumn<QString>("paidError");
        QTest::addColumn<QString>("warning"); // "" : none shown

        // With valid amounts but no employee picked, only the warning message appears. With empty
        // fields, both field errors appear and no warning, because the pick is checked only after
        // the fields pass. "12,5" with a comma and "abc" are both invalid. The text "null" is
        // rejected as an amount.
        QTest::newRow("salary without a pick") << u"Payer un salaire"_s << u"100"_s << u"100"_s << QString()
                                               << QString() << u"Veuillez sélectionner l'employé."_s;
        QTest::newRow("empty fields before the pick") << u"Payer un salaire"_s << QString() << QString()
                                                      << u"Montant requis"_s << u"Montant payé requis"_s << QString();
        QTest::newRow("refund, an amount that is not a number")
            << u"Remboursement client"_s << u"12,5"_s << u"abc"_s << u"Montant invalide"_s << u"Montant invalide"_s
            << QString();
        QTest::newRow("refund, the text null")
            << u"Remboursement client"_s << u"null"_s << u"10"_s << u"Montant invalide"_s << QString() << QString();
    }

    void checksInTheirOrder()
    {
        QFETCH(QString, title);
        QFETCH(QString, amount);
        QFETCH(QString, paid);
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(title));
        testsupport::typeText(edit(screen, u"amount"_s), amount);
        testsupport::typeText(edit(screen, u"paidAmount"_s), paid);
        screen->findChild<QPushButton *>(u"savePushButton"_s)->click();
        // A missing or hidden label counts as no error, which matches the empty cells in the data
        // rows.
        auto errorOf = [screen](const QString &name) {
            const auto *label = screen->findChild<QLabel *>(name + u"ErrorLabel"_s);
            return label && label->isVisible() ? label->text() : QString();
        };
        QTEST(errorOf(u"amount"_s), "amountError");
        QTEST(errorOf(u"paidAmount"_s), "paidError");
        QFETCH(QString, warning);
        // When no warning is expected, the message list must already be empty right after the
        // press.
        if (warning.isEmpty())
            QVERIFY(m_scene->messages().isEmpty());
        else
            QVERIFY(m_scene->waitForMessage(warning));
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(postPath, "POST"), 0);
    }

    // A refusal keeps the form. A success that comes after the screen closed is the server's all the same: it is told
    // and the transaction list reloads, so that nobody records the payment a second time.
    void refusalKeepsTheFormAndLateAnswersStillLand()
    {
        AddTransactionScreen *screen = m_scene->push(new AddTransactionScreen(u"Remboursement client"_s));
        testsupport::typeText(edit(screen, u"amount"_s), u"100"_s);
        testsupport::typeText(edit(screen, u"paidAmount"_s), u"100"_s);
        // The next POST gets a 400 answer. Its "message" is shown to the user in red.
        m_scene->server().scriptNext("POST", postPath, ScriptedReply::json(400, Json{{"message", "Montant refusé"}}));
        screen->findChild<QPushButton *>(u"savePushButton"_s)->click();
        QVERIFY(m_scene->waitForMessage(u"Montant refusé"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        // After a refusal the typed amount is still there, so the entry can be corrected and sent
        // again.
        QCOMPARE(edit(screen, u"amount"_s)->text(), u"100"_s);

        // The success answer is delayed by 300 ms, so the screen can be closed before the answer
        // arrives.
        ScriptedReply slow = ScriptedReply::json(200, Json{{"message", "tard"}, {"transaction", Json{{"id", 1}}}});
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", postPath, slow);
        screen->findChild<QPushButton *>(u"savePushButton"_s)->click();
        // The test waits until the second POST has reached the server, so the pop below happens
        // while the answer is still on its way.
        QVERIFY(m_scene->waitForRequests(postPath, 2, "POST"));
        const int listLoads = m_scene->countRequests(u"/api/transactions/1"_s, "GET");
        // Closing the screen does not cancel the pending answer. Its message still appears in
        // green and the list still reloads once.
        m_scene->navigator()->pop();
        QVERIFY(m_scene->waitForMessage(u"tard"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        QVERIFY(m_scene->waitForRequests(u"/api/transactions/1"_s, listLoads + 1, "GET"));
        // The late answer pushes and pops nothing, and one page stays on the navigator.
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

private:
    // Opens the employee picker by clicking the employee field, waits for the list, clicks the row
    // with the given name, then waits for the return to the form.
    void pickEmployee(AddTransactionScreen *screen, const QString &name)
    {
        QTest::mouseClick(edit(screen, u"employee"_s), Qt::LeftButton);
        EmployeesScreen *picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<EmployeesScreen *>(m_scene->navigator()->currentPage())));
        QCOMPARE(picker->title(), u"Choisir l'employé"_s);
        auto *area = picker->findChild<AsyncValueView *>();
        // The picker's list loads asynchronously. Clicking before the Data branch shows could find
        // no rows.
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);
        auto *view = picker->findChild<QListView *>(u"employeesListView"_s);
        QVERIFY(testsupport::clickRow(view, testsupport::rowNamed(view, name)));
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        // relatedId is set when the pick is handled, which may come after the page change, so the
        // helper waits for it.
        QTRY_VERIFY(screen->relatedId() != 0);
    }

    // Same path as pickEmployee, but for the order picker, choosing the order by row index rather
    // than by name.
    void pickOrder(AddTransactionScreen *screen, int row)
    {
        QTest::mouseClick(edit(screen, u"order"_s), Qt::LeftButton);
        CommandesScreen *picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<CommandesScreen *>(m_scene->navigator()->currentPage())));
        auto *area = picker->findChild<AsyncValueView *>();
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);
        auto *view = picker->findChild<QListView *>(u"ordersListView"_s);
        QVERIFY(view);
        QVERIFY(testsupport::clickRow(view, row));
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        QTRY_VERIFY(screen->relatedId() != 0);
    }

    // Created anew in init and destroyed in cleanup, after the clock and before its reset.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// QTEST_MAIN creates the application and runs every private slot above as a test. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ManualEntryTest)
#include "manual_entry_test.moc"
