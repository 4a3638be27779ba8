// The five-tab frame, the home screen's shell (app bar, drawer, loading and error states) and the dashboard,
// driven through the real window against the fake back-end, with the clock fixed.

#include "held_secret_store.h"
#include "screen_fixture.h"
#include "typing.h"

#include "fake_backend.h"
#include "providers/catalogue_provider.h"
#include "providers/customer_provider.h"
#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#include "providers/user_provider.h"
#include "services/base_service.h"
#include "support/clock.h"
#include "views/auth/login.h"
#include "views/auth/session.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/commande/add_commande.h"
#include "views/commande/commande_details.h"
#include "views/commande/commandes.h"
#include "views/customer/customer_infos_screen.h"
#include "views/customer/customers_screen.h"
#include "views/employee/employees_screen.h"
#include "views/finance/finances_screen.h"
#include "views/home/catalogue/catalogues.h"
#include "views/home/compte.h"
#include "views/home/dashboard_blocks.h"
#include "views/home/home_page.h"
#include "views/shell/master_app.h"
#include "views/shell/my_app.h"
#include "views/shell/splash_screen.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/avatar.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/navigator.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

namespace {

// Request path for workshop 1's customer list; `countRequests` on it shows which screens fetch the
// customers.
const QString customersPath = u"/api/customers/1"_s;
// Installed as the clock in `init`, so every dated figure is counted against 15 January. 9:30
// falls before noon, which is why the first dashboard test expects the morning greeting.
const QDateTime fixedNow(QDate(2026, 1, 15), QTime(9, 30)); // a Thursday morning

// A small workshop whose figures are worked out by hand (today is 15 January 2026). The server lists newest
// first, so the lists arrive in the reverse order of the ids.
void fillWorkshop(fakebackend::Store &store)
{
    // Inserts a customer of workshop 1 and returns the id the store gave it, so orders can point
    // at it without hard-coding ids.
    auto customer = [&](const char *name) {
        Json row = {{"atelier_id", 1}, {"name", name}, {"phone", "+228 90 00 00 00"}};
        return store.insert(Table::Customers, row)["id"].get<qint64>();
    };
    const qint64 akossiwa = customer("akossiwa Mensah");
    const qint64 kodjo = customer("Kodjo");
    // An empty name, not a missing one: the CMD-5 alert below expects an empty subtitle for this
    // customer.
    const qint64 nameless = customer("");

    // A null `customerId` leaves `customer_id` out of the row entirely (CMD-7 has no customer). A
    // null `ref` or `delivery` is stored as JSON null. The total is always sent as text.
    auto order = [&](Json ref, const char *status, Json delivery, Json customerId, const char *total) {
        Json row = {{"atelier_id", 1},          {"order_number", ref},       {"status", status},
                    {"priority_level", "high"}, {"delivery_date", delivery}, {"total_cost", total}};
        if (!customerId.is_null())
            row["customer_id"] = customerId;
        return store.insert(Table::Orders, row)["id"].get<qint64>();
    };
    // Due two days before today and still registered: counted overdue, and the most overdue urgent
    // card.
    const qint64 first = order("CMD-1", "registered", "2026-01-13", akossiwa, "20000.00"); // overdue
    // Dates come in two formats, and both are read as dates: this one counts for today. With no
    // order number, the dashboard falls back to `#` and the id (`#2`). The total is the text
    // `null`, which its urgent card expects shown as `0 F`.
    const qint64 second = order(nullptr, "in_progress", "15/01/2026", kodjo, "null"); // today, no number
    order("CMD-3", "completed", "2026-01-15", akossiwa, "9000.00"); // today, finished: not urgent
    order("CMD-4", "delivered", "2026-01-10", kodjo, "7000.00"); // in no list
    // Due on the 17th, two days ahead: only this one gives the `≤ 3j` alert. CMD-6, five days
    // ahead, gives none.
    order("CMD-5", "in_progress", "17/01/2026", nameless, "5000.00"); // in 2 days
    order("CMD-6", "registered", "2026-01-20", kodjo, "6000.00"); // in 5 days
    // Cancelled yet counted among the overdue: the overdue KPI is 2 and its urgent card comes
    // second. No customer gives the `?` letter and the `Client` name.
    order("CMD-7", "cancelled", "2026-01-14", nullptr, "15000.50"); // overdue, no customer
    order("CMD-8", "registered", nullptr, kodjo, "1000.00"); // undated

    // Adds a transaction for workshop 1, never cancelled. `relatedType` and `relatedId` link it to
    // an order, or are null for a free-standing entry.
    auto transaction = [&](const char *type, Json relatedType, Json relatedId, const char *category, const char *amount,
                           const char *paid, const char *status) {
        Json row = {{"atelier_id", 1},         {"type", type},         {"related_type", relatedType},
                    {"related_id", relatedId}, {"category", category}, {"amount", amount},
                    {"paid_amount", paid},     {"status", status},     {"is_canceled", 0}};
        store.insert(Table::Transactions, row);
    };
    // 5000 paid on 20000 gives the first urgent card its 0.25 progress and leaves 15000 to
    // collect.
    transaction("income", "Order", first, "sale", "20000.00", "5000.00", "partially_paid");
    // An amount of zero still makes a transaction for the order, so its card shows progress 0.0
    // rather than none at all, as CMD-7's does.
    transaction("income", "Order", second, "sale", "0.00", "0.00", "unpaid");
    // Spent counts the paid 7999.50, not the 8000 billed, which is why the balance below comes to
    // 0.50.
    transaction("expense", nullptr, nullptr, "purchase", "8000.00", "7999.50", "paid");
    transaction("income", nullptr, nullptr, "other", "3000.00", "3000.00", "paid");
}

using testsupport::textOf;

// Title and subtitle of each alert tile a user would see, in `findChildren` order. Tiles hidden
// under the dashboard are left out.
QList<std::pair<QString, QString>> alertRows(const DashboardView *dashboard)
{
    QList<std::pair<QString, QString>> rows;
    // `isVisibleTo(dashboard)` judges visibility relative to the dashboard alone, so the check
    // holds whether or not the window itself is exposed.
    for (const AlertTile *tile : dashboard->findChildren<AlertTile *>(u"alertTile"_s)) {
        if (tile->isVisibleTo(dashboard))
            rows.append({tile->title(), tile->subtitle()});
    }
    return rows;
}

// Texts of the visible status pills, hidden ones skipped for the same reason as the alerts.
QStringList pillTexts(const DashboardView *dashboard)
{
    QStringList texts;
    for (const Chip *pill : dashboard->findChildren<Chip *>(u"statusPill"_s)) {
        if (pill->isVisibleTo(dashboard))
            texts.append(pill->text());
    }
    return texts;
}

// Reads the cards from the column's layout rather than from `findChildren`, because the tests
// compare their order.
QList<UrgentCard *> urgentCards(const DashboardView *dashboard)
{
    // In the column's order, top to bottom.
    QList<UrgentCard *> cards;
    const QLayout *column = dashboard->findChild<QWidget *>(u"urgentOrders"_s)->layout();
    for (int i = 0; i < column->count(); ++i) {
        // Spacers have no widget, and other widgets of the column are not `UrgentCard`s;
        // `qobject_cast` yields null for both, so only cards are kept.
        if (auto *card = qobject_cast<UrgentCard *>(column->itemAt(i)->widget()))
            cards.append(card);
    }
    return cards;
}

// The tile is found by name: `overdue` looks for `overdueKpiCard`. The figures are read from its
// `kpi()` data rather than from its painted text.
const DashboardKpi &kpiOf(const DashboardView *dashboard, const QString &key)
{
    return dashboard->findChild<KpiTile *>(key + u"KpiCard"_s)->kpi();
}

// How many times the window painted most of a page (the page itself, or a widget of it that fills it), not a
// cursor's blink or a spinner's turn: one count per painting of the window.
class PagePaints final : public QObject
{
public:
    // Filters events of the whole application, because paints go to the page's descendants, not
    // only to the page.
    explicit PagePaints(QWidget *page) : m_page(page) { qApp->installEventFilter(this); }
    // The filter is removed when the counter is destroyed, so a test that drops it stops the
    // counting.
    ~PagePaints() override { qApp->removeEventFilter(this); }
    // Paints that covered at least half the page, at most one per painting pass of the window.
    int whole = 0;

protected:
    // Each `UpdateRequest` to the page's window starts a new pass. The first large enough paint in
    // a pass counts, and later paints in the same pass are ignored.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Counts painting passes of the window the page lives in.
        if (event->type() == QEvent::UpdateRequest && object == m_page->window())
            ++m_passes;
        // `m_counted` starts at -1 while `m_passes` starts at 0, so a paint that comes before any
        // `UpdateRequest` still counts once.
        if (event->type() == QEvent::Paint && m_counted != m_passes && object->isWidgetType()
            && (object == m_page || m_page->isAncestorOf(static_cast<QWidget *>(object)))) {
            // The bounding rectangle of the painted region is used, so a region made of scattered
            // pieces is judged by its overall extent.
            const QRect painted = static_cast<QPaintEvent *>(event)->region().boundingRect();
            // Compares twice the painted area with the page's area, in 64 bits to keep the
            // products from overflowing. For a 400×600 page, a 400×300 paint gives 240000 against
            // 240000 and counts; a 400×299 paint does not.
            if (qint64(painted.width()) * painted.height() * 2 >= qint64(m_page->width()) * m_page->height()) {
                ++whole;
                m_counted = m_passes;
            }
        }
        // Returns false so every event still reaches its widget; the filter only watches.
        return false;
    }

private:
    QWidget *m_page;
    int m_passes = 0;
    // -1 matches no pass number, so the first qualifying paint always counts.
    int m_counted = -1;
};

