// The transactions tab and the transaction file, driven through their widgets against the fake back-end: the
// period and direction filters with their figures, the tiles, the empty and error states, the entry sheet, and the
// file's cards, payment and cancellation.

#include "screen_fixture.h"

#include "fake_backend.h"
#include "models/api_response.h"
#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/commande/status_filter_bar.h"
#include "views/finance/add_transaction_screen.h"
#include "views/finance/finances_screen.h"
#include "views/finance/transaction_details_screen.h"
#include "views/finance/transaction_list_model.h"
#include "views/finance/transaction_tile_delegate.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::Json;
using fakebackend::ScriptedReply;

namespace {

// Every list load in these tests is scripted on this path, and recordPayment and cancelTransaction
// count requests to it to tell whether the list was asked for again after an action.
const QString listPath = u"/api/transactions/1"_s;

// Builds one instalment row for a transaction's "payments" array. All instalments share id 1, and
// no test here reads it. A null method pointer stores JSON null instead of a string, so the data
// can hold instalments both with and without a method.
Json payment(const char *amount, const char *date, const char *method = nullptr)
{
    Json row{{"id", 1}, {"amount_paid", amount}, {"payment_date", date}};
    row["payment_method"] = method ? Json(method) : Json();
    return row;
}

// Builds a transaction row with amounts kept as strings, as the screens receive them. The discount
// is always "0" here; fileSummaryAndPaymentOffer overwrites it and the other amounts on the
// returned row. The payments array defaults to empty, which is how transactions 3 to 6 of
// periodList have no instalments.
Json transaction(int id, const char *type, const char *category, const char *amount, const char *paid,
                 const char *status, const char *date, Json payments = Json::array())
{
    return Json{{"id", id},
                {"type", type},
                {"category", category},
                {"amount", amount},
                {"discount", "0"},
                {"status", status},
                {"paid_amount", paid},
                {"transaction_date", date},
                {"payments", std::move(payments)}};
}

// Today is 15 March 2024 for every test. Dates in several of the forms the list may hold.
Json periodList()
{
    // The rows mix a slash date, an ISO date, spaced and dashed forms, a year-last-misread form
    // and an impossible day. This lets the period tests check which form puts each transaction in
    // which period. Transactions 1 and 2 also have instalments on days other than their own date,
    // so the period share differs from the whole paid amount.
    return Json::array({
        transaction(1, "income", "sale", "10000", "6000", "partially_paid", "14/03/2024",
                    Json::array({payment("4000", "14/03/2024"), payment("2000", "15/03/2024", "Flooz")})),
        transaction(2, "income", "other", "5000", "5000", "paid", "2024-03-15",
                    Json::array({payment("5000", "14/03/2024")})),
        transaction(3, "income", "refund", "3000", "1000", "partially_paid", "15 03 2024"),
        transaction(4, "expense", "purchase", "2500", "2500", "paid", "15-03-2024"),
        // Read as day 2024 of month 3 of year 15: outside every period.
        transaction(5, "expense", "salary", "800", "800", "paid", "2024/03/15"),
        // Refused by the strict forms, read as 2 March 2024 by the last one.
        transaction(6, "income", "contractor_payment", "1000", "0", "unpaid", "31/02/2024"),
    });
}

using testsupport::rowTexts;

using testsupport::textOf;

// QUrlQuery keeps '+' literally, while a form-encoded body writes spaces as '+'. The plus signs
// are turned back into spaces first, so a method such as "Mixx By Yas" compares equal to what was
// chosen in the combo box.
QUrlQuery formOf(const fakebackend::RecordedRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.body).replace(u'+', u' '));
}

} // namespace

