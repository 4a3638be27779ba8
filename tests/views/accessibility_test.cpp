// The frame and the landed screens as keyboards and screen readers meet them: the tabs worked through their
// accessible action, messages that leave the tab bar free, and screens whose accessibility tree holds words only,
// with every control reachable with Tab and named.

#include "screen_fixture.h"

#include "demo_data.h"
#include "fake_backend.h"
#include "platform/file_dialogs.h"
#include "platform/file_launcher.h"
#include "platform/share.h"
#include "support/clock.h"
#include "views/auth/login.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/commande/order_sheet_outputs.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/add_measurement_screen.h"
#include "views/customer/customer_infos_screen.h"
#include "views/customer/customers_screen.h"
#include "views/employee/employee_infos_screen.h"
#include "views/employee/employees_screen.h"
#include "views/finance/activity_report.h"
#include "views/finance/add_purchase.h"
#include "views/finance/add_transaction_screen.h"
#include "views/finance/transaction_details_screen.h"
#include "views/home/catalogue/catalogues.h"
#include "views/home/catalogue/model_categories.h"
#include "views/home/catalogue/models_catalogue.h"
#include "views/home/change_password.h"
#include "views/home/compte.h"
#include "views/home/home_page.h"
#include "views/product/add_product.h"
#include "views/product/product_categorie.h"
#include "views/product/products.h"
#include "views/shell/master_app.h"
#include "views/shell/splash_screen.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/form_page.h"
#include "views/widgets/navigator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QDateTime fixedNow(QDate(2026, 1, 15), QTime(9, 30));

bool hasPrivateUseCharacter(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return true;
    }
    return false;
}

// Every name, description and value of the accessibility tree under `root` that holds a private-use character
// (an icon-font glyph read out as text), as "role: text".
QStringList glyphTexts(QAccessibleInterface *root, int depth = 0)
{
    QStringList found;
    if (!root || depth > 40)
        return found;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString text = root->text(kind);
        if (hasPrivateUseCharacter(text))
            found.append(u"%1: %2"_s.arg(int(root->role())).arg(text));
    }
    for (int i = 0; i < root->childCount(); ++i)
        found += glyphTexts(root->child(i), depth + 1);
    return found;
}

// The roles of what a user works: each needs a name.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::List:
        return true;
    default:
        return false;
    }
}

// Every shown interface of the tree under `root`, depth first, in the order assistive technologies walk it.
void walk(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit, int depth = 0)
{
    if (!root || !root->isValid() || depth > 40 || root->state().invisible)
        return;
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), visit, depth + 1);
}

// The controls of the tree under `root` that have no name, as "role (object name)".
QStringList namelessControls(QAccessibleInterface *root)
{
    QStringList found;
    walk(root, [&found](QAccessibleInterface *face) {
        if (!isControl(face->role()) || !face->text(QAccessible::Name).trimmed().isEmpty())
            return;
        const QObject *object = face->object();
        const QString name = object
            ? (object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                              : object->objectName())
            : u"(row)"_s;
        const QString parent = object && object->parent() ? object->parent()->objectName() : QString();
        found.append(u"role %1: %2 in %3"_s.arg(int(face->role())).arg(name, parent));
    });
    return found;
}

// The push buttons of the tree under `root` that can be pressed now, in the order of the walk.
QList<QAccessibleInterface *> pressableButtons(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    walk(root, [&found](QAccessibleInterface *face) {
        if (face->role() == QAccessible::PushButton && !face->state().disabled)
            found.append(face);
    });
    return found;
}

QString describe(QAccessibleInterface *face)
{
    const QObject *object = face->object();
    return u"\"%1\" (%2)"_s.arg(
        face->text(QAccessible::Name),
        object ? object->objectName() + u" "_s + QString::fromLatin1(object->metaObject()->className()) : QString());
}

// What the window shows and has done, to tell whether a press did something: its pages, dialogs, sheets and
// pickers, the focus, the messages, the requests sent, and the shown widgets with their texts and states.
// Files handed to the desktop's launcher or sharing.
int handedOver = 0;