// Every widget of a page with its place in the window.
QList<std::pair<QWidget *, QRect>> placesIn(QWidget *page)
{
    // Only widgets actually shown are kept. Positions are mapped to the window, so a move of any
    // parent shows up in its children's places too.
    QList<std::pair<QWidget *, QRect>> places;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (widget->isVisible())
            places.append({widget, QRect(widget->mapTo(page->window(), QPoint(0, 0)), widget->size())});
    }
    return places;
}

} // namespace

// Each test gets a fresh scene, store and clock from `init`, so rows inserted by one test never
// reach another.
class HomeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::prepareScreenProcess(false); }

    void init()
    {
        // No splash delay, so starting the application goes straight on to the frame.
        SplashScreen::setDelay(0ms);
        clock_source::setForTests([] { return fixedNow; });
        // The scene's account name is what the dashboard shows as the display name in the tests
        // that leave the user reply unscripted.
        testsupport::ScreenScene::Options options = testsupport::ScreenScene::withoutWindow();
        options.account.name = u"Amina Koffi"_s;
        options.messageTime = 4000ms;
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
    }

    // The scene is destroyed before the clock hook is cleared, and the empty function clears the
    // hook set by `init` or by a test.
    void cleanup()
    {
        m_scene.reset();
        clock_source::setForTests({});
    }

    // Every figure checked here is derived from `fillWorkshop`'s rows as seen on 15 January.
    void dashboardShowsTheFiguresOfTheHeldLists()
    {
        fillWorkshop(m_scene->server().store());
        DashboardView *dashboard = openDashboard();
        // The user arrives asynchronously, so this waits until the name is shown before reading
        // the other labels.
        QTRY_COMPARE(textOf(dashboard, u"displayNameLabel"_s), u"Amina Koffi"_s);

        QCOMPARE(textOf(dashboard, u"greetingLabel"_s), u"Bonjour 👋"_s);
        QCOMPARE(textOf(dashboard, u"todayLabel"_s), u"jeudi 15 janvier 2026"_s);
        // Today's deliveries count CMD-3 and the unnumbered order, finished or not. Late ones are
        // CMD-1 and CMD-7.
        QCOMPARE(pillTexts(dashboard), QStringList({u"2 livraisons auj."_s, u"2 en retard"_s}));

        // Registered counts CMD-1, CMD-6 and CMD-8. In progress counts the unnumbered order and
        // CMD-5. Completed counts CMD-3, and `Livrées : 1` is CMD-4.
        const QList<std::tuple<QString, QString, QString>> kpis = {
            {u"registered"_s, u"3"_s, u"À démarrer"_s},
            {u"inProgress"_s, u"2"_s, u"Sat. 25%"_s},
            {u"completed"_s, u"1"_s, u"Livrées : 1"_s},
            {u"overdue"_s, u"2"_s, u"À traiter"_s},
        };
        for (const auto &[key, value, subtitle] : kpis) {
            QCOMPARE(QString::number(kpiOf(dashboard, key).value), value);
            QCOMPARE(kpiOf(dashboard, key).subtitle, subtitle);
            // The tile's accessible name reads title, value and subtitle joined by commas, e.g.
            // the overdue title, then `2`, then `À traiter`.
            const QString spoken = kpiOf(dashboard, key).title + u", "_s + value + u", "_s + subtitle;
            QCOMPARE(dashboard->findChild<KpiTile *>(key + u"KpiCard"_s)->accessibleName(), spoken);
        }
        QCOMPARE(kpiOf(dashboard, u"overdue"_s).colour, colours::red);

        QVERIFY(dashboard->findChild<QWidget *>(u"alertsBlock"_s)->isVisibleTo(dashboard));
        using Row = std::pair<QString, QString>;
        // One summary line for the overdue orders, then today's orders newest first (CMD-3, id 3,
        // before order 2), then the order due within three days.
        QCOMPARE(alertRows(dashboard),
                 QList<Row>({
                     {u"2 commandes en retard de livraison"_s, QString()},
                     {u"Commande #CMD-3 — livraison aujourd'hui"_s, u"akossiwa Mensah"_s},
                     {u"Commande #2 — livraison aujourd'hui"_s, u"Kodjo"_s},
                     {u"Commande #CMD-5 — livraison dans ≤ 3j"_s, QString()},
                 }));

        // Cashed in 5000 + 3000, spent 7999.50 (shown 8000), balance 0.50 (shown +1), to collect 15000.
        QCOMPARE(textOf(dashboard, u"balanceLabel"_s), u"+1 FCFA"_s);
        // A positive balance is shown in green with a rising trend icon. The empty workshop checks
        // the negative case.
        QCOMPARE(dashboard->findChild<QLabel *>(u"balanceLabel"_s)->palette().color(QPalette::WindowText),
                 colours::green);
        QCOMPARE(dashboard->findChild<IconBadge *>(u"balanceTrendBadge"_s)->icon(), icons::trendingUp);
        QCOMPARE(textOf(dashboard, u"cashedInLabel"_s), u"+8000 FCFA"_s);
        QCOMPARE(textOf(dashboard, u"spentLabel"_s), u"-8000 FCFA"_s);
        QVERIFY(dashboard->findChild<QWidget *>(u"toCollectStrip"_s)->isVisibleTo(dashboard));
        QCOMPARE(textOf(dashboard, u"toCollectLabel"_s), u"En attente : 15000 FCFA à encaisser"_s);

        // The most overdue open orders first, then today's; the finished one due today is not among them.
        const QList<UrgentCard *> cards = urgentCards(dashboard);
        // CMD-1, CMD-7 and the unnumbered order. CMD-3 is due today but completed, and CMD-5 is
        // not yet due, so neither gets a card.
        QCOMPARE(cards.size(), 3);
        struct Expected
        {
            QString letter, name, chip, reference, total;
            QColor chipColour;
            std::optional<double> progress;
        };
        // CMD-7's 15000.50 is shown as 15001 because half rounds up. Only overdue chips use plain
        // red; today's chip uses `red400`.
        const QList<Expected> expected = {
            {u"A"_s, u"akossiwa Mensah"_s, u"En retard"_s, u"Réf : CMD-1  •  2026-01-13"_s, u"20000 F"_s, colours::red,
             0.25},
            {u"?"_s, u"Client"_s, u"En retard"_s, u"Réf : CMD-7  •  2026-01-14"_s, u"15001 F"_s, colours::red,
             std::nullopt},
            {u"K"_s, u"Kodjo"_s, u"Aujourd'hui"_s, u"Réf : #2  •  15/01/2026"_s, u"0 F"_s, shades::red400, 0.0},
        };
        for (int i = 0; i < cards.size(); ++i) {
            const DashboardUrgent &shown = cards.at(i)->urgent();
            const Expected &want = expected.at(i);
            QCOMPARE(shown.letter, want.letter);
            QCOMPARE(shown.customerName, want.name);
            QCOMPARE(shown.chipText, want.chip);
            QCOMPARE(shown.chipColour, want.chipColour);
            QCOMPARE(shown.reference, want.reference);
            QCOMPARE(shown.total, want.total);
            QCOMPARE(shown.progress, want.progress);
            // The card's spoken name starts with what the card shows, in the same order and joined
            // by commas, so a screen reader reads the card as it is laid out.
            QVERIFY(cards.at(i)->accessibleName().startsWith(want.name + u", "_s + want.chip + u", "_s + want.reference
                                                             + u", "_s + want.total));
        }

        // Every control of the frame is named for assistive technologies, and named after its kind.
        home()->openDrawer();
        // With the drawer open, its entries are among the frame's children and are held to the
        // same rule.
        const QList<QWidget *> controls = frame()->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // Only controls reachable with Tab and shown within the frame are checked; labels and
            // hidden widgets are skipped.
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(frame()))
                continue;
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(control->objectName().endsWith(u"Button"_s) || control->objectName().endsWith(u"ScrollArea"_s),
                     qPrintable(control->objectName()));
        }
    }

    // Rows sit on either side of noon and of six in the evening. The greeting changes at 12:00:00
    // and at 18:00:00 exactly.
    void dashboardOfAnEmptyWorkshop_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("noon") << QTime(12, 0) << u"Bon après-midi 👋"_s;
        QTest::newRow("just before six") << QTime(17, 59, 59) << u"Bon après-midi 👋"_s;
        QTest::newRow("six in the evening") << QTime(18, 0) << u"Bonsoir 👋"_s;
        QTest::newRow("just before noon") << QTime(11, 59, 59) << u"Bonjour 👋"_s;
    }

    void dashboardOfAnEmptyWorkshop()
    {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);
        // 1 March 2026, so the date label tests a Sunday and a month other than the fixture's.
        const QDateTime now(QDate(2026, 3, 1), time);
        clock_source::setForTests([now] { return now; });
        // No order; one purchase paid 1500.
        Json expense
            = {{"atelier_id", 1},          {"type", "expense"}, {"category", "purchase"}, {"amount", "1500.00"},
               {"paid_amount", "1500.00"}, {"status", "paid"},  {"is_canceled", 0}};
        // Only a paid expense is stored: no order at all, so every order figure starts from zero.
        m_scene->server().store().insert(Table::Transactions, expense);

        DashboardView *dashboard = openDashboard();
        QCOMPARE(textOf(dashboard, u"greetingLabel"_s), greeting);
        // Its measure, kept from one home page to the next, is the one of its own text.
        const auto *greetingLabel = dashboard->findChild<QLabel *>(u"greetingLabel"_s);
        // A fresh label with the same text and font gives the reference hints. The dashboard's
        // label must match it, whatever greeting an earlier page showed.
        QLabel plain(greeting);
        plain.setFont(greetingLabel->font());
        QCOMPARE(greetingLabel->sizeHint(), plain.sizeHint());
        QCOMPARE(greetingLabel->minimumSizeHint(), plain.minimumSizeHint());
        QCOMPARE(textOf(dashboard, u"todayLabel"_s), u"dimanche 1 mars 2026"_s);
        // With no order due or late, a single pill replaces the counts.
        QCOMPARE(pillTexts(dashboard), QStringList({u"Tout est à jour ✓"_s}));
        QCOMPARE(kpiOf(dashboard, u"inProgress"_s).subtitle, u"—"_s);
        QCOMPARE(kpiOf(dashboard, u"overdue"_s).subtitle, u"Aucun retard"_s);
        QCOMPARE(kpiOf(dashboard, u"overdue"_s).colour, colours::green);
        QVERIFY(!dashboard->findChild<QWidget *>(u"alertsBlock"_s)->isVisibleTo(dashboard));
        // Cashed in 0, spent 1500: the balance is -1500, in red, with a falling trend icon.
        QCOMPARE(textOf(dashboard, u"balanceLabel"_s), u"-1500 FCFA"_s);
        QCOMPARE(dashboard->findChild<QLabel *>(u"balanceLabel"_s)->palette().color(QPalette::WindowText),
                 colours::red);
        QCOMPARE(dashboard->findChild<IconBadge *>(u"balanceTrendBadge"_s)->icon(), icons::trendingDown);
        QCOMPARE(textOf(dashboard, u"cashedInLabel"_s), u"+0 FCFA"_s);
        QCOMPARE(textOf(dashboard, u"spentLabel"_s), u"-1500 FCFA"_s);
        // Nothing left to collect, so the strip is hidden rather than showing 0.
        QVERIFY(!dashboard->findChild<QWidget *>(u"toCollectStrip"_s)->isVisibleTo(dashboard));
        QVERIFY(urgentCards(dashboard).isEmpty());
        QCOMPARE(textOf(dashboard, u"emptyUrgentLabel"_s), u"Aucune commande en attente"_s);
    }

    // Rounding is half away from zero on both sides. A negative amount that rounds to nothing
    // keeps its minus sign.
    void moneyIsShownInWholeUnits_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a half rounds up") << 1500.5 << u"1501"_s;
        QTest::newRow("a negative half rounds down") << -1500.5 << u"-1501"_s;
        QTest::newRow("below a half") << 1500.49 << u"1500"_s;
        QTest::newRow("a small negative keeps its sign") << -0.4 << u"-0"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        // Large amounts are printed without group separators.
        QTest::newRow("large") << 123456789.0 << u"123456789"_s;
    }

    void moneyIsShownInWholeUnits()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(dashboard_text::money(amount), shown);
    }

    // The letter is the first character, upper-cased. A character outside the basic plane (two
    // UTF-16 units) is kept whole. Nothing is trimmed, so a leading blank is returned as it is.
    void avatarLetter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("lower case") << u"kodjo"_s << u"K"_s;
        QTest::newRow("accented") << u"élodie"_s << u"É"_s;
        QTest::newRow("empty") << u""_s << u"?"_s;
        QTest::newRow("outside the basic plane") << u"𝒜lice"_s << u"𝒜"_s;
        QTest::newRow("a blank first") << u" Ama"_s << u" "_s;
    }

    void avatarLetter()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(avatar::letterOf(name), letter);
        // The optional overload gives the same letter as the plain string. Only an absent name
        // gives `?` by itself here.
        QCOMPARE(avatar::letterOf(std::optional<QString>(name)), letter);
        QCOMPARE(avatar::letterOf(std::optional<QString>()), u"?"_s);
    }

    void flowLayoutWrapsItsItems()
    {
        QWidget box;
        // The two numbers act as the horizontal gap (8) and the vertical gap (6), as the positions
        // below bear out, with no margin around the chips.
        auto *flow = new FlowLayout(&box, 8, 6);
        QList<Chip *> chips;
        for (const QString &text : {u"Poitrine"_s, u"Tour de taille"_s, u"Épaule"_s, u"Longueur de manche"_s}) {
            chips.append(new Chip(text, ChipStyle::tinted(colours::teal), &box));
            flow->addWidget(chips.constLast());
        }
        const int chipHeight = chips.constFirst()->sizeHint().height();
        // The first two chips side by side, with the 8-pixel gap between them.
        const int firstTwo = chips.at(0)->sizeHint().width() + 8 + chips.at(1)->sizeHint().width();
        // Room for the first two on a line, not for the third beside them.
        const int width = firstTwo + 8 + chips.at(2)->sizeHint().width() - 1;
        QVERIFY(flow->hasHeightForWidth());
        // The height the layout asks for at this width, so the box is sized as a parent that
        // honours `heightForWidth` would size it.
        box.resize(width, flow->heightForWidth(width));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(chips.at(0)->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(chips.at(1)->geometry().topLeft(), QPoint(chips.at(0)->sizeHint().width() + 8, 0));
        // The third chip wraps to a new line, one chip height plus the 6-pixel gap down.
        QCOMPARE(chips.at(2)->geometry().topLeft(), QPoint(0, chipHeight + 6));
        for (const Chip *chip : chips)
            QVERIFY(chip->geometry().right() < width);
        // The reported height ends exactly at the last chip's bottom edge, so no extra space is
        // asked for below it.
        QCOMPARE(flow->heightForWidth(width), chips.constLast()->geometry().bottom() + 1);
        // Wide enough for all: one line.
        QCOMPARE(flow->heightForWidth(10000), chipHeight);
    }

    void refreshReloadsAndRebuildsOnlyWhatChanged()
    {
        fillWorkshop(m_scene->server().store());
        DashboardView *dashboard = openDashboard();
        QTRY_COMPARE(textOf(dashboard, u"displayNameLabel"_s), u"Amina Koffi"_s);
        // Rebuild count once the first load has settled; later checks are relative to it.
        const int rebuilds = dashboard->blockRebuilds();
        // The short wait lets requests still in flight from the start land before the log is
        // cleared.
        QTest::qWait(50);
        m_scene->server().clearRequests();

        auto *refresh = home()->findChild<QToolButton *>(u"refreshToolButton"_s);
        QCOMPARE(refresh->accessibleName(), u"Actualiser"_s);
        QTest::mouseClick(refresh, Qt::LeftButton);
        // The lists go back to loading at once: the spinner replaces the dashboard.
        QVERIFY(!dashboard->isVisible());
        QTRY_VERIFY(dashboard->isVisible());
        // A refresh asks for the user, the orders and the transactions, in that order, and never
        // for the customers.
        QTRY_COMPARE(m_scene->server().requests().size(), 3);
        const QList<fakebackend::RecordedRequest> sent = m_scene->server().requests();
        QCOMPARE(sent.at(0).path, u"/api/user"_s);
        QCOMPARE(sent.at(1).path, u"/api/orders/1"_s);
        QCOMPARE(sent.at(2).path, u"/api/transactions/1"_s);
        // Leaves time for any rebuild to happen before the count is compared.
        QTest::qWait(100);
        // The same lists again: nothing on the dashboard was rebuilt.
        QCOMPARE(dashboard->blockRebuilds(), rebuilds);

        // A finished order due today changes the pills and the alerts, not the urgent cards.
        Json row = {{"atelier_id", 1},
                    {"order_number", "CMD-9"},
                    {"status", "completed"},
                    {"delivery_date", "2026-01-15"},
                    {"total_cost", "100.00"}};
        m_scene->server().store().insert(Table::Orders, row);
        QTest::mouseClick(refresh, Qt::LeftButton);
        // CMD-9 is completed but due today, so it adds to today's deliveries and to the alerts.
        // Being newest, it comes first among today's alerts, at index 1.
        QTRY_COMPARE(pillTexts(dashboard), QStringList({u"3 livraisons auj."_s, u"2 en retard"_s}));
        QTRY_COMPARE(alertRows(dashboard).size(), 5);
        QCOMPARE(alertRows(dashboard).at(1).first, u"Commande #CMD-9 — livraison aujourd'hui"_s);
        // Two blocks rebuilt, those the new row changes; the urgent column, which leaves completed
        // orders out, is not rebuilt.
        QCOMPARE(dashboard->blockRebuilds(), rebuilds + 2);
    }

    void avatarAndDisplayName_data()
    {
        QTest::addColumn<int>("userStatus");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("shownName");
        // A named user's name is shown exactly as received; only the letter is upper-cased.
        QTest::newRow("named user") << 200 << u"amina koffi"_s << u"A"_s << u"amina koffi"_s;
        // Without a user, the avatar and the label fall back to the `Gestionnaire` wording.
        QTest::newRow("no user: the first load failed") << 500 << QString() << u"G"_s << u"Gestionnaire"_s;
        QTest::newRow("a user without a name") << 200 << QString() << u"G"_s << u"Gestionnaire"_s;
        // An empty name is not treated as missing: the letter is `?` and the label is empty,
        // unlike the null name of the previous row.
        QTest::newRow("a user whose name is empty") << 200 << u""_s << u"?"_s << QString();
    }

    void avatarAndDisplayName()
    {
        QFETCH(int, userStatus);
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QFETCH(QString, shownName);
        // A null `QString` becomes a JSON null, and an empty one stays an empty string, so the two
        // last rows reach the client differently.
        Json user = {{"id", 7}, {"name", name.isNull() ? Json() : Json(name.toStdString())}, {"username", "amina"}};
        // Only the next GET of the user is scripted; the other lists come from the store as usual.
        m_scene->server().scriptNext(
            "GET", u"/api/user"_s,
            ScriptedReply::json(userStatus, userStatus == 200 ? Json{{"user", user}} : Json{{"message", "Erreur"}}));
        DashboardView *dashboard = openDashboard();
        // Waits until the user provider holds a result; the failed load must reach that state too.
        QTRY_VERIFY(userProvider().state().hasData());
        QTRY_COMPARE(textOf(dashboard, u"displayNameLabel"_s), shownName);
        auto *avatar = home()->findChild<AvatarButton *>(u"accountAvatarButton"_s);
        QCOMPARE(avatar->letter(), letter);
        QCOMPARE(avatar->accessibleName(), u"Mon compte"_s);

        // The avatar opens the account page above the frame.
        QTest::mouseClick(avatar, Qt::LeftButton);
        QVERIFY(qobject_cast<CompteScreen *>(navigator()->currentPage()));
        // Depth 2: the account page sits above the frame.
        QCOMPARE(navigator()->depth(), 2);
    }

    void failedOrderListOffersToSignInAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // A 401 gets its own message, checked in full. The 500 row only checks the common prefix.
        QTest::newRow("refused token") << 401 << u"Erreur : Autorisation requière"_s;
        QTest::newRow("server failure") << 500 << QString();
    }

    void failedOrderListOffersToSignInAgain()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        fillWorkshop(m_scene->server().store());
        m_scene->server().scriptNext("GET", u"/api/orders/1"_s, ScriptedReply::json(status, {{"message", "Non"}}));
        startFrame();
        // Made when the error comes.
        QWidget *error = nullptr;
        // The error view is looked up anew on each try, because it exists only once the failure
        // has arrived.
        QTRY_VERIFY((error = home()->findChild<QWidget *>(u"ordersErrorView"_s)) && error->isVisible());
        const QString text = textOf(error, u"ordersErrorLabel"_s);
        // More than the 9 characters of `Erreur : `, so some reason follows the prefix.
        QVERIFY2(text.startsWith(u"Erreur : "_s) && text.size() > 9, qPrintable(text));
        if (!shown.isEmpty())
            QCOMPARE(text, shown);
        // Whatever the transactions do, the failed order list decides.
        QTRY_VERIFY(transactionProvider().state().hasData());
        QVERIFY(error->isVisible());
        // The refresh button stays enabled, so the user can retry from the error.
        QVERIFY(home()->findChild<QToolButton *>(u"refreshToolButton"_s)->isEnabled());

        QTest::qWait(50);
        // Clears the log after the late requests have landed, so the check at the end sees only
        // what the reconnect sends.
        m_scene->server().clearRequests();
        auto *reconnect = error->findChild<QPushButton *>(u"reconnectPushButton"_s);
        QCOMPARE(reconnect->text(), u"Se reconnecter"_s);
        QTest::mouseClick(reconnect, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(navigator()->currentPage()));
        // The sign-in screen replaces the whole stack, frame included.
        QCOMPARE(navigator()->depth(), 1);
        // Reconnecting empties the stored preferences and the token, and leaves the user provider
        // holding an empty user rather than no state.
        QVERIFY(base_service::preferences().allKeys().isEmpty());
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        QVERIFY(userProvider().state().hasData() && !userProvider().state().value()->has_value());
        QTest::qWait(200);
        // After sign-out, no list is asked for again.
        QVERIFY(m_scene->server().requests().isEmpty());
    }

    // "Se reconnecter" brings the sign-in screen even when the home screen went while the stored state was being
    // cleared (another tab pressed meanwhile): the sign-in is over whatever became of the page.
    void signInAgainWhenThePageWentMeanwhile()
    {
        fillWorkshop(m_scene->server().store());
        m_scene->server().scriptNext("GET", u"/api/orders/1"_s, ScriptedReply::json(401, {{"message", "Non"}}));
        startFrame();
        QWidget *error = nullptr;
        QTRY_VERIFY((error = home()->findChild<QWidget *>(u"ordersErrorView"_s)) && error->isVisible());
        // Installed after the failure has shown. The store takes ownership, and the raw pointer is
        // kept to drive it.
        auto *secrets = new testsupport::HeldSecretStore();
        base_service::setSecretStore(std::unique_ptr<SecretStore>(secrets));
        // Removals now wait for release, so the sign-out is caught midway while the tab is
        // pressed.
        secrets->holdRemovals();

        QPointer<HomeScreen> page = home();
        QVERIFY(testsupport::pressAccessibly(error->findChild<QPushButton *>(u"reconnectPushButton"_s)));
        // The sign-out has reached the removal of stored secrets and is blocked there.
        QTRY_COMPARE(secrets->removalsStarted, 1);
        QVERIFY(testsupport::pressAccessibly(frame()->findChild<QToolButton *>(u"ordersTabToolButton"_s)));
        // Pressing the orders tab discards the home screen that started the sign-out.
        QTRY_VERIFY(!page);
        secrets->releaseRemovals();
        QTRY_VERIFY(qobject_cast<LoginScreen *>(navigator()->currentPage()));
        QCOMPARE(navigator()->depth(), 1);
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
    }

    void failedTransactionListShowsOnlyTheErrorLine()
    {
        // Only the transactions fail; the order list loads from the empty store.
        m_scene->server().scriptNext("GET", u"/api/transactions/1"_s, ScriptedReply::json(401, {{"message", "Non"}}));
        startFrame();
        QLabel *line = nullptr;
        QTRY_VERIFY((line = home()->findChild<QLabel *>(u"transactionErrorLabel"_s)) && line->isVisible());
        // The 401 text is the same as for a failed order list.
        QCOMPARE(line->text(), u"Erreur : Autorisation requière"_s);
        // The order list came: its error view was never made.
        QVERIFY(!home()->findChild<QWidget *>(u"ordersErrorView"_s));
    }

    void drawerEntriesAndLinks_data()
    {
        // Each row names one control. Rows with a tab index switch tabs; rows with -1 push a page
        // whose title is given.
        QTest::addColumn<QString>("control"); // a drawer entry or a "Voir tout →" link
        QTest::addColumn<int>("tab"); // -1: a page is pushed
        QTest::addColumn<QString>("pushedTitle");
        QTest::newRow("Employés") << u"employeesDrawerButton"_s << -1 << u"Employés"_s;
        QTest::newRow("Clients") << u"customersDrawerButton"_s << 3 << QString();
        QTest::newRow("Commandes") << u"ordersDrawerButton"_s << 1 << QString();
        QTest::newRow("Finances") << u"financesDrawerButton"_s << 4 << QString();
        QTest::newRow("Catalogue") << u"catalogueDrawerButton"_s << -1 << u"Catalogues"_s;
        QTest::newRow("Fournitures/Produits") << u"productsDrawerButton"_s << -1 << u"Produits"_s;
        QTest::newRow("Catégories Produits") << u"productCategoriesDrawerButton"_s << -1 << u"Catégories de produits"_s;
        QTest::newRow("link of Commandes") << u"commandesSeeAllPushButton"_s << 1 << QString();
        QTest::newRow("link of Finances du jour") << u"financesSeeAllPushButton"_s << 4 << QString();
        QTest::newRow("link of Commandes urgentes") << u"urgentSeeAllPushButton"_s << 1 << QString();
        // The first urgent card, which is CMD-1 in the fixture.
        QTest::newRow("urgent card") << u"urgentOrderCardButton"_s << -1 << u"Détails de la commande"_s;
    }

    void drawerEntriesAndLinks()
    {
        QFETCH(QString, control);
        QFETCH(int, tab);
        QFETCH(QString, pushedTitle);
        fillWorkshop(m_scene->server().store());
        openDashboard();
        MasterAppScreen *frame = this->frame();
        QPointer<HomeScreen> screen = home();
        // Drawer entries must first be revealed by opening the drawer with the menu button.
        const bool inDrawer = control.endsWith(u"DrawerButton"_s);
        if (inDrawer) {
            QTest::mouseClick(screen->findChild<QToolButton *>(u"menuToolButton"_s), Qt::LeftButton);
            QVERIFY(screen->isDrawerOpen());
        }
        // The urgent card has no fixed name to search for, so the first card of the column is
        // taken; `value(0)` gives null if there is none, and the next check then fails.
        QAbstractButton *button = control == u"urgentOrderCardButton"_s
            ? urgentCards(screen->findChild<DashboardView *>()).value(0)
            : screen->findChild<QAbstractButton *>(control);
        QVERIFY(button);
        QVERIFY(button->isVisible());
        if (inDrawer)
            QCOMPARE(button->accessibleName(), QString::fromUtf8(QTest::currentDataTag()));
        if (!inDrawer) {
            // Scrolled into view, as a user would.
            auto *dashboard = screen->findChild<DashboardView *>();
            // Waits for the layout to give the button a size before scrolling to it.
            QTRY_VERIFY(button->height() > 0);
            dashboard->ensureWidgetVisible(button);
            // A click lands only on a visible part of the button.
            QTRY_VERIFY(!button->visibleRegion().isEmpty());
        }
        QTest::mouseClick(button, Qt::LeftButton);
        // Whatever the control does, the drawer is closed afterwards.
        QVERIFY(!screen->isDrawerOpen());

        if (tab >= 0) {
            QCOMPARE(frame->currentIndex(), tab);
            // A tab switch pushes nothing: the frame is still the only page.
            QCOMPARE(navigator()->depth(), 1);
            if (tab == 1)
                QVERIFY(qobject_cast<CommandesScreen *>(frame->currentPage()));
            else if (tab == 3)
                QVERIFY(qobject_cast<CustomersScreen *>(frame->currentPage()));
            else
                QVERIFY(qobject_cast<FinancesScreen *>(frame->currentPage()));
            // Switching away from the home tab deletes the home screen, which the `QPointer` shows
            // by becoming null.
            QTRY_VERIFY(!screen); // the home screen is discarded
            return;
        }
        QWidget *pushed = navigator()->currentPage();
        if (control == u"urgentOrderCardButton"_s) {
            auto *file = qobject_cast<CommandeDetailsScreen *>(pushed);
            QVERIFY(file);
            QCOMPARE(file->findChild<AppBar *>()->title(), pushedTitle);
            // Id 1 is CMD-1, due on the 13th and so first among the urgent cards.
            QCOMPARE(file->orderId(), 1); // the most overdue order comes first
        } else if (control == u"catalogueDrawerButton"_s) {
            QVERIFY(qobject_cast<CataloguesScreen *>(pushed));
            QCOMPARE(pushed->findChild<AppBar *>()->title(), pushedTitle);
        } else if (auto *employees = qobject_cast<EmployeesScreen *>(pushed)) {
            QCOMPARE(employees->title(), pushedTitle);
        } else {
            // A built screen, under its own title.
            QCOMPARE(pushed->findChild<AppBar *>()->title(), pushedTitle);
        }
        // Back to the dashboard, on the same home screen, the drawer closed.
        QTest::mouseClick(pushed->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        QCOMPARE(navigator()->currentPage(), frame);
        // The same home screen object as before the push: a pushed page keeps the tab's page
        // alive.
        QCOMPARE(frame->currentPage(), screen.data());
        QVERIFY(!screen->isDrawerOpen());
    }

    void tabSwitchDiscardsThePage()
    {
        openDashboard();
        // Late requests from the start are let in, then cleared, so the count at the end sees only
        // the later ones.
        QTest::qWait(50);
        m_scene->server().clearRequests();
        MasterAppScreen *frame = this->frame();
        QCOMPARE(frame->currentIndex(), 0);
        const QStringList labels = {u"Accueil"_s, u"Cmdes"_s, u"Cmde"_s, u"Clients"_s, u"Finances"_s};
        QCOMPARE(MasterAppScreen::tabLabels(), labels);
        // Tab buttons by index, in the frame's tab order.
        auto tabButton = [frame](int index) {
            const QStringList names = {u"homeTabToolButton"_s, u"ordersTabToolButton"_s, u"newOrderTabToolButton"_s,
                                       u"customersTabToolButton"_s, u"financesTabToolButton"_s};
            return frame->findChild<QToolButton *>(names.at(index));
        };
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(tabButton(i)->accessibleName(), labels.at(i));
        QVERIFY(tabButton(0)->isChecked());

        // "Catalogue" highlighted, then its page closed: still highlighted.
        QPointer<HomeScreen> first = home();
        QTest::mouseClick(first->findChild<QToolButton *>(u"menuToolButton"_s), Qt::LeftButton);
        QTest::mouseClick(first->findChild<QAbstractButton *>(u"catalogueDrawerButton"_s), Qt::LeftButton);
        // The page opened from the drawer is closed straight away; the highlight is what is
        // checked.
        navigator()->pop();
        // The catalogue list, loaded by the page it opened, is not one of the lists counted below.
        QTRY_VERIFY(!catalogueProvider().state().isLoading());
        m_scene->server().clearRequests();
        // 4 is the catalogue entry, as the checked button below confirms.
        QCOMPARE(first->highlightedDrawerEntry(), 4);
        QVERIFY(first->findChild<QAbstractButton *>(u"catalogueDrawerButton"_s)->isChecked());
        QVERIFY(!first->findChild<QAbstractButton *>(u"employeesDrawerButton"_s)->isChecked());

        // A tap on the tab shown keeps its page and its state.
        QTest::mouseClick(tabButton(0), Qt::LeftButton);
        // Tapping the tab already shown keeps the same home screen, highlight included.
        QCOMPARE(home(), first.data());
        QCOMPARE(first->highlightedDrawerEntry(), 4);

        // Another tab discards it; coming back starts anew, "Employés" highlighted.
        QTest::mouseClick(tabButton(2), Qt::LeftButton);
        QCOMPARE(frame->currentIndex(), 2);
        QVERIFY(tabButton(2)->isChecked() && !tabButton(0)->isChecked());
        QVERIFY(qobject_cast<AddCommandeScreen *>(frame->currentPage()));
        QCOMPARE(frame->currentPage()->findChild<AppBar *>()->title(), u"Nouvelle Commande"_s);
        // A tab's page offers no way back.
        const auto *back = frame->currentPage()->findChild<QToolButton *>(u"backToolButton"_s);
        // Either the page has no back button, or it is hidden.
        QVERIFY(!back || !back->isVisible());
        QTRY_VERIFY(!first);
        QTest::mouseClick(tabButton(0), Qt::LeftButton);
        QVERIFY(home());
        // A new home screen starts with entry 0, `Employés`, highlighted.
        QCOMPARE(home()->highlightedDrawerEntry(), 0);
        // Its drawer is made when the menu first opens it.
        QVERIFY(!home()->findChild<QWidget *>(u"homeDrawer"_s));
        QTest::mouseClick(home()->findChild<QToolButton *>(u"menuToolButton"_s), Qt::LeftButton);
        QVERIFY(home()->isDrawerOpen());
        QVERIFY(home()->findChild<QAbstractButton *>(u"employeesDrawerButton"_s)->isChecked());
        // Escape on the drawer closes it.
        QTest::keyClick(home()->findChild<QWidget *>(u"homeDrawer"_s), Qt::Key_Escape);
        QVERIFY(!home()->isDrawerOpen());
        // The lists are held: the new home screen shows them without a new request.
        QTest::qWait(100);
        // The lists held by the providers serve the new page with no request.
        QCOMPARE(m_scene->server().requests().size(), 0);
        QVERIFY(home()->findChild<DashboardView *>()->isVisible());
    }

    void aTabPressPaintsItsPageOnceLaidOut_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("from");
        // Each tab is pressed from another one: from tab 2, or from tab 1 for tab 2 itself.
        QTest::newRow("Accueil") << 0 << 2;
        QTest::newRow("Cmdes") << 1 << 2;
        QTest::newRow("Cmde") << 2 << 1;
        QTest::newRow("Clients") << 3 << 2;
        QTest::newRow("Finances") << 4 << 2;
    }

    // The press lays the new page out and paints it before it returns (the pressed tab repaints at once), in its
    // final place: nothing of it moves afterwards, and neither its layouts settling nor the old page going paints
    // it a second time.
    void aTabPressPaintsItsPageOnceLaidOut()
    {
        QFETCH(int, tab);
        QFETCH(int, from);
        fillWorkshop(m_scene->server().store());
        openDashboard();
        MasterAppScreen *frame = this->frame();
        const QStringList names = {u"homeTabToolButton"_s, u"ordersTabToolButton"_s, u"newOrderTabToolButton"_s,
                                   u"customersTabToolButton"_s, u"financesTabToolButton"_s};
        const auto press = [frame, &names](int index) {
            QTest::mouseClick(frame->findChild<QToolButton *>(names.at(index)), Qt::LeftButton);
        };
        // Once first, so that what the page loads is held at the press that is watched.
        press(tab);
        // The first visit loads the page's lists, so the watched press works on held data and not
        // on a loading state.
        QTest::qWait(300);
        press(from);
        QTest::qWait(100);

        QPointer<QWidget> before = frame->currentPage();
        std::unique_ptr<PagePaints> paints;
        // The counter is created as soon as the index changes, so it sees the new page's first
        // paint.
        const QMetaObject::Connection made = connect(frame, &MasterAppScreen::currentIndexChanged, this, [&] {
            paints = std::make_unique<PagePaints>(frame->currentPage());
        });
        // `mouseClick` runs the press synchronously, so anything the press paints is counted when
        // it returns.
        press(tab);
        // Only this press is watched; later tab changes make no new counter.
        disconnect(made);
        QVERIFY(paints);
        QWidget *page = frame->currentPage();
        // The page fills the frame's width, so it was laid out before the checks.
        QCOMPARE(page->geometry().width(), frame->width());
        QCOMPARE(paints->whole, 1);
        // Places once the press returns, compared after the old page is gone to show that nothing
        // moved.
        const QList<std::pair<QWidget *, QRect>> placed = placesIn(page);
        QTRY_VERIFY(!before); // the old page deleted
        QTest::qWait(100);
        // Still one: neither the layouts settling nor the old page's deletion repainted the page.
        QCOMPARE(paints->whole, 1);
        QCOMPARE(placesIn(page), placed);
    }

    // The frame never asks for the customers itself: a screen over it that loads them (a customer file here) leaves
    // them to the customers tab, which shows and searches that very list.
    void customersAreLoadedOnlyByTheScreensThatShowThem()
    {
        fillWorkshop(m_scene->server().store());
        openDashboard();
        MasterAppScreen *frame = this->frame();
        const auto press = [frame](const QString &name) {
            QTest::mouseClick(frame->findChild<QToolButton *>(name), Qt::LeftButton);
        };
        // Every other tab is visited, and none of them asks for the customers.
        for (const QString &tab :
             {u"ordersTabToolButton"_s, u"newOrderTabToolButton"_s, u"financesTabToolButton"_s, u"homeTabToolButton"_s})
            press(tab);
        QTest::qWait(100);
        QCOMPARE(m_scene->countRequests(customersPath), 0);

        // The customer file for id 1 asks for the list itself.
        navigator()->push(new CustomerInfosScreen(1));
        QTRY_COMPARE(m_scene->countRequests(customersPath), 1);
        QTRY_VERIFY(customerProvider().state().hasData());
        navigator()->pop();
        QTest::qWait(50);
        press(u"customersTabToolButton"_s);
        auto *screen = qobject_cast<CustomersScreen *>(frame->currentPage());
        QVERIFY(screen);
        const QListView *list = screen->findChild<QListView *>(u"customersListView"_s);
        QVERIFY(list && list->isVisible());
        // The tab shows the list loaded by the file, all 3 customers, without a new request.
        QCOMPARE(list->model()->rowCount(), 3);
        auto *search = screen->findChild<QLineEdit *>(u"searchLineEdit"_s);
        search->setFocus();
        // `KOD` matches `Kodjo` regardless of case, and only it.
        testsupport::typeText(search, u"KOD"_s);
        QCOMPARE(testsupport::rowTexts(list).size(), 1);
        QVERIFY(testsupport::rowTexts(list).constFirst().contains(u"Kodjo"_s));
        QCOMPARE(m_scene->countRequests(customersPath), 1);
    }

    // Signing out lets go every list of the workshop: nothing made of them for the screens (the dashboard's
    // figures, the orders' statuses, the customers' keys, the finances' ledger) keeps them.
    void signingOutKeepsNothingOfTheLists()
    {
        fillWorkshop(m_scene->server().store());
        openDashboard();
        MasterAppScreen *frame = this->frame();
        // Each tab is visited so that every screen builds what it derives from the lists, once
        // orders and transactions are held.
        for (const QString &tab : {u"ordersTabToolButton"_s, u"customersTabToolButton"_s, u"financesTabToolButton"_s,
                                   u"homeTabToolButton"_s}) {
            QTest::mouseClick(frame->findChild<QToolButton *>(tab), Qt::LeftButton);
            QTRY_VERIFY(orderProvider().state().hasData() && transactionProvider().state().hasData());
        }
        QTRY_VERIFY(customerProvider().state().hasData());
        // These copies share their data with the providers. `isDetached` becomes true only when
        // the copy is the sole holder, so nothing else keeps the lists.
        const QList<Order> orders = *orderProvider().state().value();
        const QList<Transaction> transactions = *transactionProvider().state().value();
        const QList<Customer> customers = *customerProvider().state().value();

        // Signs out through the home screen and waits for it to finish.
        testsupport::await(Session::signInAgain(home()));
        QTRY_VERIFY(qobject_cast<LoginScreen *>(navigator()->currentPage()));
        QTRY_VERIFY(orders.isDetached());
        QTRY_VERIFY(transactions.isDetached());
        QTRY_VERIFY(customers.isDetached());
    }

    void aNewDayCountsTheHeldListsAgain()
    {
        fillWorkshop(m_scene->server().store());
        // The figures of 15 January first: two due today, two late.
        QCOMPARE(pillTexts(openDashboard()), QStringList({u"2 livraisons auj."_s, u"2 en retard"_s}));
        m_scene->server().clearRequests();
        // The next morning, on a new home page over the same lists: what was due yesterday is late.
        clock_source::setForTests([] { return fixedNow.addDays(1); });
        const auto tab = [this](const QString &name) { return frame()->findChild<QToolButton *>(name); };
        // Leaving and coming back makes a new home page, which reads the new date.
        QTest::mouseClick(tab(u"newOrderTabToolButton"_s), Qt::LeftButton);
        QTest::mouseClick(tab(u"homeTabToolButton"_s), Qt::LeftButton);
        const DashboardView *dashboard = home()->findChild<DashboardView *>();
        QVERIFY(dashboard);
        // CMD-1, CMD-7 and the unnumbered order are late now. CMD-3 is completed, so it is neither
        // late nor due, and no delivery falls today.
        QCOMPARE(pillTexts(dashboard), QStringList({u"3 en retard"_s}));
        QCOMPARE(textOf(dashboard, u"todayLabel"_s), u"vendredi 16 janvier 2026"_s);
        // The counts come from the held lists, with no new request.
        QCOMPARE(m_scene->server().requests().size(), 0);
    }

