// The purchase entry, driven through its widgets against the fake back-end: the lines the tiles and the typed
// quantities make, the amounts, the "Payée" switch, the body sent and what follows it.

#include "screen_fixture.h"
#include "typing.h"

#include "providers/product_provider.h"
#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/finance/add_purchase.h"
#include "views/product/add_product.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;

namespace {

// Every purchase is POSTed to this path, and the tests wait on it and count their requests by it.
const QString purchasePath = u"/api/transactions"_s;

// Gives the key's string value, or a marker text when the key is missing or holds a non-string, so
// a QCOMPARE against an amount such as "8000.0" fails with readable output instead of throwing
// from the JSON access.
QString textOf(const Json &body, const char *key)
{
    return body.contains(key) && body[key].is_string() ? QString::fromStdString(body[key].get<std::string>())
                                                       : u"<not a text>"_s;
}

} // namespace

// Each test gets a fresh scene from init, holding three products in the fake store and the
// purchase screen pushed on top, and cleanup drops the scene before the next test.
class PurchaseEntryTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The clock is pinned so that the transaction date in the sent body is fixed and can be
        // compared exactly.
        clock_source::setForTests([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
        m_scene = std::make_unique<testsupport::ScreenScene>();
        fakebackend::Store &store = m_scene->store();
        // Cost prices are stored as text: "1500.00" reads as 1500, "4000" as 4000, and the
        // unreadable "abc" on the third product counts 0 on a line.
        m_cloth = addProduct(store, "Tissu wax", "1500.00");
        m_thread = addProduct(store, "Fil & aiguilles", "4000");
        m_buttons = addProduct(store, "Boutons", "abc");
        m_screen = m_scene->push(new AddPurchaseScreen());
        // The tiles appear only once the screen has loaded the products, so every test starts
        // after all three rows are in the grid.
        QTRY_VERIFY(grid() && grid()->model()->rowCount() == 3);
    }

    void cleanup()
    {
        // The scene goes first, while the pinned clock is still set, and then the clock source is
        // cleared back to its default.
        m_scene.reset();
        clock_source::setForTests({});
    }

    // The scripted purchase: two taps on one product, "1/2" typed on another, "T. à Payé" lowered.
    void scriptedPurchaseSendsItsBody()
    {
        // Two taps on one tile make a single line with quantity 2, and one tap on the other makes
        // a second line, so there are two lines in all.
        tap(u"Tissu wax"_s);
        tap(u"Tissu wax"_s);
        tap(u"Fil & aiguilles"_s);
        QCOMPARE(lineCount(), 2);
        QCOMPARE(quantityField(m_cloth)->text(), u"2"_s);
        // 2 × 1500 = 3000 and 0.5 × 4000 = 2000, so the total is 5000, and "T. à Payé" follows it
        // until it is typed over.
        retype(quantityField(m_thread), u"1/2"_s);
        QCOMPARE(lineTotal(m_thread), u"Prix total : 2000.0 FCFA"_s);
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"5000.0"_s);
        QCOMPARE(field(u"toPayLineEdit"_s)->text(), u"5000.0"_s);
        // Lowering the amount to pay to 4000 is what yields the discount of 1000 in the expected
        // body (5000 − 4000).
        retype(field(u"toPayLineEdit"_s), u"4000"_s);

        save();
        QVERIFY(m_scene->waitForRequests(purchasePath, 1, "POST"));
        const fakebackend::RecordedRequest sent = m_scene->requestsTo(purchasePath, "POST").constFirst();
        const Json expected = {{"related_type", nullptr},
                               {"related_id", "0"},
                               {"type", "expense"},
                               {"category", "purchase"},
                               {"amount", "5000.0"},
                               {"discount", "1000.0"},
                               {"paid_amount", "4000.0"},
                               {"payment_method", "Espèce"},
                               {"transaction_date", "15/03/2024"},
                               {"items",
                                {{{"product_id", m_cloth}, {"quantity", 2}, {"unit_price", 1500.0}},
                                 {{"product_id", m_thread}, {"quantity", 0.5}, {"unit_price", 4000.0}}}},
                               {"notes", nullptr}};
        // The whole body is compared as parsed JSON, and its dump is printed when it differs.
        const Json body = Json::parse(sent.body.toStdString());
        QVERIFY2(body == expected, body.dump().c_str());
        // A counted quantity goes as a whole number, a typed one as a real number.
        QVERIFY(sent.body.contains(R"("quantity":2,)"));
        // The raw text is checked because the parsed comparison above is about values; the
        // trailing comma anchors each match to the complete number.
        QVERIFY(sent.body.contains(R"("quantity":0.5,)"));

        // A single message in green on black is how the successful save is shown.
        QTRY_COMPARE(m_scene->messages().size(), 1);
        const testsupport::ShownMessage shown = m_scene->messages().constFirst();
        QCOMPARE(shown.textColour, colours::green);
        QCOMPARE(shown.backgroundColour, colours::black);
        // Ready for the next purchase; the transaction list is asked for again.
        QTRY_COMPARE(lineCount(), 0);
        // After success the screen is reset: the empty-lines label shows, the total reads "0.0",
        // the amount to pay is blank, the switch is back on and the save button is visible again.
        QVERIFY(m_screen->findChild<QLabel *>(u"noLineLabel"_s)->isVisible());
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"0.0"_s);
        QCOMPARE(field(u"toPayLineEdit"_s)->text(), QString());
        QVERIFY(paidSwitch()->isChecked());
        QVERIFY(m_screen->findChild<QPushButton *>(u"savePurchasePushButton"_s)->isVisible());
        QVERIFY(m_scene->waitForRequests(u"/api/transactions/1"_s, 1, "GET"));
    }

    // Each row types into the quantity of a line already tapped twice (2 × 4000 = 8000) and gives
    // the quantity the line then holds, plus its total label.
    void typedQuantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quantity"); // as the line holds it
        QTest::addColumn<QString>("expectedTotal");
        // "1/2" is read as a fraction: 0.5 × 4000 = 2000.
        QTest::newRow("a fraction") << u"1/2"_s << u"0.5"_s << u"Prix total : 2000.0 FCFA"_s;
        QTest::newRow("a decimal") << u"1.5"_s << u"1.5"_s << u"Prix total : 6000.0 FCFA"_s;
        // A typed whole number is held as a real ("3.0"), whereas a tapped count is held as an
        // integer ("2").
        QTest::newRow("a whole number typed") << u"3"_s << u"3.0"_s << u"Prix total : 12000.0 FCFA"_s;
        // Division by zero, three parts, letters and an emptied field all fall back to 1.0, giving
        // 4000.
        QTest::newRow("division by zero") << u"3/0"_s << u"1.0"_s << u"Prix total : 4000.0 FCFA"_s;
        QTest::newRow("three parts") << u"1/2/3"_s << u"1.0"_s << u"Prix total : 4000.0 FCFA"_s;
        QTest::newRow("letters") << u"abc"_s << u"1.0"_s << u"Prix total : 4000.0 FCFA"_s;
        QTest::newRow("emptied") << QString() << u"1.0"_s << u"Prix total : 4000.0 FCFA"_s;
        // Zero and negative values are refused, so the previous count of 2 stays and the total
        // stays 8000.
        QTest::newRow("zero leaves it") << u"0"_s << u"2"_s << u"Prix total : 8000.0 FCFA"_s;
        QTest::newRow("negative leaves it") << u"-2"_s << u"2"_s << u"Prix total : 8000.0 FCFA"_s;
    }

    void typedQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quantity);
        QFETCH(QString, expectedTotal);
        tap(u"Fil & aiguilles"_s);
        tap(u"Fil & aiguilles"_s);
        retype(quantityField(m_thread), typed);
        // The quantity is read from the screen's line model, not from the widget, since the widget
        // keeps the raw typed text.
        QCOMPARE(m_screen->lines().find(m_thread)->quantity.text(), quantity);
        QCOMPARE(lineTotal(m_thread), expectedTotal);
        // The field keeps what the user typed: the screen writes into it only for taps and removals.
        QCOMPARE(quantityField(m_thread)->text(), typed);
        // A tap afterwards counts on from the typed quantity.
        tap(u"Fil & aiguilles"_s);
        // After the tap the field is rewritten from the model, so field and line agree again.
        QCOMPARE(quantityField(m_thread)->text(), m_screen->lines().find(m_thread)->quantity.text());
    }

    // The single line is 2 × 4000 = 8000, so "amount" is always 8000 and the discount is the total
    // minus the paid amount, never below 0.
    void paidAmountAndDiscount_data()
    {
        QTest::addColumn<QString>("toPay"); // typed into "T. à Payé"; "=" leaves it at the total
        QTest::addColumn<bool>("switchOff");
        QTest::addColumn<bool>("changeAfter"); // a tap on a line after the switch and the amount
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        // The line is 2 × 4000.
        QTest::newRow("paid in full") << u"="_s << false << false << u"0.0"_s << u"8000.0"_s;
        QTest::newRow("lowered") << u"6000"_s << false << false << u"2000.0"_s << u"6000.0"_s;
        // Paying 9000 on 8000 leaves a discount of 0 rather than −1000.
        QTest::newRow("raised above the total") << u"9000"_s << false << false << u"0.0"_s << u"9000.0"_s;
        // An empty or unreadable amount counts as 0 paid, so the whole 8000 becomes discount.
        QTest::newRow("emptied") << QString() << false << false << u"8000.0"_s << u"0.0"_s;
        QTest::newRow("unreadable") << u"6 000"_s << false << false << u"8000.0"_s << u"0.0"_s;
        // With the switch off nothing is paid; an amount typed afterwards still sets the discount
        // (8000 − 5000 = 3000) while paid stays 0.
        QTest::newRow("unpaid") << u"="_s << true << false << u"0.0"_s << u"0.0"_s;
        QTest::newRow("unpaid, then a new line") << u"="_s << true << true << u"0.0"_s << u"0.0"_s;
        QTest::newRow("unpaid, then an amount typed") << u"5000"_s << true << false << u"3000.0"_s << u"0.0"_s;
    }

    void paidAmountAndDiscount()
    {
        QFETCH(QString, toPay);
        QFETCH(bool, switchOff);
        QFETCH(bool, changeAfter);
        QFETCH(QString, discount);
        QFETCH(QString, paid);
        tap(u"Fil & aiguilles"_s);
        tap(u"Fil & aiguilles"_s);
        // The switch is turned off before any amount is typed, which is the order the "unpaid,
        // then an amount typed" row depends on.
        if (switchOff)
            paidSwitch()->click();
        if (toPay != u"="_s)
            retype(field(u"toPayLineEdit"_s), toPay);
        if (changeAfter) {
            tap(u"Boutons"_s); // an unreadable cost price counts 0
            QCOMPARE(lineTotal(m_buttons), u"Prix total : 0.0 FCFA"_s);
        }
        save();
        QVERIFY(m_scene->waitForRequests(purchasePath, 1, "POST"));
        const Json body = Json::parse(m_scene->requestsTo(purchasePath, "POST").constFirst().body.toStdString());
        // The extra "Boutons" line adds 0, so the amount stays 8000 in every row.
        QCOMPARE(textOf(body, "amount"), u"8000.0"_s);
        QCOMPARE(textOf(body, "discount"), discount);
        QCOMPARE(textOf(body, "paid_amount"), paid);
        // Waits for the reply before returning, so the message lands in this test's scene.
        awaitOutcome();
    }

    // The switch turned off and on again pays what "T. à Payé" says.
    void switchOnAgainPaysTheAmountToPay()
    {
        // One line at 1500, with 1000 to pay, should give a discount of 500 once the switch has
        // been turned off and on again.
        tap(u"Tissu wax"_s);
        retype(field(u"toPayLineEdit"_s), u"1000"_s);
        paidSwitch()->click();
        paidSwitch()->click();
        save();
        QVERIFY(m_scene->waitForRequests(purchasePath, 1, "POST"));
        const Json body = Json::parse(m_scene->requestsTo(purchasePath, "POST").constFirst().body.toStdString());
        QCOMPARE(textOf(body, "paid_amount"), u"1000.0"_s);
        QCOMPARE(textOf(body, "discount"), u"500.0"_s);
        awaitOutcome();
    }

    // With no lines, saving shows a white warning, sends nothing and never enters the saving
    // state.
    void emptyPurchaseSendsNothing()
    {
        save();
        QVERIFY(m_scene->waitForMessage(u"Veuillez ajouter des produits à l'achat."_s));
        QCOMPARE(m_scene->messages().constLast().text, u"Veuillez ajouter des produits à l'achat."_s);
        QCOMPARE(m_scene->messages().constLast().textColour, colours::white);
        // The pause gives any stray request time to reach the fake server before they are counted.
        QTest::qWait(100);
        QCOMPARE(m_scene->countRequests(purchasePath, "POST"), 0);
        QVERIFY(!m_screen->isSaving());
    }

    // The delete button takes one off the line, and the line away at 1; the search filters the tiles.
    void removeAndSearch()
    {
        tap(u"Tissu wax"_s);
        tap(u"Tissu wax"_s);
        tap(u"Fil & aiguilles"_s);
        // A line's remove button is looked up inside the line's own widget, named after the
        // product id.
        auto removeButton = [this](int id) {
            return m_screen->findChild<QWidget *>(u"purchaseLine%1"_s.arg(id))
                ->findChild<QToolButton *>(u"removeLineToolButton"_s);
        };
        removeButton(m_cloth)->click();
        QCOMPARE(quantityField(m_cloth)->text(), u"1"_s);
        // One cloth at 1500 plus the thread line at 4000 makes 5500.
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"5500.0"_s);
        removeButton(m_cloth)->click();
        QCOMPARE(lineCount(), 1);
        // At quantity 1 the remove button drops the line and its widget altogether.
        QVERIFY(!m_screen->findChild<QWidget *>(u"purchaseLine%1"_s.arg(m_cloth)));
        removeButton(m_thread)->click();
        QCOMPARE(lineCount(), 0);
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"0.0"_s);
        QVERIFY(m_screen->findChild<QLabel *>(u"noLineLabel"_s)->isVisible());

        auto *search = m_screen->findChild<QToolButton *>(u"searchToolButton"_s);
        search->click();
        QLineEdit *query = field(u"searchLineEdit"_s);
        QVERIFY(query->isVisible());
        // "FIL" matches "Fil & aiguilles", so the search ignores case.
        testsupport::typeText(query, u"FIL"_s);
        QCOMPARE(grid()->model()->rowCount(), 1);
        QCOMPARE(grid()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), u"Fil & aiguilles"_s);
        // The typed text is appended, giving "FILx", which matches no tile, so the no-product
        // label shows.
        testsupport::typeText(query, u"x"_s);
        QTRY_VERIFY(m_screen->findChild<QLabel *>(u"noProductLabel"_s)->isVisible());
        // While the search is open, its toggle button carries the closing name.
        QCOMPARE(search->accessibleName(), u"Fermer la recherche"_s);
        search->click();
        QVERIFY(!query->isVisible());
        // Closing the search hides the field and brings back all three tiles.
        QCOMPARE(grid()->model()->rowCount(), 3);
    }

    // A tile fills its cell of the grid, where its disc and frame are painted (an icon view sizes an item to its
    // hint, which for a bare name is one line of text).
    void tilesFillTheirCells()
    {
        QListView *view = grid();
        // The grid size is set after layout, so the test waits for it before comparing against
        // each item's rectangle.
        QTRY_VERIFY(view->gridSize().isValid());
        QVERIFY(view->gridSize().height() > 60);
        for (int row = 0; row < view->model()->rowCount(); ++row)
            QCOMPARE(view->visualRect(view->model()->index(row, 0)).size(), view->gridSize());
    }

    void productButtonOpensTheProductEntry()
    {
        // The add-product button navigates to the product entry screen.
        m_screen->findChild<QPushButton *>(u"addProductPushButton"_s)->click();
        QTRY_VERIFY(qobject_cast<AddProduitServiceScreen *>(m_scene->navigator()->currentPage()));
    }

    // A price typed on a line counts from then on; letters count 0.
    void typedPrice()
    {
        tap(u"Tissu wax"_s);
        tap(u"Tissu wax"_s);
        QLineEdit *price = m_screen->findChild<QWidget *>(u"purchaseLine%1"_s.arg(m_cloth))
                               ->findChild<QLineEdit *>(u"unitPriceLineEdit"_s);
        QCOMPARE(price->text(), u"1500.0"_s);
        retype(price, u"1250.5"_s);
        // 2 × 1250.5 = 2501.0, and the purchase total follows the line.
        QCOMPARE(lineTotal(m_cloth), u"Prix total : 2501.0 FCFA"_s);
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"2501.0"_s);
        retype(price, u"abc"_s);
        // An unreadable price counts 0, so the only line, and with it the total, drops to 0.
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"0.0"_s);
    }

    // While the purchase is sent, a second press sends nothing; a refusal keeps the lines.
    void sentOnceAndRefusalKeepsTheLines()
    {
        tap(u"Tissu wax"_s);
        ScriptedReply refused = ScriptedReply::json(400, Json{{"message", "Produit inconnu"}});
        // The delay keeps the request in flight long enough for the second press to land while the
        // screen is saving.
        refused.delayMs = 300;
        m_scene->server().scriptNext("POST", purchasePath, refused);
        save();
        QTRY_VERIFY(m_screen->isSaving());
        QVERIFY(!m_screen->findChild<QPushButton *>(u"savePurchasePushButton"_s)->isVisible());
        // The button is hidden while saving, so its click slot is invoked through the meta-object
        // to press it anyway; only one POST is recorded.
        QMetaObject::invokeMethod(m_screen->findChild<QPushButton *>(u"savePurchasePushButton"_s), "click");
        QVERIFY(m_scene->waitForMessage(u"Produit inconnu"_s));
        // The server's refusal text is shown in red, and the line and its total of 1500 are kept.
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::red);
        QCOMPARE(m_scene->countRequests(purchasePath, "POST"), 1);
        QCOMPARE(lineCount(), 1);
        QCOMPARE(field(u"totalLineEdit"_s)->text(), u"1500.0"_s);
        QVERIFY(!m_screen->isSaving());
    }

    // Leaving while the purchase is sent: its outcome is still told and the list reloaded, and nothing breaks.
    void closedWhileSaving()
    {
        tap(u"Tissu wax"_s);
        // A delayed success lets the screen be popped while the POST is still pending.
        ScriptedReply slow
            = ScriptedReply::json(200, Json{{"message", "Achat enregistré"}, {"transaction", {{"id", 9}}}});
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", purchasePath, slow);
        save();
        QVERIFY(m_scene->waitForRequests(purchasePath, 1, "POST"));
        // The page is popped after the request reaches the server but before the delayed reply
        // arrives.
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        QVERIFY(m_scene->waitForMessage(u"Achat enregistré"_s));
        QVERIFY(m_scene->waitForRequests(u"/api/transactions/1"_s, 1, "GET"));
    }