QStringList fingerprint(testsupport::ScreenScene &scene)
{
    QStringList marks;
    marks << QString::number(handedOver) << QString::number(scene.navigator()->pages().size())
          << QString::number(quintptr(scene.navigator()->currentPage())) << QString::number(scene.messages().size())
          << QString::number(scene.server().requests().size())
          << QString::number(quintptr(QApplication::activeModalWidget()))
          << QString::number(quintptr(QApplication::activePopupWidget()))
          << QString::number(quintptr(BottomSheet::current())) << QString::number(quintptr(DayPickerDialog::current()))
          << QString::number(quintptr(ConfirmationDialog::current()))
          << QString::number(quintptr(QApplication::focusWidget()));
    const QList<QWidget *> widgets = scene.window()->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        QString mark = QString::number(quintptr(widget));
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            mark += label->text();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            mark += edit->text() + QString::number(int(edit->echoMode()));
        else if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
            mark += text->toPlainText();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            mark += button->text() + (button->isChecked() ? u"+"_s : u"-"_s);
        else if (const auto *box = qobject_cast<const QComboBox *>(widget))
            mark += QString::number(box->currentIndex());
        else if (const auto *stack = qobject_cast<const QStackedWidget *>(widget))
            mark += QString::number(stack->currentIndex());
        else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
            mark += view->model() ? QString::number(view->model()->rowCount()) : QString();
        marks << mark;
    }
    return marks;
}

// The controls under `page` a user works (buttons, fields, lists, drop-downs) that are shown.
QList<QWidget *> shownControls(QWidget *page)
{
    QList<QWidget *> controls;
    const QList<QWidget *> all = page->findChildren<QWidget *>();
    for (QWidget *widget : all) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
            || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractItemView *>(widget)
            || qobject_cast<QComboBox *>(widget);
        if (control && widget->isVisible() && widget->isEnabled())
            controls.append(widget);
    }
    return controls;
}

// The widgets Tab reaches going once round the window's focus chain.
QList<QWidget *> tabChain(QWidget *window)
{
    QList<QWidget *> reached;
    QWidget *first = nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return reached;
    for (int step = 0; step < 400; ++step) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            QTest::keyClick(window, Qt::Key_Tab);
        else
            QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        if (!focus || focus == first)
            break;
        if (!first)
            first = focus;
        reached.append(focus);
    }
    return reached;
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names.append(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName());
    return names;
}

} // namespace

Q_DECLARE_METATYPE(std::function<QWidget *()>)

class AccessibilityTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        SplashScreen::setDelay(0ms);
        clock_source::setForTests([] { return fixedNow; });
        testsupport::ScreenScene::Options options = testsupport::ScreenScene::withoutWindow();
        options.messageTime = 4000ms;
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
        fakebackend::DemoOptions demo;
        demo.size = 4;
        fakebackend::fillDemoData(m_scene->store(), demo);
        // What no test can click: the native save and print dialogs, the desktop's launcher.
        file_dialogs::setSaveAnswerForTests([](const file_dialogs::SaveRequest &) { return std::nullopt; });
        order_sheet_outputs::setPrintAnswerForTests([](QPrinter &) { return false; });
        handedOver = 0;
        file_launcher::setForTests([](const QString &) {
            ++handedOver;
            return std::optional<QString>();
        });
        share::setForTests([](const share::Shared &) {
            ++handedOver;
            return std::optional<QString>();
        });
    }

    void cleanup()
    {
        settle();
        m_scene.reset();
        m_shown = nullptr;
        clock_source::setForTests({});
        file_dialogs::setSaveAnswerForTests({});
        order_sheet_outputs::setPrintAnswerForTests({});
        file_launcher::setForTests({});
        share::setForTests({});
    }

    // Each tab's accessible press action switches to it, as a click does; the tabs are exposed as page tabs.
    void tabsSwitchThroughTheirAccessibleAction()
    {
        MasterAppScreen *shownFrame = startFrame();
        QVERIFY(shownFrame);
        for (int index : {1, 2, 3, 4, 0, 3}) {
            auto *tab = tabButton(index);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tab);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::PageTab);
            QCOMPARE(face->text(QAccessible::Name), MasterAppScreen::tabLabels().at(index));
            QAccessibleActionInterface *actions = face->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::pressAction());
            QTRY_COMPARE(frame()->currentIndex(), index);
            QVERIFY(face->state().selected);
            for (int other = 0; other < 5; ++other) {
                if (other != index)
                    QVERIFY(!QAccessible::queryAccessibleInterface(tabButton(other))->state().selected);
            }
        }
        // The toggle the toolkit offers for a checked button switches too.
        QAccessibleInterface *orders = QAccessible::queryAccessibleInterface(tabButton(1));
        orders->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(frame()->currentIndex(), 1);
    }

    // The transactions tab's entry sheet and the home screen's drawer hold the whole frame: while one is open the
    // tabs' accessible press does nothing (the sheet or the drawer would stay over another tab, its entries dead);
    // once it is closed they switch again.
    void tabsUnderAnOpenSheetCannotBePressed_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("opener");
        QTest::newRow("transactions entry sheet") << 4 << u"addToolButton"_s;
        QTest::newRow("home drawer") << 0 << u"menuToolButton"_s;
    }

    void tabsUnderAnOpenSheetCannotBePressed()
    {
        QFETCH(int, tab);
        QFETCH(QString, opener);
        QVERIFY(startFrame());
        QVERIFY(testsupport::pressAccessibly(tabButton(tab)));
        QTRY_COMPARE(frame()->currentIndex(), tab);
        QVERIFY(testsupport::pressAccessibly(frame()->currentPage()->findChild<QToolButton *>(opener)));
        QPointer<QWidget> held;
        if (tab == 0) {
            auto *home = qobject_cast<HomeScreen *>(frame()->currentPage());
            QVERIFY(home);
            QTRY_VERIFY(home->isDrawerOpen());
            held = home->findChild<QWidget *>(u"homeDrawer"_s);
        } else {
            QTRY_VERIFY(BottomSheet::current());
            held = BottomSheet::current();
        }

        const int other = tab == 0 ? 1 : 0;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tabButton(other));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(50);
        QCOMPARE(frame()->currentIndex(), tab);
        QVERIFY(held && held->isVisible());
        QVERIFY(face->actionInterface()->actionNames().isEmpty());
        tabButton(other)->setFocus();
        QVERIFY(!tabButton(other)->hasFocus());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!held || !held->isVisible());
        QVERIFY(testsupport::pressAccessibly(tabButton(other)));
        QTRY_COMPARE(frame()->currentIndex(), other);
    }

    // A message shown over the frame sits above the tab bar, and the tabs take their clicks while it shows.
    void messagesLeaveTheTabBarFree_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("narrow") << QSize(480, 900);
        QTest::newRow("wide and low") << QSize(1200, 500);
    }

    void messagesLeaveTheTabBarFree()
    {
        QFETCH(QSize, windowSize);
        QVERIFY(startFrame());
        m_scene->window()->resize(windowSize);
        QTRY_COMPARE(m_scene->window()->size(), windowSize);
        QWidget *bar = frame()->findChild<QWidget *>(u"bottomTabBar"_s);
        QVERIFY(bar);

        constants::simpleSnackBarMethod(u"Welcome amina"_s, colours::green, colours::black);
        SnackBar *shown = MessageArea::root()->currentWidget();
        QVERIFY(shown && shown->isVisible());
        const QRect barArea(bar->mapTo(m_scene->window(), QPoint(0, 0)), bar->size());
        QTRY_VERIFY2(!shown->geometry().intersects(barArea), "the message lies over the tab bar");
        QVERIFY(shown->geometry().bottom() < barArea.top());

        // The window grows while it shows: it follows the bar.
        m_scene->window()->resize(windowSize + QSize(0, 120));
        QTRY_COMPARE(shown->geometry().bottom() + 9, bar->mapTo(m_scene->window(), QPoint(0, 0)).y());

        QTest::mouseClick(tabButton(3), Qt::LeftButton);
        QCOMPARE(frame()->currentIndex(), 3);
        QVERIFY(MessageArea::root()->current());
    }

    // No landed screen exposes an icon glyph as a name, a description or a value; every control it shows is
    // reached with Tab and has a name.
    void screensSpeakWordsAndTakeTheKeyboard_data() { landedScreens(); }

    void screensSpeakWordsAndTakeTheKeyboard()
    {
        QFETCH(int, tab);
        QFETCH(std::function<QWidget *()>, page);
        QVERIFY(startFrame());
        QWidget *screen = show(tab, page);
        QVERIFY(screen);
        if (tab >= 0)
            screen = frame();

        const QStringList glyphs = glyphTexts(QAccessible::queryAccessibleInterface(m_scene->window()));
        QVERIFY2(glyphs.isEmpty(), qPrintable(glyphs.join(u"; "_s)));
        // Nothing in the tree a user works is nameless, the icons inside fields included.
        const QStringList nameless = namelessControls(QAccessible::queryAccessibleInterface(m_scene->window()));
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u"; "_s)));

        const QList<QWidget *> reached = tabChain(m_scene->window());
        // In an exclusive group of buttons (a row of filters), Tab stops on one and the arrows move between them,
        // as in a group of radio buttons.
        const auto reachedInGroup = [&reached](QWidget *control) {
            const auto *button = qobject_cast<QAbstractButton *>(control);
            const QButtonGroup *group = button ? button->group() : nullptr;
            if (!group || !group->exclusive())
                return false;
            const QList<QAbstractButton *> members = group->buttons();
            return std::ranges::any_of(members,
                                       [&reached](QAbstractButton *member) { return reached.contains(member); });
        };
        for (QWidget *control : shownControls(screen)) {
            const QString name = control->objectName();
            // A line edit's own clear button is worked from the field.
            if (control->inherits("QLineEditIconButton"))
                continue;
            QVERIFY2(reached.contains(control) || control->focusProxy() || reachedInGroup(control),
                     qPrintable(name + u" is not reached: "_s + namesOf(reached).join(u", "_s)));
            QVERIFY2(!control->accessibleName().isEmpty()
                         || !QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                     qPrintable(name + u" has no name"_s));
        }
    }

    // Every push button a landed screen exposes does something when pressed through its accessible action: it
    // opens, closes, sends, shows or changes something, as a click on it does.
    void everyButtonPressDoesSomething_data() { landedScreens(); }

    void everyButtonPressDoesSomething()
    {
        QFETCH(int, tab);
        QFETCH(std::function<QWidget *()>, page);
        QVERIFY(startFrame());
        QStringList idle;
        for (int next = 0;; ++next) {
            QWidget *screen = show(tab, page);
            QVERIFY(screen);
            const QList<QAccessibleInterface *> buttons
                = pressableButtons(QAccessible::queryAccessibleInterface(screen));
            if (next >= buttons.size())
                break;
            QAccessibleInterface *button = buttons.at(next);
            QAccessibleActionInterface *actions = button->actionInterface();
            if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
                idle.append(describe(button) + u" has no press"_s);
                continue;
            }
            // The one button that does nothing, as it should: the sign-in's forgotten password.
            if (button->object() && button->object()->objectName() == u"forgotPasswordPushButton"_s)
                continue;
            const QString pressed = describe(button);
            const QStringList before = fingerprint(*m_scene);
            actions->doAction(QAccessibleActionInterface::pressAction());
            if (!QTest::qWaitFor([&] { return fingerprint(*m_scene) != before; }, 3000))
                idle.append(pressed);
            // The press done (the toolkit clicks a moment after the action), whatever it opened is closed.
            QTest::qWait(250);
            settle();
        }
        QVERIFY2(idle.isEmpty(), qPrintable(u"pressed to no effect: "_s + idle.join(u"; "_s)));
    }

    // A card list's row reads what its card shows, and its accessible press opens the record's file as a click does.
    void cardRowsReadTheirCardAndOpenTheirFile_data()
    {
        QTest::addColumn<int>("tab"); // -1: the employee list, pushed
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QString>("opens");
        QTest::newRow("customers") << 3 << u"customersListView"_s
                                   << QStringList{u"Zélie Amégan"_s, u"90 12 34 56"_s, u"Atelier Zélie"_s}
                                   << u"CustomerInfosScreen"_s;
        QTest::newRow("orders") << 1 << u"ordersListView"_s
                                << QStringList{u"Zélie Amégan"_s, u"Réf : CMD-ZZ-1"_s, u"Haute"_s,
                                               u"20/01/2026"_s,   u"1 pièce"_s,        u"Pas de transaction"_s}
                                << u"CommandeDetailsScreen"_s;
        QTest::newRow("employees") << -1 << u"employeesListView"_s
                                   << QStringList{u"Yao Koffi"_s, u"Entrepreneur"_s, u"Brodeur"_s, u"91 00 00 01"_s}
                                   << u"EmployeeInfosScreen"_s;
        QTest::newRow("transactions") << 4 << u"transactionsListView"_s
                                      << QStringList{u"Remboursement"_s, u"15/01/2026"_s, u"Payée"_s}
                                      << u"TransactionDetailsScreen"_s;
    }

    void cardRowsReadTheirCardAndOpenTheirFile()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QStringList, read);
        QFETCH(QString, opens);
        fakebackend::Store &store = m_scene->store();
        using fakebackend::Json;
        using fakebackend::Table;
        const qint64 customer = store
                                    .insert(Table::Customers,
                                            Json{{"atelier_id", 1},
                                                 {"name", "Zélie Amégan"},
                                                 {"phone", "90 12 34 56"},
                                                 {"company", "Atelier Zélie"}})["id"]
                                    .get<qint64>();
        const qint64 order = store
                                 .insert(Table::Orders,
                                         Json{{"atelier_id", 1},
                                              {"customer_id", customer},
                                              {"order_number", "CMD-ZZ-1"},
                                              {"status", "registered"},
                                              {"priority_level", "high"},
                                              {"delivery_date", "20/01/2026"},
                                              {"total_cost", "15000.00"}})["id"]
                                 .get<qint64>();
        store.insert(Table::OrderItems,
                     Json{{"order_id", order},
                          {"name", "Robe"},
                          {"quantity", 1},
                          {"unit_price", "15000.00"},
                          {"subtotal", "15000.00"}});
        store.insert(Table::Transactions,
                     Json{{"atelier_id", 1},
                          {"type", "expense"},
                          {"category", "refund"},
                          {"amount", "2500.00"},
                          {"paid_amount", "2500.00"},
                          {"status", "paid"},
                          {"transaction_date", "15/01/2026"},
                          {"is_canceled", 0}});
        store.insert(Table::Employees,
                     Json{{"atelier_id", 1},
                          {"name", "Yao Koffi"},
                          {"role", "Brodeur"},
                          {"phone", "91 00 00 01"},
                          {"type", "contractor"},
                          {"is_active", 1}});
        QVERIFY(startFrame());
        QWidget *screen = show(tab, [] { return new EmployeesScreen(u"Employés"_s); });
        QVERIFY(screen);
        auto *view = screen->findChild<QListView *>(list);
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && view->model()->rowCount() > 0);

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
        QCOMPARE(face->role(), QAccessible::List);
        QAccessibleInterface *row = nullptr;
        QStringList names;
        for (int i = 0; i < face->childCount() && !row; ++i) {
            QAccessibleInterface *child = face->child(i);
            const QString name = child->text(QAccessible::Name);
            names.append(name);
            if (std::ranges::all_of(read, [&name](const QString &part) { return name.contains(part); }))
                row = child;
        }
        QVERIFY2(row, qPrintable(names.join(u"\n"_s)));
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->parent(), face);
        QCOMPARE(face->indexOfChild(row), names.size() - 1);
        QVERIFY(row->actionInterface());
        QVERIFY(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(m_scene->navigator()->currentPage()->inherits(opens.toLatin1().constData()));
    }

    // The tabs show the focus style only while the keyboard holds the focus on one: a tab changed with the mouse
    // leaves a single tab looking chosen.
    void tabsShowOnlyTheKeyboardsFocus()
    {
        QVERIFY(startFrame());
        const auto tint = [this](int index) {
            QToolButton *tab = tabButton(index);
            // Beside the icon and the label, where only the tab's background shows.
            return tab->grab().toImage().pixelColor(8, tab->height() / 2);
        };
        const QColor plain = tint(4);
        m_scene->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window()));
        // The first tab holds the focus from the start, which no key gave it: not shown.
        tabButton(0)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(tint(0), plain);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(tabButton(1)->hasFocus());
        QTRY_VERIFY(tint(1) != plain);

        // The mouse changes tab: the focus stays where it was, unseen, and only the chosen tab stands out.
        QTest::mouseClick(tabButton(3), Qt::LeftButton);
        QTRY_COMPARE(frame()->currentIndex(), 3);
        QTRY_COMPARE(tint(1), plain);
        QCOMPARE(tint(3), plain);

        // Back on the keyboard: the tab Tab reaches shows it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(tabButton(2)->hasFocus());
        QTRY_VERIFY(tint(2) != plain);
        QCOMPARE(tint(1), plain);
    }

    // The form pages and the sign-in form keep their column at a readable width, centred, on a wide window.
    void formsKeepAReadableWidth_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("page");
        QTest::addColumn<QString>("form");
        QTest::newRow("customer entry") << std::function<QWidget *()>([] { return new AddCustomerScreen(); })
                                        << u"addCustomerForm"_s;
        QTest::newRow("measurement entry")
            << std::function<QWidget *()>([] { return new AddMeasurementScreen(std::nullopt, 1, 1); })
            << u"addMeasurementForm"_s;
        QTest::newRow("password change") << std::function<QWidget *()>([] { return new ChangePasswordScreen(); })
                                         << u"changePasswordForm"_s;
        QTest::newRow("sign-in") << std::function<QWidget *()>([] { return new LoginScreen(); }) << u"loginForm"_s;
    }

    void formsKeepAReadableWidth()
    {
        QFETCH(std::function<QWidget *()>, page);
        QFETCH(QString, form);
        QVERIFY(startFrame());
        QWidget *screen = page();
        m_scene->navigator()->push(screen);
        m_scene->window()->resize(1400, 800);
        QTRY_COMPARE(m_scene->window()->width(), 1400);
        auto *column = screen->findChild<QWidget *>(form);
        QVERIFY(column);
        QTRY_COMPARE(column->width(), form_page::readableWidth);
        const int left = column->mapTo(screen, QPoint(0, 0)).x();
        const int right = screen->width() - (left + column->width());
        QVERIFY2(qAbs(left - right) <= 20, qPrintable(u"%1 left, %2 right"_s.arg(left).arg(right)));

        // On a narrow window it takes the width.
        m_scene->window()->resize(480, 800);
        QTRY_VERIFY(column->width() < form_page::readableWidth);
        QVERIFY(column->width() >= 440);
    }