private:
    void startFrame()
    {
        m_scene->startApplication();
        // The frame is the page the navigator shows once the application has started, the splash
        // delay being zero.
        QTRY_VERIFY(qobject_cast<MasterAppScreen *>(navigator()->currentPage()));
    }

    DashboardView *openDashboard()
    {
        startFrame();
        DashboardView *dashboard = nullptr;
        // `QTRY_VERIFY` returns from the function it is in on failure, which a function returning
        // a pointer cannot do. The lambda gives it a void function to leave, and a null pointer
        // afterwards means it failed.
        [&] { QTRY_VERIFY((dashboard = home()->findChild<DashboardView *>()) && dashboard->isVisible()); }();
        if (!dashboard)
            qFatal("the dashboard did not come");
        return dashboard;
    }

    Navigator *navigator() const { return m_scene->navigator(); }
    MasterAppScreen *frame() const
    {
        // Searches the whole stack, because a page pushed above the frame can be the current one.
        for (QWidget *page : navigator()->pages()) {
            if (auto *frame = qobject_cast<MasterAppScreen *>(page))
                return frame;
        }
        return nullptr;
    }
    // Null when there is no frame or when another tab is shown.
    HomeScreen *home() const { return frame() ? qobject_cast<HomeScreen *>(frame()->currentPage()) : nullptr; }

    // Created in `init` and destroyed in `cleanup` for each test.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// Runs each private slot as a test, with `init` and `cleanup` around each one, and each test run
// once per row of its data function.
QTEST_MAIN(HomeTest)
#include "home_test.moc"
