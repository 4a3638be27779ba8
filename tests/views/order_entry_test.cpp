// The order entry tab, driven through its widgets against the fake back-end: the bodies it sends for a scripted
// entry, its checks in their order, the advance's rules, failures, and requests that outlive a press or the tab.

#include "screen_fixture.h"
#include "typing.h"

#include "support/clock.h"
#include "views/base/theme.h"
#include "views/commande/add_commande.h"
#include "views/customer/customers_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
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
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;
using testsupport::retype;
using testsupport::textOf;
using testsupport::textsOf;

namespace {

// Drives the order entry screen end to end: each test gets a fresh scene, a stored customer, a
// fixed clock and a newly pushed screen from init, and cleanup tears the scene down and clears the
// clock again. Tests act only through widgets found by object name. The private helpers build on
// one another: fillValidForm calls pickCustomer, pickDay and addItem, and addItem and addCost
// share fillSheet. What reached the server is then read back from the scene's recorded requests,
// its shown messages and the backing store. The request paths here are the ones those recordings
// are matched against.
const QString ordersPath = u"/api/orders"_s;
const QString transactionsPath = u"/api/transactions"_s;
const QString orderListPath = u"/api/orders/1"_s;
const QString transactionListPath = u"/api/transactions/1"_s;

// Clicks only once the widget exists, is shown and has a width, because dialogs, sheets and pushed
// pages appear after the event loop runs. A failed check returns from this helper only, but the
// failure is still recorded against the running test.
void click(QWidget *widget)
{
    QVERIFY(widget);
    QTRY_VERIFY(widget->isVisible() && widget->width() > 0);
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

class OrderEntryTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Fixes "now" at 15 January 2026, 10:00, so the picker's default day, its bounds and the
        // dates in the bodies can be compared exactly.
        clock_source::setForTests([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        // A new scene per test, so the recorded requests, the messages and the store start empty
        // each time.
        m_scene = std::make_unique<testsupport::ScreenScene>();
        // The customer must be in the store before the screen is pushed, so the customer picker
        // can list it. Its id is read back from the inserted row and later compared as the string
        // in customer_id.
        m_customerId
            = store()
                  .insert(Table::Customers,
                          Json{{"atelier_id", 1}, {"name", "Akossiwa Mensah"}, {"phone", "+228 91 00 00 00"}})["id"]
                  .get<qint64>();
        // The fixture keeps only a raw pointer to the pushed screen; one test deletes it directly
        // and sets this to null.
        m_screen = m_scene->push(new AddCommandeScreen());
    }

    void cleanup()
    {
        // The scene goes before the clock override is cleared, so nothing it tears down reads a
        // clock that is no longer fixed.
        m_scene.reset();
        // Passes an empty function in place of the one set in init, so no later test inherits the
        // fixed day.
        clock_source::setForTests({});
    }

    // ---- What is sent ----

    void scriptedEntrySendsTheOrderThenItsAdvance()
    {
        QCOMPARE(textOf(m_screen, u"appBarTitleLabel"_s), u"Nouvelle Commande"_s);
        QCOMPARE(textOf(m_screen, u"totalLabel"_s), u"Total estimé : 0.0 FCFA"_s);
        QCOMPARE(m_screen->findChild<QComboBox *>(u"complexityComboBox"_s)->currentText(), u"Moyen"_s);

        pickCustomer(u"Akossiwa Mensah"_s);
        QCOMPARE(field(u"clientLineEdit"_s)->text(), u"Akossiwa Mensah"_s);
        QCOMPARE(m_screen->customerId(), int(m_customerId));
        auto *complexity = m_screen->findChild<QComboBox *>(u"complexityComboBox"_s);
        complexity->setFocus();
        // One step down from the default "Moyen" gives "Élevé", which the order body sends as
        // priority_level "high".
        QTest::keyClick(complexity, Qt::Key_Down);
        QCOMPARE(complexity->currentText(), u"Élevé"_s);

        // The picker opens on today, from 1 January of last year to 1 January of the year after next.
        click(field(u"deliveryDateLineEdit"_s));
        DayPickerDialog *picker = nullptr;
        // The dialog is reached through its static current() accessor, because it is not a child
        // of the screen.
        QTRY_VERIFY((picker = DayPickerDialog::current()) && picker->isVisible());
        QCOMPARE(picker->startCalendar()->selectedDate(), QDate(2026, 1, 15));
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2025, 1, 1));
        QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2028, 1, 1));
        picker->startCalendar()->setSelectedDate(QDate(2026, 1, 16));
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        // The chosen day is shown as dd/MM/yyyy and is sent in the same form as the deadline.
        QCOMPARE(field(u"deliveryDateLineEdit"_s)->text(), u"16/01/2026"_s);

        // A quantity that is no whole number counts 1, a price that is no number 0: the rows and the total say so.
        addItem(u"Veste"_s, u"1.5"_s, u"abc"_s);
        // The surrounding spaces are trimmed in both the row and the body. The total is then 1 × 0
        // for Veste plus 2 × 1500 for Pantalon, which gives 3000.
        addItem(u" Pantalon "_s, u"2"_s, u"1500"_s);
        QCOMPARE(textsOf(m_screen, u"itemRowTitleLabel"_s), (QStringList{u"Veste"_s, u"Pantalon"_s}));
        QCOMPARE(textsOf(m_screen, u"itemRowSubtitleLabel"_s),
                 (QStringList{u"Qté: 1, PU: 0.0"_s, u"Qté: 2, PU: 1500.0"_s}));
        // A cost without description; the costs stay out of the total.
        addCost(u"Broderie"_s, u"500"_s, QString());
        QCOMPARE(textsOf(m_screen, u"costRowTitleLabel"_s), QStringList{u"Broderie"_s});
        QCOMPARE(textsOf(m_screen, u"costRowSubtitleLabel"_s), QStringList());
        // The costs stay out of the total: 3000 here, against 3000 plus the 500 for Broderie if
        // they counted.
        QCOMPARE(textOf(m_screen, u"costRowAmountLabel"_s), u"500.0 FCFA"_s);
        QCOMPARE(textOf(m_screen, u"totalLabel"_s), u"Total estimé : 3000.0 FCFA"_s);

        retype(field(u"advanceLineEdit"_s), u"1000"_s);
        // Unlike the sheet fields, the note keeps its spaces: it is sent as " Ourlet ".
        testsupport::typeText(m_screen->findChild<QPlainTextEdit *>(u"descriptionPlainTextEdit"_s), u" Ourlet "_s);
        // The advance is dated the day it is sent, not the day the tab was opened.
        clock_source::setForTests([] { return QDateTime(QDate(2026, 1, 16), QTime(9, 0)); });
        // The clock now says the 16th, so a transaction_date of 16/01/2026 shows the date is read
        // when the save runs.
        click(saveButton());

        // The order, then its advance: a long wait, for the checked builds.
        QVERIFY(m_scene->waitForRequests(transactionsPath, 1, "POST", std::chrono::seconds(20)));
        const QList<fakebackend::RecordedRequest> orders = m_scene->requestsTo(ordersPath, "POST");
        QCOMPARE(orders.size(), 1);
        // With an empty description the cost carries only its type and amount, and total_cost
        // repeats the 3000 from the label.
        QCOMPARE(orders.first().body,
                 u"{\"customer_id\":\"%1\",\"deadline\":\"16/01/2026\",\"priority_level\":\"high\","
                 "\"total_cost\":\"3000.0\",\"order_items\":[{\"name\":\"Veste\",\"quantity\":1,\"unit_price\":0.0},"
                 "{\"name\":\"Pantalon\",\"quantity\":2,\"unit_price\":1500.0}],"
                 "\"oder_costs\":[{\"type\":\"Broderie\",\"amount\":500.0}],\"note\":\" Ourlet \"}"_s.arg(m_customerId)
                     .toUtf8());
        // The order's id is taken as the key of the last row in the orders table, the one the POST
        // just created.
        const qint64 orderId = store().rows(Table::Orders).rbegin()->first;
        // amount is the order's total and paid_amount is the typed advance. payment_method,
        // discount, items and the note are fixed values for an advance.
        QCOMPARE(m_scene->requestsTo(transactionsPath, "POST").first().body,
                 u"{\"related_type\":\"Order\",\"related_id\":\"%1\",\"type\":\"income\",\"category\":\"sale\","
                 "\"amount\":\"3000.0\",\"discount\":\"0.0\",\"paid_amount\":\"1000.0\",\"payment_method\":\"Espèce\","
                 "\"transaction_date\":\"16/01/2026\",\"items\":null,\"notes\":\"Avance sur commande\"}"_s.arg(orderId)
                     .toUtf8());

        // Both messages in green on black; the form is emptied, the advance once its transaction is recorded.
        QVERIFY(m_scene->waitForMessage(u"Commande créée avec succès"_s));
        // This is a wait, not a compare, because the advance field is emptied only after the
        // transaction answers. The other fields are checked directly below.
        QTRY_VERIFY(field(u"advanceLineEdit"_s)->text().isEmpty());
        // The first message is the order's own, shown before any message about the advance.
        const testsupport::ShownMessage created = m_scene->messages().first();
        QCOMPARE(created.textColour, colours::green);
        QCOMPARE(created.backgroundColour, colours::black);
        QCOMPARE(field(u"clientLineEdit"_s)->text(), QString());
        QCOMPARE(m_screen->customerId(), 0);
        QCOMPARE(complexity->currentText(), u"Moyen"_s);
        QCOMPARE(field(u"deliveryDateLineEdit"_s)->text(), QString());
        QCOMPARE(textsOf(m_screen, u"itemRowTitleLabel"_s), QStringList());
        QCOMPARE(textsOf(m_screen, u"costRowTitleLabel"_s), QStringList());
        QCOMPARE(m_screen->findChild<QPlainTextEdit *>(u"descriptionPlainTextEdit"_s)->toPlainText(), QString());
        QCOMPARE(textOf(m_screen, u"totalLabel"_s), u"Total estimé : 0.0 FCFA"_s);
        // After the advance, both lists are loaded again: the new order's file knows its sale.
        QVERIFY(reloadedAfterTheAdvance());
        // Saving ends only after the whole chain; waiting here keeps the request from running into
        // cleanup.
        QTRY_VERIFY(!m_screen->isSaving());
    }

    void advanceDecidesTheTransaction_data()
    {
        QTest::addColumn<QString>("advance");
        QTest::addColumn<QString>("note"); // empty: no transaction
        // Zero, written either way, sends the order alone.
        QTest::newRow("0") << u"0"_s << QString();
        QTest::newRow("0.0") << u"0.0"_s << QString();
        // fillValidForm totals 5000, so an advance of exactly 5000 gets the fully paid note. Below
        // it, and above it too, the note is the advance one.
        QTest::newRow("equal to the total") << u"5000"_s << u"Commande payée en totalité"_s;
        QTest::newRow("part of it") << u"2000.5"_s << u"Avance sur commande"_s;
        QTest::newRow("more than the total") << u"6000"_s << u"Avance sur commande"_s;
    }

    void advanceDecidesTheTransaction()
    {
        QFETCH(QString, advance);
        QFETCH(QString, note);
        fillValidForm(advance);
        click(saveButton());
        // The order is always sent. Waiting for saving to end gives any transaction POST its
        // chance before the count is taken.
        QVERIFY(m_scene->waitForRequests(ordersPath, 1, "POST"));
        QTRY_VERIFY(!m_screen->isSaving());
        if (note.isEmpty()) {
            QCOMPARE(m_scene->countRequests(transactionsPath, "POST"), 0);
            // Nothing recorded: the advance keeps its text.
            QCOMPARE(field(u"advanceLineEdit"_s)->text(), advance);
            return;
        }
        QCOMPARE(m_scene->countRequests(transactionsPath, "POST"), 1);
        const Json body = Json::parse(m_scene->requestsTo(transactionsPath, "POST").first().body.toStdString());
        QCOMPARE(QString::fromStdString(body["notes"].get<std::string>()), note);
        // The amount is always the 5000 total of the form, whatever was typed as the advance.
        QCOMPARE(QString::fromStdString(body["amount"].get<std::string>()), u"5000.0"_s);
        // paid_amount is the typed text in decimal form: "2000.5" stays as it is and "6000"
        // becomes "6000.0".
        QCOMPARE(body["paid_amount"].get<std::string>(), decimal(advance));
    }

    // ---- The checks, in their order ----

    void checksComeInTheirOrder()
    {
        // The form's own checks first, under their fields; nothing else is said.
        click(saveButton());
        // An empty form shows only the date and advance errors at this stage, with no customer or
        // item message yet.
        QCOMPARE(textOf(m_screen, u"deliveryDateErrorLabel"_s), u"Date de livraison prévu requise"_s);
        QCOMPARE(textOf(m_screen, u"advanceErrorLabel"_s), u"Montant avancé requis"_s);
        QVERIFY(m_scene->messages().isEmpty());

        // Then the customer, even with no item either.
        pickDay();
        retype(field(u"advanceLineEdit"_s), u"500"_s);
        click(saveButton());
        // A picked day hides its error, and the customer message is now the only one shown, under
        // the title "Important".
        QVERIFY(!m_screen->findChild<QLabel *>(u"deliveryDateErrorLabel"_s)->isVisible());
        QVERIFY(m_scene->waitForMessage(u"Veuillez sélectionner un client."_s));
        QCOMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().first().title, u"Important"_s);

        // Then the items.
        pickCustomer(u"Akossiwa Mensah"_s);
        click(saveButton());
        // The items are checked only once a customer is set. Nothing is posted while any check
        // fails.
        QVERIFY(m_scene->waitForMessage(u"Veuillez ajouter au moins un article."_s));
        QCOMPARE(m_scene->countRequests(ordersPath, "POST"), 0);
    }

    void advanceThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("advance");
        // Grouped thousands, a decimal comma and letters all fail to parse as an advance. An
        // unparsable price in the item sheet counts as 0 instead.
        QTest::newRow("grouped thousands") << u"9 000"_s;
        QTest::newRow("decimal comma") << u"5000,50"_s;
        QTest::newRow("letters") << u"abc"_s;
    }

    void advanceThatIsNoNumberIsRefused()
    {
        QFETCH(QString, advance);
        fillValidForm(advance);
        click(saveButton());
        QCOMPARE(textOf(m_screen, u"advanceErrorLabel"_s), u"Montant invalide"_s);
        // A short wait, so that a POST sent by mistake would be recorded before the count of zero.
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(ordersPath, "POST"), 0);
        QVERIFY(m_scene->messages().isEmpty());
    }

    void sheetsCheckTheirFieldsAndRowsCanBeRemoved()
    {
        click(m_screen->findChild<QPushButton *>(u"itemsAddPushButton"_s));
        BottomSheet *sheet = BottomSheet::current();
        QVERIFY(sheet);
        QCOMPARE(textOf(sheet, u"sheetTitleLabel"_s), u"Ajouter un article"_s);
        QCOMPARE(textOf(sheet, u"sheetHintLabel"_s), u"Exemple: Robe, Complet Veste, Anago"_s);
        // Submitting the empty sheet shows one error per field, under labels numbered like the
        // fields fillSheet fills. The sheet stays open.
        click(sheet->findChild<QPushButton *>(u"itemSubmitPushButton"_s));
        QCOMPARE(textsOf(sheet, u"item0ErrorLabel"_s), QStringList{u"Nom requis"_s});
        QCOMPARE(textsOf(sheet, u"item1ErrorLabel"_s), QStringList{u"Quantité requise"_s});
        QCOMPARE(textsOf(sheet, u"item2ErrorLabel"_s), QStringList{u"Prix unitaire requis"_s});
        QCOMPARE(BottomSheet::current(), sheet);
        sheet->dismiss();
        QTRY_VERIFY(!BottomSheet::current());

        addItem(u"Robe"_s, u"2"_s, u"2500"_s);
        addItem(u"Boubou"_s, u"1"_s, u"12.25"_s);
        // 2 × 2500 + 1 × 12.25 = 5012.25; removing the first row leaves only Boubou, so 12.25.
        QCOMPARE(textOf(m_screen, u"totalLabel"_s), u"Total estimé : 5012.25 FCFA"_s);
        click(m_screen->findChildren<QToolButton *>(u"removeItemToolButton"_s).first());
        QTRY_COMPARE(textsOf(m_screen, u"itemRowTitleLabel"_s), QStringList{u"Boubou"_s});
        QCOMPARE(textOf(m_screen, u"totalLabel"_s), u"Total estimé : 12.25 FCFA"_s);

        click(m_screen->findChild<QPushButton *>(u"costsAddPushButton"_s));
        sheet = BottomSheet::current();
        QVERIFY(sheet);
        QCOMPARE(textOf(sheet, u"sheetTitleLabel"_s), u"Ajouter un coût associé"_s);
        click(sheet->findChild<QPushButton *>(u"costSubmitPushButton"_s));
        QCOMPARE(textsOf(sheet, u"cost0ErrorLabel"_s), QStringList{u"Type requis"_s});
        QCOMPARE(textsOf(sheet, u"cost1ErrorLabel"_s), QStringList{u"Montant requis"_s});
        sheet->dismiss();
        QTRY_VERIFY(!BottomSheet::current());
        // A cost amount of "abc" is taken as 0.0, and the type and description are trimmed. The
        // total stays at 12.25 because costs never count in it.
        addCost(u" Boutons "_s, u"abc"_s, u" 12 boutons dorés "_s);
        QCOMPARE(textsOf(m_screen, u"costRowTitleLabel"_s), QStringList{u"Boutons"_s});
        QCOMPARE(textsOf(m_screen, u"costRowSubtitleLabel"_s), QStringList{u"12 boutons dorés"_s});
        QCOMPARE(textOf(m_screen, u"costRowAmountLabel"_s), u"0.0 FCFA"_s);
        QCOMPARE(textOf(m_screen, u"totalLabel"_s), u"Total estimé : 12.25 FCFA"_s);
    }

    // ---- Failures, and requests that outlive the press ----

    void failedOrderKeepsTheForm()
    {
        // Only the next order POST is refused; the reply's message field is what the screen shows,
        // in red.
        m_scene->server().scriptNext("POST", ordersPath, ScriptedReply::json(400, Json{{"message", "Refusé."}}));
        fillValidForm(u"1000"_s);
        click(saveButton());
        QVERIFY(m_scene->waitForMessage(u"Refusé."_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::red);
        QTRY_VERIFY(!m_screen->isSaving());
        QCOMPARE(field(u"clientLineEdit"_s)->text(), u"Akossiwa Mensah"_s);
        QCOMPARE(textsOf(m_screen, u"itemRowTitleLabel"_s), QStringList{u"Robe"_s});
        QCOMPARE(field(u"advanceLineEdit"_s)->text(), u"1000"_s);
        // With the order refused, nothing is sent for the advance and the whole form keeps its
        // entries.
        QCOMPARE(m_scene->countRequests(transactionsPath, "POST"), 0);
    }

    void failedAdvanceKeepsItsText()
    {
        // The order goes through on the default reply, so the form is emptied, but the refused
        // transaction leaves the advance text in place.
        m_scene->server().scriptNext("POST", transactionsPath, ScriptedReply::json(400, Json{{"message", "Non."}}));
        fillValidForm(u"1000"_s);
        click(saveButton());
        QVERIFY(m_scene->waitForMessage(u"Non."_s));
        QTRY_VERIFY(!m_screen->isSaving());
        QCOMPARE(field(u"advanceLineEdit"_s)->text(), u"1000"_s);
        QCOMPARE(textsOf(m_screen, u"itemRowTitleLabel"_s), QStringList());
    }

    void oneOrderPerSaveWhileItRuns()
    {
        // A delayed reply keeps the save running long enough to press again. An advance of 0 keeps
        // the transaction out of the count.
        ScriptedReply slow = ScriptedReply::json(400, Json{{"message", "Lent."}});
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", ordersPath, slow);
        fillValidForm(u"0"_s);
        QPushButton *save = saveButton();
        click(save);
        QVERIFY(m_screen->isSaving());
        // While saving, the button is hidden; click() below sends the press anyway, without the
        // visibility wait of the click helper.
        QVERIFY(!save->isVisible());
        // A press that reaches the button anyway (keyboard, assistive technology) is ignored.
        save->click();
        QVERIFY(m_scene->waitForMessage(u"Lent."_s));
        QTRY_VERIFY(!m_screen->isSaving());
        QCOMPARE(m_scene->countRequests(ordersPath, "POST"), 1);
    }

    void advanceIsSentAfterTheTabIsLeft()
    {
        // The order is answered after the tab has gone: its advance is still recorded.
        fillValidForm(u"1000"_s);
        // The reply is scripted after fillValidForm, and any earlier scripts are dropped so the
        // 200 ms order reply is the one used.
        m_scene->server().clearScripts();
        ScriptedReply slow;
        slow.delayMs = 200;
        slow.status = 200;
        slow.headers = {{"Content-Type", "application/json"}};
        // The order reply carries id 77, so the related_id of the advance can only have come from
        // this answer and not from the store.
        slow.body = QByteArray::fromStdString(
            Json{{"message", "Commande créée"}, {"order", Json{{"id", 77}, {"order_number", "CMD-77"}}}}.dump());
        m_scene->server().scriptNext("POST", ordersPath, slow);
        m_scene->server().scriptNext(
            "POST", transactionsPath,
            ScriptedReply::json(200, Json{{"message", "Avance"}, {"transaction", Json::object()}}));
        click(saveButton());
        // The screen is destroyed right after the press, before the delayed order reply arrives.
        delete m_screen;
        m_screen = nullptr;
        QVERIFY(m_scene->waitForRequests(transactionsPath, 1, "POST"));
        const Json body = Json::parse(m_scene->requestsTo(transactionsPath, "POST").first().body.toStdString());
        QCOMPARE(body["related_id"].get<std::string>(), std::string("77"));
        QVERIFY(m_scene->waitForMessage(u"Avance"_s));
        // Even with the tab gone, the advance's message is shown and both lists are loaded again.
        QVERIFY(reloadedAfterTheAdvance());
    }

private:
    fakebackend::Store &store() { return m_scene->store(); }

    QLineEdit *field(const QString &name) { return m_screen->findChild<QLineEdit *>(name); }
    QPushButton *saveButton() { return m_screen->findChild<QPushButton *>(u"saveOrderPushButton"_s); }

    static std::string decimal(const QString &typed)
    {
        // Gives the text in decimal form: "2000.5" stays as it is and "5000" becomes "5000.0".
        // Inputs with no point are given ".0".
        return typed.contains(u'.') ? typed.toStdString() : typed.toStdString() + ".0";
    }

    void pickCustomer(const QString &name)
    {
        // Opens the customer screen on the navigator. The helper returns only once the screen is
        // back on the form with the name filled in.
        click(field(u"clientLineEdit"_s));
        CustomersScreen *picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<CustomersScreen *>(m_scene->navigator()->currentPage())));
        QCOMPARE(picker->title(), u"Choisir le client"_s);
        auto *area = picker->findChild<AsyncValueView *>();
        // The list is filled only once the async view shows its data branch; reading it earlier
        // could find no rows.
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);
        auto *view = picker->findChild<QListView *>(u"customersListView"_s);
        int row = -1;
        // If several rows have the same name, the last one is picked.
        for (int i = 0; i < view->model()->rowCount(); ++i) {
            if (view->model()->index(i, 0).data(Qt::DisplayRole).toString() == name)
                row = i;
        }
        QVERIFY(row >= 0);
        const QModelIndex index = view->model()->index(row, 0);
        // Waits for the row to be laid out, since an invalid rect would put the click outside the
        // item.
        QTRY_VERIFY(view->visualRect(index).isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTRY_COMPARE(m_scene->navigator()->currentPage(), static_cast<QWidget *>(m_screen));
        QTRY_COMPARE(field(u"clientLineEdit"_s)->text(), name);
    }

    void pickDay()
    {
        click(field(u"deliveryDateLineEdit"_s));
        DayPickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = DayPickerDialog::current()) && picker->isVisible());
        // Confirms the day the picker opens on, which under the fixed clock is 15/01/2026.
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!DayPickerDialog::current());
    }

    void fillSheet(const QString &button, const QString &name, const QStringList &texts, const QString &description)
    {
        // Only one sheet may be open at a time, so the one from a previous call must be gone
        // before this one opens.
        QTRY_VERIFY(!BottomSheet::current());
        click(m_screen->findChild<QPushButton *>(button));
        BottomSheet *sheet = BottomSheet::current();
        QVERIFY(sheet);
        // Fields are found as name, index and "LineEdit", so the order of texts is the order of
        // the sheet's fields.
        for (qsizetype i = 0; i < texts.size(); ++i)
            testsupport::typeText(sheet->findChild<QLineEdit *>(name + QString::number(i) + u"LineEdit"_s),
                                  texts.at(i));
        if (!description.isEmpty())
            testsupport::typeText(sheet->findChild<QPlainTextEdit *>(name + u"DescriptionPlainTextEdit"_s),
                                  description);
        click(sheet->findChild<QPushButton *>(name + u"SubmitPushButton"_s));
        // A closed sheet means the submit was accepted; if a field error keeps it open, this wait
        // fails.
        QTRY_VERIFY(!BottomSheet::current());
    }

    void addItem(const QString &name, const QString &quantity, const QString &price)
    {
        fillSheet(u"itemsAddPushButton"_s, u"item"_s, {name, quantity, price}, QString());
    }

    void addCost(const QString &type, const QString &amount, const QString &description)
    {
        fillSheet(u"costsAddPushButton"_s, u"cost"_s, {type, amount}, description);
    }

    // A customer, a day, one item "Robe" of 2 × 2500 (a total of 5000) and the advance.
    void fillValidForm(const QString &advance)
    {
        pickCustomer(u"Akossiwa Mensah"_s);
        pickDay();
        addItem(u"Robe"_s, u"2"_s, u"2500"_s);
        retype(field(u"advanceLineEdit"_s), advance);
    }

    // After the advance was sent, the order list was loaded again and the transaction list too.
    bool reloadedAfterTheAdvance()
    {
        // Finds the last transaction POST and succeeds only when both list paths were requested
        // after it, whatever their method. Earlier loads, such as the screen's own, do not count.
        return QTest::qWaitFor([this] {
            const QList<fakebackend::RecordedRequest> all = m_scene->server().requests();
            qsizetype sent = -1;
            bool orders = false, transactions = false;
            for (qsizetype i = 0; i < all.size(); ++i) {
                if (all.at(i).path == transactionsPath && all.at(i).method == "POST")
                    sent = i;
                else if (sent >= 0 && all.at(i).path == orderListPath)
                    orders = true;
                else if (sent >= 0 && all.at(i).path == transactionListPath)
                    transactions = true;
            }
            return orders && transactions;
        });
    }

    // Owns the scene for one test; reset in cleanup.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
    AddCommandeScreen *m_screen = nullptr;
    // The stored customer's id, used where a body must name it.
    qint64 m_customerId = 0;
};

// Creates the application and runs each test slot, with init before it and cleanup after it.
QTEST_MAIN(OrderEntryTest)
#include "order_entry_test.moc"
