// The order file and its three sheets, driven through their widgets against the fake back-end: what the cards
// show for the awkward orders, the bottom bar, the status change, the first collection and a further payment,
// each with its checks, what it sends, and its success and failure paths.

#include "order_test_helpers.h"
#include "screen_fixture.h"
#include "typing.h"

#include "fake_backend.h"
#include "providers/order_provider.h"
#include "providers/transaction_provider.h"
#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/commande/order_sheets.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/avatar.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;

// Registering Json with the meta-type system lets it serve as a QTest data column type in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(fakebackend::Json)

namespace {

// ordersPath and transactionsPath are the list loads counted before and after a request. absent
// stands for a label that was not found, which keeps it apart from a label with empty text.
const QString ordersPath = u"/api/orders/1"_s;
const QString transactionsPath = u"/api/transactions/1"_s;
const QString absent = u"<absent>"_s;

using testsupport::colourOf;
using testsupport::retype;

// The cards the file shows now (the content of its data branch).
QWidget *cards(CommandeDetailsScreen *screen)
{
    // The first AsyncValueView under the screen holds the cards. If there is no such view, the
    // result is nullptr.
    auto *view = screen->findChild<AsyncValueView *>();
    return view ? view->content() : nullptr;
}

QLabel *label(CommandeDetailsScreen *screen, const QString &name)
{
    // The search covers only the cards, so labels with the same name in a sheet or in the bar are
    // not matched.
    QWidget *content = cards(screen);
    return content ? content->findChild<QLabel *>(name) : nullptr;
}

QString shown(CommandeDetailsScreen *screen, const QString &name)
{
    const QLabel *found = label(screen, name);
    // Returning absent lets a test assert that a label does not exist. For example, order 999 has
    // no createdAtLabel, so shown() gives absent.
    return found ? found->text() : absent;
}

QStringList shownAll(QWidget *within, const QString &name)
{
    // Collects texts in findChildren order. A null parent, such as a card that is missing, gives
    // an empty list.
    QStringList texts;
    if (!within)
        return texts;
    const QList<QLabel *> labels = within->findChildren<QLabel *>(name);
    for (const QLabel *found : labels)
        texts.append(found->text());
    return texts;
}

// The buttons of the bottom bar, left to right.
QList<QPushButton *> barButtons(CommandeDetailsScreen *screen)
{
    // Only the bar's direct children count, and the existing comment explains the hidden ones.
    // Nested widgets are ignored.
    QList<QPushButton *> shownButtons;
    if (auto *bar = screen->findChild<QWidget *>(u"orderBottomBar"_s)) {
        for (QPushButton *button : bar->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
            if (!button->isHidden()) // the buttons of the previous order are on their way out
                shownButtons.append(button);
        }
    }
    return shownButtons;
}

QStringList barTexts(CommandeDetailsScreen *screen)
{
    QStringList texts;
    for (const QPushButton *button : barButtons(screen))
        texts.append(button->text());
    return texts;
}

QPushButton *barButton(CommandeDetailsScreen *screen, const QString &name)
{
    // Returns the first shown bar button with that object name, or nullptr while the bar does not
    // have it yet.
    for (QPushButton *button : barButtons(screen)) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

// Moves a drop-down to `text` with the arrow keys, as a user would with the keyboard.
bool choose(QComboBox *combo, const QString &text)
{
    // If the text is not offered, findText gives -1 and the function returns false without
    // touching the combo.
    const int target = combo->findText(text);
    if (target < 0)
        return false;
    combo->setFocus();
    // Steps with arrow keys toward the target. Going from index 0 "Enregistrée" to "Livrée" at
    // index 4 takes four Down presses. The last line confirms the combo really ended on the text.
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
    return combo->currentText() == text;
}

Json parsed(const QByteArray &body)
{
    // Parses with exceptions turned off by the third argument, so a malformed body makes the dump
    // comparison fail instead of throwing.
    return Json::parse(body.toStdString(), nullptr, false);
}

} // namespace

// Opens the order file against the fake server with orders built in its store. It checks what the
// cards and bottom bar show, then works the status, collection and payment sheets on their
// success, refusal and failure paths.
class OrderFileTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The fixed day, 15/01/2026, is what the sheets preset as the date and what the lateness
        // rows below are measured against.
        clock_source::setForTests([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        testsupport::ScreenScene::Options options;
        options.messageTime = 5ms;
        // Each test gets its own scene built with these options, so no message or request log
        // carries over between tests.
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
    }

    void cleanup()
    {
        m_scene.reset();
        clock_source::setForTests({});
    }

    // ---- What the file shows ----

    void emptyOrderWhileTheListLacksIt()
    {
        // Id 999 is not in the store, so the file shows its empty order. The title shows "-",
        // there is no created line, a grey chip with no text, "N/A" and "0 FCFA", no client, cost
        // or notes cards, and placeholder texts for the other sections.
        CommandeDetailsScreen *screen = openFile(999);
        QCOMPARE(shown(screen, u"orderTitleLabel"_s), u"Commande #-"_s);
        QCOMPARE(shown(screen, u"createdAtLabel"_s), absent);
        auto *chip = cards(screen)->findChild<Chip *>(u"statusChip"_s);
        QCOMPARE(chip->text(), QString());
        QCOMPARE(chip->chipStyle().text, colours::grey);
        QCOMPARE(shown(screen, u"deliveryValueLabel"_s), u"N/A"_s);
        QCOMPARE(shown(screen, u"priorityValueLabel"_s), u"-"_s);
        QCOMPARE(colourOf(label(screen, u"priorityValueLabel"_s)), colours::grey);
        QCOMPARE(shown(screen, u"totalValueLabel"_s), u"0 FCFA"_s);
        QVERIFY(!cards(screen)->findChild<QWidget *>(u"clientSectionCard"_s));
        QCOMPARE(shown(screen, u"noTransactionLabel"_s), u"Aucune transaction liée à cette commande."_s);
        auto *items = cards(screen)->findChild<QWidget *>(u"itemsSectionCard"_s);
        QCOMPARE(shownAll(items, u"sectionTitleLabel"_s), QStringList{u"Articles (0)"_s});
        QCOMPARE(shown(screen, u"noItemsLabel"_s), u"Aucun article."_s);
        QVERIFY(!cards(screen)->findChild<QWidget *>(u"costsSectionCard"_s));
        QCOMPARE(shown(screen, u"noStatusLabel"_s), u"Aucun statut enregistré."_s);
        QVERIFY(!cards(screen)->findChild<QWidget *>(u"notesSectionCard"_s));
        // No action on an order without id.
        QVERIFY(!screen->findChild<QWidget *>(u"orderBottomBar"_s)->isVisible());

        // The order sheet's outputs are offered; each says what it is.
        auto *bar = screen->findChild<AppBar *>();
        // The app bar title stays the same whatever order is shown.
        QCOMPARE(bar->title(), u"Détails de la commande"_s);
        const QStringList outputs{u"Imprimer"_s, u"Ouvrir le PDF"_s, u"Enregistrer le PDF"_s};
        // Every tool button except the back arrow must have an accessible name equal to its
        // tooltip. The tooltips must come in the order Imprimer, Ouvrir le PDF, Enregistrer le
        // PDF.
        const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>();
        QStringList tips;
        for (const QToolButton *button : buttons) {
            if (button->objectName() == u"backToolButton"_s)
                continue;
            QCOMPARE(button->accessibleName(), button->toolTip());
            tips.append(button->toolTip());
        }
        QCOMPARE(tips, outputs);

        // The back arrow closes the file.
        QTest::mouseClick(bar->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        // Checked without QTRY, so popping after the back click has already happened when
        // mouseClick returns.
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    // Rows cover dd/MM/yyyy, ISO date, ISO timestamp, "yyyy-MM-dd HH:mm:ss" and unreadable dates.
    // With today fixed at 15/01/2026, a delivery due today or yesterday is late (red) and tomorrow
    // is not. Completed and delivered orders are never late even when long past, and a cancelled
    // one can be.
    void headerShowsStatusDatesAndLateness_data()
    {
        QTest::addColumn<Json>("status");
        QTest::addColumn<Json>("delivery");
        QTest::addColumn<Json>("createdAt");
        QTest::addColumn<QString>("chipLabel");
        QTest::addColumn<QColor>("chipColour");
        QTest::addColumn<int>("chipIcon");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("created");
        // A default-constructed Json is null, which stands for a field left empty.
        const Json none;
        QTest::newRow("completed, long past") << Json("completed") << Json("01/01/2020") << none << u"Terminée"_s
                                              << colours::teal << int(icons::taskAlt) << false << absent;
        QTest::newRow("delivered, ISO past") << Json("delivered") << Json("2020-01-01") << none << u"Livrée"_s
                                             << colours::green << int(icons::localShipping) << false << absent;
        QTest::newRow("in progress, due today")
            << Json("in_progress") << Json("15/01/2026") << Json("2026-01-10T08:30:00.000000Z") << u"En cours"_s
            << colours::orange << int(icons::construction) << true << u"Créée le 10/01/2026"_s;
        QTest::newRow("in progress, due tomorrow")
            << Json("in_progress") << Json("16/01/2026") << Json("2026-01-09 23:15:00") << u"En cours"_s
            << colours::orange << int(icons::construction) << false << u"Créée le 09/01/2026"_s;
        QTest::newRow("blocked, ISO date due yesterday")
            << Json("blocked") << Json("2026-01-14") << Json("2026-03-05") << u"Bloquée"_s << colours::red
            << int(icons::block) << true << u"Créée le 05/03/2026"_s;
        // A cancelled order has no French label, so its chip shows the raw code "cancelled" in
        // grey.
        QTest::newRow("cancelled is shown as its code, and can be late")
            << Json("cancelled") << Json("01/01/2026") << Json("05/01/2026") << u"cancelled"_s << colours::grey
            << int(icons::radioButtonUnchecked) << true << u"Créée le 05/01/2026"_s;
        // An unreadable created_at is shown as it is, giving "Créée le hier". With no status the
        // chip is empty and grey.
        QTest::newRow("no status") << none << none << Json("hier") << QString() << colours::grey
                                   << int(icons::radioButtonUnchecked) << false << u"Créée le hier"_s;
        // An unreadable delivery date is shown as stored and is not treated as late.
        QTest::newRow("unreadable delivery") << Json("registered") << Json("bientôt") << none << u"Enregistrée"_s
                                             << colours::blue << int(icons::assignment) << false << absent;
    }

    // Every row uses priority high, which shows "Haute" in red, a total of 12500.50 and a duration
    // of 3 days. Only status, delivery and creation date vary.
    void headerShowsStatusDatesAndLateness()
    {
        QFETCH(Json, status);
        QFETCH(Json, delivery);
        QFETCH(Json, createdAt);
        QFETCH(QString, chipLabel);
        QFETCH(QColor, chipColour);
        QFETCH(int, chipIcon);
        QFETCH(bool, late);
        QFETCH(QString, created);
        const qint64 id = addOrder(0,
                                   {{"order_number", "CMD-7"},
                                    {"status", status},
                                    {"delivery_date", delivery},
                                    {"created_at", createdAt},
                                    {"priority_level", "high"},
                                    {"total_cost", "12500.50"},
                                    {"estimated_duration", 3}});
        CommandeDetailsScreen *screen = openFile(id);
        QCOMPARE(shown(screen, u"orderTitleLabel"_s), u"Commande #CMD-7"_s);
        QCOMPARE(shown(screen, u"createdAtLabel"_s), created);
        auto *chip = cards(screen)->findChild<Chip *>(u"statusChip"_s);
        QCOMPARE(chip->text(), chipLabel);
        QCOMPARE(chip->chipStyle().text, chipColour);
        QCOMPARE(int(chip->chipStyle().icon), chipIcon);
        // The delivery label repeats the stored string unchanged, for example "2020-01-01" stays
        // in ISO form. Only a null delivery becomes "N/A".
        const QString deliveryText
            = delivery.is_null() ? u"N/A"_s : QString::fromStdString(delivery.get<std::string>());
        QCOMPARE(shown(screen, u"deliveryValueLabel"_s), deliveryText);
        // Red on the delivery label is the lateness mark, so it is compared as a boolean against
        // the row's expectation.
        QCOMPARE(colourOf(label(screen, u"deliveryValueLabel"_s)) == colours::red, late);
        QCOMPARE(shown(screen, u"priorityValueLabel"_s), u"Haute"_s);
        QCOMPARE(colourOf(label(screen, u"priorityValueLabel"_s)), colours::red);
        // 12500.50 is shown with no decimals and rounded up to 12501.
        QCOMPARE(shown(screen, u"totalValueLabel"_s), u"12501 FCFA"_s);
        QCOMPARE(shown(screen, u"durationLabel"_s), u"Durée estimée : 3 jour(s)"_s);
    }

    void clientCard_data()
    {
        // Rows: phone only gives avatar "?" and name "-". An empty name gives "?" and one empty
        // line. A full record gives an upper-case "É" from its lower-case first letter. No
        // customer gives no card at all.
        QTest::addColumn<Json>("customer"); // null: no customer
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("lines"); // name, then phone, e-mail, address when present
        QTest::newRow("no name") << Json{{"phone", "+228 90 00 00 01"}} << u"?"_s
                                 << QStringList{u"-"_s, u"+228 90 00 00 01"_s};
        QTest::newRow("empty name") << Json{{"name", ""}} << u"?"_s << QStringList{QString()};
        QTest::newRow("everything") << Json{{"name", "élodie Agbeko"},
                                            {"phone", "+228 99 00 00 00"},
                                            {"email", "elodie@example.tg"},
                                            {"address", "Lomé, Bè"}}
                                    << u"É"_s
                                    << QStringList{u"élodie Agbeko"_s, u"+228 99 00 00 00"_s, u"elodie@example.tg"_s,
                                                   u"Lomé, Bè"_s};
        QTest::newRow("no customer") << Json() << QString() << QStringList();
    }

    void clientCard()
    {
        QFETCH(Json, customer);
        QFETCH(QString, letter);
        QFETCH(QStringList, lines);
        // Customer id 0 leaves the order without a customer. Otherwise the customer is inserted
        // with atelier_id 1 and the id the store generated is used.
        qint64 customerId = 0;
        if (!customer.is_null()) {
            Json row = customer;
            row["atelier_id"] = 1;
            customerId = store().insert(Table::Customers, std::move(row))["id"].get<qint64>();
        }
        CommandeDetailsScreen *screen = openFile(addOrder(customerId, {{"status", "registered"}}));
        auto *card = cards(screen)->findChild<QWidget *>(u"clientSectionCard"_s);
        // The card exists exactly when lines are expected, which is never for the no-customer row.
        QCOMPARE(card != nullptr, !lines.isEmpty());
        if (!card)
            return;
        QCOMPARE(card->findChild<Avatar *>(u"clientAvatar"_s)->letter(), letter);
        QStringList texts;
        // Labels are gathered in the order name, phone, e-mail, address. A field that is not shown
        // has no label and contributes nothing.
        for (const QString &name :
             {u"clientNameLabel"_s, u"clientPhoneLabel"_s, u"clientEmailLabel"_s, u"clientAddressLabel"_s})
            texts += shownAll(card, name);
        QCOMPARE(texts, lines);
    }

    // Each row uses a total of 10000. For example, 9000 paid and 1000 discount leaves "0 FCFA" but
    // shows 90% in orange, and the bar still offers "Paiement (0 F)". With 2500.50 paid, 7499.50
    // remains, shown as 7500, and progress is 25.005%, shown as 25%. Overpaying stops at 0 and
    // 100%, a cancelled sale offers no payment, and with no sale the bar offers "Encaisser".
    void paymentCardAndBottomBar_data()
    {
        QTest::addColumn<QString>("saleStatus"); // empty: no sale transaction
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QColor>("remainingColour");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QColor>("progressColour");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("discountLine");
        QTest::addColumn<QStringList>("bar");
        QTest::newRow("nothing left but 90 % paid")
            << u"partially_paid"_s << u"9000.00"_s << u"1000.00"_s << u"0 FCFA"_s << colours::green << u"90%"_s
            << colours::orange << u"Partiellement payée"_s << u"Remise appliquée : 1000 FCFA"_s
            << QStringList{u"Changer statut"_s, u"Paiement (0 F)"_s};
        QTest::newRow("paid") << u"paid"_s << u"10000.00"_s << u"0.00"_s << u"0 FCFA"_s << colours::green << u"100%"_s
                              << colours::green << u"Payée"_s << absent << QStringList{u"Changer statut"_s};
        QTest::newRow("pending") << u"pending"_s << u"0.00"_s << u"0.00"_s << u"10000 FCFA"_s << colours::orange
                                 << u"0%"_s << colours::orange << u"En attente"_s << absent
                                 << QStringList{u"Changer statut"_s, u"Paiement (10000 F)"_s};
        QTest::newRow("unpaid, half rounded")
            << u"unpaid"_s << u"2500.50"_s << u"0.00"_s << u"7500 FCFA"_s << colours::orange << u"25%"_s
            << colours::orange << u"Impayée"_s << absent << QStringList{u"Changer statut"_s, u"Paiement (7500 F)"_s};
        QTest::newRow("cancelled sale") << u"cancelled"_s << u"0.00"_s << u"0.00"_s << u"10000 FCFA"_s
                                        << colours::orange << u"0%"_s << colours::orange << u"Aucune transaction"_s
                                        << absent << QStringList{u"Changer statut"_s};
        QTest::newRow("overpaid") << u"paid"_s << u"12000.00"_s << u"0.00"_s << u"0 FCFA"_s << colours::green
                                  << u"100%"_s << colours::green << u"Payée"_s << absent
                                  << QStringList{u"Changer statut"_s};
        QTest::newRow("no sale transaction")
            << QString() << QString() << QString() << absent << QColor() << absent << QColor() << QString() << absent
            << QStringList{u"Changer statut"_s, u"Encaisser"_s};
    }

    void paymentCardAndBottomBar()
    {
        QFETCH(QString, saleStatus);
        QFETCH(QString, paid);
        QFETCH(QString, discount);
        QFETCH(QString, remaining);
        QFETCH(QColor, remainingColour);
        QFETCH(QString, progress);
        QFETCH(QColor, progressColour);
        QFETCH(QString, badge);
        QFETCH(QString, discountLine);
        QFETCH(QStringList, bar);
        // The order is in_progress with a total of 10000, which every remaining and progress
        // figure in the rows is measured against.
        const qint64 id = addOrder(0, {{"status", "in_progress"}, {"total_cost", "10000.00"}});
        // A sale is added only for rows with a status. Paid and discount go in as strings such as
        // "2500.50".
        if (!saleStatus.isEmpty())
            addSale(id,
                    {{"paid_amount", paid.toStdString()},
                     {"discount", discount.toStdString()},
                     {"status", saleStatus.toStdString()}});
        CommandeDetailsScreen *screen = openFile(id);
        QCOMPARE(shown(screen, u"saleRemainingLabel"_s), remaining);
        QCOMPARE(shown(screen, u"progressLabel"_s), progress);
        QCOMPARE(shown(screen, u"discountLabel"_s), discountLine);
        QCOMPARE(barTexts(screen), bar);
        // Without a sale only the placeholder is checked. The other labels were already compared
        // with absent above.
        if (saleStatus.isEmpty()) {
            QCOMPARE(shown(screen, u"noTransactionLabel"_s), u"Aucune transaction liée à cette commande."_s);
            return;
        }
        QCOMPARE(shown(screen, u"saleTotalLabel"_s), u"10000 FCFA"_s);
        QCOMPARE(colourOf(label(screen, u"saleRemainingLabel"_s)), remainingColour);
        QCOMPARE(colourOf(label(screen, u"progressLabel"_s)), progressColour);
        QCOMPARE(cards(screen)->findChild<Chip *>(u"paymentStateChip"_s)->text(), badge);
    }

    // One full item and one bare item, and one full instalment and one with an unreadable amount.
    // This checks the fallbacks: "Modèle" as the name, the literal "null" for missing numbers, no
    // description line for an empty text, "-" for a missing date, and "0 FCFA" for an amount that
    // is not a number.
    void itemsAndInstalments()
    {
        const qint64 id = addOrder(0, {{"status", "registered"}, {"total_cost", "20000.00"}});
        store().insert(Table::OrderItems,
                       Json{{"order_id", id},
                            {"name", "Robe"},
                            {"description", "Pagne wax"},
                            {"quantity", 2},
                            {"unit_price", "7500.00"},
                            {"subtotal", "15000.00"}});
        // This item has only an empty description, so its name, quantity, price and subtotal are
        // all missing.
        store().insert(Table::OrderItems, Json{{"order_id", id}, {"description", ""}});
        const qint64 sale = addSale(id, {{"paid_amount", "5000.00"}, {"status", "partially_paid"}});
        store().insert(Table::Payments,
                       Json{{"transaction_id", sale},
                            {"amount_paid", "5000.00"},
                            {"payment_date", "10/01/2026"},
                            {"payment_method", "Flooz"}});
        // An amount_paid of "beaucoup" does not read as a number, and this payment has no date or
        // method.
        store().insert(Table::Payments, Json{{"transaction_id", sale}, {"amount_paid", "beaucoup"}});
        CommandeDetailsScreen *screen = openFile(id);

        auto *items = cards(screen)->findChild<QWidget *>(u"itemsSectionCard"_s);
        QCOMPARE(shownAll(items, u"sectionTitleLabel"_s), QStringList{u"Articles (2)"_s});
        // Lists that contain a comma are wrapped in parentheses so that QCOMPARE does not take the
        // comma as a macro argument separator.
        QCOMPARE(shownAll(items, u"itemNameLabel"_s), (QStringList{u"Robe"_s, u"Modèle"_s}));
        // Missing quantity and price are shown as the text "null". The stored "7500.00" keeps its
        // two decimals.
        QCOMPARE(shownAll(items, u"itemDetailLabel"_s),
                 (QStringList{u"Qté : 2  •  7500.00 FCFA/u"_s, u"Qté : null  •  null FCFA/u"_s}));
        QCOMPARE(shownAll(items, u"itemDescriptionLabel"_s), QStringList{u"Pagne wax"_s});
        QCOMPARE(shownAll(items, u"itemSubtotalLabel"_s), (QStringList{u"15000.00 FCFA"_s, u"null FCFA"_s}));

        auto *payment = cards(screen)->findChild<QWidget *>(u"paymentSectionCard"_s);
        QCOMPARE(shownAll(payment, u"installmentsTitleLabel"_s), QStringList{u"Versements (2)"_s});
        QCOMPARE(shownAll(payment, u"installmentDateLabel"_s), (QStringList{u"10/01/2026"_s, u"-"_s}));
        QCOMPARE(shownAll(payment, u"installmentAmountLabel"_s), (QStringList{u"5000 FCFA"_s, u"0 FCFA"_s}));
        const QList<Chip *> methods = payment->findChildren<Chip *>(u"installmentMethodChip"_s);
        // Only the payment with a method gets a method chip. The positions below still number both
        // payments, 1 and 2.
        QCOMPARE(methods.size(), 1);
        QCOMPARE(methods.constFirst()->text(), u"Flooz"_s);
        QStringList positions;
        for (const Chip *chip : payment->findChildren<Chip *>(u"installmentPositionChip"_s))
            positions.append(chip->text());
        QCOMPARE(positions, (QStringList{u"1"_s, u"2"_s}));
    }

    void extraCostsCard_data()
    {
        // Each row sets the embroidery_cost and other_cost fields on the order, then adds the
        // [type, amount] cost lines listed in costs.
        QTest::addColumn<Json>("embroidery");
        QTest::addColumn<Json>("other");
        QTest::addColumn<Json>("costs"); // [type, amount] pairs
        QTest::addColumn<QStringList>("rows"); // "name = amount"; empty: no card
        // The card appears only when there is at least one cost line: an embroidery cost alone
        // gives no card. Cost lines come first, then "Broderie", then "Autres frais". A zero other
        // cost is left out, and a missing type or amount becomes "Coût" and "0 FCFA". "999.50" is
        // shown rounded to 1000, while a line's stored "1500.00" is shown as stored.
        QTest::newRow("embroidery without a cost line: no card")
            << Json(2500) << Json(0) << Json::array() << QStringList();
        QTest::newRow("one line and embroidery")
            << Json(2500) << Json(0) << Json::array({Json::array({"Tissu", "1500.00"})})
            << QStringList{u"Tissu = 1500.00 FCFA"_s, u"Broderie = 2500 FCFA"_s};
        QTest::newRow("type and amount absent, other costs rounded")
            << Json() << Json("999.50") << Json::array({Json::array({nullptr, nullptr})})
            << QStringList{u"Coût = 0 FCFA"_s, u"Autres frais = 1000 FCFA"_s};
    }

    void extraCostsCard()
    {
        QFETCH(Json, embroidery);
        QFETCH(Json, other);
        QFETCH(Json, costs);
        QFETCH(QStringList, rows);
        const qint64 id
            = addOrder(0, {{"status", "registered"}, {"embroidery_cost", embroidery}, {"other_cost", other}});
        for (const Json &cost : costs)
            store().insert(Table::OrderCosts, Json{{"order_id", id}, {"type", cost[0]}, {"amount", cost[1]}});
        CommandeDetailsScreen *screen = openFile(id);
        auto *card = cards(screen)->findChild<QWidget *>(u"costsSectionCard"_s);
        QCOMPARE(card != nullptr, !rows.isEmpty());
        if (!card)
            return;
        const QStringList names = shownAll(card, u"costNameLabel"_s);
        const QStringList amounts = shownAll(card, u"costAmountLabel"_s);
        QStringList shownRows;
        // Pairs names with amounts by index, up to the shorter list. A missing label on either
        // side shortens the rows and fails the comparison.
        for (qsizetype i = 0; i < names.size() && i < amounts.size(); ++i)
            shownRows.append(names.at(i) + u" = "_s + amounts.at(i));
        QCOMPARE(shownRows, rows);
    }

    // Two history entries: one with an empty comment and an ISO timestamp, one with a comment and
    // an unreadable date. There are also notes where only the customer note has text.
    void timelineAndNotes()
    {
        const qint64 id
            = addOrder(0, {{"status", "in_progress"}, {"customer_notes", "Col rond"}, {"internal_notes", ""}});
        store().insert(Table::OrderStatuts,
                       Json{{"order_id", id},
                            {"to_status", "registered"},
                            {"comment", ""},
                            {"created_at", "2026-01-10T08:00:00.000000Z"}});
        store().insert(Table::OrderStatuts,
                       Json{{"order_id", id},
                            {"to_status", "in_progress"},
                            {"comment", "Coupe commencée"},
                            {"created_at", "le 12"}});
        CommandeDetailsScreen *screen = openFile(id);
        auto *timeline = cards(screen)->findChild<QWidget *>(u"timelineSectionCard"_s);
        QCOMPARE(shownAll(timeline, u"statusEntryLabel"_s), (QStringList{u"Enregistrée"_s, u"En cours"_s}));
        // The entry with an empty comment gets no comment label, so only one comment is listed.
        QCOMPARE(shownAll(timeline, u"statusEntryCommentLabel"_s), QStringList{u"Coupe commencée"_s});
        // The ISO timestamp is shown as dd/MM/yyyy. The unreadable "le 12" is shown as stored.
        QCOMPARE(shownAll(timeline, u"statusEntryDateLabel"_s), (QStringList{u"10/01/2026"_s, u"le 12"_s}));
        // A line joins each entry to the next, none after the last.
        QCOMPARE(timeline->findChildren<QWidget *>(u"statusEntryLine"_s).size(), 1);
        auto *notes = cards(screen)->findChild<QWidget *>(u"notesSectionCard"_s);
        QVERIFY(notes);
        QCOMPARE(shownAll(notes, u"customerNotesLabel"_s), QStringList{u"Col rond"_s});
        // The empty internal note gets no label, though the notes card itself exists because of
        // the customer note.
        QCOMPARE(shownAll(notes, u"internalNotesLabel"_s), QStringList());
    }

    // ---- The status sheet ----

    void statusSheet_data()
    {
        // Every order starts as registered. Choosing the current status, or cancelling an order
        // that has a sale, is refused in orange before anything is sent. Blocking with a sale is
        // allowed. A blank comment is sent as "" and a padded one is sent trimmed.
        QTest::addColumn<bool>("withSale");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("colour");
        // A null value here means nothing was sent. Otherwise it is the exact JSON body expected
        // for the status change.
        QTest::addColumn<Json>("sent"); // null: nothing sent
        const QString updated = u"Statut de la commande mis à jour avec succès"_s;
        QTest::newRow("already the status")
            << false << u"Enregistrée"_s << QString() << u"C'est déjà le statut actuel"_s << colours::orange << Json();
        QTest::newRow("cancelling an order with a sale")
            << true << u"Annulée"_s << QString() << u"Cette commande contient déjà un versement."_s << colours::orange
            << Json();
        QTest::newRow("blocking an order with a sale") << true << u"Bloquée"_s << QString() << updated << colours::green
                                                       << Json{{"status", "blocked"}, {"comment", ""}};
        QTest::newRow("cancelling an order without sale")
            << false << u"Annulée"_s << QString() << updated << colours::green
            << Json{{"status", "cancelled"}, {"comment", ""}};
        QTest::newRow("comment of blanks") << false << u"En cours"_s << u"   "_s << updated << colours::green
                                           << Json{{"status", "in_progress"}, {"comment", ""}};
        QTest::newRow("comment trimmed") << false << u"Terminée"_s << u"  Prête à livrer "_s << updated
                                         << colours::green
                                         << Json{{"status", "completed"}, {"comment", "Prête à livrer"}};
    }

    void statusSheet()
    {
        QFETCH(bool, withSale);
        QFETCH(QString, choice);
        QFETCH(QString, comment);
        QFETCH(QString, message);
        QFETCH(QColor, colour);
        QFETCH(Json, sent);
        const qint64 id = addOrder(0, {{"status", "registered"}, {"total_cost", "10000.00"}});
        if (withSale)
            addSale(id, {{"paid_amount", "0.00"}, {"status", "unpaid"}});
        CommandeDetailsScreen *screen = openFile(id);
        BottomSheet *sheet = openSheet(screen, u"changeStatusPushButton"_s);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetTitleLabel"_s)->text(), u"Changer le statut"_s);
        // Six statuses are offered in a fixed order, and the combo starts on the order's current
        // status.
        auto *status = sheet->findChild<QComboBox *>(u"statusComboBox"_s);
        QStringList offered;
        for (int i = 0; i < status->count(); ++i)
            offered.append(status->itemText(i));
        QCOMPARE(
            offered,
            (QStringList{u"Enregistrée"_s, u"En cours"_s, u"Bloquée"_s, u"Terminée"_s, u"Livrée"_s, u"Annulée"_s}));
        QCOMPARE(status->currentText(), u"Enregistrée"_s);
        // choose moves the combo with arrow keys and returns false if the choice is not offered.
        QVERIFY(choose(status, choice));
        auto *commentField = sheet->findChild<QPlainTextEdit *>(u"commentPlainTextEdit"_s);
        // Only non-empty comments are typed. The row of three blanks is typed, the empty comment
        // is not.
        if (!comment.isEmpty()) {
            commentField->setFocus();
            testsupport::typeText(commentField, comment);
        }
        // The baseline count of order-list loads shows a reload after success as exactly one more
        // load.
        const int ordersLoads = int(m_scene->requestsTo(ordersPath).size());
        // The sheet may be destroyed once closed, so QPointer lets the check accept either a
        // deleted sheet or a closed one.
        QPointer<BottomSheet> watched(sheet);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveStatusPushButton"_s), Qt::LeftButton);

        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, message);
        QCOMPARE(m_scene->messages().constFirst().textColour, colour);
        QCOMPARE(m_scene->messages().constFirst().backgroundColour, colours::black);
        // The sheet closes both on a local refusal and on success.
        QVERIFY(!watched || !watched->isOpen());
        const QString path = u"/api/orders/"_s + QString::number(id) + u"/change-statut"_s;
        const QList<fakebackend::RecordedRequest> changes = m_scene->requestsTo(path);
        // A local refusal sends no change and reloads nothing.
        if (sent.is_null()) {
            QVERIFY(changes.isEmpty());
            QCOMPARE(int(m_scene->requestsTo(ordersPath).size()), ordersLoads);
            return;
        }
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.constFirst().method, QByteArray("POST"));
        // Comparing dumps checks keys and values together, so an extra or renamed field fails.
        QCOMPARE(parsed(changes.constFirst().body).dump(), sent.dump());
        // The list was reloaded before the message: the file shows the new status and its history entry.
        QCOMPARE(int(m_scene->requestsTo(ordersPath).size()), ordersLoads + 1);
        // As in the header, a cancelled order shows the code "cancelled", not "Annulée".
        QTRY_COMPARE(cards(screen)->findChild<Chip *>(u"statusChip"_s)->text(),
                     choice == u"Annulée"_s ? u"cancelled"_s : choice);
        // The next opening starts again on "Enregistrée" with an empty comment.
        sheet = openSheet(screen, u"changeStatusPushButton"_s);
        QVERIFY(sheet);
        // After a successful save the sheet does not keep the last choice: it goes back to
        // "Enregistrée", unlike after a failure.
        QCOMPARE(sheet->findChild<QComboBox *>(u"statusComboBox"_s)->currentText(), u"Enregistrée"_s);
        QCOMPARE(sheet->findChild<QPlainTextEdit *>(u"commentPlainTextEdit"_s)->toPlainText(), QString());
    }

    // A 400 shows the server's message. A 401 shows a fixed text instead of the server's
    // "Unauthenticated.". A 500 shows a generic retry text whatever the body says.
    void statusSheetFailureKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("refused (400)") << 400 << QByteArray(R"({"message":"Transition refusée"})")
                                       << u"Transition refusée"_s;
        QTest::newRow("token refused (401)")
            << 401 << QByteArray(R"({"message":"Unauthenticated."})") << u"Autorisation requière"_s;
        QTest::newRow("server failure (500)")
            << 500 << QByteArray(R"({"message":"x"})")
            << u"Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s;
    }