private:
    // Inserts a product row into the fake store with the given name and cost price as text, and
    // returns the id the store assigned.
    static int addProduct(fakebackend::Store &store, const char *name, const char *costPrice)
    {
        Json row = {{"atelier_id", 1},       {"name", name},           {"type", "product"},
                    {"unit", "pièce"},       {"stock_quantity", "10"}, {"cost_price", costPrice},
                    {"category_id", nullptr}};
        return int(store.insert(fakebackend::Table::Products, std::move(row))["id"].get<qint64>());
    }

    // The tile grid, found by object name inside the screen.
    QListView *grid() const { return m_screen->findChild<QListView *>(u"productsListView"_s); }
    QLineEdit *field(const QString &name) const { return m_screen->findChild<QLineEdit *>(name); }
    QCheckBox *paidSwitch() const { return m_screen->findChild<QCheckBox *>(u"paidCheckBox"_s); }
    // The number of lines comes from the screen's line model, not from the line widgets.
    int lineCount() const { return int(m_screen->lines().lines().size()); }

    // The quantity field lives in the widget named "purchaseLine" followed by the product id.
    QLineEdit *quantityField(int id) const
    {
        return m_screen->findChild<QWidget *>(u"purchaseLine%1"_s.arg(id))
            ->findChild<QLineEdit *>(u"quantityLineEdit"_s);
    }

    QString lineTotal(int id) const
    {
        return m_screen->findChild<QWidget *>(u"purchaseLine%1"_s.arg(id))
            ->findChild<QLabel *>(u"lineTotalLabel"_s)
            ->text();
    }

    // Finds a tile by its accessible text, scrolls it into view so that its rectangle lies inside
    // the viewport, then clicks its centre; an unknown name fails the test.
    void tap(const QString &name)
    {
        QListView *view = grid();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (index.data(Qt::AccessibleTextRole).toString() == name) {
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
        QFAIL("no such tile");
    }

    // Replaces the field's text as a user pasting it would, in one edit (typed key by key, "-2" would first be
    // "-", which reads as 1).
    static void retype(QLineEdit *edit, const QString &text)
    {
        // Focusing and selecting everything first means the insert replaces the whole text in one
        // edit, and a Backspace on the selection empties the field.
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            edit->insert(text);
    }

    // Clicks the save button the same way a user would, through its click slot.
    void save() { m_screen->findChild<QPushButton *>(u"savePurchasePushButton"_s)->click(); }

    // The reply of a purchase sent is told in the window it was sent from, not in the next test's.
    void awaitOutcome() const { QTRY_VERIFY(!m_scene->messages().isEmpty()); }

    std::unique_ptr<testsupport::ScreenScene> m_scene;
    // The screen pushed in init, used by every helper to look up its widgets.
    AddPurchaseScreen *m_screen = nullptr;
    // Store ids of the three products, used to find each line's widget and to build the expected
    // items.
    int m_cloth = 0;
    int m_thread = 0;
    int m_buttons = 0;
};

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(PurchaseEntryTest)
#include "purchase_entry_test.moc"