// Each test pushes a real FinancesScreen or TransactionDetailsScreen onto the scene's navigator.
// The fake server is scripted before the screen loads, and the test then reads widgets by object
// name, the list model, the delegate's layout, the recorded requests and the scene's messages.
class FinancesTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so each row starts from the same clock
    // and a new scene.
    void init()
    {
        // All periods, period labels, default dates and picker preselections below are computed
        // from this fixed instant, so figures such as "Aujourd'hui, 15/03/2024" hold whatever day
        // the suite runs.
        clock_source::setForTests([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
        testsupport::ScreenScene::Options options;
        options.messageTime = 4000ms;
        // A new scene per test gives a new navigator, fake server and message list, so scripted
        // replies, recorded requests and shown messages never carry over between tests.
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
    }

    void cleanup()
    {
        // A test that fails midway can leave a confirmation or day picker dialog open. Answering
        // "no" and rejecting the picker closes them before the scene and its widgets are destroyed
        // on the next line.
        if (ConfirmationDialog *dialog = ConfirmationDialog::current())
            dialog->noButton()->click();
        if (DayPickerDialog *picker = DayPickerDialog::current())
            picker->reject();
        m_scene.reset();
        // An empty function clears the override, handing time back to the clock source's normal
        // behaviour for anything run after this test.
        clock_source::setForTests({});
    }

    // ---- The tab ----

    void periodAndDirectionDecideListAndFigures_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("mode"); // "today", "all" or a picked range "dd/MM/yyyy-dd/MM/yyyy"
        QTest::addColumn<QString>("periodLabel");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QStringList>("figures"); // balance, received, spent
        QTest::addColumn<QString>("pending"); // empty: the strip is hidden
        QTest::addColumn<bool>("todayButton");

        // Today, all directions. Received is 2000 from transaction 1's instalment of 15/03, plus
        // 1000 from transaction 3, which is dated today and has no instalments so its paid amount
        // counts. Transaction 2 adds 0 because its only instalment is of 14/03. Spent is
        // transaction 4's 2500, so the balance is 3000 − 2500 = 500. Pending sums what remains on
        // the incomes shown: (10000 − 6000) + (3000 − 1000) = 6000.
        QTest::newRow("today, everything")
            << u"Toutes"_s << u"today"_s << u"Aujourd'hui, 15/03/2024"_s << QList<int>{1, 2, 3, 4}
            << QStringList{u"500 FCFA"_s, u"3000 FCFA"_s, u"2500 FCFA"_s} << u"En attente d'encaissement : 6000 FCFA"_s
            << false;
        // Incomes only: received and pending stay as for all directions, spent drops to 0, and the
        // balance equals received.
        QTest::newRow("today, incomes") << u"Entrées"_s << u"today"_s << u"Aujourd'hui, 15/03/2024"_s
                                        << QList<int>{1, 2, 3}
                                        << QStringList{u"3000 FCFA"_s, u"3000 FCFA"_s, u"0 FCFA"_s}
                                        << u"En attente d'encaissement : 6000 FCFA"_s << false;
        // Expenses only: transaction 4 alone, so the balance is 0 − 2500 = −2500. No income is
        // listed, so nothing is pending and the strip is hidden.
        QTest::newRow("today, expenses: negative balance, nothing to collect")
            << u"Sorties"_s << u"today"_s << u"Aujourd'hui, 15/03/2024"_s << QList<int>{4}
            << QStringList{u"-2500 FCFA"_s, u"0 FCFA"_s, u"2500 FCFA"_s} << QString() << false;
        // All periods counts whole paid amounts instead of the period's instalments. That gives
        // 6000 + 5000 + 1000 + 0 = 12000 received, 2500 + 800 = 3300 spent, and an 8700 balance.
        // Both captions gain "(total)" and no pending strip is shown, although transactions 1, 3
        // and 6 still have amounts left.
        QTest::newRow("all periods: whole paid amounts, no strip")
            << u"Toutes"_s << u"all"_s << u"Toutes les périodes"_s << QList<int>{1, 2, 3, 4, 5, 6}
            << QStringList{u"8700 FCFA"_s, u"12000 FCFA"_s, u"3300 FCFA"_s} << QString() << false;
        // Only 14/03. Transaction 1 is dated that day, and transaction 2 is listed through its
        // 14/03 instalment although it is dated 15/03. Received is 4000 + 5000 = 9000. Only
        // transaction 1's 4000 is pending, since 2 is fully paid. A period other than today shows
        // the "Aujourd'hui" button.
        QTest::newRow("one other day: instalments of that day count")
            << u"Toutes"_s << u"14/03/2024-14/03/2024"_s << u"14/03/2024"_s << QList<int>{1, 2}
            << QStringList{u"9000 FCFA"_s, u"9000 FCFA"_s, u"0 FCFA"_s} << u"En attente d'encaissement : 4000 FCFA"_s
            << true;
        // 1 to 10 March catches only transaction 6, through its rolled-over date of 2 March. It
        // has no instalment and 0 paid, so every figure is 0 while its whole 1000 is pending. A
        // range shows the first end as day and month only.
        QTest::newRow("range: a rolled-over date is in, nothing paid")
            << u"Toutes"_s << u"01/03/2024-10/03/2024"_s << u"01/03 → 10/03/2024"_s << QList<int>{6}
            << QStringList{u"0 FCFA"_s, u"0 FCFA"_s, u"0 FCFA"_s} << u"En attente d'encaissement : 1000 FCFA"_s << true;
    }

    void periodAndDirectionDecideListAndFigures()
    {
        QFETCH(QString, chip);
        QFETCH(QString, mode);
        QFETCH(QString, periodLabel);
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, figures);
        QFETCH(QString, pending);
        QFETCH(bool, todayButton);
        // The tab loads its list as soon as it is pushed, so the reply must be scripted before
        // openTab.
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", periodList()}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);

        // "all" presses the all-periods toggle. The same button then offers going back to a
        // period, hence its text becomes "Par période".
        if (mode == u"all"_s) {
            click(screen, u"showAllPushButton"_s);
            QCOMPARE(screen->findChild<QPushButton *>(u"showAllPushButton"_s)->text(), u"Par période"_s);
        } else if (mode != u"today"_s) {
            // Splitting on '-' is enough because the two ends use slashes inside; the picker is
            // then driven as a user would.
            const QStringList ends = mode.split(u'-');
            pickRange(screen, QDate::fromString(ends[0], u"dd/MM/yyyy"_s), QDate::fromString(ends[1], u"dd/MM/yyyy"_s));
        }
        // Maps the chip labels used in the data rows to the object names of their buttons.
        const QMap<QString, QString> chipNames{{u"Toutes"_s, u"allFilterButton"_s},
                                               {u"Entrées"_s, u"incomeFilterButton"_s},
                                               {u"Sorties"_s, u"expenseFilterButton"_s}};
        click(screen, chipNames.value(chip));
        // selectedFilter reports the chip's label, so it can be compared with the data column
        // directly.
        QCOMPARE(screen->selectedFilter(), chip);

        QCOMPARE(screen->findChild<QPushButton *>(u"periodPushButton"_s)->text(), periodLabel);
        QList<int> shownIds;
        // Ids are read from the model row by row, so the comparison checks both which transactions
        // are kept and their order.
        for (int row = 0; row < screen->model()->rowCount(); ++row)
            shownIds.append(screen->model()->tileAt(row).id);
        QCOMPARE(shownIds, ids);
        QCOMPARE(textOf(screen, u"balanceValueLabel"_s), figures[0]);
        QCOMPARE(textOf(screen, u"receivedValueLabel"_s), figures[1]);
        QCOMPARE(textOf(screen, u"spentValueLabel"_s), figures[2]);
        // Only all-periods mode marks the two captions as totals; every period, even a single day,
        // shows the plain captions.
        const bool all = mode == u"all"_s;
        QCOMPARE(textOf(screen, u"receivedCaptionLabel"_s), all ? u"Encaissé (total)"_s : u"Encaissé"_s);
        QCOMPARE(textOf(screen, u"spentCaptionLabel"_s), all ? u"Dépensé (total)"_s : u"Dépensé"_s);
        QCOMPARE(screen->findChild<QWidget *>(u"pendingStripWidget"_s)->isVisible(), !pending.isEmpty());
        if (!pending.isEmpty())
            QCOMPARE(textOf(screen, u"pendingLabel"_s), pending);
        // The "Aujourd'hui" button is expected only for a period other than today, as the
        // todayButton column states row by row.
        QCOMPARE(screen->findChild<QPushButton *>(u"todayPushButton"_s)->isVisible(), todayButton);

        // "Aujourd'hui" brings the period back to today; the chip stays.
        if (todayButton) {
            click(screen, u"todayPushButton"_s);
            QCOMPARE(screen->findChild<QPushButton *>(u"periodPushButton"_s)->text(), u"Aujourd'hui, 15/03/2024"_s);
            QCOMPARE(screen->selectedFilter(), chip);
        }
    }

    void tilesShowThePeriodsShare_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("texts");
        // Today mode shows each tile's share of the period. Transaction 1 shows +2000 with only
        // its 15/03 instalment under "Versements sur la période (1)", and its overall paid amount
        // after "total :". Transaction 2 shows +0 because its instalment fell on 14/03.
        // Transaction 3, with no instalments, shows its 1000 paid and "/ 3000". The expense shows
        // a minus sign and no total. Dates are shown in the form the row holds them.
        QTest::newRow("today") << false
                               << QStringList{
                                      u"Prestation de service, 14/03/2024, Partielle, +2000 FCFA, total : 6000 / "
                                      u"10000, Versements sur la période (1), 15/03/2024 Flooz 2000 FCFA, Partiel : "
                                      u"6000 / 10000 FCFA"_s,
                                      u"Autre, 2024-03-15, Payée, +0 FCFA, total : 5000 / 5000"_s,
                                      u"Remboursement, 15 03 2024, Partielle, +1000 FCFA, / 3000, Partiel : 1000 / "
                                      u"3000 FCFA"_s,
                                      u"Achat, 15-03-2024, Payée, -2500 FCFA"_s,
                                  };
        // All periods shows whole paid amounts and drops the "total :" part. Transaction 1 lists
        // both instalments under "Versements (2)", and the fully paid transaction 2 lists none.
        // Transactions 5 and 6 appear, with the unpaid 6 carrying "Non encaissé" where partly paid
        // tiles carry "Partiel : paid / amount FCFA".
        QTest::newRow("all periods") << true
                                     << QStringList{
                                            u"Prestation de service, 14/03/2024, Partielle, +6000 FCFA, / 10000, "
                                            u"Versements (2), 14/03/2024 4000 FCFA, 15/03/2024 Flooz 2000 FCFA, "
                                            u"Partiel : 6000 / 10000 FCFA"_s,
                                            u"Autre, 2024-03-15, Payée, +5000 FCFA"_s,
                                            u"Remboursement, 15 03 2024, Partielle, +1000 FCFA, / 3000, Partiel : "
                                            u"1000 / 3000 FCFA"_s,
                                            u"Achat, 15-03-2024, Payée, -2500 FCFA"_s,
                                            u"Salaire, 2024/03/15, Payée, -800 FCFA"_s,
                                            u"Paiement entrepreneur, 31/02/2024, Impayée, +0 FCFA, / 1000, Non "
                                            u"encaissé"_s,
                                        };
    }

    void tilesShowThePeriodsShare()
    {
        QFETCH(bool, all);
        QFETCH(QStringList, texts);
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", periodList()}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        if (all)
            click(screen, u"showAllPushButton"_s);
        auto *list = screen->findChild<QListView *>(u"transactionsListView"_s);
        // rowTexts gathers each row's text from the list view, so this checks what the view
        // exposes rather than the model's fields one by one.
        QCOMPARE(rowTexts(list), texts);
    }

    void tileTitlesNameWhatTheyConcern()
    {
        Json salary = transaction(1, "expense", "salary", "100", "100", "paid", "15/03/2024");
        // A salary relates to an employee, whose name is appended to the title.
        salary["related_type"] = "Employee";
        salary["related"] = Json{{"id", 3}, {"name", "Kossi"}};
        Json sale = transaction(2, "income", "sale", "100", "100", "paid", "15/03/2024");
        sale["related_type"] = "Order";
        // A sale relates to an order, whose number and customer name are both appended.
        sale["related"] = Json{{"id", 9}, {"order_number", "CMD-009"}, {"customer", {{"id", 1}, {"name", "Awa"}}}};
        // A sale with no related object keeps the category label alone.
        Json lonelySale = transaction(3, "income", "sale", "100", "100", "paid", "15/03/2024");
        // An unknown type, category and status check how values outside the known sets are shown.
        Json odd = transaction(4, "loan", "custom_code", "100", "100", "weird", "15/03/2024");
        m_scene->server().scriptNext("GET", listPath,
                                     ScriptedReply::json(200, Json{{"transactions", {salary, sale, lonelySale, odd}}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        QStringList titles;
        for (int row = 0; row < screen->model()->rowCount(); ++row)
            titles.append(screen->model()->tileAt(row).title);
        // Titles join the category label and the related parts with " / "; the unknown category
        // "custom_code" is shown as it stands.
        QCOMPARE(titles,
                 (QStringList{u"Salaire / Kossi"_s, u"Prestation de service / CMD-009 / Awa"_s,
                              u"Prestation de service"_s, u"custom_code"_s}));
        // Neither income nor expense: listed as money out, counted nowhere.
        QCOMPARE(screen->model()->tileAt(3).amount, u"-100 FCFA"_s);
        // Received 200 is the two sales of 100 each, and spent 100 is the salary, so the "loan"
        // row adds to neither figure.
        QCOMPARE(textOf(screen, u"receivedValueLabel"_s), u"200 FCFA"_s);
        QCOMPARE(textOf(screen, u"spentValueLabel"_s), u"100 FCFA"_s);
        // An unknown status is shown raw as the badge label, as the unknown category was in the
        // title.
        QCOMPARE(screen->model()->tileAt(3).status.label, u"weird"_s);
    }

    // The tile of a partly paid income with two instalments, both paid today: its instalments box, then its warning
    // under the box and inside the card, in both modes; the painted parts read from the layout the delegate paints.
    void warningChipsStandUnderTheInstalmentsBox_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("today") << false;
        QTest::newRow("all periods") << true;
    }

    void warningChipsStandUnderTheInstalmentsBox()
    {
        QFETCH(bool, all);
        // 118500 with 80500 paid as 50000 + 30500, both instalments dated today. Both instalments
        // therefore appear in today mode as well as in all-periods mode, and the warning reads
        // "Partiel : 80500 / 118500 FCFA".
        const Json partly = transaction(
            1, "income", "other", "118500", "80500", "partially_paid", "15/03/2024",
            Json::array({payment("50000", "15/03/2024", "Espèces"), payment("30500", "15/03/2024", "Flooz")}));
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", {partly}}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        if (all)
            click(screen, u"showAllPushButton"_s);
        auto *list = screen->findChild<QListView *>(u"transactionsListView"_s);
        const TransactionTile &tile = screen->model()->tileAt(0);
        QCOMPARE(tile.warnings.size(), 1);
        QCOMPARE(tile.warnings.first().text, u"Partiel : 80500 / 118500 FCFA"_s);
        QCOMPARE(tile.instalments.size(), 2);

        // The row gets its geometry only once the view has laid it out, so the test waits until
        // its rect is not empty before using it.
        QTRY_VERIFY(!list->visualRect(screen->model()->index(0)).isEmpty());
        const QRect row = list->visualRect(screen->model()->index(0));
        // layout is the delegate's own geometry function, called with the row's rect and the
        // view's font, so positions can be checked without reading painted pixels.
        const TransactionTileDelegate::Layout parts = TransactionTileDelegate::layout(tile, row, list->font());
        QVERIFY(!parts.box.isEmpty());
        QVERIFY(parts.card.contains(parts.box));
        // The instalments box sits below the status badge and inside the card; each instalment
        // line must fit in the box.
        QVERIFY(parts.box.top() > parts.badge.bottom());
        for (const TransactionTileDelegate::Layout::Instalment &line : parts.instalments)
            QVERIFY(parts.box.contains(line.line));
        QCOMPARE(parts.warnings.size(), 1);
        const QRect warning = parts.warnings.first();
        // The message prints both edges, so a failing overlap shows by how many pixels the chip
        // rises into the box.
        QVERIFY2(warning.top() > parts.box.bottom(),
                 qPrintable(u"chip from %1, box to %2"_s.arg(warning.top()).arg(parts.box.bottom())));
        QVERIFY(parts.card.contains(warning));
        // The room the row keeps for the chip is used: no blank band under it.
        QVERIFY2(parts.card.bottom() - warning.bottom() < 24, qPrintable(QString::number(parts.card.bottom())));
    }

    // On a narrow tile, a status badge or a payment method that does not fit beside its date is elided with it,
    // never dropped; on a wide one both show whole.
    void narrowTilesElideTheirChips_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QTest::newRow("wide") << 900 << true;
        QTest::newRow("narrow") << 330 << false;
        QTest::newRow("very narrow") << 260 << false;
    }

    void narrowTilesElideTheirChips()
    {
        QFETCH(int, width);
        QFETCH(bool, whole);
        // ISO timestamps with fractional seconds and a 'Z' suffix exercise the date reading on
        // tiles and instalments; the method "Mobile Money" is long enough to need room beside its
        // date.
        const Json partly
            = transaction(1, "income", "other", "118500", "80500", "partially_paid", "2024-03-15T14:20:00.000000Z",
                          Json::array({payment("50000", "2024-03-15T09:00:00.000000Z", "Mobile Money"),
                                       payment("30500", "2024-03-15T10:00:00.000000Z", "Flooz")}));
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", {partly}}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        auto *list = screen->findChild<QListView *>(u"transactionsListView"_s);
        const TransactionTile &tile = screen->model()->tileAt(0);
        QCOMPARE(tile.status.label, u"Partielle"_s);
        // The row rect starts at the origin and takes the width from the data row. Its height
        // comes from rowHeight for the tile's shape, so the layout does not depend on the list's
        // own geometry or window size.
        const TransactionTileDelegate::Layout parts = TransactionTileDelegate::layout(
            tile, QRect(0, 0, width, TransactionTileDelegate::rowHeight(screen->model()->shapeAt(0))), list->font());

        // The date, then its chip, within the column they share: the title's for the status, up to the amount for a
        // method.
        struct Pair
        {
            QString what;
            QRect date;
            QRect chip;
            QRect column;
            QString chipText;
        };
        // For the status, the date and the badge share the title's column.
        QList<Pair> pairs{{u"status"_s, parts.date, parts.status, parts.title, tile.status.label}};
        QCOMPARE(parts.instalments.size(), 2);
        const TransactionTileDelegate::Layout::Instalment &line = parts.instalments.first();
        // For a method, the column runs from the instalment date's left edge to 9 pixels short of
        // the amount's left edge, across the instalment line's height.
        pairs.append(
            {u"method"_s, line.date, line.method,
             QRect(QPoint(line.date.left(), line.line.top()), QPoint(line.amount.left() - 9, line.line.bottom())),
             *tile.instalments.first().method});
        for (const Pair &pair : std::as_const(pairs)) {
            // The width the chip text needs when shown whole. Only the width is used, so the tint
            // colour does not matter. With a 100-pixel column the lower bound below is min(needed,
            // (100 − 8) / 2) = min(needed, 46).
            const int needed = chip::sizeFor(pair.chipText, ChipStyle::tinted(Qt::black)).width();
            QVERIFY2(!pair.chip.isEmpty(), qPrintable(pair.what));
            // At least half of what the date and the chip share, unless it needs less.
            QVERIFY2(pair.chip.width() >= qMin(needed, (pair.column.width() - 8) / 2), qPrintable(pair.what));
            // The chip always starts after the date ends and never leaves the shared column,
            // whatever the width.
            QVERIFY2(pair.chip.left() > pair.date.right(), qPrintable(pair.what));
            QVERIFY2(pair.chip.left() >= pair.column.left() && pair.chip.right() <= pair.column.right(),
                     qPrintable(pair.what));
            // The chip reaches its full width exactly when it is shown whole: true at 900 pixels,
            // false at 330 and 260.
            QCOMPARE(pair.chip.width() >= needed, whole);
            QVERIFY2(!pair.date.isEmpty(), qPrintable(pair.what));
        }
    }

    void emptyPeriodOffersAllTransactions()
    {
        // An empty array, not a failure, so the view reaches its data branch and shows the empty
        // page.
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", Json::array()}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        auto *shown = screen->findChild<QStackedWidget *>(u"transactionsStackedWidget"_s);
        QCOMPARE(shown->currentWidget()->objectName(), u"transactionsEmptyWidget"_s);
        QCOMPARE(textOf(screen, u"emptyTitleLabel"_s), u"Aucune transaction trouvée"_s);
        // With a period on, the subtitle speaks of the period and the show-all button is offered.
        QCOMPARE(textOf(screen, u"emptySubtitleLabel"_s), u"Aucune transaction ni versement sur cette période"_s);
        auto *showAll = screen->findChild<QPushButton *>(u"showAllTransactionsPushButton"_s);
        QVERIFY(showAll->isVisible());
        // After switching to all periods, the subtitle says nothing is recorded at all, and the
        // show-all button hides because there is nothing more to show.
        showAll->click();
        QVERIFY(screen->period().all);
        QCOMPARE(textOf(screen, u"emptySubtitleLabel"_s), u"Aucune transaction enregistrée"_s);
        QVERIFY(!showAll->isVisible());
        // The period bar does nothing in all-periods mode; "Changer la période" still opens the picker.
        click(screen, u"periodPushButton"_s);
        QVERIFY(!DayPickerDialog::current());
        click(screen, u"changePeriodPushButton"_s);
        QTRY_VERIFY(DayPickerDialog::current());
        DayPickerDialog::current()->cancelButton()->click();
        QVERIFY(screen->period().all);
    }

    void dismissedPickerChangesNothing()
    {
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", periodList()}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        // The test starts from all-periods mode, so it can check that dismissing the picker does
        // not turn the period back on.
        click(screen, u"showAllPushButton"_s);
        click(screen, u"dateRangeToolButton"_s);
        DayPickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        // The range picker is bounded from 1 January 2022 to 1 January 2025 and preselects today's
        // date.
        QVERIFY(picker->isRange());
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2022, 1, 1));
        QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2025, 1, 1));
        QCOMPARE(picker->startCalendar()->selectedDate(), QDate(2024, 3, 15));
        picker->startCalendar()->setSelectedDate(QDate(2024, 3, 1));
        // The start calendar is moved to 1 March and then cancelled. The mode stays all periods,
        // and the held start stays 15 March, so the moved calendar was not applied.
        picker->cancelButton()->click();
        QVERIFY(screen->period().all);
        QCOMPARE(screen->period().start, QDate(2024, 3, 15));
        // Confirming a range turns the period on again.
        pickRange(screen, QDate(2024, 3, 1), QDate(2024, 3, 20));
        QVERIFY(!screen->period().all);
        QCOMPARE(screen->findChild<QPushButton *>(u"periodPushButton"_s)->text(), u"01/03 → 20/03/2024"_s);
    }

    void failedLoadThenRefresh()
    {
        // A 500 reply with an empty object puts the body in its error branch.
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(500, Json::object()));
        // The screen is pushed directly instead of through openTab, which waits for the data
        // branch and would return nullptr here.
        auto *screen = new FinancesScreen();
        m_scene->navigator()->push(screen);
        auto *body = screen->findChild<AsyncValueView *>(u"transactionsAsyncValueView"_s);
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Error);
        // The error is shown as "Erreur : " followed by the generic failure text, not anything
        // from the reply body.
        QCOMPARE(body->shownErrorText(), u"Erreur : "_s + failure::generic);
        // Refresh stays available and loads the list again.
        screen->findChild<QToolButton *>(u"refreshToolButton"_s)->click();
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Data);
    }

    void entrySheetOpensTheEntryScreens_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("title");
        QTest::newRow("salary") << u"salaryOptionPushButton"_s << u"Payer un salaire"_s;
        QTest::newRow("sale") << u"saleOptionPushButton"_s << u"Encaisser une commande"_s;
        QTest::newRow("refund") << u"refundOptionPushButton"_s << u"Remboursement client"_s;
    }

    void entrySheetOpensTheEntryScreens()
    {
        QFETCH(QString, option);
        QFETCH(QString, title);
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        // The add button opens the entry sheet on the tab itself rather than pushing a page.
        click(screen, u"addToolButton"_s);
        BottomSheet *sheet = screen->entrySheet();
        QVERIFY(sheet && sheet->isVisible());
        // The sheet opens at half the height; asking for 0.9 is clamped to 0.7.
        QCOMPARE(sheet->share(), 0.5);
        sheet->setShare(0.9);
        QCOMPARE(sheet->share(), 0.7);
        QStringList labels;
        // Accessible names are collected in findChildren order, so the comparison also fixes the
        // order of the four options.
        for (QPushButton *button : sheet->findChildren<QPushButton *>())
            labels.append(button->accessibleName());
        QCOMPARE(labels,
                 (QStringList{u"Payer un salaire"_s, u"Encaissement prestation de service"_s, u"Sortie de fond"_s,
                              u"Achat fourniture/service"_s}));
        // The option is found by object name; each data row expects its own entry screen title.
        sheet->findChild<QPushButton *>(option)->click();
        // The manual entries open their screen, under the entry's title.
        auto *entry = qobject_cast<AddTransactionScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(entry);
        QCOMPARE(entry->title(), title);
        // Back from that screen, the sheet is still there.
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        QVERIFY(screen->entrySheet() && screen->entrySheet()->isVisible());
    }

    void tileOpensItsFile()
    {
        m_scene->server().scriptNext("GET", listPath, ScriptedReply::json(200, Json{{"transactions", periodList()}}));
        FinancesScreen *screen = openTab();
        QVERIFY(screen);
        auto *list = screen->findChild<QListView *>(u"transactionsListView"_s);
        // Row 2 in today mode is transaction 3, since the list shows ids 1, 2, 3 and 4.
        const QModelIndex index = list->model()->index(2, 0);
        QTRY_VERIFY(list->visualRect(index).isValid());
        // A real click at the centre of the row's rect in the viewport opens the file, as a user's
        // tap would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        auto *file = qobject_cast<TransactionDetailsScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(file);
        QCOMPARE(file->transactionId(), 3);
        // The tab never reloads by itself: the file reads the list already held.
        QCOMPARE(textOf(file, u"categoryValueLabel"_s), u"Remboursement"_s);
    }

    // ---- The file ----

    void fileSummaryAndPaymentOffer_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("remaining"); // empty: no "Reste" column
        QTest::addColumn<QString>("discountText"); // empty: none
        QTest::addColumn<QString>("progress"); // empty: no progress block
        QTest::addColumn<QString>("button"); // empty: no payment button
        QTest::addColumn<QString>("proposed"); // the sheet's amount; its "Reste" is the same plus " FCFA"

        // 10000 − 1000 − 9000 leaves nothing, so there is no "Reste" column and the button has no
        // remaining count. The sheet proposes 0. Progress is 9000 / 10000 = 90%, so the discount
        // is not counted as paid.
        QTest::newRow("discount covers the rest")
            << u"10000"_s << u"1000"_s << u"9000"_s << u"partially_paid"_s << QString()
            << u"Remise appliquée : 1000 FCFA"_s << u"90%"_s << u"Enregistrer un paiement"_s << u"0"_s;
        // 6000 paid on 5000 caps the progress at 100% and proposes 5000 − 6000 = −1000. The
        // "unpaid" status still offers the payment button.
        QTest::newRow("paid above the total") << u"5000"_s << u"0"_s << u"6000"_s << u"unpaid"_s << QString()
                                              << QString() << u"100%"_s << u"Enregistrer un paiement"_s << u"-1000"_s;
        // 10000 − 2500.5 = 7499.5 is shown as 7500 in the column, the button and the sheet; 2500.5
        // / 10000 shows as 25%.
        QTest::newRow("open, something remains")
            << u"10000"_s << u"0"_s << u"2500.5"_s << u"pending"_s << u"7500 FCFA"_s << QString() << u"25%"_s
            << u"Enregistrer un paiement (7500 FCFA restants)"_s << u"7500"_s;
        // A total of 0 shows no progress block at all, while the button is still offered with 0
        // proposed.
        QTest::newRow("total of 0") << u"0"_s << u"0"_s << u"0"_s << u"unpaid"_s << QString() << QString() << QString()
                                    << u"Enregistrer un paiement"_s << u"0"_s;
        // The "paid" status hides the payment button even though 6000 remains and the "Reste"
        // column shows it.
        QTest::newRow("paid status, remaining or not")
            << u"10000"_s << u"0"_s << u"4000"_s << u"paid"_s << u"6000 FCFA"_s << QString() << u"40%"_s << QString()
            << QString();
        // "abc", "null" and "x" are read as 0. A cancelled transaction gets no button, no progress
        // and no "Reste" column.
        QTest::newRow("unreadable amounts count 0") << u"abc"_s << u"null"_s << u"x"_s << u"cancelled"_s << QString()
                                                    << QString() << QString() << QString() << QString();
    }

    void fileSummaryAndPaymentOffer()
    {
        QFETCH(QString, amount);
        QFETCH(QString, discount);
        QFETCH(QString, paid);
        QFETCH(QString, status);
        QFETCH(QString, remaining);
        QFETCH(QString, discountText);
        QFETCH(QString, progress);
        QFETCH(QString, button);
        QFETCH(QString, proposed);
        // The status and amounts given here are placeholders replaced just below by the data row's
        // strings.
        Json row = transaction(7, "income", "sale", "0", "0", "", "15/03/2024");
        row["amount"] = amount.toStdString();
        row["discount"] = discount.toStdString();
        row["paid_amount"] = paid.toStdString();
        row["status"] = status.toStdString();
        TransactionDetailsScreen *file = openFile(Json::array({row}), 7);
        QVERIFY(file);
        QCOMPARE(textOf(file, u"remainingAmountLabel"_s), remaining.isEmpty() ? u"(none)"_s : remaining);
        QCOMPARE(textOf(file, u"discountLabel"_s), discountText.isEmpty() ? u"(none)"_s : discountText);
        QCOMPARE(textOf(file, u"progressLabel"_s), progress.isEmpty() ? u"(none)"_s : progress);
        auto *pay = file->findChild<QPushButton *>(u"recordPaymentPushButton"_s);
        // When the button is absent, an empty string is compared with the empty button column;
        // that row then stops here.
        QCOMPARE(pay ? pay->text() : QString(), button);
        if (!pay)
            return;
        pay->click();
        QVERIFY(file->paymentSheet());
        QCOMPARE(file->findChild<QLineEdit *>(u"paymentAmountLineEdit"_s)->text(), proposed);
        // The sheet's "Reste" repeats the proposed amount with the currency.
        QCOMPARE(textOf(file, u"sheetRemainingLabel"_s), proposed + u" FCFA"_s);
        // The payment date defaults to today in dd/MM/yyyy.
        QCOMPARE(file->findChild<QLineEdit *>(u"paymentDateLineEdit"_s)->text(), u"15/03/2024"_s);
    }

    void fileSectionsAndLabels()
    {
        Json order = transaction(
            1, "income", "sale", "100", "50", "partially_paid", "15/03/2024",
            Json::array({payment("30", "14/03/2024", "Mixx By Yas"), payment("20.5", "15/03/2024", "mobile_money")}));
        order["related_type"] = "Order";
        order["payment_method"] = "bank_transfer";
        // Related order fields with a "0.00" embroidery cost and a non-zero other cost, to check
        // which costs are shown.
        order["related"] = Json{{"id", 9},
                                {"order_number", "CMD-9"},
                                {"status", "registered"},
                                {"priority_level", "high"},
                                {"embroidery_cost", "0.00"},
                                {"other_cost", "1500.00"}};
        // An order-related purchase with no related object, plus two items whose totals are 50.5
        // and 45.
        Json missing = transaction(2, "expense", "purchase", "100", "100", "paid", "15/03/2024");
        missing["related_type"] = "Order";
        missing["transaction_items"] = Json::array(
            {Json{{"id", 4}, {"quantity", "2"}, {"unit_price", "25"}, {"discount", "0.00"}, {"total", "50.5"}},
             Json{{"id", 5},
                  {"quantity", "1"},
                  {"unit_price", "50"},
                  {"discount", "5.00"},
                  {"total", "45"},
                  {"product", {{"id", 1}, {"name", "Fil"}}}}});
        Json employee = transaction(3, "expense", "salary", "100", "100", "paid", "15/03/2024");
        employee["related_type"] = "Employee";
        // An external contractor paid weekly, with a salary rate of the string "null".
        employee["related"] = Json{{"id", 3},          {"name", "Kossi"},       {"type", "contractor"},
                                   {"is_external", 1}, {"salary_rate", "null"}, {"payment_cycle", "weekly"}};
        const Json list = Json::array({order, missing, employee});

        TransactionDetailsScreen *file = openFile(list, 1);
        QVERIFY(file);
        QCOMPARE(textOf(file, u"orderStatusValueLabel"_s), u"registered"_s);
        // The order status is shown raw, coloured orange through the label's style sheet for
        // "registered".
        QVERIFY(file->findChild<QLabel *>(u"orderStatusValueLabel"_s)->styleSheet().contains(colours::orange.name()));
        // Priority "high" is shown as a red circle and "Haute".
        QCOMPARE(textOf(file, u"priorityValueLabel"_s), u"🔴 Haute"_s);
        // Other cost keeps the server's "1500.00" string. The "0.00" embroidery cost is not shown,
        // and the order total reads 0 FCFA.
        QCOMPARE(textOf(file, u"otherCostValueLabel"_s), u"1500.00 FCFA"_s);
        QCOMPARE(textOf(file, u"embroideryValueLabel"_s), u"(none)"_s);
        QCOMPARE(textOf(file, u"orderTotalValueLabel"_s), u"0 FCFA"_s);
        // "bank_transfer" is shown as "Virement bancaire" and "partially_paid" as "Partiellement
        // payée".
        QCOMPARE(textOf(file, u"methodValueLabel"_s), u"Virement bancaire"_s);
        QCOMPARE(textOf(file, u"statusValueLabel"_s), u"Partiellement payée"_s);
        QStringList methods;
        QStringList amounts;
        // Each instalment row reuses the same object names, so findChildren collects them in
        // order.
        for (QLabel *label : file->findChildren<QLabel *>(u"paymentMethodLabel"_s))
            methods.append(label->text());
        for (QLabel *label : file->findChildren<QLabel *>(u"paymentAmountLabel"_s))
            amounts.append(label->text());
        // "mobile_money" becomes "Mobile Money" while "Mixx By Yas" is kept, and 20.5 is rounded
        // to 21.
        QCOMPARE(methods, (QStringList{u"Mixx By Yas"_s, u"Mobile Money"_s}));
        QCOMPARE(amounts, (QStringList{u"30 FCFA"_s, u"21 FCFA"_s}));

        m_scene->navigator()->pop();
        // No new reply is scripted, so this file is built from the list already loaded for the
        // first file.
        file = openFile(list, 2, false);
        // Without a related object there is no order section; the items section shows 50.5 + 45 =
        // 95.5, rounded to 96.
        QVERIFY(!file->findChild<QWidget *>(u"orderSectionCard"_s));
        QVERIFY(file->findChild<QWidget *>(u"productsSectionCard"_s));
        QCOMPARE(textOf(file, u"itemsTotalValueLabel"_s), u"96 FCFA"_s);
        // A transaction without instalments has no payment history card.
        QVERIFY(!file->findChild<QWidget *>(u"paymentsHistoryCard"_s));

        m_scene->navigator()->pop();
        file = openFile(list, 3, false);
        // is_external 1 shows "Externe", the "null" rate shows nothing, and "weekly" becomes
        // "Hebdomadaire".
        QCOMPARE(textOf(file, u"employeeTypeValueLabel"_s), u"Externe"_s);
        QCOMPARE(textOf(file, u"salaryRateValueLabel"_s), u"(none)"_s);
        QCOMPARE(textOf(file, u"paymentCycleValueLabel"_s), u"Hebdomadaire"_s);

        m_scene->navigator()->pop();
        // An id absent from the list shows the not-found text instead of the sections.
        file = openFile(list, 42, false);
        QCOMPARE(textOf(file, u"notFoundLabel"_s), u"Aucune transaction trouvée"_s);
    }

    void recordPayment_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status"); // 0: nothing is sent
        QTest::addColumn<QString>("sentAmount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("shownColour");

        // No reply is scripted for an empty amount: the sheet must refuse it before any request.
        QTest::newRow("empty amount is refused") << QString() << u"Espèce"_s << 0 << QString() << QString() << QColor();
        // "2500" is sent as "2500.0"; success shows the server's message in green on black.
        QTest::newRow("success") << u"2500"_s << u"Mixx By Yas"_s << 200 << u"2500.0"_s << u"Paiement enregistré"_s
                                 << colours::green;
        // A 422 reply's "errors" string is shown as the message, red on black, and the amount is
        // still sent as typed with ".0".
        QTest::newRow("refused by the server") << u"99999"_s << u"Virement bancaire"_s << 422 << u"99999.0"_s
                                               << u"Montant supérieur au reste"_s << colours::red;
    }

    void recordPayment()
    {
        QFETCH(QString, typed);
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QString, sentAmount);
        QFETCH(QString, shown);
        QFETCH(QColor, shownColour);
        const Json list
            = Json::array({transaction(7, "income", "sale", "10000", "4000", "partially_paid", "15/03/2024")});
        TransactionDetailsScreen *file = openFile(list, 7);
        QVERIFY(file);
        file->findChild<QPushButton *>(u"recordPaymentPushButton"_s)->click();
        auto *amount = file->findChild<QLineEdit *>(u"paymentAmountLineEdit"_s);
        amount->setText(typed);
        auto *combo = file->findChild<QComboBox *>(u"paymentMethodComboBox"_s);
        combo->setCurrentText(method);
        // The reply is scripted before saving, since the save sends at once.
        if (status == 200)
            m_scene->server().scriptNext(
                "POST", u"/api/transactions/payment"_s,
                ScriptedReply::json(200, Json{{"message", "Paiement enregistré"}, {"payment", {{"id", 12}}}}));
        else if (status)
            m_scene->server().scriptNext("POST", u"/api/transactions/payment"_s,
                                         ScriptedReply::json(status, Json{{"errors", "Montant supérieur au reste"}}));
        // Clearing the log drops the earlier list request, so requests().first() below is the
        // payment.
        m_scene->server().clearRequests();
        file->findChild<QPushButton *>(u"savePaymentPushButton"_s)->click();

        if (!status) {
            QCOMPARE(textOf(file, u"paymentAmountErrorLabel"_s), u"Montant requis"_s);
            QVERIFY(file->findChild<QLabel *>(u"paymentAmountErrorLabel"_s)->isVisible());
            QVERIFY(!file->findChild<QLabel *>(u"paymentDateErrorLabel"_s)->isVisible());
            // Waiting lets any asynchronous send reach the server before the test checks that
            // nothing arrived.
            QTest::qWait(100);
            QVERIFY(m_scene->server().requests().isEmpty());
            return;
        }
        QTRY_VERIFY(!m_scene->messages().isEmpty());
        QCOMPARE(m_scene->messages().first().text, shown);
        QCOMPARE(m_scene->messages().first().textColour, shownColour);
        QCOMPARE(m_scene->messages().first().backgroundColour, colours::black);
        // Only the first recorded request is read; on success the list reload comes after it.
        const fakebackend::RecordedRequest sent = m_scene->server().requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, u"/api/transactions/payment"_s);
        const QUrlQuery form = formOf(sent);
        QCOMPARE(form.queryItemValue(u"transaction_id"_s, QUrl::FullyDecoded), u"7"_s);
        QCOMPARE(form.queryItemValue(u"amount_paid"_s, QUrl::FullyDecoded), sentAmount);
        QCOMPARE(form.queryItemValue(u"payment_method"_s, QUrl::FullyDecoded), method);
        // The date is sent in dd/MM/yyyy, as the sheet shows it.
        QCOMPARE(form.queryItemValue(u"payment_date"_s, QUrl::FullyDecoded), u"15/03/2024"_s);
        if (status == 200) {
            // The sheet closes and the list is asked for again.
            QTRY_VERIFY(!file->paymentSheet());
            // Exactly one list reload follows a recorded payment.
            QTRY_VERIFY(m_scene->countRequests(listPath) == 1);
            // The method chosen is proposed again at the next opening.
            QCOMPARE(file->paymentMethod(), method);
        } else {
            // On a refusal the sheet stays open with the typed amount kept, and the list is not
            // asked for again.
            QVERIFY(file->paymentSheet() && file->paymentSheet()->isVisible());
            QCOMPARE(amount->text(), typed);
            QCOMPARE(m_scene->countRequests(listPath), 0);
        }
    }

    // A second press while the payment is on its way records nothing more.
    void paymentIsSentOnce()
    {
        const Json list = Json::array({transaction(7, "income", "sale", "10000", "0", "unpaid", "15/03/2024")});
        TransactionDetailsScreen *file = openFile(list, 7);
        QVERIFY(file);
        file->findChild<QPushButton *>(u"recordPaymentPushButton"_s)->click();
        file->findChild<QLineEdit *>(u"paymentAmountLineEdit"_s)->setText(u"2500"_s);
        ScriptedReply slow = ScriptedReply::json(200, Json{{"message", "Paiement enregistré"}});
        // The 400 ms delay keeps the first request in flight when the second press comes.
        slow.delayMs = 400;
        m_scene->server().scriptNext("POST", u"/api/transactions/payment"_s, slow);
        m_scene->server().clearRequests();
        auto *save = file->findChild<QPushButton *>(u"savePaymentPushButton"_s);
        save->click();
        // The second press happens only once the first payment has been recorded, so it lands
        // while the reply is pending.
        QTRY_COMPARE(m_scene->server().requests().size(), 1);
        save->click();
        QTRY_VERIFY(!m_scene->messages().isEmpty());
        // After the reply, waiting a little longer gives any second send time to be recorded
        // before counting.
        QTest::qWait(200);
        int payments = 0;
        // Only payment requests are counted, since a success may also reload the list.
        for (const fakebackend::RecordedRequest &request : m_scene->server().requests())
            payments += request.path == u"/api/transactions/payment"_s;
        QCOMPARE(payments, 1);
    }

    void paymentDatePicker()
    {
        const Json list = Json::array({transaction(7, "income", "sale", "100", "0", "unpaid", "15/03/2024")});
        TransactionDetailsScreen *file = openFile(list, 7);
        QVERIFY(file);
        file->findChild<QPushButton *>(u"recordPaymentPushButton"_s)->click();
        auto *date = file->findChild<QLineEdit *>(u"paymentDateLineEdit"_s);
        QTest::mouseClick(date, Qt::LeftButton);
        DayPickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        // The payment date picker selects a single day, bounded from 1 January 2023 to 1 January
        // 2026.
        QVERIFY(!picker->isRange());
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2023, 1, 1));
        QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2026, 1, 1));
        picker->startCalendar()->setSelectedDate(QDate(2024, 2, 3));
        picker->confirmButton()->click();
        // Confirming writes the picked day into the field in dd/MM/yyyy.
        QCOMPARE(date->text(), u"03/02/2024"_s);
        QTest::mouseClick(date, Qt::LeftButton);
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        picker->startCalendar()->setSelectedDate(QDate(2024, 2, 9));
        // Cancelling after selecting 9 February leaves the previously confirmed 3 February in
        // place.
        picker->cancelButton()->click();
        QCOMPARE(date->text(), u"03/02/2024"_s);
    }

    void cancelTransaction_data()
    {
        QTest::addColumn<QString>("answer"); // "non", "oui" or "" (closed without an answer)
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no") << u"non"_s << 0 << QString();
        QTest::newRow("closed") << QString() << 0 << QString();
        QTest::newRow("yes, cancelled") << u"oui"_s << 200 << u"Transaction annulée"_s;
        // A 401 shows the authorisation failure text rather than the server's "Unauthenticated."
        // message.
        QTest::newRow("yes, refused") << u"oui"_s << 401 << failure::authorisation;
    }

    void cancelTransaction()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        const Json list = Json::array({transaction(7, "income", "sale", "100", "100", "paid", "15/03/2024")});
        TransactionDetailsScreen *file = openFile(list, 7);
        QVERIFY(file);
        if (status == 200)
            m_scene->server().scriptNext("PUT", u"/api/transactions/7/cancel"_s,
                                         ScriptedReply::json(200, Json{{"message", "Transaction annulée"}}));
        else if (status)
            m_scene->server().scriptNext("PUT", u"/api/transactions/7/cancel"_s,
                                         ScriptedReply::json(status, Json{{"message", "Unauthenticated."}}));
        // Clearing the log means an empty log proves no cancel request was sent, and first() is
        // the PUT.
        m_scene->server().clearRequests();
        file->findChild<QPushButton *>(u"cancelTransactionPushButton"_s)->click();
        ConfirmationDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = ConfirmationDialog::current()));
        QCOMPARE(dialog->yesButton()->text(), u"Oui Annuler"_s);
        QCOMPARE(dialog->noButton()->text(), u"Non"_s);
        if (answer == u"oui"_s)
            dialog->yesButton()->click();
        else if (answer == u"non"_s)
            dialog->noButton()->click();
        else
            dialog->reject();

        if (!status) {
            // After "no" or closing, nothing is sent and the file stays the current page.
            QTest::qWait(100);
            QVERIFY(m_scene->server().requests().isEmpty());
            QCOMPARE(m_scene->navigator()->currentPage(), file);
            return;
        }
        QTRY_VERIFY(!m_scene->messages().isEmpty());
        QCOMPARE(m_scene->messages().first().text, shown);
        const fakebackend::RecordedRequest sent = m_scene->server().requests().first();
        QCOMPARE(sent.method, QByteArray("PUT"));
        QCOMPARE(sent.path, u"/api/transactions/7/cancel"_s);
        if (status == 200) {
            // Success colours are the reverse of a refusal: black text on green, where a refusal
            // shows red on black.
            QCOMPARE(m_scene->messages().first().textColour, colours::black);
            QCOMPARE(m_scene->messages().first().backgroundColour, colours::green);
            // After a cancellation, the file leaves the navigator and the list is loaded once
            // more.
            QTRY_VERIFY(m_scene->navigator()->currentPage() != file);
            QTRY_COMPARE(m_scene->countRequests(listPath), 1);
        } else {
            QCOMPARE(m_scene->messages().first().textColour, colours::red);
            QCOMPARE(m_scene->messages().first().backgroundColour, colours::black);
            // A refused cancellation keeps the file open and does not reload the list.
            QCOMPARE(m_scene->navigator()->currentPage(), file);
            QCOMPARE(m_scene->countRequests(listPath), 0);
        }
    }

