// The transaction file's payment and cancellation, driven through its widgets against the fake back-end: money
// that does not read as a number is refused, each request has its own busy state, an answer that arrives after
// the file closed is still told; and the products section and the payment sheet as they look.

#include "screen_fixture.h"
#include "typing.h"

#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/finance/transaction_details_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;

namespace {

// The three addresses the fake server is scripted for and counted on; the 7 in the cancellation
// path is the id of openTransaction and of the screen opened in init.
const QString listPath = u"/api/transactions/1"_s;
const QString paymentPath = u"/api/transactions/payment"_s;
const QString cancelPath = u"/api/transactions/7/cancel"_s;

// The single transaction of the list answer: 10000 with 4000 already paid, no payments yet, and
// two items, the first with a 500.00 discount and a product, the second with a 0.00 discount and
// no product. Amounts are strings, as the back-end sends them.
Json openTransaction()
{
    return Json{{"id", 7},
                {"type", "expense"},
                {"category", "purchase"},
                {"amount", "10000"},
                {"discount", "0"},
                {"status", "partially_paid"},
                {"paid_amount", "4000"},
                {"transaction_date", "15/03/2024"},
                {"payments", Json::array()},
                {"transaction_items",
                 {{{"id", 1},
                   {"quantity", "2"},
                   {"unit_price", "5000"},
                   {"discount", "500.00"},
                   {"total", "9500"},
                   {"product", {{"id", 3}, {"name", "Tissu"}}}},
                  {{"id", 2}, {"quantity", "1"}, {"unit_price", "500"}, {"discount", "0.00"}, {"total", "500"}}}}};
}

// The success answer to a payment; its message is what the tests wait for as the sign that the
// payment was told to the user.
ScriptedReply paid()
{
    return ScriptedReply::json(200, Json{{"message", "Paiement enregistré"}, {"payment", {{"id", 12}}}});
}

} // namespace

class TransactionFileTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a fresh scene. The list answer is scripted before the screen is pushed so
    // that the screen's first GET finds it, and the wait for the Data branch makes every later
    // findChild see the loaded file.
    void init()
    {
        // A fixed clock, so anything the screen works out from today does not depend on when the
        // suite runs.
        clock_source::setForTests([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
        m_scene = std::make_unique<testsupport::ScreenScene>();
        m_scene->server().scriptNext(
            "GET", listPath, ScriptedReply::json(200, Json{{"transactions", Json::array({openTransaction()})}}));
        m_file = m_scene->push(new TransactionDetailsScreen(7));
        auto *body = m_file->findChild<AsyncValueView *>(u"transactionAsyncValueView"_s);
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Data);
    }

    // A confirmation left open by a failed test is answered "no" before the scene goes, so it does
    // not outlive the screen it belongs to; the clock is released last.
    void cleanup()
    {
        if (ConfirmationDialog *dialog = ConfirmationDialog::current())
            dialog->noButton()->click();
        m_scene.reset();
        clock_source::setForTests({});
    }

    // Three malformed amounts expect the invalid-amount text; the empty row expects the
    // required-amount text instead.
    void unreadableAmountIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("a space in it") << u"9 000"_s << u"Montant invalide"_s;
        QTest::newRow("a decimal comma") << u"5000,50"_s << u"Montant invalide"_s;
        QTest::newRow("letters") << u"abc"_s << u"Montant invalide"_s;
        QTest::newRow("empty") << QString() << u"Montant requis"_s;
    }

    void unreadableAmountIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        openSheet();
        QLineEdit *amount = m_file->findChild<QLineEdit *>(u"paymentAmountLineEdit"_s);
        // 6000 is the 10000 amount of openTransaction less its 4000 paid_amount.
        QCOMPARE(amount->text(), u"6000"_s);
        amount->selectAll();
        // Typing an empty string would leave the selection in place, so the empty row clears the
        // selected text with a Backspace instead.
        if (typed.isEmpty())
            QTest::keyClick(amount, Qt::Key_Backspace);
        else
            testsupport::typeText(amount, typed);
        m_file->findChild<QPushButton *>(u"savePaymentPushButton"_s)->click();
        auto *shown = m_file->findChild<QLabel *>(u"paymentAmountErrorLabel"_s);
        QCOMPARE(shown->text(), error);
        QVERIFY(shown->isVisible());
        // A payment request is sent asynchronously, so the count of zero is read only after the
        // event loop had time to send one.
        QTest::qWait(100);
        QCOMPARE(m_scene->countRequests(paymentPath), 0);
        // No message may appear for a refused amount; on failure the first message's text is
        // printed.
        QVERIFY2(m_scene->messages().isEmpty(), qPrintable(m_scene->messages().value(0).text));

        // Corrected, it goes.
        amount->selectAll();
        // A dot as the decimal separator is accepted, and the value reaches the body exactly as
        // typed.
        testsupport::typeText(amount, u"9000.5"_s);
        m_scene->server().scriptNext("POST", paymentPath, paid());
        m_file->findChild<QPushButton *>(u"savePaymentPushButton"_s)->click();
        QVERIFY(m_scene->waitForRequests(paymentPath, 1));
        QVERIFY(m_scene->requestsTo(paymentPath).constFirst().body.contains("amount_paid=9000.5"));
        QVERIFY(m_scene->waitForMessage(u"Paiement enregistré"_s));
        // After the success message, the payment sheet must close.
        QTRY_VERIFY(!m_file->paymentSheet());
    }

    // While a payment is on its way its sheet holds the file: the cancellation under it cannot be pressed. Once the
    // payment has landed the cancellation is free again and waits for its own answer.
    void paymentAndCancellationEachHaveTheirOwnBusyState()
    {
        openSheet();
        // The 400 ms delay keeps the payment in flight long enough for the disabled states to be
        // checked.
        ScriptedReply slow = paid();
        slow.delayMs = 400;
        m_scene->server().scriptNext("POST", paymentPath, slow);
        auto *save = m_file->findChild<QPushButton *>(u"savePaymentPushButton"_s);
        save->click();
        QVERIFY(m_scene->waitForRequests(paymentPath, 1));
        QVERIFY(!save->isEnabled());
        auto *cancel = m_file->findChild<QPushButton *>(u"cancelTransactionPushButton"_s);
        // While the payment is pending, the cancellation under the sheet is disabled as well as
        // the save button.
        QVERIFY(!cancel->isEnabled());
        QVERIFY(m_scene->waitForMessage(u"Paiement enregistré"_s));

        ScriptedReply cancelled = ScriptedReply::json(200, Json{{"message", "Transaction annulée"}});
        cancelled.delayMs = 200;
        // The cancellation is scripted before the button can be pressed; its 200 ms delay leaves
        // time to see it disabled.
        m_scene->server().scriptNext("PUT", cancelPath, cancelled);
        // The button is enabled again only after the payment's answer has been handled, so this is
        // polled.
        QTRY_VERIFY(cancel->isEnabled());
        cancel->click();
        ConfirmationDialog *dialog = nullptr;
        // The assignment inside the polling macro keeps the dialog found on the pass that
        // succeeds; the double parentheses mark it as intended.
        QTRY_VERIFY((dialog = ConfirmationDialog::current()));
        dialog->yesButton()->click();
        QTRY_VERIFY(!cancel->isEnabled());
        QVERIFY(m_scene->waitForRequests(cancelPath, 1, "PUT"));
        QVERIFY(m_scene->waitForMessage(u"Transaction annulée"_s));
        // Exactly one request each: the cancellation did not send the payment a second time.
        QCOMPARE(m_scene->countRequests(paymentPath), 1);
        QCOMPARE(m_scene->countRequests(cancelPath, "PUT"), 1);
    }

    // The payment answered after the file closed is still told, and the list still follows.
    void paymentAnsweredAfterTheFileClosed()
    {
        openSheet();
        ScriptedReply slow = paid();
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", paymentPath, slow);
        m_file->findChild<QPushButton *>(u"savePaymentPushButton"_s)->click();
        QVERIFY(m_scene->waitForRequests(paymentPath, 1));
        // The number of list loads so far; the answer must bring exactly one more, even though the
        // file is closed by then.
        const int loads = m_scene->countRequests(listPath);
        // The file is popped while the payment is still pending.
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        QVERIFY(m_scene->waitForMessage(u"Paiement enregistré"_s));
        QVERIFY(m_scene->waitForRequests(listPath, loads + 1));
    }

    void productsSectionAndMethodChoice()
    {
        QStringList discounts;
        // Every label starting with the discount prefix must be orange.
        for (QLabel *label : m_file->findChildren<QLabel *>()) {
            if (label->text().startsWith(u"Remise : "_s)) {
                discounts.append(label->text());
                QCOMPARE(testsupport::colourOf(label), colours::orange);
            }
        }
        // Only the 500.00 discount is shown; the second item's 0.00 brings no label.
        QCOMPARE(discounts, QStringList{u"Remise : 500.00 FCFA"_s});

        openSheet();
        auto *icon = m_file->findChild<QLabel *>(u"paymentMethodIcon"_s);
        QVERIFY(icon && icon->isVisible());
        QVERIFY(!icon->pixmap().isNull());
        auto *combo = m_file->findChild<QComboBox *>(u"paymentMethodComboBox"_s);
        // The method's icon is shown in its own label, and the combo's first entry carries none.
        QVERIFY(combo->itemIcon(0).isNull());
    }

private:
    void openSheet()
    {
        auto *pay = m_file->findChild<QPushButton *>(u"recordPaymentPushButton"_s);
        QVERIFY(pay);
        pay->click();
        // The sheet is created and shown asynchronously, so both are polled.
        QTRY_VERIFY(m_file->paymentSheet() && m_file->paymentSheet()->isVisible());
    }

    std::unique_ptr<testsupport::ScreenScene> m_scene;
    TransactionDetailsScreen *m_file = nullptr;
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it; the _data slot feeds its rows to the test of the same name.
QTEST_MAIN(TransactionFileTest)
#include "transaction_file_test.moc"