    // A failed status change shows its message in red and leaves the sheet open with the choice
    // and the typed comment. It reloads nothing.
    void statusSheetFailureKeepsWhatWasTyped()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shownText);
        const qint64 id = addOrder(0, {{"status", "registered"}});
        CommandeDetailsScreen *screen = openFile(id);
        const QString path = u"/api/orders/"_s + QString::number(id) + u"/change-statut"_s;
        // Scripted before the sheet opens, so the first status POST to this order gets the
        // failure.
        m_scene->server().scriptNext("POST", path, ScriptedReply::jsonText(status, body));
        BottomSheet *sheet = openSheet(screen, u"changeStatusPushButton"_s);
        QVERIFY(choose(sheet->findChild<QComboBox *>(u"statusComboBox"_s), u"Livrée"_s));
        auto *comment = sheet->findChild<QPlainTextEdit *>(u"commentPlainTextEdit"_s);
        comment->setFocus();
        testsupport::typeText(comment, u"Livrée à Bè"_s);
        const int ordersLoads = int(m_scene->requestsTo(ordersPath).size());
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveStatusPushButton"_s), Qt::LeftButton);
        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, shownText);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::red);
        QVERIFY(sheet->isOpen());
        QCOMPARE(sheet->findChild<QComboBox *>(u"statusComboBox"_s)->currentText(), u"Livrée"_s);
        QCOMPARE(comment->toPlainText(), u"Livrée à Bè"_s);
        QCOMPARE(int(m_scene->requestsTo(ordersPath).size()), ordersLoads);

        // Closed without saving, the choice is kept for the next opening; the comment is not.
        QTest::keyClick(comment, Qt::Key_Escape);
        // Escape closed the sheet, so no sheet is current.
        QVERIFY(!BottomSheet::current());
        sheet = openSheet(screen, u"changeStatusPushButton"_s);
        // The reopened sheet keeps the failed choice while its comment starts empty.
        QCOMPARE(sheet->findChild<QComboBox *>(u"statusComboBox"_s)->currentText(), u"Livrée"_s);
        QCOMPARE(sheet->findChild<QPlainTextEdit *>(u"commentPlainTextEdit"_s)->toPlainText(), QString());
    }

    // ---- The first collection and further payments ----

    void collectionThenPayment()
    {
        // A first collection on a 15000 order: the sheet presets the whole total, today's date and
        // the first method. It sends JSON in which the numbers are strings with one decimal and
        // the id is a string. It then offers a payment for the 10000 that is left after 5000 is
        // paid.
        const qint64 id
            = addOrder(0, {{"order_number", "CMD-12"}, {"status", "registered"}, {"total_cost", "15000.00"}});
        CommandeDetailsScreen *screen = openFile(id);
        BottomSheet *sheet = openSheet(screen, u"collectPushButton"_s);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetTitleLabel"_s)->text(), u"Encaisser la commande"_s);
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetSubtitleLabel"_s)->text(),
                 u"Commande #CMD-12 • Total : 15000 FCFA"_s);
        auto *amount = sheet->findChild<QLineEdit *>(u"amountLineEdit"_s);
        QCOMPARE(amount->text(), u"15000"_s);
        QCOMPARE(sheet->findChild<QLineEdit *>(u"dateLineEdit"_s)->text(), u"15/01/2026"_s);
        auto *method = sheet->findChild<QComboBox *>(u"paymentMethodComboBox"_s);
        QCOMPARE(method->currentText(), u"Espèce"_s);
        // retype replaces the preset 15000 with 5000, so the amount and paid_amount sent below
        // differ.
        retype(amount, u"5000"_s);
        QVERIFY(choose(method, u"Flooz"_s));
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCollectionPushButton"_s), Qt::LeftButton);

        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, u"Encaissement enregistré"_s);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::green);
        // The list loads go to /api/transactions/1, a different path, so only the collection's own
        // POST is counted here.
        const QList<fakebackend::RecordedRequest> created = m_scene->requestsTo(u"/api/transactions"_s);
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.constFirst().method, QByteArray("POST"));
        // amount is the order total and paid_amount is what was typed, both as decimal strings
        // such as "15000.0". related_id is the order id as a string, and items and notes are sent
        // as null.
        const Json expected{{"related_type", "Order"},
                            {"related_id", std::to_string(id)},
                            {"type", "income"},
                            {"category", "sale"},
                            {"amount", "15000.0"},
                            {"discount", "0.0"},
                            {"paid_amount", "5000.0"},
                            {"payment_method", "Flooz"},
                            {"transaction_date", "15/01/2026"},
                            {"items", nullptr},
                            {"notes", nullptr}};
        QCOMPARE(parsed(created.constFirst().body).dump(), expected.dump());
        // Both lists were reloaded, the order list first; the file now offers the payment.
        QVERIFY(reloadedAfter(u"/api/transactions"_s));
        // QTRY is needed because the bar is rebuilt only after the reload. 15000 minus 5000 gives
        // "Paiement (10000 F)".
        QTRY_COMPARE(barTexts(screen), (QStringList{u"Changer statut"_s, u"Paiement (10000 F)"_s}));

        // The payment sheet keeps the method chosen last, and presets what remains.
        sheet = openSheet(screen, u"paymentPushButton"_s);
        QVERIFY(sheet);
        // The method chosen on the collection sheet carries over to the payment sheet.
        QCOMPARE(sheet->findChild<QComboBox *>(u"paymentMethodComboBox"_s)->currentText(), u"Flooz"_s);
        QCOMPARE(sheet->findChild<QLineEdit *>(u"amountLineEdit"_s)->text(), u"10000"_s);
    }

    void paymentSheet_data()
    {
        // "<keep>" leaves the preset amount in place, otherwise the amount is typed over it.
        QTest::addColumn<QString>("typed"); // "<keep>": the preset amount
        QTest::addColumn<QString>("method");
        // The first entry is a placeholder key that the test replaces with the sale's id.
        QTest::addColumn<QStringList>("form"); // key=value pairs, decoded, in order
        QTest::newRow("what remains, cash") << u"<keep>"_s << u"Espèce"_s
                                            << QStringList{u"transaction_id"_s, u"amount_paid=9000.0"_s,
                                                           u"payment_method=Espèce"_s, u"payment_date=15/01/2026"_s};
        // An amount that does not read as a number is refused before anything is sent (tested with the order
        // file's money checks); a typed one is sent in the wire's decimal form.
        QTest::newRow("typed amount, bank transfer")
            << u"4500.50"_s << u"Virement bancaire"_s
            << QStringList{u"transaction_id"_s, u"amount_paid=4500.5"_s, u"payment_method=Virement bancaire"_s,
                           u"payment_date=15/01/2026"_s};
    }

    // A payment on a sale of 15000 with 5000 paid and 1000 discount, so 9000 remains. The test
    // checks the sheet's figures and preset, sends one URL-encoded form despite a double click,
    // and checks the closing, the cleared amount and the reload.
    void paymentSheet()
    {
        QFETCH(QString, typed);
        QFETCH(QString, method);
        QFETCH(QStringList, form);
        const qint64 id = addOrder(0, {{"status", "in_progress"}, {"total_cost", "15000.00"}});
        const qint64 sale = addSale(id,
                                    {{"amount", "15000.00"},
                                     {"paid_amount", "5000.00"},
                                     {"discount", "1000.00"},
                                     {"status", "partially_paid"}});
        // The sale id is known only once the sale is inserted, so the expected form's first pair
        // is filled in here.
        form[0] = u"transaction_id="_s + QString::number(sale);
        CommandeDetailsScreen *screen = openFile(id);
        QCOMPARE(barTexts(screen), (QStringList{u"Changer statut"_s, u"Paiement (9000 F)"_s}));
        BottomSheet *sheet = openSheet(screen, u"paymentPushButton"_s);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetTitleLabel"_s)->text(), u"Enregistrer un paiement"_s);
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetTotalLabel"_s)->text(), u"15000 FCFA"_s);
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetPaidLabel"_s)->text(), u"5000 FCFA"_s);
        // 15000 − 5000 − 1000 = 9000, shown in orange as still owed, and preset as the amount.
        QCOMPARE(sheet->findChild<QLabel *>(u"sheetRemainingLabel"_s)->text(), u"9000 FCFA"_s);
        QCOMPARE(colourOf(sheet->findChild<QLabel *>(u"sheetRemainingLabel"_s)), colours::orange);
        auto *amount = sheet->findChild<QLineEdit *>(u"amountLineEdit"_s);
        QCOMPARE(amount->text(), u"9000"_s);
        if (typed != u"<keep>"_s)
            retype(amount, typed);
        QVERIFY(choose(sheet->findChild<QComboBox *>(u"paymentMethodComboBox"_s), method));
        // The server accepts what it accepts: answer as it would for a valid payment.
        m_scene->server().scriptNext(
            "POST", u"/api/transactions/payment"_s,
            ScriptedReply::json(200,
                                Json{{"message", "Paiement enregistré avec succès"}, {"payment", Json{{"id", 40}}}}));
        // A second click while the first is under way records nothing more.
        auto *save = sheet->findChild<QPushButton *>(u"savePaymentPushButton"_s);
        // The second click follows at once. Only one recorded request is accepted below.
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);

        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, u"Paiement enregistré avec succès"_s);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::green);
        const QList<fakebackend::RecordedRequest> sent = m_scene->requestsTo(u"/api/transactions/payment"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.constFirst().method, QByteArray("POST"));
        QStringList pairs;
        // Unlike the collection's JSON, the payment goes as a form. Decoding it fully lets
        // "Espèce", the spaces, and "4500.5" from the typed "4500.50" compare as plain text.
        const QList<std::pair<QString, QString>> items
            = QUrlQuery(QString::fromUtf8(sent.constFirst().body)).queryItems(QUrl::FullyDecoded);
        for (const auto &[key, value] : items)
            pairs.append(key + u'=' + value);
        QCOMPARE(pairs, form);
        // The sheet closes after the success.
        QVERIFY(!BottomSheet::current());
        // The amount held in the screen's actions state is emptied after a successful payment.
        QCOMPARE(screen->actions()->state().amount, QString());
        QVERIFY(reloadedAfter(u"/api/transactions/payment"_s));
    }

    // Each sheet has its own required-amount text: "Requis" for the collection, "Montant requis"
    // for the payment.
    void moneySheetChecks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("required");
        QTest::newRow("first collection") << u"collectPushButton"_s << u"saveCollectionPushButton"_s << u"Requis"_s;
        QTest::newRow("payment") << u"paymentPushButton"_s << u"savePaymentPushButton"_s << u"Montant requis"_s;
    }

    void moneySheetChecks()
    {
        QFETCH(QString, button);
        QFETCH(QString, save);
        QFETCH(QString, required);
        const qint64 id = addOrder(0, {{"status", "registered"}, {"total_cost", "15000.00"}});
        if (button == u"paymentPushButton"_s)
            addSale(id, {{"paid_amount", "0.00"}, {"status", "unpaid"}});
        CommandeDetailsScreen *screen = openFile(id);
        // Counted after the file has loaded, so opening the sheet, pressing save and the 50 ms
        // wait must together add no request of any kind.
        const int before = int(m_scene->server().requests().size());
        BottomSheet *sheet = openSheet(screen, button);
        QVERIFY(sheet);
        // Emptying the field triggers the required-amount error. The date field keeps its preset,
        // so its error stays hidden.
        retype(sheet->findChild<QLineEdit *>(u"amountLineEdit"_s), QString());
        QTest::mouseClick(sheet->findChild<QPushButton *>(save), Qt::LeftButton);
        auto *error = sheet->findChild<QLabel *>(u"amountErrorLabel"_s);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), required);
        QVERIFY(!sheet->findChild<QLabel *>(u"dateErrorLabel"_s)->isVisible());
        QVERIFY(sheet->isOpen());
        QTest::qWait(50);
        QCOMPARE(int(m_scene->server().requests().size()), before);
        QVERIFY(m_scene->messages().isEmpty());
    }

    // A 400 or 404 shows the server's message. A 401 shows a fixed text. A 422 shows the "errors"
    // field instead of its "message" "x".
    void moneySheetFailureKeepsTheSheet_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("collection refused (400)")
            << u"collectPushButton"_s << u"saveCollectionPushButton"_s << u"/api/transactions"_s << 400
            << QByteArray(R"({"message":"Cette commande a déjà une transaction de vente."})")
            << u"Cette commande a déjà une transaction de vente."_s;
        QTest::newRow("collection, token refused (401)")
            << u"collectPushButton"_s << u"saveCollectionPushButton"_s << u"/api/transactions"_s << 401
            << QByteArray(R"({"message":"Unauthenticated."})") << u"Autorisation requière"_s;
        QTest::newRow("payment refused (422)")
            << u"paymentPushButton"_s << u"savePaymentPushButton"_s << u"/api/transactions/payment"_s << 422
            << QByteArray(R"({"message":"x","errors":"Le montant dépasse le reste à payer."})")
            << u"Le montant dépasse le reste à payer."_s;
        QTest::newRow("payment, not found (404)")
            << u"paymentPushButton"_s << u"savePaymentPushButton"_s << u"/api/transactions/payment"_s << 404
            << QByteArray(R"({"message":"Transaction introuvable."})") << u"Transaction introuvable."_s;
    }

    // A refused money save keeps the sheet open with the typed 4000, shows the message in red on
    // black, does not reload the order list, and posts exactly once.
    void moneySheetFailureKeepsTheSheet()
    {
        QFETCH(QString, button);
        QFETCH(QString, save);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shownText);
        const qint64 id = addOrder(0, {{"status", "registered"}, {"total_cost", "15000.00"}});
        if (button == u"paymentPushButton"_s)
            addSale(id, {{"paid_amount", "0.00"}, {"status", "unpaid"}});
        CommandeDetailsScreen *screen = openFile(id);
        // Scripted before the sheet opens, so the first POST to this path gets the refusal.
        m_scene->server().scriptNext("POST", path, ScriptedReply::jsonText(status, body));
        BottomSheet *sheet = openSheet(screen, button);
        auto *amount = sheet->findChild<QLineEdit *>(u"amountLineEdit"_s);
        retype(amount, u"4000"_s);
        const int ordersLoads = int(m_scene->requestsTo(ordersPath).size());
        QTest::mouseClick(sheet->findChild<QPushButton *>(save), Qt::LeftButton);
        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, shownText);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::red);
        QCOMPARE(m_scene->messages().constFirst().backgroundColour, colours::black);
        QVERIFY(sheet->isOpen());
        QCOMPARE(amount->text(), u"4000"_s);
        QCOMPARE(int(m_scene->requestsTo(ordersPath).size()), ordersLoads);
        QCOMPARE(m_scene->requestsTo(path).size(), 1);
    }

    // The date field is read-only and opens a single-day picker by mouse or by the Return key. The
    // picker starts on the fixed today and is bounded from 2025-01-01 to 2028-01-01. Cancel leaves
    // the field unchanged, and confirming writes dd/MM/yyyy.
    void paymentDatePicker()
    {
        const qint64 id = addOrder(0, {{"status", "registered"}, {"total_cost", "15000.00"}});
        CommandeDetailsScreen *screen = openFile(id);
        BottomSheet *sheet = openSheet(screen, u"collectPushButton"_s);
        auto *date = sheet->findChild<QLineEdit *>(u"dateLineEdit"_s);
        QVERIFY(date->isReadOnly());
        QCOMPARE(date->text(), u"15/01/2026"_s);

        // Dismissed: the field is unchanged.
        QTest::mouseClick(date, Qt::LeftButton);
        DayPickerDialog *picker = nullptr;
        // The assignment inside the condition keeps the dialog that was found for the checks that
        // follow.
        QTRY_VERIFY((picker = DayPickerDialog::current()) && picker->isVisible());
        QVERIFY(!picker->isRange());
        QCOMPARE(picker->startCalendar()->selectedDate(), QDate(2026, 1, 15));
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2025, 1, 1));
        QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2028, 1, 1));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QCOMPARE(date->text(), u"15/01/2026"_s);

        // Chosen: written as day/month/year; the keyboard opens the picker too.
        QTRY_VERIFY(!DayPickerDialog::current());
        // Return must go to the focused field for the keyboard path to open the picker.
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Return);
        QTRY_VERIFY((picker = DayPickerDialog::current()) && picker->isVisible());
        picker->startCalendar()->setFocus();
        // The key goes to the calendar's inner view, named "qt_calendar_calendarview" by
        // QCalendarWidget, which handles arrow navigation. Right moves the selection from 15 to 16
        // January.
        QTest::keyClick(picker->startCalendar()->findChild<QWidget *>(u"qt_calendar_calendarview"_s), Qt::Key_Right);
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QCOMPARE(date->text(), u"16/01/2026"_s);
    }

