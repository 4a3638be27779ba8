// The customer list and the order list, in their list and picker roles, driven through their widgets against the
// fake back-end: search, status chips, what the cards show, picking, opening, the three branches and reloading.

#include "order_test_helpers.h"
#include "screen_fixture.h"
#include "typing.h"

#include "fake_backend.h"
#include "providers/customer_provider.h"
#include "providers/order_provider.h"
#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/commande/commandes.h"
#include "views/commande/order_card_delegate.h"
#include "views/commande/order_list_model.h"
#include "views/commande/status_filter_bar.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/customer_card_delegate.h"
#include "views/customer/customer_infos_screen.h"
#include "views/customer/customer_list_model.h"
#include "views/customer/customers_screen.h"
#include "views/employee/employees_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/refresh_area.h"
#include "views/widgets/search_field.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

// Registers std::optional<QString> as a metatype so data columns can carry an optional text, which
// customerCardShowsItsFigures and latenessBand need to tell a missing value from an empty one.
// Without it, addColumn and QFETCH on that type would not compile.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The fake server counts requests by path. Every check of a request count below compares against
// one of these two paths.
const QString customersPath = u"/api/customers/1"_s;
const QString ordersPath = u"/api/orders/1"_s;

// Turns an absent value into a JSON null and a present one into a JSON string, so the field is
// written as an explicit null rather than left out. For example, text(std::nullopt) gives null,
// and text(u"+228 90 11 22 33") gives that string.
Json text(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

using testsupport::clickRow;
using testsupport::rowNamed;
using testsupport::rowTexts;

// Reads the display text of every row the list's model now holds, which is only the rows that pass
// the filter. The names are sorted so the comparison does not depend on the order the model keeps.
// The expected lists in the data rows are therefore written in sorted order.
QStringList shownNames(const QListView *view)
{
    QStringList names;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data(Qt::DisplayRole).toString());
    names.sort();
    return names;
}

// Sends one upward wheel notch (an angle delta of +120, the toolkit's standard step) at the middle
// of the viewport. sendEvent delivers it at once rather than posting it, so the pull distance can
// be read on the very next line.
void wheelUp(QWidget *viewport)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

} // namespace