private:
    // Pushes a new tab and waits, up to qWaitFor's default of five seconds, for its body to show
    // data. It returns nullptr on a timeout, so the caller's QVERIFY fails instead of using a
    // screen still loading.
    FinancesScreen *openTab()
    {
        auto *screen = new FinancesScreen();
        m_scene->navigator()->push(screen);
        auto *body = screen->findChild<AsyncValueView *>(u"transactionsAsyncValueView"_s);
        if (!QTest::qWaitFor([&] { return body->branch() == AsyncValueView::Branch::Data; }))
            return nullptr;
        return screen;
    }

    // The file of `id`, over the list `transactions` (loaded once, when `load`).
    TransactionDetailsScreen *openFile(const Json &transactions, int id, bool load = true)
    {
        // The list is scripted only for the first file a test opens; later files rely on the list
        // already loaded.
        if (load)
            m_scene->server().scriptNext("GET", listPath,
                                         ScriptedReply::json(200, Json{{"transactions", transactions}}));
        auto *file = new TransactionDetailsScreen(id);
        m_scene->navigator()->push(file);
        // The file's own async view has a different object name from the tab's, so each helper
        // waits on its own.
        auto *body = file->findChild<AsyncValueView *>(u"transactionAsyncValueView"_s);
        if (!QTest::qWaitFor([&] { return body->branch() == AsyncValueView::Branch::Data; }))
            return nullptr;
        return file;
    }

    void click(QWidget *root, const QString &name)
    {
        // Looking up a QAbstractButton lets one helper click both push buttons and tool buttons;
        // the mouse click goes through the widget's normal event path.
        auto *button = root->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void pickRange(FinancesScreen *screen, QDate start, QDate end)
    {
        // The range button must open a picker with an end calendar, so this helper only suits the
        // tab's range picker.
        click(screen, u"dateRangeToolButton"_s);
        DayPickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = DayPickerDialog::current()));
        picker->startCalendar()->setSelectedDate(start);
        picker->endCalendar()->setSelectedDate(end);
        picker->confirmButton()->click();
    }

    // Owned here, created in init and destroyed in cleanup.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// QTEST_MAIN creates the QApplication the widgets need, and the moc include is required because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(FinancesTest)
#include "finances_test.moc"