private:
    // The landed screens: the frame's tabs and the pages pushed over it, with their data.
    static void landedScreens()
    {
        QTest::addColumn<int>("tab"); // the frame's tab, or -1 for a page pushed over it
        QTest::addColumn<std::function<QWidget *()>>("page");
        const std::function<QWidget *()> none;
        using Page = std::function<QWidget *()>;
        QTest::newRow("dashboard") << 0 << none;
        QTest::newRow("order list") << 1 << none;
        QTest::newRow("order entry") << 2 << none;
        QTest::newRow("customer list") << 3 << none;
        QTest::newRow("finances") << 4 << none;
        QTest::newRow("order file") << -1 << Page([] { return new CommandeDetailsScreen(1); });
        QTest::newRow("customer file") << -1 << Page([] { return new CustomerInfosScreen(1); });
        QTest::newRow("customer picker") << -1 << Page([] { return new CustomersScreen(u"Choisir le client"_s); });
        QTest::newRow("transaction file") << -1 << Page([] { return new TransactionDetailsScreen(1); });
        QTest::newRow("measurement entry") << -1 << Page([] {
            Measurement measurement;
            measurement.poitrine = u"92.5"_s;
            return new AddMeasurementScreen(measurement, 1, 1);
        });
        QTest::newRow("customer entry") << -1 << Page([] { return new AddCustomerScreen(); });
        QTest::newRow("employee list") << -1 << Page([] { return new EmployeesScreen(u"Employés"_s); });
        QTest::newRow("employee file") << -1 << Page([] { return new EmployeeInfosScreen(1); });
        QTest::newRow("salary payment") << -1 << Page([] { return new AddTransactionScreen(u"Payer un salaire"_s); });
        QTest::newRow("order payment") << -1
                                       << Page([] { return new AddTransactionScreen(u"Encaisser une commande"_s); });
        QTest::newRow("refund") << -1 << Page([] { return new AddTransactionScreen(u"Remboursement client"_s); });
        QTest::newRow("purchase entry") << -1 << Page([] { return new AddPurchaseScreen(); });
        QTest::newRow("activity report") << -1 << Page([] {
            // In August, each period shortcut gives a period of its own.
            clock_source::setForTests([] { return QDateTime(QDate(2026, 8, 20), QTime(9, 30)); });
            return new ActivityReportView();
        });
        QTest::newRow("products") << -1 << Page([] { return new ProductsScreen(); });
        QTest::newRow("product entry") << -1 << Page([] { return new AddProduitServiceScreen(); });
        QTest::newRow("product categories")
            << -1 << Page([] { return new CategoryProductScreen(u"Catégories de produits"_s); });
        QTest::newRow("account") << -1 << Page([] { return new CompteScreen(); });
        QTest::newRow("password change") << -1 << Page([] { return new ChangePasswordScreen(); });
        QTest::newRow("sign-in") << -1 << Page([] { return new LoginScreen(); });
        QTest::newRow("catalogues") << -1 << Page([] { return new CataloguesScreen(); });
        QTest::newRow("models") << -1 << Page([] { return new ModelsCatalogueScreen(1); });
        QTest::newRow("model categories")
            << -1 << Page([] { return new ModelCategoriesScreen(u"Catégories de modèles"_s); });
    }

    // The screen of `tab`, or a fresh `page` pushed over the frame, with its data shown: the page under test,
    // kept while it is still the one shown.
    QWidget *show(int tab, const std::function<QWidget *()> &page)
    {
        Navigator *navigator = m_scene->navigator();
        if (tab >= 0) {
            while (navigator->currentPage() != frame() && navigator->pages().size() > 1)
                navigator->pop();
            if (!QTest::qWaitFor([&] { return navigator->currentPage() == frame(); }))
                return nullptr;
            if (frame()->currentIndex() != tab)
                QTest::mouseClick(tabButton(tab), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return frame()->currentIndex() == tab; }))
                return nullptr;
            m_shown = frame()->currentPage();
        } else if (!m_shown || navigator->currentPage() != m_shown) {
            if (m_shown && navigator->pages().contains(m_shown.data())) {
                while (navigator->currentPage() != m_shown)
                    navigator->pop();
            } else {
                while (navigator->pages().size() > 1 && navigator->currentPage() != frame())
                    navigator->pop();
                m_shown = page();
                navigator->push(m_shown);
            }
            if (!QTest::qWaitFor([&] { return navigator->currentPage() == m_shown; }))
                return nullptr;
        }
        QWidget *screen = m_shown;
        QTest::qWait(50);
        const bool loaded = QTest::qWaitFor([screen] {
            return std::ranges::all_of(screen->findChildren<AsyncValueView *>(), [](const AsyncValueView *view) {
                return !view->isVisible() || view->branch() != AsyncValueView::Branch::Loading;
            });
        });
        if (!loaded)
            return nullptr;
        QTest::qWait(50);
        return screen;
    }

    // Closes whatever a press opened over the page: a dialog, a picker, a sheet, a menu.
    void settle()
    {
        for (int round = 0; round < 5; ++round) {
            if (ConfirmationDialog *dialog = ConfirmationDialog::current())
                dialog->reject();
            else if (DayPickerDialog *picker = DayPickerDialog::current())
                picker->reject();
            else if (BottomSheet *sheet = BottomSheet::current())
                sheet->dismiss();
            else if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            else
                break;
            QTest::qWait(20);
        }
        // Gone, not only closing.
        const bool closed = QTest::qWaitFor([] {
            return !BottomSheet::current() && !ConfirmationDialog::current() && !DayPickerDialog::current()
                && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
        });
        Q_UNUSED(closed);
        QTest::qWait(100);
    }

    MasterAppScreen *startFrame()
    {
        m_scene->startApplication();
        if (!QTest::qWaitFor([this] { return frame() != nullptr; }))
            return nullptr;
        return frame();
    }

    MasterAppScreen *frame() const
    {
        for (QWidget *page : m_scene->navigator()->pages()) {
            if (auto *shown = qobject_cast<MasterAppScreen *>(page))
                return shown;
        }
        return nullptr;
    }

    QToolButton *tabButton(int index) const
    {
        static const QStringList names = {u"homeTabToolButton"_s, u"ordersTabToolButton"_s, u"newOrderTabToolButton"_s,
                                          u"customersTabToolButton"_s, u"financesTabToolButton"_s};
        return frame()->findChild<QToolButton *>(names.at(index));
    }

    std::unique_ptr<testsupport::ScreenScene> m_scene;
    QPointer<QWidget> m_shown; // the page under test
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