// Drives the customer and order screens through the navigator of a ScreenScene. The scene's fake
// server store is filled by the private helpers at the bottom before a screen is pushed.
class ListsTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Every test function, and every data row of it, builds a scene of its own in init. Checks
    // that a path was requested exactly once rely on no earlier fetch reaching the new server.
    void init()
    {
        testsupport::ScreenScene::Options options;
        options.messageTime = std::chrono::seconds(4);
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
    }

    // The scene is released first, then the clock override that latenessBand installs is cleared,
    // so later rows do not see its fixed day.
    void cleanup()
    {
        m_scene.reset();
        clock_source::setForTests({});
    }

    // ---- The customer list ----

    void customerSearchFiltersAsTyped_data()
    {
        // The names column holds the expected customers in sorted order, to match shownNames. An
        // empty emptyText means the list itself stays shown.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("emptyText");
        QTest::addColumn<bool>("prepared"); // the keys folded ahead, on a worker thread, as the frame has them
        // Each case runs twice, once without and once with prepared keys. The ", keys prepared"
        // suffix keeps the two row names distinct, as QTest requires.
        for (const bool prepared : {false, true}) {
            // newRow returns a reference; the lambda hands back its address so every row line can
            // write *row(...) << ... with the suffix already applied. Worked example from the
            // rows: "COUTURE" finds "Couture Plus" by its name and "Akossiwa Mensah" by the
            // company "ATELIER COUTURE". "90 1" finds only "+228 90 11 22 33", since "+228 901 22
            // 33" has no blank after 90.
            const auto row = [prepared](const char *name) {
                // More worked rows: "H" is the last letter of "Mensah" and appears in no other
                // name or company. "x" only appears in "Boutique Wax & Co". "1" is in the two
                // phones that hold one, while Kofi has no phone. The unaccented "Elodie" finds
                // nobody, and the empty view quotes the lowered query.
                return &QTest::newRow(qPrintable(QString::fromUtf8(name) + (prepared ? u", keys prepared"_s : u""_s)));
            };
            *row("name or company, any case")
                << u"COUTURE"_s << QStringList{u"Akossiwa Mensah"_s, u"Couture Plus"_s} << QString() << prepared;
            *row("phone, blank included") << u"90 1"_s << QStringList{u"Couture Plus"_s} << QString() << prepared;
            *row("accented capital") << u"ÉLODIE"_s << QStringList{u"Élodie Agbeko"_s} << QString() << prepared;
            *row("signs as typed") << u"wax &"_s << QStringList{u"Élodie Agbeko"_s} << QString() << prepared;
            *row("accents must match") << u"Elodie"_s << QStringList() << u"Aucun résultat pour \"elodie\""_s
                                       << prepared;
            *row("one letter, the last of a name")
                << u"H"_s << QStringList{u"Akossiwa Mensah"_s} << QString() << prepared;
            *row("one letter, in a company only") << u"x"_s << QStringList{u"Élodie Agbeko"_s} << QString() << prepared;
            *row("one letter, nobody") << u"z"_s << QStringList() << u"Aucun résultat pour \"z\""_s << prepared;
            *row("one digit, in phones only")
                << u"1"_s << QStringList{u"Akossiwa Mensah"_s, u"Couture Plus"_s} << QString() << prepared;
            *row("one accented letter") << u"É"_s << QStringList{u"Élodie Agbeko"_s} << QString() << prepared;
            *row("one sign") << u"&"_s << QStringList{u"Élodie Agbeko"_s} << QString() << prepared;
            // "<" is looked for like the blanks that every name holds, and found in none.
            *row("one sign, nobody") << u"<"_s << QStringList() << u"Aucun résultat pour \"<\""_s << prepared;
            *row("nobody") << u"COUTURIER"_s << QStringList() << u"Aucun résultat pour \"couturier\""_s << prepared;
        }
    }

    // Each row types its query into the search field, checks the names shown and the screen shown,
    // then clears the field with the clear action.
    void customerSearchFiltersAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, emptyText);
        QFETCH(bool, prepared);
        // When prepared, the provider's data is waited for and its keys are folded before the
        // screen exists. The screen then finds the keys already done, as it would when the frame
        // prepared them.
        addSearchedCustomers();
        if (prepared) {
            QTRY_VERIFY(customerProvider().state().hasData());
            CustomerListModel::prepareKeys(customerProvider().state().value());
        }

        auto [screen, view] = showCustomers();
        QVERIFY(view);
        // With nothing typed, all four customers from addSearchedCustomers are shown.
        QCOMPARE(view->model()->rowCount(), 4);
        auto *search = screen->findChild<SearchField *>(u"searchLineEdit"_s);
        QVERIFY(search);
        QCOMPARE(search->accessibleName(), u"Rechercher par nom ou téléphone..."_s);
        // An empty field keeps its clear action hidden.
        QVERIFY(!search->clearAction()->isVisible());

        search->setFocus();
        testsupport::typeText(search, typed);
        QCOMPARE(search->text(), typed);
        // The screen keeps the query lowered. For example, typing "COUTURE" leaves query() as
        // "couture", and the empty-view texts quote that lowered form.
        QCOMPARE(screen->query(), typed.toLower());
        QCOMPARE(shownNames(view), names);
        QVERIFY(search->clearAction()->isVisible());
        auto *shown = screen->findChild<QStackedWidget *>(u"customersStackedWidget"_s);
        QVERIFY(shown);
        // An expected empty text means nobody matched, so the stack must show an EmptyView with
        // that text. Otherwise the stack must show the refresh area holding the list.
        if (emptyText.isEmpty()) {
            QCOMPARE(shown->currentWidget()->objectName(), u"customersRefreshArea"_s);
        } else {
            auto *empty = qobject_cast<EmptyView *>(shown->currentWidget());
            QVERIFY(empty);
            QCOMPARE(empty->text(), emptyText);
        }

        // The clear button empties the field and brings everybody back; the server was asked once only.
        search->clearAction()->trigger();
        // Triggering the action empties both the field and the screen's query in the same turn,
        // with no waiting.
        QCOMPARE(search->text(), QString());
        QCOMPARE(screen->query(), QString());
        QCOMPARE(view->model()->rowCount(), 4);
        QVERIFY(!search->clearAction()->isVisible());
        // Filtering never asks the server: the only request is the one made when the list first
        // loaded.
        QCOMPARE(m_scene->countRequests(customersPath), 1);
    }

    // Every key filters from the text as it now stands: a letter taken back, or a text that does not go on from the
    // previous one, brings back the customers it matches.
    void customerSearchFollowsEveryKey()
    {
        addSearchedCustomers();
        auto [screen, view] = showCustomers();
        QVERIFY(view);
        auto *search = screen->findChild<SearchField *>(u"searchLineEdit"_s);
        QVERIFY(search);
        search->setFocus();

        // "Coutures" matches nobody. Backspace then leaves "Couture", and both earlier matches
        // come back, so filtering starts again from the whole list rather than from the previous
        // results.
        testsupport::typeText(search, u"Coutures"_s);
        QCOMPARE(shownNames(view), QStringList());
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(shownNames(view), (QStringList{u"Akossiwa Mensah"_s, u"Couture Plus"_s}));
        // A name's end, then a phone's part, each typed over the whole field.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(search, u"ofi"_s);
        QCOMPARE(shownNames(view), QStringList{u"Kofi"_s});
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        // "22 3" lies in both "+228 90 11 22 33" and "+228 901 22 33", so both customers return
        // even though the query changed entirely.
        testsupport::typeText(search, u"22 3"_s);
        QCOMPARE(shownNames(view), (QStringList{u"Akossiwa Mensah"_s, u"Couture Plus"_s}));
        // Three backspaces take "22 3" down to "2". Typing "8 99" after it gives "28 99", which
        // only "+228 99 00 00 00" holds.
        for (int key = 0; key < 3; ++key)
            QTest::keyClick(search, Qt::Key_Backspace);
        testsupport::typeText(search, u"8 99"_s);
        QCOMPARE(search->text(), u"28 99"_s);
        QCOMPARE(shownNames(view), QStringList{u"Élodie Agbeko"_s});
    }

    // The search field's clear cross shows only while the query is not empty: not on a freshly opened list, not
    // while the list reloads, and no more once it has emptied the field.
    void searchClearCrossFollowsTheQuery_data()
    {
        // The same checks run on the customer screen and on the employee screen, both of which
        // carry a SearchField.
        QTest::addColumn<bool>("employees");
        QTest::newRow("customers") << false;
        QTest::newRow("employees") << true;
    }

    void searchClearCrossFollowsTheQuery()
    {
        QFETCH(bool, employees);
        // One customer is added so the customer screen reaches its data branch with a row rather
        // than an empty view.
        addCustomer(u"Awa"_s, std::nullopt, std::nullopt);
        // Both screens are cast to QWidget so the conditional has one type; the navigator takes
        // ownership through push.
        QWidget *screen = employees ? static_cast<QWidget *>(new EmployeesScreen(u"Employés"_s))
                                    : static_cast<QWidget *>(new CustomersScreen(u"Clients"_s));
        m_scene->navigator()->push(screen);
        auto *search = screen->findChild<SearchField *>();
        QVERIFY(search);
        // The cross is found by object name and must be the very button that clearButton()
        // returns.
        QToolButton *cross = search->findChild<QToolButton *>(u"clearSearchToolButton"_s);
        QVERIFY(cross);
        QCOMPARE(cross, search->clearButton());
        // Waits for the pushed screen to be shown, so the hidden cross is checked on a field that
        // is itself visible.
        QTRY_VERIFY(search->isVisible());
        QVERIFY(!cross->isVisible());
        QVERIFY(waitForList(screen, employees ? u"employeesListView"_s : u"customersListView"_s));
        QVERIFY(!cross->isVisible());

        // While the list reloads.
        auto *area = screen->findChild<AsyncValueView *>();
        // The refresh button sends the area back to Loading and then to Data; the cross must stay
        // hidden through both branches.
        QTest::mouseClick(screen->findChild<QToolButton *>(u"refreshToolButton"_s), Qt::LeftButton);
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Loading);
        QVERIFY(!cross->isVisible());
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);
        QVERIFY(!cross->isVisible());

        // Named and pressed as a button by assistive technologies, and invisible to them while hidden; never in the
        // Tab order. Its room at the end of the field is kept: showing it lays no text out again.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(cross);
        // An action interface on the cross is what lets assistive tools press it; while hidden,
        // its state must read invisible.
        QVERIFY(face && face->actionInterface());
        QVERIFY(face->state().invisible);
        QCOMPARE(cross->focusPolicy(), Qt::NoFocus);
        // The margins are taken while the cross is hidden. Comparing them after typing shows that
        // showing the cross changes no text layout.
        const QMargins margins = search->textMargins();
        search->setFocus();
        testsupport::typeText(search, u"aw"_s);
        QVERIFY(cross->isVisible());
        QVERIFY(!face->state().invisible);
        QCOMPARE(face->text(QAccessible::Name), u"Effacer"_s);
        QCOMPARE(search->textMargins(), margins);
        // The cross must lie inside the field's own rectangle, in the room the margins already
        // keep.
        QVERIFY(search->rect().contains(cross->geometry()));
        QTest::mouseClick(cross, Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QVERIFY(!cross->isVisible());
        // The click leaves focus in the field, since the cross has NoFocus and cannot take it.
        QVERIFY(search->hasFocus());

        testsupport::typeText(search, u"a"_s);
        // The same clearing is reached through the accessible press action, as an assistive tool
        // would do it. Afterwards the field is empty and the cross is reported invisible again.
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(search->text(), QString());
        QVERIFY(face->state().invisible);
    }

    // No customer is added, so the load ends in the Data branch with an empty list. The screen
    // then shows the EmptyView with its own text instead of the list.
    void customerListWithNobody()
    {
        auto *screen = new CustomersScreen(u"Clients"_s);
        m_scene->navigator()->push(screen);
        auto *area = screen->findChild<AsyncValueView *>();
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);
        auto *empty = screen->findChild<EmptyView *>();
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), u"Aucun client enregistré"_s);
        // The empty view has no pull-to-refresh.
        QVERIFY(!screen->findChild<RefreshArea *>()->isVisible());
    }

    // Each row builds one customer, optional measurement profiles, and orders each holding one
    // sale with the listed paid amount. The row then states the accessible text of the card and
    // its letter.
    void customerCardShowsItsFigures_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("phone");
        // Each profile is a MeasurementProfiles row tied to the customer; the card counts them.
        QTest::addColumn<int>("profiles");
        QTest::addColumn<QStringList>("paidAmounts"); // one transaction each; "absent" for none
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("shown");
        const std::optional<QString> none;
        // A lower-case name still gives an upper-case letter, "awa" → "A". One profile is written
        // in the singular, and no phone means no phone part.
        QTest::newRow("one profile") << std::optional(u"awa Kpodar"_s) << none << 1 << QStringList() << u"A"_s
                                     << u"awa Kpodar, 1 profil"_s;
        // Two profiles are written in the plural, and the phone comes after the profile count.
        QTest::newRow("two profiles") << std::optional(u"Awa"_s) << std::optional(u"+228 90 00 00 01"_s) << 2
                                      << QStringList() << u"A"_s << u"Awa, 2 profils, +228 90 00 00 01"_s;
        // Worked example: 1500.75 + 250 = 1750.75, which is shown rounded as 1751 FCFA. The sale
        // with no paid amount still counts, making 3 transactions.
        QTest::newRow("paid amounts summed and rounded")
            << std::optional(u"Yao"_s) << none << 0 << QStringList{u"1500.75"_s, u"absent"_s, u"250"_s} << u"Y"_s
            << u"Yao, 3 transactions, 1751 FCFA"_s;
        // Two sales that sum to zero are still counted as transactions, but no amount is shown.
        QTest::newRow("nothing paid") << std::optional(u"Yao"_s) << none << 0 << QStringList{u"0.00"_s, u"0"_s}
                                      << u"Y"_s << u"Yao, 2 transactions"_s;
        // 1000.50 rounds up to 1001, so a half goes up.
        QTest::newRow("half rounds up") << std::optional(u"Yao"_s) << none << 0 << QStringList{u"1000.50"_s} << u"Y"_s
                                        << u"Yao, 1 transaction, 1001 FCFA"_s;
        // A missing name gives the letter "?" and the text "-".
        QTest::newRow("no name") << none << none << 0 << QStringList() << u"?"_s << u"-"_s;
        // An empty name also gives "?", but the text stays empty rather than becoming "-".
        QTest::newRow("empty name") << std::optional(QString()) << none << 0 << QStringList() << u"?"_s << QString();
    }

    void customerCardShowsItsFigures()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, phone);
        QFETCH(int, profiles);
        QFETCH(QStringList, paidAmounts);
        QFETCH(QString, letter);
        QFETCH(QString, shown);
        // The customer has no company, so only the name, profiles, phone and transactions reach
        // the card.
        const qint64 customerId = addCustomer(name, phone, std::nullopt);
        for (int p = 0; p < profiles; ++p)
            store().insert(Table::MeasurementProfiles,
                           Json{{"customer_id", customerId}, {"name", "Profil"}, {"relation", "self"}});
        // Each paid amount gets an order of its own with one sale. "absent" becomes a null
        // paid_amount, which is still a sale.
        for (const QString &paid : std::as_const(paidAmounts)) {
            const qint64 orderId = addOrder(customerId, {{"status", "registered"}});
            addSale(orderId, paid == u"absent"_s ? std::nullopt : std::optional(paid), u"partially_paid"_s);
        }

        auto [screen, view] = showCustomers();
        QVERIFY(view);
        QCOMPARE(rowTexts(view), QStringList{shown});
        QCOMPARE(screen->model()->cardAt(0).letter, letter);
        // The card's profile list is empty exactly when no profile row was inserted.
        QCOMPARE(screen->model()->cardAt(0).profiles.isEmpty(), profiles == 0);
        // Painting every part of the card goes through without a fault.
        QVERIFY(!view->viewport()->grab().isNull());
    }

    // Through keys, a wider window and a reload that puts other customers in the same rows, the list shows what a
    // fresh paint shows, each row as tall as its card.
    void customerListShowsWhatItPaints()
    {
        // The four search customers give cards of different heights (with or without a phone or a
        // company), so a row left at a stale height would show.
        addSearchedCustomers();
        auto [screen, view] = showCustomers();
        QVERIFY(view);
        QMainWindow *window = m_scene->window();
        // Returns an empty string when all is right, or a description of the first mismatch.
        // QTRY_COMPARE against QString() retries until it holds and reports that description if it
        // never does.
        const auto showsWhatItPaints = [&] {
            QTest::qWait(20);
            // A reload brings a list of its own.
            view = screen->findChild<QListView *>(u"customersListView"_s);
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const int height = view->visualRect(view->model()->index(row, 0)).height();
                // Each row's height must equal the delegate's rowHeight for the card the model now
                // holds at that row.
                if (height != CustomerCardDelegate::rowHeight(screen->model()->cardAt(row)))
                    return u"row %1 is %2 pixels tall"_s.arg(row).arg(height);
            }
            // What the window shows now is compared with what a fresh render of it gives; the
            // first differing spot is the failure text.
            const QImage shown = testsupport::shownPixels(window);
            return testsupport::firstDifference(shown, testsupport::freshPixels(window));
        };
        QTRY_COMPARE(showsWhatItPaints(), QString());

        auto *search = screen->findChild<SearchField *>(u"searchLineEdit"_s);
        QVERIFY(search);
        search->setFocus();
        testsupport::typeText(search, u"co"_s);
        // "co" matches "Couture Plus" by its name, "Akossiwa Mensah" by "ATELIER COUTURE" and
        // "Élodie Agbeko" by "Wax & Co", but not "Kofi", so 3 rows remain.
        QCOMPARE(view->model()->rowCount(), 3);
        QTRY_COMPARE(showsWhatItPaints(), QString());
        // Two backspaces empty the field, so all four rows come back into places that three rows
        // held.
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClick(search, Qt::Key_Backspace);
        QTRY_COMPARE(showsWhatItPaints(), QString());

        // Widening the window by 60 pixels changes the width every card is laid out in.
        window->resize(window->width() + 60, window->height());
        QTRY_COMPARE(showsWhatItPaints(), QString());

        // The same rows, other customers: every name changes, and the first row's customer gains a company.
        const QString firstName = screen->model()->cardAt(0).name;
        const qint64 first = screen->model()->customerAt(0).id.value_or(0);
        // Rows are edited in place in the store: every name gains " Bis", and only the first row's
        // customer gains a company, which makes its card change height.
        for (auto &[id, row] : store().rows(Table::Customers)) {
            row["name"] = row["name"].get<std::string>() + " Bis";
            if (id == first)
                row["company"] = "Atelier Bis";
        }
        // The reload goes through the provider directly. The check then waits for the first card
        // to show the renamed customer.
        customerProvider().getAllCustomers();
        QTRY_COMPARE(screen->model()->cardAt(0).name, firstName + u" Bis"_s);
        QCOMPARE(screen->model()->cardAt(0).company, std::optional(u"Atelier Bis"_s));
        QTRY_COMPARE(showsWhatItPaints(), QString());
    }

    // The list moves as the toolkit's list: beside the screen, a toolkit list of the same size showing the same
    // customers through the same painter gets the same keys and wheel turns, and both show the same rows at the same
    // places, the same current row and the same scroll, and the screen shows what the list paints afresh; a click and
    // an assistive technology find the row that the toolkit's list has under the same point.
    void customerListMovesAsTheToolkitsList_data()
    {
        // Each row is a key sequence sent, one key at a time, to both the screen's list and a
        // plain QListView used as the reference.
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("down and up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
        QTest::newRow("pages down and up")
            << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp,
                          Qt::Key_Down,     Qt::Key_PageUp,   Qt::Key_PageUp,   Qt::Key_PageUp};
        QTest::newRow("end, then back by pages")
            << QList<int>{Qt::Key_End,  Qt::Key_PageUp, Qt::Key_Up,    Qt::Key_PageDown, Qt::Key_PageDown,
                          Qt::Key_Down, Qt::Key_Home,   Qt::Key_Right, Qt::Key_Left};
        // Fourteen PageDown presses, then Down and PageUp, make up the row named "to the end by
        // pages".
        QList<int> toTheEnd(14, Qt::Key_PageDown);
        toTheEnd << Qt::Key_Down << Qt::Key_PageUp;
        QTest::newRow("to the end by pages") << toTheEnd;
    }

    // Forty customers are shown, and a reference QListView with the same model and delegate is
    // placed beside the screen's list. After every key and wheel turn, both must agree on current
    // row, scroll position, row rectangles and hit-testing.
    void customerListMovesAsTheToolkitsList()
    {
        QFETCH(QList<int>, keys);
        // Cards of four heights: with or without a phone, a company, transactions.
        for (int i = 0; i < 40; ++i) {
            // A phone goes to odd i, zero-padded to two digits (i = 7 gives "+228 90 00 00 07"). A
            // company goes to multiples of 3, and a sale to i % 5 == 1 (1, 6, 11, ...). So i = 3
            // has a phone and a company but no sale, which mixes the card heights.
            const qint64 id
                = addCustomer(u"Client %1"_s.arg(i),
                              i % 2 ? std::optional(u"+228 90 00 00 %1"_s.arg(i, 2, 10, QChar(u'0'))) : std::nullopt,
                              i % 3 == 0 ? std::optional(u"Atelier %1"_s.arg(i)) : std::nullopt);
            if (i % 5 == 1)
                addSale(addOrder(id, {{"status", "registered"}}), u"1000"_s, u"partially_paid"_s);
        }
        auto [screen, view] = showCustomers();
        QVERIFY(view);
        // Waits until a row lies under the top of the viewport, which means the list has laid its
        // cards out.
        QTRY_VERIFY(view->indexAt(QPoint(view->viewport()->width() / 2, 5)).isValid());

        // The reference list is set up as the screen's list is expected to be: no frame, per-pixel
        // scrolling, no horizontal bar, no selection, Adjust resizing and single-pass layout. A
        // difference in any of these would make the comparisons meaningless.
        QListView toolkit;
        toolkit.setFrameShape(QFrame::NoFrame);
        toolkit.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        toolkit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        toolkit.setSelectionMode(QAbstractItemView::NoSelection);
        toolkit.setResizeMode(QListView::Adjust);
        toolkit.setLayoutMode(QListView::SinglePass);
        toolkit.setStyleSheet(view->styleSheet());
        // The same delegate class paints both lists, so row heights come from the same code.
        CustomerCardDelegate painter;
        toolkit.setItemDelegate(&painter);
        // Sharing the screen's model keeps both lists on the very same rows.
        toolkit.setModel(view->model());
        toolkit.resize(view->size());
        // The reference window is shown without taking activation; the scene window is then
        // activated again so key clicks reach the focused list.
        toolkit.setAttribute(Qt::WA_ShowWithoutActivating);
        toolkit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolkit));
        m_scene->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window()));
        // The outer size is corrected by the difference between the two viewports, and the check
        // then waits for them to match exactly, since frames and scroll bars take different room.
        toolkit.resize(toolkit.size() + view->viewport()->size() - toolkit.viewport()->size());
        QTRY_COMPARE(toolkit.viewport()->size(), view->viewport()->size());
        // The content must be more than three viewports tall so that paging and wheel turns really
        // scroll rather than stopping at the ends.
        QVERIFY(view->verticalScrollBar()->maximum() > 3 * view->viewport()->height());

        // Returns an empty string when both lists agree, or the first disagreement prefixed with
        // the step that caused it. Hit-testing is checked every 7 pixels, from 3 above the
        // viewport to 3 below it, at the left edge, the middle and the right edge.
        const auto sameAsToolkit = [&](const QString &after) -> QString {
            // Pending layout and scroll events are handled first, so both lists are compared in
            // their settled state.
            QCoreApplication::processEvents();
            if (view->currentIndex().row() != toolkit.currentIndex().row())
                return after
                    + u": row %1 is current, not %2"_s.arg(view->currentIndex().row())
                          .arg(toolkit.currentIndex().row());
            if (view->verticalScrollBar()->value() != toolkit.verticalScrollBar()->value()
                || view->verticalScrollBar()->maximum() != toolkit.verticalScrollBar()->maximum())
                return after
                    + u": scrolled to %1 of %2, not %3 of %4"_s.arg(view->verticalScrollBar()->value())
                          .arg(view->verticalScrollBar()->maximum())
                          .arg(toolkit.verticalScrollBar()->value())
                          .arg(toolkit.verticalScrollBar()->maximum());
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                if (view->visualRect(index) != toolkit.visualRect(index))
                    return after
                        + u": row %1 is at %2,%3 %4×%5"_s.arg(row)
                              .arg(view->visualRect(index).x())
                              .arg(view->visualRect(index).y())
                              .arg(view->visualRect(index).width())
                              .arg(view->visualRect(index).height());
            }
            for (int y = -3; y < view->viewport()->height() + 3; y += 7) {
                for (const int x : {0, view->viewport()->width() / 2, view->viewport()->width() - 1}) {
                    if (view->indexAt(QPoint(x, y)) != toolkit.indexAt(QPoint(x, y)))
                        return after + u": row %1 under %2,%3"_s.arg(view->indexAt(QPoint(x, y)).row()).arg(x).arg(y);
                }
            }
            return QString();
        };

        // Tab from the search field into the list: the first card becomes the current one.
        auto *search = screen->findChild<SearchField *>(u"searchLineEdit"_s);
        QVERIFY(search);
        search->setFocus();
        QTRY_VERIFY(search->hasFocus());
        // At most three Tabs are tried from the search field before the list must have focus.
        for (int tab = 0; tab < 3 && !view->hasFocus(); ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(view->hasFocus());
        QCOMPARE(view->currentIndex().row(), 0);
        // The reference list's current row is set to row 0 without selecting anything, to match
        // what Tab did to the screen's list.
        toolkit.selectionModel()->setCurrentIndex(toolkit.model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(sameAsToolkit(u"Tab"_s), QString());

        // Each key is sent to both lists and they are compared after it; the failure text numbers
        // the keys from 1.
        for (qsizetype k = 0; k < keys.size(); ++k) {
            QTest::keyClick(view, Qt::Key(keys[k]));
            QTest::keyClick(&toolkit, Qt::Key(keys[k]));
            QCOMPARE(sameAsToolkit(u"key %1"_s.arg(k + 1)), QString());
        }
        // What the keys and the scrolls left on the screen is what the list paints afresh, once the window has
        // painted its next frame (on a busy machine, later than a few milliseconds).
        const auto showsWhatItPaints = [&] {
            QTest::qWait(20);
            const QImage shown = testsupport::shownPixels(m_scene->window());
            return testsupport::firstDifference(shown, testsupport::freshPixels(m_scene->window()));
        };
        QTRY_COMPARE(showsWhatItPaints(), QString());
        // Three notches toward the user (-120 each, scrolling down) and one back up.
        for (const int turn : {-120, -120, -120, 120}) {
            const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
            // The same event, at the same local point, goes to each list's viewport.
            for (QListView *list : {view, &toolkit}) {
                QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(list->viewport(), &wheel);
            }
            QCOMPARE(sameAsToolkit(u"wheel %1"_s.arg(turn)), QString());
        }
        QTRY_COMPARE(showsWhatItPaints(), QString());

        // An assistive technology finds each shown row where it is painted, by its text.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
        QVERIFY(face);
        const QPoint middle(view->viewport()->width() / 2, view->viewport()->height() / 2);
        // The reference list's hit test gives the row expected under the middle of the viewport.
        const QModelIndex underMiddle = toolkit.indexAt(middle);
        QVERIFY(underMiddle.isValid());
        // The accessible child at a row's number must be that row.
        QAccessibleInterface *row = face->child(underMiddle.row());
        QVERIFY(row);
        const QRect shown = toolkit.visualRect(underMiddle);
        // The row's accessible rectangle is in screen coordinates, so the viewport's mapping is
        // applied to the painted rectangle.
        QCOMPARE(row->rect(), QRect(view->viewport()->mapToGlobal(shown.topLeft()), shown.size()));
        QCOMPARE(row->text(QAccessible::Name), underMiddle.data(Qt::AccessibleTextRole).toString());
        const QPoint global = view->viewport()->mapToGlobal(middle);
        // Asking the list for the child at the global middle point must give the same row.
        QCOMPARE(face->childAt(global.x(), global.y()), row);

        // Tab leaves the list; a click opens the card under the mouse.
        QTest::keyClick(view, Qt::Key_Tab);
        QTRY_VERIFY(!view->hasFocus());
        // The id expected is that of the customer at the row under the middle, 0 if none.
        const int id = screen->model()->customerAt(underMiddle.row()).id.value_or(0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        auto *file = qobject_cast<CustomerInfosScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(file);
        QCOMPARE(file->customerId(), id);
    }

    void customerPickerHandsBackTheTappedCustomer()
    {
        // A second customer is added so the tap has to land on the right row.
        addCustomer(u"Couture Plus"_s, u"+228 90 11 22 33"_s, std::nullopt);
        const qint64 chosenId = addCustomer(u"Akossiwa Mensah"_s, u"+228 91 00 00 00"_s, u"ATELIER COUTURE"_s);

        auto *picker = new CustomersScreen(u"Choisir le client"_s);
        // A screen built with this title reports itself a picker, where "Clients" gives the list
        // role.
        QVERIFY(picker->isPicker());
        // push<Customer> returns a task that finishes with the tapped customer, or with nothing
        // when the picker is left without a choice.
        QCoro::Task<std::optional<Customer>> chosen = m_scene->navigator()->push<Customer>(picker);
        QListView *view = waitForList(picker, u"customersListView"_s);
        QVERIFY(view);
        QVERIFY(picker->findChild<QToolButton *>(u"backToolButton"_s));
        QVERIFY(clickRow(view, rowNamed(view, u"Akossiwa Mensah"_s)));

        // Waits on the task. The customer handed back must be the one whose row was tapped, with
        // its company.
        const std::optional<Customer> customer = testsupport::await(std::move(chosen));
        QVERIFY(customer);
        QCOMPARE(customer->id, std::optional<int>(int(chosenId)));
        QCOMPARE(customer->company, std::optional(u"ATELIER COUTURE"_s));
        // A depth of 1 means the picker was popped when it handed back the customer.
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    void customerPickerBackArrowHandsBackNothing()
    {
        addCustomer(u"Couture Plus"_s, std::nullopt, std::nullopt);
        auto *picker = new CustomersScreen(u"Choisir le client"_s);
        QCoro::Task<std::optional<Customer>> chosen = m_scene->navigator()->push<Customer>(picker);
        QVERIFY(waitForList(picker, u"customersListView"_s));
        // The back arrow finishes the task with nothing and pops the picker.
        QTest::mouseClick(picker->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        QCOMPARE(testsupport::await(std::move(chosen)), std::nullopt);
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    void customerListOpensTheFileAndTheForm_data()
    {
        // The same checks run on the list role and on the picker role, chosen by the title.
        QTest::addColumn<QString>("title");
        QTest::newRow("list") << u"Clients"_s;
        QTest::newRow("picker") << u"Choisir le client"_s;
    }

    void customerListOpensTheFileAndTheForm()
    {
        QFETCH(QString, title);
        const qint64 id = addCustomer(u"Couture Plus"_s, std::nullopt, std::nullopt);
        auto *screen = new CustomersScreen(title);
        // The list is a tab: a page of the frame holds it. The picker is a page of its own.
        QWidget *page = screen;
        if (!screen->isPicker()) {
            page = new QWidget();
            auto *frame = new QVBoxLayout(page);
            frame->addWidget(screen);
        }
        m_scene->navigator()->push(page);
        QListView *view = waitForList(screen, u"customersListView"_s);
        QVERIFY(view);
        // Only the picker has a back arrow.
        QCOMPARE(screen->findChild<QToolButton *>(u"backToolButton"_s) != nullptr, screen->isPicker());

        // "Nouveau client" opens the form in both roles.
        auto *add = screen->findChild<QPushButton *>(u"newCustomerPushButton"_s);
        QVERIFY(add && add->isVisible());
        QCOMPARE(add->accessibleName(), u"Nouveau client"_s);
        QTest::mouseClick(add, Qt::LeftButton);
        // The form is pushed above the page, and popping it brings back the page that holds the
        // screen.
        QVERIFY(qobject_cast<AddCustomerScreen *>(m_scene->navigator()->currentPage()));
        m_scene->navigator()->pop();
        QCOMPARE(m_scene->navigator()->currentPage(), page);

        // In the picker role, a tap hands the customer back rather than opening the file, so the
        // picker stops here.
        if (screen->isPicker())
            return;
        QVERIFY(clickRow(view, 0));
        auto *file = qobject_cast<CustomerInfosScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(file);
        QCOMPARE(file->customerId(), int(id));
    }

    // ---- The order list ----

    void orderChipsFilterByStatus_data()
    {
        // Each row clicks one chip, twice, and lists the order references that should remain.
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("refs");
        QTest::addColumn<bool>("prepared"); // the statuses lowered ahead, on a worker thread, as the frame has them
        // Worked example: "Enregistrée" keeps R-1 ("registered") and R-2 ("REGISTERED") whatever
        // the case, but not R-8 (" registered"), whose leading blank sets it apart.
        QTest::newRow("Enregistrée") << u"Enregistrée"_s << QStringList{u"R-1"_s, u"R-2"_s} << false;
        QTest::newRow("Enregistrée, statuses prepared") << u"Enregistrée"_s << QStringList{u"R-1"_s, u"R-2"_s} << true;
        // R-3 alone is "in_progress".
        QTest::newRow("En cours") << u"En cours"_s << QStringList{u"R-3"_s} << false;
        // No order is "blocked", so the empty view quotes the chip. R-4 ("cancelled") and R-5
        // (null) fall under none of the five chips.
        QTest::newRow("Bloquée") << u"Bloquée"_s << QStringList() << false;
        // R-7's "Completed" matches despite the capital letter.
        QTest::newRow("Terminée") << u"Terminée"_s << QStringList{u"R-7"_s} << false;
        QTest::newRow("Terminée, statuses prepared") << u"Terminée"_s << QStringList{u"R-7"_s} << true;
        QTest::newRow("Livrée") << u"Livrée"_s << QStringList{u"R-6"_s} << false;
    }

    void orderChipsFilterByStatus()
    {
        QFETCH(QString, chip);
        QFETCH(QStringList, refs);
        // All eight orders belong to one customer.
        const qint64 customer = addCustomer(u"Couture Plus"_s, std::nullopt, std::nullopt);
        addOrder(customer, {{"order_number", "R-1"}, {"status", "registered"}});
        addOrder(customer, {{"order_number", "R-2"}, {"status", "REGISTERED"}});
        addOrder(customer, {{"order_number", "R-3"}, {"status", "in_progress"}});
        addOrder(customer, {{"order_number", "R-4"}, {"status", "cancelled"}});
        addOrder(customer, {{"order_number", "R-5"}, {"status", nullptr}});
        addOrder(customer, {{"order_number", "R-6"}, {"status", "delivered"}});
        addOrder(customer, {{"order_number", "R-7"}, {"status", "Completed"}});
        addOrder(customer, {{"order_number", "R-8"}, {"status", " registered"}});
        QFETCH(bool, prepared);
        // Statuses are prepared on the provider's data before the screen exists, as the frame
        // would have done.
        if (prepared) {
            QTRY_VERIFY(orderProvider().state().hasData());
            OrderListModel::prepareStatuses(orderProvider().state().value());
        }

        auto *screen = new CommandesScreen(u"Commandes"_s);
        m_scene->navigator()->push(screen);
        // A list titled "Commandes" has no back arrow.
        QVERIFY(!screen->findChild<QToolButton *>(u"backToolButton"_s));
        auto *bar = screen->findChild<StatusFilterBar *>();
        QVERIFY(bar);
        QStringList labels;
        for (const ChoiceChipButton *button : bar->chips())
            labels.append(button->accessibleName());
        QCOMPARE(labels, (QStringList{u"Enregistrée"_s, u"En cours"_s, u"Bloquée"_s, u"Terminée"_s, u"Livrée"_s}));
        // The first chip is checked when the screen opens, and it is the filter in force.
        QVERIFY(bar->chips().constFirst()->isChecked());
        QCOMPARE(screen->selectedFilter(), u"Enregistrée"_s);
        QListView *view = waitForList(screen, u"ordersListView"_s);
        QVERIFY(view);
        // The chips fit across the page: the bar is as high as they are, with no room kept for a scroll bar, and
        // they sit at its top margin.
        QTRY_COMPARE(bar->height(), bar->widget()->sizeHint().height());
        QTRY_VERIFY(!bar->horizontalScrollBar()->isVisible());
        QCOMPARE(bar->chips().constFirst()->y(), bar->widget()->layout()->contentsMargins().top());

        ChoiceChipButton *button = nullptr;
        // The chip whose text matches the row's chip is kept; the texts are distinct, so exactly
        // one matches.
        for (ChoiceChipButton *candidate : bar->chips())
            button = candidate->text() == chip ? candidate : button;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // Choosing the chosen chip again changes nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        // After two clicks the chip is still checked, so clicking the chosen chip does not uncheck
        // it.
        QVERIFY(button->isChecked());
        QCOMPARE(screen->selectedFilter(), chip);

        QStringList shownRefs;
        // Every order here has an order number, so ref can be read without checking it.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shownRefs.append(*screen->model()->orderAt(row).ref);
        shownRefs.sort();
        QCOMPARE(shownRefs, refs);
        auto *shown = screen->findChild<QStackedWidget *>(u"ordersStackedWidget"_s);
        if (refs.isEmpty()) {
            auto *empty = qobject_cast<EmptyView *>(shown->currentWidget());
            QVERIFY(empty);
            // The empty text quotes the chip's label.
            QCOMPARE(empty->text(), u"Aucune commande \""_s + chip + u"\""_s);
        } else {
            QCOMPARE(shown->currentWidget()->objectName(), u"ordersRefreshArea"_s);
        }
        // Changing chips filters locally; only the first load asked the server.
        QCOMPARE(m_scene->countRequests(ordersPath), 1);
    }

    void orderCardShowsItsFigures_data()
    {
        // Each row is a map of order fields. Keys left out keep the base values or stay null, and
        // "absent" for the customer means a customer with no name.
        QTest::addColumn<QVariantMap>("order");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QColor>("priorityColour"); // invalid: no chip
        QTest::addColumn<QColor>("paymentColour");
        QTest::addColumn<QColor>("progressColour");
        QTest::addColumn<double>("progress");
        const QColor none;
        // Every row starts from a customer named "Awa" and a total of 1000.00.
        const QVariantMap base{{u"customer"_s, u"Awa"_s}, {u"total"_s, u"1000.00"_s}};
        // Copies the base and adds or overwrites the given keys; a QVariant() value stands for a
        // null field.
        auto with = [&](std::initializer_list<std::pair<QString, QVariant>> changes) {
            QVariantMap order = base;
            for (const auto &[key, value] : changes)
                order.insert(key, value);
            return order;
        };

        // With no sale, payment reads "Aucun paiement" in grey, and the progress is 0 in orange.
        QTest::newRow("no sale, no items")
            << base << u"Awa, Livraison : N/A, Paiement : Aucun paiement, Total : 1000 FCFA, Pas de transaction"_s
            << u"A"_s << none << colours::grey << colours::orange << 0.0;
        // A high priority gives a red chip. Three item rows show as "3 pièces", even though each
        // row has quantity 2, so rows are counted rather than quantities.
        QTest::newRow("high priority, reference, three items")
            << with({{u"priority"_s, u"high"_s}, {u"ref"_s, u"CMD-7"_s}, {u"items"_s, 3}})
            << u"Awa, Réf : CMD-7, Haute, Livraison : N/A, Articles : 3 pièces, Paiement : Aucun paiement, "
               u"Total : 1000 FCFA, Pas de transaction"_s
            << u"A"_s << colours::red << colours::grey << colours::orange << 0.0;
        // One item is written in the singular, and medium priority gives an orange chip.
        QTest::newRow("medium priority, one item")
            << with({{u"priority"_s, u"medium"_s}, {u"items"_s, 1}})
            << u"Awa, Moyenne, Livraison : N/A, Articles : 1 pièce, Paiement : Aucun paiement, Total : 1000 FCFA, "
               u"Pas de transaction"_s
            << u"A"_s << colours::orange << colours::grey << colours::orange << 0.0;
        // A low priority gives a green chip.
        QTest::newRow("low priority") << with({{u"priority"_s, u"low"_s}})
                                      << u"Awa, Basse, Livraison : N/A, Paiement : Aucun paiement, "
                                         u"Total : 1000 FCFA, Pas de transaction"_s
                                      << u"A"_s << colours::green << colours::grey << colours::orange << 0.0;
        // An unknown level still gives a chip, but grey and labelled "-".
        QTest::newRow("very high priority shows a dash")
            << with({{u"priority"_s, u"very_high"_s}})
            << u"Awa, -, Livraison : N/A, Paiement : Aucun paiement, Total : 1000 FCFA, Pas de transaction"_s << u"A"_s
            << colours::grey << colours::grey << colours::orange << 0.0;
        // With no customer, the order gets customer id 0. The card says "Client inconnu" and takes
        // its letter from that text.
        QTest::newRow("no customer")
            << with({{u"customer"_s, QVariant()}})
            << u"Client inconnu, Livraison : N/A, Paiement : Aucun paiement, Total : 1000 FCFA, Pas de transaction"_s
            << u"C"_s << none << colours::grey << colours::orange << 0.0;
        // A customer row without a name is shown the same way as no customer at all.
        QTest::newRow("customer without a name")
            << with({{u"customer"_s, u"absent"_s}})
            << u"Client inconnu, Livraison : N/A, Paiement : Aucun paiement, Total : 1000 FCFA, Pas de transaction"_s
            << u"C"_s << none << colours::grey << colours::orange << 0.0;
        // An empty name is shown as empty, not as "Client inconnu", and the letter is "?".
        QTest::newRow("customer with an empty name")
            << with({{u"customer"_s, u""_s}})
            << u", Livraison : N/A, Paiement : Aucun paiement, Total : 1000 FCFA, Pas de transaction"_s << u"?"_s
            << none << colours::grey << colours::orange << 0.0;
        // 1200 paid against 1000 reads "Soldée" in green. Progress 1200 / 1000 = 1.2 is held at
        // 1.0.
        QTest::newRow("paid above the total")
            << with({{u"paid"_s, u"1200.00"_s}, {u"payment"_s, u"paid"_s}, {u"delivery"_s, u"2030-01-01"_s}})
            << u"Awa, Livraison : 2030-01-01, Paiement : Payée, 1200 FCFA / 1000 FCFA, Soldée"_s << u"A"_s << none
            << colours::green << colours::green << 1.0;
        // Nothing paid is red, and the remainder is the whole total.
        QTest::newRow("nothing paid yet") << with({{u"paid"_s, u"0.00"_s}, {u"payment"_s, u"unpaid"_s}})
                                          << u"Awa, Livraison : N/A, Paiement : Impayée, 0 FCFA / 1000 FCFA, "
                                             u"Reste : 1000 FCFA"_s
                                          << u"A"_s << none << colours::red << colours::orange << 0.0;
        // 249.50 shows as 250. The remainder 1000 − 249.5 = 750.5 shows as 751, while the progress
        // keeps the unrounded 0.2495.
        QTest::newRow("partly paid, rounded")
            << with({{u"paid"_s, u"249.50"_s}, {u"payment"_s, u"partially_paid"_s}})
            << u"Awa, Livraison : N/A, Paiement : Partielle, 250 FCFA / 1000 FCFA, Reste : 751 FCFA"_s << u"A"_s << none
            << colours::orange << colours::orange << 0.2495;
        // A paid amount that is not a number counts as 0, and "pending" is grey.
        QTest::newRow("pending") << with({{u"paid"_s, u"abc"_s}, {u"payment"_s, u"pending"_s}})
                                 << u"Awa, Livraison : N/A, Paiement : En attente, 0 FCFA / 1000 FCFA, "
                                    u"Reste : 1000 FCFA"_s
                                 << u"A"_s << none << colours::grey << colours::orange << 0.0;
        // A missing total is shown as 0 FCFA.
        QTest::newRow("no total, no sale")
            << with({{u"total"_s, QVariant()}})
            << u"Awa, Livraison : N/A, Paiement : Aucun paiement, Total : 0 FCFA, Pas de transaction"_s << u"A"_s
            << none << colours::grey << colours::orange << 0.0;
        // Worked example: with a total of 0, 500 paid reads "Soldée", but the progress stays 0
        // rather than 500 / 0. A "refunded" sale reads "Aucun paiement".
        QTest::newRow("no total, with a sale")
            << with({{u"total"_s, QVariant()}, {u"paid"_s, u"500.00"_s}, {u"payment"_s, u"refunded"_s}})
            << u"Awa, Livraison : N/A, Paiement : Aucun paiement, 500 FCFA / 0 FCFA, Soldée"_s << u"A"_s << none
            << colours::grey << colours::orange << 0.0;
    }

    void orderCardShowsItsFigures()
    {
        QFETCH(QVariantMap, order);
        QFETCH(QString, shown);
        QFETCH(QString, letter);
        QFETCH(QColor, priorityColour);
        QFETCH(QColor, paymentColour);
        QFETCH(QColor, progressColour);
        QFETCH(double, progress);

        // customerId stays 0 when the row has no customer key, so the order points at no stored
        // customer.
        qint64 customerId = 0;
        const QVariant customer = order.value(u"customer"_s);
        if (customer.isValid())
            customerId
                = addCustomer(customer.toString() == u"absent"_s ? std::nullopt : std::optional(customer.toString()),
                              std::nullopt, std::nullopt);
        Json row{{"status", "registered"}};
        // An invalid total is written as null; a valid one is written as its string.
        row["total_cost"]
            = order.value(u"total"_s).isValid() ? Json(order.value(u"total"_s).toString().toStdString()) : Json();
        // Fields whose key is missing from the map are written as null.
        row["priority_level"] = order.contains(u"priority"_s) ? text(order.value(u"priority"_s).toString()) : Json();
        row["order_number"] = order.contains(u"ref"_s) ? text(order.value(u"ref"_s).toString()) : Json();
        row["delivery_date"] = order.contains(u"delivery"_s) ? text(order.value(u"delivery"_s).toString()) : Json();
        const qint64 orderId = addOrder(customerId, row);
        // A missing "items" key reads as 0, so no item rows are added.
        for (int item = 0; item < order.value(u"items"_s).toInt(); ++item)
            store().insert(Table::OrderItems, Json{{"order_id", orderId}, {"name", "Robe"}, {"quantity", 2}});
        // A sale is only added when the row names a paid amount; its status is the row's payment.
        if (order.contains(u"paid"_s))
            addSale(orderId, order.value(u"paid"_s).toString(), order.value(u"payment"_s).toString());

        auto *screen = new CommandesScreen(u"Commandes"_s);
        m_scene->navigator()->push(screen);
        QListView *view = waitForList(screen, u"ordersListView"_s);
        QVERIFY(view);
        QCOMPARE(rowTexts(view), QStringList{shown});
        const OrderCard card = screen->model()->cardAt(0);
        QCOMPARE(card.letter, letter);
        // A valid expected colour means the card must carry a priority chip in that colour; an
        // invalid one means no chip.
        QCOMPARE(card.priority.has_value(), priorityColour.isValid());
        if (card.priority)
            QCOMPARE(card.priority->colour, priorityColour);
        QCOMPARE(card.paymentColour, paymentColour);
        QCOMPARE(card.progressColour, progressColour);
        // The progress is compared exactly. The rows use values the card must reproduce as they
        // are, such as 0.2495.
        QCOMPARE(card.progress, progress);
        QVERIFY(!view->viewport()->grab().isNull());
    }

    void latenessBand_data()
    {
        // The clock is fixed at 10:00 on 15 January 2026. Each row gives one order's delivery text
        // and status, the chip that shows that status, and whether its card is marked late.
        QTest::addColumn<std::optional<QString>>("delivery");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("late");
        const QString registered = u"registered"_s;
        const QString enregistree = u"Enregistrée"_s;
        // A date with no time that falls on the fixed day already counts as late.
        QTest::newRow("due today") << std::optional(u"2026-01-15"_s) << registered << enregistree << true;
        // A day-first date with slashes is read, and the day before is late.
        QTest::newRow("due yesterday, day first")
            << std::optional(u"14/01/2026"_s) << registered << enregistree << true;
        QTest::newRow("due today, day first") << std::optional(u"15/01/2026"_s) << registered << enregistree << true;
        // The day after the fixed day is not late.
        QTest::newRow("due tomorrow") << std::optional(u"2026-01-16"_s) << registered << enregistree << false;
        QTest::newRow("due tomorrow, day first")
            << std::optional(u"16/01/2026"_s) << registered << enregistree << false;
        // A time after 10:00 on the same day is not yet late.
        QTest::newRow("later today") << std::optional(u"2026-01-15T12:00:00"_s) << registered << enregistree << false;
        // A time before 10:00 on the same day is late.
        QTest::newRow("earlier today") << std::optional(u"2026-01-15 09:00:00"_s) << registered << enregistree << true;
        // This text is not read as a date, so it counts as no date, though 10 January is before
        // the fixed day.
        QTest::newRow("day first with hyphens") << std::optional(u"10-01-2026"_s) << registered << enregistree << false;
        // A day that does not exist counts as no date.
        QTest::newRow("no such day") << std::optional(u"31/02/2025"_s) << registered << enregistree << false;
        QTest::newRow("no date") << std::optional<QString>() << registered << enregistree << false;
        // Too far away to count, as no date: the toolkit has no midnight for the first, no day count for the second.
        QTest::newRow("year 999999999") << std::optional(u"1/1/999999999"_s) << registered << enregistree << false;
        QTest::newRow("year 9999999") << std::optional(u"1/1/9999999"_s) << registered << enregistree << false;
        // A blocked order past its date is late, and it only shows under "Bloquée".
        QTest::newRow("blocked and late") << std::optional(u"2026-01-10"_s) << u"blocked"_s << u"Bloquée"_s << true;
        QTest::newRow("in progress and late")
            << std::optional(u"2026-01-10"_s) << u"in_progress"_s << u"En cours"_s << true;
        // Finished orders are never marked late, however old the date.
        QTest::newRow("completed is never late")
            << std::optional(u"2026-01-10"_s) << u"completed"_s << u"Terminée"_s << false;
        QTest::newRow("delivered is never late")
            << std::optional(u"2026-01-10"_s) << u"delivered"_s << u"Livrée"_s << false;
    }

    void latenessBand()
    {
        QFETCH(std::optional<QString>, delivery);
        QFETCH(QString, status);
        QFETCH(QString, chip);
        QFETCH(bool, late);
        // Installs the fixed clock; cleanup removes it.
        clock_source::setForTests([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        const qint64 customer = addCustomer(u"Awa"_s, std::nullopt, std::nullopt);
        // The order under test; text(delivery) writes a null date when the row has none.
        addOrder(customer, {{"status", status.toStdString()}, {"delivery_date", text(delivery)}});
        // The same order, not late, to compare the cards' heights with.
        addOrder(customer, {{"status", status.toStdString()}, {"delivery_date", "2026-03-01"}});

        auto *screen = new CommandesScreen(u"Commandes"_s);
        m_scene->navigator()->push(screen);
        auto *bar = screen->findChild<StatusFilterBar *>();
        // The row's chip is selected so that both orders, which share its status, are shown.
        bar->setSelected(chip);
        QListView *view = waitForList(screen, u"ordersListView"_s);
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 2);
        int row = -1;
        // The order under test is the row whose delivery date equals the row's date; the other one
        // carries 2026-03-01.
        for (int r = 0; r < 2; ++r)
            row = screen->model()->orderAt(r).deliveryDate == delivery ? r : row;
        QVERIFY(row >= 0);
        const OrderCard card = screen->model()->cardAt(row);
        QCOMPARE(card.overdue, late);
        // The card shows the date text as it was stored, or "N/A" when there is none.
        QCOMPARE(card.delivery, delivery.value_or(u"N/A"_s));
        // The accessible text ends with the late phrase exactly when the card is late.
        QCOMPARE(view->model()
                     ->index(row, 0)
                     .data(Qt::AccessibleTextRole)
                     .toString()
                     .endsWith(u"Date de livraison dépassée"_s),
                 late);
        // The band makes the card taller.
        const auto height = [&](int r) { return view->visualRect(view->model()->index(r, 0)).height(); };
        // Waits until both cards are laid out with a height.
        QTRY_VERIFY(height(0) > 0 && height(1) > 0);
        // A late card must be taller than the card that is not late; a card that is not late must
        // be no taller.
        QCOMPARE(height(row) > height(1 - row), late);
        QVERIFY(!view->viewport()->grab().isNull());
    }

    void orderPickerHandsBackTheTappedOrder()
    {
        const qint64 customer = addCustomer(u"Couture Plus"_s, std::nullopt, std::nullopt);
        addOrder(customer, {{"order_number", "R-1"}, {"status", "registered"}});
        // The wanted order is in progress and carries a total, with a partly paid sale added next.
        const qint64 wanted
            = addOrder(customer, {{"order_number", "R-2"}, {"status", "in_progress"}, {"total_cost", "25000.00"}});
        addSale(wanted, u"5000.00"_s, u"partially_paid"_s);

        auto *picker = new CommandesScreen(u"Choisir la commande"_s);
        QCoro::Task<std::optional<Order>> chosen = m_scene->navigator()->push<Order>(picker);
        QVERIFY(picker->findChild<QToolButton *>(u"backToolButton"_s));
        QListView *view = waitForList(picker, u"ordersListView"_s);
        QVERIFY(view);
        // The picker, too, opens on "Enregistrée" with the five chips.
        QCOMPARE(picker->selectedFilter(), u"Enregistrée"_s);
        auto *bar = picker->findChild<StatusFilterBar *>();
        QCOMPARE(bar->chips().size(), 5);
        // The "En cours" chip is clicked by its object name, which leaves only R-2 in the list.
        QTest::mouseClick(picker->findChild<ChoiceChipButton *>(u"inProgressFilterButton"_s), Qt::LeftButton);
        QCOMPARE(view->model()->rowCount(), 1);
        QVERIFY(clickRow(view, 0));

        const std::optional<Order> order = testsupport::await(std::move(chosen));
        QVERIFY(order);
        QCOMPARE(order->id, std::optional<int>(int(wanted)));
        QCOMPARE(order->ref, std::optional(u"R-2"_s));
        // The order handed back carries its nested customer, its total as text and its sale.
        QCOMPARE(order->customer->name, std::optional(u"Couture Plus"_s));
        QCOMPARE(order->totalCost, std::optional(u"25000.00"_s));
        QVERIFY(order->saleTransaction);
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    void orderPickerBackArrowHandsBackNothing()
    {
        // One order so the picker reaches its data branch before the back arrow is pressed.
        addOrder(addCustomer(u"Awa"_s, std::nullopt, std::nullopt), {{"status", "registered"}});
        auto *picker = new CommandesScreen(u"Choisir la commande"_s);
        QCoro::Task<std::optional<Order>> chosen = m_scene->navigator()->push<Order>(picker);
        QVERIFY(waitForList(picker, u"ordersListView"_s));
        QTest::mouseClick(picker->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        QCOMPARE(testsupport::await(std::move(chosen)), std::nullopt);
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    void orderListOpensTheOrderFile()
    {
        const qint64 id = addOrder(addCustomer(u"Awa"_s, std::nullopt, std::nullopt), {{"status", "registered"}});
        auto *screen = new CommandesScreen(u"Commandes"_s);
        // A tab: a page of the frame holds it.
        auto *page = new QWidget();
        (new QVBoxLayout(page))->addWidget(screen);
        m_scene->navigator()->push(page);
        QListView *view = waitForList(screen, u"ordersListView"_s);
        QVERIFY(view);
        QVERIFY(clickRow(view, 0));
        // Tapping the only row opens that order's details above the page.
        auto *file = qobject_cast<CommandeDetailsScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(file);
        QCOMPARE(file->orderId(), int(id));
    }

    // ---- Both lists ----

    void branchesFollowTheHolder_data()
    {
        // On the same refusal, the customer list shows its error in the default text colour and
        // the order list shows it in red.
        QTest::addColumn<bool>("orders");
        QTest::addColumn<QColor>("errorColour"); // invalid: the default text colour
        QTest::newRow("customers") << false << QColor();
        QTest::newRow("orders") << true << colours::red;
    }

    void branchesFollowTheHolder()
    {
        QFETCH(bool, orders);
        QFETCH(QColor, errorColour);
        const QString path = orders ? ordersPath : customersPath;
        addOrder(addCustomer(u"Awa"_s, std::nullopt, std::nullopt), {{"status", "registered"}});
        // A 401 answer, held back 300 ms, so the Loading branch is still showing right after the
        // push.
        ScriptedReply slowRefusal = ScriptedReply::json(401, Json{{"message", "Unauthenticated."}});
        slowRefusal.delayMs = 300;
        // Only the next GET on the path is scripted; the refresh that follows is answered from the
        // store.
        m_scene->server().scriptNext("GET", path, slowRefusal);

        QWidget *screen
            = orders ? static_cast<QWidget *>(new CommandesScreen(u"Commandes"_s)) : new CustomersScreen(u"Clients"_s);
        m_scene->navigator()->push(screen);
        auto *area = screen->findChild<AsyncValueView *>();
        QVERIFY(area);
        // Right after the push the area is Loading, with an indigo spinner.
        QCOMPARE(area->branch(), AsyncValueView::Branch::Loading);
        QCOMPARE(area->spinner()->colour(), colours::indigo);
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Error);
        QCOMPARE(area->shownErrorText(), u"Erreur : Autorisation requière"_s);
        const QColor shownColour = area->errorLabel()->palette().color(QPalette::WindowText);
        // An invalid expected colour stands for the screen's own text colour.
        QCOMPARE(shownColour, errorColour.isValid() ? errorColour : screen->palette().color(QPalette::WindowText));

        // The refresh button is the way back; it does not wait for the answer.
        QTest::mouseClick(screen->findChild<QToolButton *>(u"refreshToolButton"_s), Qt::LeftButton);
        // The click switches the area to Loading at once, before any answer has come.
        QCOMPARE(area->branch(), AsyncValueView::Branch::Loading);
        QTRY_COMPARE(area->branch(), AsyncValueView::Branch::Data);
        // Two requests: the refused one and the refresh.
        QCOMPARE(m_scene->countRequests(path), 2);
    }

    void pullingReloads_data()
    {
        // Six rows: the customer list and the order list, each reloaded by a direct call, by wheel
        // notches and by a mouse drag.
        QTest::addColumn<bool>("orders");
        QTest::addColumn<QString>("gesture");
        for (const bool orders : {false, true}) {
            const char *list = orders ? "orders" : "customers";
            for (const char *gesture : {"trigger", "wheel", "drag"})
                QTest::addRow("%s, %s", list, gesture) << orders << QString::fromLatin1(gesture);
        }
    }

    void pullingReloads()
    {
        QFETCH(bool, orders);
        QFETCH(QString, gesture);
        const QString path = orders ? ordersPath : customersPath;
        // One customer with one order exists before the screen loads, so either list shows one
        // row.
        addOrder(addCustomer(u"Awa"_s, std::nullopt, std::nullopt), {{"status", "registered"}});

        // A picker: a pull that were taken for a tap would close it.
        QWidget *screen = orders ? static_cast<QWidget *>(new CommandesScreen(u"Choisir la commande"_s))
                                 : new CustomersScreen(u"Choisir le client"_s);
        m_scene->navigator()->push(screen);
        QListView *view = waitForList(screen, orders ? u"ordersListView"_s : u"customersListView"_s);
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 1);
        // A second record is added after the first load; only a reload brings it in.
        addOrder(addCustomer(u"Yao"_s, std::nullopt, std::nullopt), {{"status", "registered"}});
        auto *refresh = screen->findChild<RefreshArea *>();
        QVERIFY(refresh && refresh->isVisible());
        // Counts refreshStarted, so the checks can tell a pull in progress from a refresh that has
        // begun.
        QSignalSpy started(refresh, &RefreshArea::refreshStarted);

        if (gesture == u"trigger"_s) {
            // Starts the refresh directly, without any gesture.
            refresh->refresh();
        } else if (gesture == u"wheel"_s) {
            // One notch pulls the area without starting a refresh and shows the indicator. The
            // second notch, sent right after, starts it.
            wheelUp(view->viewport());
            QCOMPARE(started.count(), 0);
            QVERIFY(refresh->pullDistance() > 0);
            QVERIFY(refresh->indicator()->isVisible());
            wheelUp(view->viewport());
        } else {
            QWidget *viewport = view->viewport();
            // Down by 180, from the top of the first card: an order card is that tall, so the release still
            // falls on the card pressed.
            const QPoint from(viewport->width() / 2, 8);
            QTest::mousePress(viewport, Qt::LeftButton, {}, from);
            // Ten moves of 18 pixels each take the pointer 180 pixels down while the button stays
            // pressed.
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(viewport, from + QPoint(0, step * 18));
            QCOMPARE(started.count(), 0);
            // Passing the threshold does not start the refresh; only the release does.
            QVERIFY(refresh->pullDistance() >= RefreshArea::threshold);
            if (orders)
                QCOMPARE(view->indexAt(from + QPoint(0, 180)), view->indexAt(from));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 180));
        }
        QCOMPARE(started.count(), 1);
        // The picker is still the current page, so it did not close with a choice.
        QCOMPARE(m_scene->navigator()->currentPage(), screen);

        // The list reloads: the spinner, then the new list.
        QCOMPARE(screen->findChild<AsyncValueView *>()->branch(), AsyncValueView::Branch::Loading);
        // The area is found again because the reload replaces its list; two rows and a second
        // request show the reload happened.
        view = waitForList(screen, orders ? u"ordersListView"_s : u"customersListView"_s);
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(m_scene->countRequests(path), 2);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
    }

    void shortWheelPullSpringsBack()
    {
        addCustomer(u"Awa"_s, std::nullopt, std::nullopt);
        auto [screen, view] = showCustomers();
        QVERIFY(view);
        auto *refresh = screen->findChild<RefreshArea *>();
        // A single notch is short of a refresh. The pull springs back to 0 by itself, the
        // indicator hides and no request is made.
        wheelUp(view->viewport());
        QVERIFY(refresh->pullDistance() > 0);
        QTRY_COMPARE(refresh->pullDistance(), 0);
        QVERIFY(!refresh->indicator()->isVisible());
        QVERIFY(!refresh->isRefreshing());
        QCOMPARE(m_scene->countRequests(customersPath), 1);
    }

private:
    // The four customers the search tests look through: names, phones and companies to match and not to match.
    void addSearchedCustomers()
    {
        // "Couture Plus" shares "couture" with the company below, and its phone differs from the
        // next one only in where a blank falls.
        addCustomer(u"Couture Plus"_s, u"+228 90 11 22 33"_s, std::nullopt);
        // The phone "+228 901 22 33" holds "901" with no blank, so "90 1" finds the customer above
        // but not this one.
        addCustomer(u"Akossiwa Mensah"_s, u"+228 901 22 33"_s, u"ATELIER COUTURE"_s);
        // The accented name and the company with "&" serve the accent and sign cases.
        addCustomer(u"Élodie Agbeko"_s, u"+228 99 00 00 00"_s, u"Boutique Wax & Co"_s);
        // Kofi has no phone and no company, so only his name can match.
        addCustomer(u"Kofi"_s, std::nullopt, std::nullopt);
    }

    // The fake server's store, filled directly with rows so the screens find them when they load.
    fakebackend::Store &store() { return m_scene->server().store(); }

    qint64 addCustomer(const std::optional<QString> &name, const std::optional<QString> &phone,
                       const std::optional<QString> &company)
    {
        // Every customer row is written with atelier_id 1.
        Json row{{"atelier_id", 1}};
        // A missing name leaves the key out entirely, while phone and company are always written,
        // as null when absent. This is the "no name" case on the cards.
        if (name)
            row["name"] = name->toStdString();
        row["phone"] = text(phone);
        row["company"] = text(company);
        // Returns the id the store assigned to the inserted row.
        return store().insert(Table::Customers, std::move(row))["id"].get<qint64>();
    }

    qint64 addOrder(qint64 customerId, const Json &fields) { return ordertest::addOrder(store(), customerId, fields); }

    void addSale(qint64 orderId, const std::optional<QString> &paid, const QString &status)
    {
        // Every sale has an amount of 1000.00. The paid amount may be null, and the status is
        // passed through.
        ordertest::addSale(store(), orderId,
                           {{"amount", "1000.00"}, {"paid_amount", text(paid)}, {"status", status.toStdString()}});
    }

    // The customer list pushed: the screen, and its list once its data has come (nullptr if it never came).
    std::pair<CustomersScreen *, QListView *> showCustomers()
    {
        // The navigator takes the pushed screen. The list is nullptr when the data never came.
        auto *screen = new CustomersScreen(u"Clients"_s);
        m_scene->navigator()->push(screen);
        return {screen, waitForList(screen, u"customersListView"_s)};
    }

    // The screen's list once its data has come.
    QListView *waitForList(QWidget *screen, const QString &name)
    {
        // nullptr when the screen has no AsyncValueView or does not reach Data within qWaitFor's
        // default timeout.
        auto *area = screen->findChild<AsyncValueView *>();
        if (!area || !QTest::qWaitFor([&] { return area->branch() == AsyncValueView::Branch::Data; }))
            return nullptr;
        // The list is looked up only once Data is shown, by its object name.
        return screen->findChild<QListView *>(name);
    }

    // Made in init and released in cleanup, so no scene outlives its test row.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// Creates the application object the widgets need and runs every private slot above, with each
// data row.
QTEST_MAIN(ListsTest)
#include "lists_test.moc"
