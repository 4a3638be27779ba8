// The order file's money sheets and bottom bar where they must not lose or invent anything: amounts that are no
// number refused, the empty order offering no action, one request per press, and answers that come after the file
// was closed still reloading the lists and saying so.

#include "order_test_helpers.h"
#include "screen_fixture.h"
#include "typing.h"

#include "providers/order_provider.h"
#include "support/clock.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

namespace {

const QString transactionsPath = u"/api/transactions"_s;
const QString paymentsPath = u"/api/transactions/payment"_s;
const QString orderListPath = u"/api/orders/1"_s;
const QString transactionListPath = u"/api/transactions/1"_s;

} // namespace

// Each test opens the order file in a fresh scene, presses its widgets and then checks what
// reached the scene's fake server and which messages the scene shows. The checks cover amounts
// that are not numbers, the order with no match in the list, double presses, and answers that
// arrive after the file was closed.
class OrderFileMendsTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Fixes the time that clock_source hands out at 15 January 2026, 10:00. Anything the
        // screen dates from now is then the same on every run.
        clock_source::setForTests([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        // A new scene for each test means request logs and messages start empty, so the counts
        // below cover only this test.
        m_scene = std::make_unique<testsupport::ScreenScene>();
    }

    void cleanup()
    {
        // The scene is torn down first. The empty function passed next puts clock_source back on
        // its default source.
        m_scene.reset();
        clock_source::setForTests({});
    }

    // Three inputs for each of the two sheets give six rows. The three inputs are a space used as
    // a thousands separator, a comma as the decimal mark, and plain letters.
    void amountThatIsNoNumberIsRefused_data()
    {
        // When this is true, openFile adds a sale and the payment sheet is used; when false, the
        // collection sheet is used.
        QTest::addColumn<bool>("withSale"); // the payment sheet, else the first collection
        QTest::addColumn<QString>("amount");
        for (const bool sale : {false, true}) {
            const char *sheet = sale ? "payment" : "collection";
            QTest::addRow("%s, grouped thousands", sheet) << sale << u"9 000"_s;
            QTest::addRow("%s, decimal comma", sheet) << sale << u"5000,50"_s;
            QTest::addRow("%s, letters", sheet) << sale << u"abc"_s;
        }
    }

    // Types the row's amount over whatever the sheet preset and presses save. Only the inline
    // error "Montant invalide" may result: no POST, no message, and the same sheet is still
    // current.
    void amountThatIsNoNumberIsRefused()
    {
        QFETCH(bool, withSale);
        QFETCH(QString, amount);
        // withSale decides whether the order gets a sale, which decides which bottom-bar button
        // exists.
        CommandeDetailsScreen *screen = openFile(withSale);
        BottomSheet *sheet = openSheet(screen, withSale ? u"paymentPushButton"_s : u"collectPushButton"_s);
        QVERIFY(sheet);
        auto *field = sheet->findChild<QLineEdit *>(u"amountLineEdit"_s);
        field->setFocus();
        // Ctrl+A selects the preset amount, so the typed text replaces it instead of being
        // appended to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(field, amount);
        QTest::mouseClick(
            sheet->findChild<QPushButton *>(withSale ? u"savePaymentPushButton"_s : u"saveCollectionPushButton"_s),
            Qt::LeftButton);
        // The refusal appears on the sheet's own error label, not as a scene message.
        auto *error = sheet->findChild<QLabel *>(u"amountErrorLabel"_s);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Montant invalide"_s);
        // The short wait gives a request that should not have been sent time to reach the fake
        // server before it is counted.
        QTest::qWait(50);
        // The collection posts to /api/transactions and the payment to /api/transactions/payment,
        // so the count looks at the path of the sheet under test.
        QCOMPARE(m_scene->countRequests(withSale ? paymentsPath : transactionsPath, "POST"), 0);
        QVERIFY(m_scene->messages().isEmpty());
        // The sheet stays open and current, so the user can correct the amount.
        QCOMPARE(BottomSheet::current(), sheet);
    }

    void emptyOrderOffersNoAction()
    {
        // An id the list lacks: the empty order, with nothing to press in the bottom bar.
        auto *screen = m_scene->push(new CommandeDetailsScreen(999));
        // QTRY polls until the order provider holds a value, meaning the list has arrived even
        // though it lacks id 999.
        QTRY_VERIFY(orderProvider().state().value());
        // The bar widget exists even for the empty order, so it is found by name and only its
        // visibility is checked.
        auto *bar = screen->findChild<QWidget *>(u"orderBottomBar"_s);
        // QTRY is used here because the bar may be hidden only after the list arrives and the file
        // rebuilds.
        QTRY_VERIFY(!bar->isVisible());
        // Every button carrying each of the three names must be hidden. qPrintable(name) puts the
        // failing name into the failure message.
        for (const QString &name : {u"changeStatusPushButton"_s, u"collectPushButton"_s, u"paymentPushButton"_s}) {
            for (const QPushButton *button : screen->findChildren<QPushButton *>(name))
                QVERIFY2(!button->isVisible(), qPrintable(name));
        }
        // Also confirms that no collection was posted for the empty order.
        QCOMPARE(m_scene->countRequests(transactionsPath, "POST"), 0);
    }

    // One row for each money sheet: false means the first collection, true means a payment on an
    // existing sale.
    void answerAfterTheFileClosedStillReloads_data()
    {
        QTest::addColumn<bool>("withSale");
        QTest::newRow("first collection") << false;
        QTest::newRow("payment") << true;
    }

    // A slow answer is scripted, save is pressed twice, and the file is popped while the request
    // is still pending. The late answer must still show its green message, and the order list and
    // then the transaction list must be loaded after the POST.
    void answerAfterTheFileClosedStillReloads()
    {
        QFETCH(bool, withSale);
        CommandeDetailsScreen *screen = openFile(withSale);
        const QString path = withSale ? paymentsPath : transactionsPath;
        // The collection reply carries the message "ok", yet the test expects "Encaissement
        // enregistré". The collection's success text therefore does not come from the reply, while
        // the payment's text does.
        ScriptedReply slow = withSale
            ? ScriptedReply::json(200, Json{{"message", "Paiement enregistré"}, {"payment", Json::object()}})
            : ScriptedReply::json(200, Json{{"message", "ok"}, {"transaction", Json::object()}});
        // A 300 ms delay keeps the request pending long enough for the second press and the pop to
        // happen before the answer.
        slow.delayMs = 300;
        // The script applies to the next POST to this path, so the scene's other requests still
        // get the fake server's normal answers.
        m_scene->server().scriptNext("POST", path, slow);
        BottomSheet *sheet = openSheet(screen, withSale ? u"paymentPushButton"_s : u"collectPushButton"_s);
        QVERIFY(sheet);
        auto *save
            = sheet->findChild<QPushButton *>(withSale ? u"savePaymentPushButton"_s : u"saveCollectionPushButton"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // A second press while the first is on its way sends nothing more.
        QTest::mouseClick(save, Qt::LeftButton);
        // Waits until the first POST has been recorded before closing the file, so the request is
        // certainly on its way when the screen goes.
        QVERIFY(m_scene->waitForRequests(path, 1, "POST"));
        m_scene->navigator()->pop();
        // A depth of 1 means only the root screen is left and the order file is gone.
        QTRY_COMPARE(m_scene->navigator()->depth(), 1);

        QVERIFY(m_scene->waitForMessage(withSale ? u"Paiement enregistré"_s : u"Encaissement enregistré"_s));
        QCOMPARE(m_scene->messages().last().textColour, colours::green);
        // Exactly one POST despite two presses.
        QCOMPARE(m_scene->countRequests(path, "POST"), 1);
        const QList<fakebackend::RecordedRequest> all = m_scene->server().requests();
        // All three indices start at -1, so any missing step fails the check below.
        qsizetype sent = -1, orders = -1, transactions = -1;
        // sent ends on the last matching POST. orders takes the first order-list load after it,
        // and the orders < 0 guard keeps later loads from moving it. transactions takes the last
        // transaction-list load after that. For the log [orders, transactions, POST, orders,
        // transactions] this gives sent=2, orders=3, transactions=4, and the check passes.
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).path == path && all.at(i).method == "POST")
                sent = i;
            else if (sent >= 0 && orders < 0 && all.at(i).path == orderListPath)
                orders = i;
            else if (orders >= 0 && all.at(i).path == transactionListPath)
                transactions = i;
        }
        // Requires the POST first, then an order-list load, then a transaction-list load. A reload
        // skipped because the file was closed leaves an index at -1 and fails.
        QVERIFY(sent >= 0 && orders > sent && transactions > orders);
    }

    // A payment on its way shows no busy look: closed by Escape and opened again, its sheet is the one on its way, and
    // a press there sends nothing more until the answer. Meanwhile the status sheet opens and sends its own change.
    void paymentOnItsWayOpensAgainAndLeavesTheStatusFree()
    {
        // true gives the order a partially paid sale, so the bar offers the payment button.
        CommandeDetailsScreen *screen = openFile(true);
        ScriptedReply slow
            = ScriptedReply::json(200, Json{{"message", "Paiement enregistré"}, {"payment", Json::object()}});
        // 500 ms keeps the payment pending through the Escape, the reopening and the whole status
        // change.
        slow.delayMs = 500;
        m_scene->server().scriptNext("POST", paymentsPath, slow);
        // QPointer becomes null once the sheet object is destroyed, which the QTRY near the end
        // waits for.
        QPointer<BottomSheet> sheet = openSheet(screen, u"paymentPushButton"_s);
        QVERIFY(sheet);
        // pressAccessibly reports through its return value whether the press could be made.
        // QVERIFY turns a failure there into a test failure.
        QVERIFY(testsupport::pressAccessibly(sheet->findChild<QPushButton *>(u"savePaymentPushButton"_s)));
        QVERIFY(m_scene->waitForRequests(paymentsPath, 1, "POST"));
        // Escape goes to whichever widget has focus and must close the sheet while the payment is
        // still pending.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!BottomSheet::current());
        // Reopening returns the very same sheet object, not a new one.
        QCOMPARE(openSheet(screen, u"paymentPushButton"_s), sheet.data());
        // This second press happens while the first request is pending. The final count of one
        // POST shows it sent nothing.
        QVERIFY(testsupport::pressAccessibly(sheet->findChild<QPushButton *>(u"savePaymentPushButton"_s)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!BottomSheet::current());

        // The status sheet is a different object, so a pending payment does not block it.
        BottomSheet *status = openSheet(screen, u"changeStatusPushButton"_s);
        QVERIFY(status && status != sheet);
        auto *choice = status->findChild<QComboBox *>(u"statusComboBox"_s);
        choice->setFocus();
        // The order was created as registered, so the combo starts on "Enregistrée". One Down key
        // moves to the next entry, "En cours".
        QTest::keyClick(choice, Qt::Key_Down);
        QCOMPARE(choice->currentText(), u"En cours"_s);
        QVERIFY(testsupport::pressAccessibly(status->findChild<QPushButton *>(u"saveStatusPushButton"_s)));
        // The status change goes to a per-order path built from the id the screen holds.
        const QString statusPath = u"/api/orders/"_s + QString::number(screen->orderId()) + u"/change-statut"_s;
        QVERIFY(m_scene->waitForRequests(statusPath, 1, "POST"));
        // The payment's answer is awaited only after the status request, so both were pending at
        // the same time.
        QVERIFY(m_scene->waitForMessage(u"Paiement enregistré"_s));
        // Once the answer arrives the payment sheet object is destroyed.
        QTRY_VERIFY(!sheet);
        // One POST in total, even though save was pressed in two separate openings of the sheet.
        QCOMPARE(m_scene->countRequests(paymentsPath, "POST"), 1);
    }

private:
    // Creates an order with a total of 10000 and status registered, and no customer (id 0). It
    // optionally adds a partially paid sale with 2000 paid, pushes the file and waits for the
    // order list.
    CommandeDetailsScreen *openFile(bool withSale)
    {
        fakebackend::Store &store = m_scene->store();
        const qint64 order = ordertest::addOrder(
            store, 0, {{"order_number", "CMD-1"}, {"status", "registered"}, {"total_cost", "10000.00"}});
        if (withSale)
            ordertest::addSale(store, order, {{"paid_amount", "2000.00"}, {"status", "partially_paid"}});
        auto *screen = m_scene->push(new CommandeDetailsScreen(int(order)));
        // qWarning is used instead of QVERIFY because QVERIFY returns void and cannot be used in a
        // function that returns a pointer. The caller's later checks fail instead.
        if (!QTest::qWaitFor([] { return orderProvider().state().value() != nullptr; }))
            qWarning("the order list never came");
        return screen;
    }

    // Waits up to qWaitFor's default timeout for a usable button with that name, clicks it and
    // returns the sheet that is then current. It returns nullptr if no such button appears.
    BottomSheet *openSheet(CommandeDetailsScreen *screen, const QString &button)
    {
        QPushButton *found = nullptr;
        if (!QTest::qWaitFor([&] {
                // Of several buttons with the same name, the last usable one wins.
                for (QPushButton *candidate : screen->findChildren<QPushButton *>(button)) {
                    // isHidden checks only the button's own flag, while isVisible also needs all
                    // ancestors shown. A width above zero means the button has been laid out, so
                    // the click lands on it.
                    if (!candidate->isHidden() && candidate->isVisible() && candidate->width() > 0)
                        found = candidate;
                }
                return found != nullptr;
            }))
            return nullptr;
        QTest::mouseClick(found, Qt::LeftButton);
        // BottomSheet::current is read right after the click, so the sheet must open synchronously
        // for this to be non-null.
        return BottomSheet::current();
    }

    // Created in init and destroyed in cleanup, so it lives for exactly one test function.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

QTEST_MAIN(OrderFileMendsTest)
#include "order_file_mends_test.moc"
