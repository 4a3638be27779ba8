// The frame and the landed screens as keyboards and screen readers meet them: the tabs worked through their
// accessible action, messages that leave the tab bar free, and screens whose accessibility tree holds words only,
// with every control reachable with Tab and named.

#include "screen_fixture.h"

#include "demo_data.h"
#include "fake_backend.h"
#include "support/clock.h"
#include "views/auth/login.h"
#include "views/commande/commande_details.h"
#include "views/constants.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/add_measurement_screen.h"
#include "views/customer/customer_infos_screen.h"
#include "views/finance/transaction_details_screen.h"
#include "views/home/change_password.h"
#include "views/home/compte.h"
#include "views/icons.h"
#include "views/master_app.h"
#include "views/splash_screen.h"
#include "views/theme.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/form_page.h"
#include "views/widgets/message_area.h"
#include "views/widgets/navigator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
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

class AccessibilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::prepareScreenProcess(); }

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
    }

    void cleanup()
    {
        m_scene.reset();
        clock_source::setForTests({});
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

    // The transactions tab's entry sheet covers the whole frame: while it is open the tabs' accessible press does
    // nothing (the sheet would stay over another tab, its options dead); once it is closed they switch again.
    void tabsUnderAnOpenSheetCannotBePressed()
    {
        QVERIFY(startFrame());
        QAccessibleActionInterface *finances = QAccessible::queryAccessibleInterface(tabButton(4))->actionInterface();
        finances->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(frame()->currentIndex(), 4);
        auto *add = frame()->findChild<QToolButton *>(u"addToolButton"_s);
        QVERIFY(add);
        QAccessible::queryAccessibleInterface(add)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(BottomSheet::current());
        QPointer<BottomSheet> sheet = BottomSheet::current();

        QAccessibleInterface *home = QAccessible::queryAccessibleInterface(tabButton(0));
        home->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(50);
        QCOMPARE(frame()->currentIndex(), 4);
        QVERIFY(sheet && sheet->isOpen());
        QVERIFY(home->actionInterface()->actionNames().isEmpty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
        home->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(frame()->currentIndex(), 0);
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
    void screensSpeakWordsAndTakeTheKeyboard_data()
    {
        QTest::addColumn<int>("tab"); // the frame's tab, or -1 for a page pushed over it
        QTest::addColumn<std::function<QWidget *()>>("page");
        const std::function<QWidget *()> none;
        QTest::newRow("dashboard") << 0 << none;
        QTest::newRow("order list") << 1 << none;
        QTest::newRow("customer list") << 3 << none;
        QTest::newRow("finances") << 4 << none;
        QTest::newRow("order file") << -1 << std::function<QWidget *()>([] { return new CommandeDetailsScreen(1); });
        QTest::newRow("customer file") << -1 << std::function<QWidget *()>([] { return new CustomerInfosScreen(1); });
        QTest::newRow("transaction file")
            << -1 << std::function<QWidget *()>([] { return new TransactionDetailsScreen(1); });
        QTest::newRow("measurement entry") << -1 << std::function<QWidget *()>([] {
            Measurement measurement;
            measurement.poitrine = u"92.5"_s;
            return new AddMeasurementScreen(measurement, 1, 1);
        });
        QTest::newRow("customer entry") << -1 << std::function<QWidget *()>([] { return new AddCustomerScreen(); });
        QTest::newRow("account") << -1 << std::function<QWidget *()>([] { return new CompteScreen(); });
        QTest::newRow("password change") << -1 << std::function<QWidget *()>([] { return new ChangePasswordScreen(); });
        QTest::newRow("sign-in") << -1 << std::function<QWidget *()>([] { return new LoginScreen(); });
    }

    void screensSpeakWordsAndTakeTheKeyboard()
    {
        QFETCH(int, tab);
        QFETCH(std::function<QWidget *()>, page);
        QVERIFY(startFrame());
        QWidget *screen = nullptr;
        if (tab >= 0) {
            QTest::mouseClick(tabButton(tab), Qt::LeftButton);
            QTRY_COMPARE(frame()->currentIndex(), tab);
            screen = frame();
        } else {
            screen = page();
            m_scene->navigator()->push(screen);
            QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        }
        // Its data shown.
        QTest::qWait(50);
        QTRY_VERIFY(std::ranges::all_of(screen->findChildren<AsyncValueView *>(), [](const AsyncValueView *view) {
            return !view->isVisible() || view->branch() != AsyncValueView::Branch::Loading;
        }));
        QTest::qWait(50);

        const QStringList glyphs = glyphTexts(QAccessible::queryAccessibleInterface(m_scene->window()));
        QVERIFY2(glyphs.isEmpty(), qPrintable(glyphs.join(u"; "_s)));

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
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