private:
    // The fake server's store, where orders, sales and their rows are inserted before the file
    // opens.
    fakebackend::Store &store() { return m_scene->server().store(); }

    // Shortcuts to the shared order helpers, bound to this scene's store. Both return the new
    // row's id.
    qint64 addOrder(qint64 customerId, const Json &fields) { return ordertest::addOrder(store(), customerId, fields); }
    qint64 addSale(qint64 orderId, const Json &fields) { return ordertest::addSale(store(), orderId, fields); }

    // After the request to `path`, the order list was loaded again, then the transaction list.
    bool reloadedAfter(const QString &path)
    {
        // Walks the log as in the mends test: the last matching POST, then the first order-list
        // load after it, then a transaction-list load after that. For [POST, orders, transactions]
        // this gives 0, 1 and 2, which is true.
        const QList<fakebackend::RecordedRequest> all = m_scene->server().requests();
        qsizetype sent = -1, orders = -1, transactions = -1;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).path == path && all.at(i).method == "POST")
                sent = i;
            else if (sent >= 0 && orders < 0 && all.at(i).path == ordersPath)
                orders = i;
            else if (orders >= 0 && all.at(i).path == transactionsPath)
                transactions = i;
        }
        return sent >= 0 && orders > sent && transactions > orders;
    }

    // Pushes the file of the order and waits for the order list to have come.
    CommandeDetailsScreen *openFile(qint64 id)
    {
        // The screen is handed to the navigator, which shows it on top.
        auto *screen = new CommandeDetailsScreen(int(id));
        m_scene->navigator()->push(screen);
        // On a timeout the screen is still returned, so the test's own checks report the failure.
        if (!QTest::qWaitFor([] { return orderProvider().state().value() != nullptr; }))
            return screen;
        // qWait(0) lets queued events run once, so the cards built from the arrived list are in
        // place before the checks.
        QTest::qWait(0);
        return screen;
    }

    BottomSheet *openSheet(CommandeDetailsScreen *screen, const QString &button)
    {
        // Waits for any previous sheet to finish closing, so the one about to be opened is the one
        // returned. It gives nullptr if a sheet stays open.
        if (!QTest::qWaitFor([&] { return !BottomSheet::current(); }))
            return nullptr;
        QPushButton *found = nullptr;
        // Laid out, so that the click lands on it.
        if (!QTest::qWaitFor([&] {
                // Looks only at the bottom bar's shown buttons, re-read on each poll because the
                // bar can be rebuilt after a reload.
                found = barButton(screen, button);
                return found && found->isVisible() && found->width() > 0;
            }))
            return nullptr;
        QTest::mouseClick(found, Qt::LeftButton);
        // The sheet must be current right after the click. A button that opens nothing gives
        // nullptr.
        return BottomSheet::current();
    }

    // Created with a 5 ms message time in init and destroyed in cleanup.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

QTEST_MAIN(OrderFileTest)
#include "order_file_test.moc"
