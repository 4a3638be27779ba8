// The shared view kit: page stack, message queue, confirmation dialog, the three-branch view and the colour
// tokens of style sheets.

#include "order_test_helpers.h"
#include "screen_fixture.h"
#include "staff_test_helpers.h"
#include "typing.h"

#include "models/catalogue.h"
#include "providers/async_value.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/commande/add_commande.h"
#include "views/commande/commande_details.h"
#include "views/commande/status_filter_bar.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/customer_infos_screen.h"
#include "views/employee/employee_infos_screen.h"
#include "views/employee/employees_screen.h"
#include "views/finance/add_transaction_screen.h"
#include "views/finance/transaction_details_screen.h"
#include "views/home/catalogue/add_model.h"
#include "views/home/change_password.h"
#include "views/product/add_product.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/floating_button.h"
#include "views/widgets/labels.h"
#include "views/widgets/list_row_painting.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/pressable.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/refresh_area.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A holder whose state the test sets.
class TextHolder final : public StateNotifier<AsyncValue<QString>>
{
public:
    // Starts in the loading state, so a view that follows it shows its spinner before the test
    // sets an error or a value through the re-exported setState.
    TextHolder() : StateNotifier(AsyncValue<QString>::loading()) { }
    using StateNotifier::setState;
};

// Builds a bare label whose object name is its own text, so a test can tell which page is current,
// or which page a builder made, by reading objectName(). The caller or the navigator that takes it
// owns the label.
QLabel *page(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(text);
    return label;
}

// Where two pictures of one size differ by more than `allowed` in a channel, at their worst pixel; empty when
// they do not.
QString differenceOver(int allowed, const QImage &drawn, const QImage &reference)
{
    // Pictures of different sizes are not compared pixel by pixel; the returned text names both
    // sizes, so the caller's check fails with a readable reason.
    if (drawn.size() != reference.size())
        return u"sizes %1x%2 and %3x%4"_s.arg(drawn.width())
            .arg(drawn.height())
            .arg(reference.width())
            .arg(reference.height());
    // The worst difference is the largest gap in any one of the four channels, alpha included,
    // over every pixel. Only a strictly larger gap moves `where`, so it marks the first pixel, in
    // row order, that reaches the maximum.
    int worst = 0;
    QPoint where;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            // Each channel's gap is an absolute value, so a pixel that is too light and one that
            // is too dark count alike: red 200 against 197 gives 3, which fails a tolerance of 2
            // and passes one of 3.
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    }
    // A null QString means the pictures agree within `allowed`; with `allowed` at 0 any differing
    // pixel makes a message, so callers use 0 to demand identical pictures.
    return worst <= allowed ? QString() : u"off by %1 at %2, %3"_s.arg(worst).arg(where.x()).arg(where.y());
}

// A notch of the mouse wheel over the middle of `widget`, as the window system gives it: it goes up to the parents
// that `widget` leaves it to. Towards the user (`down`) or away.
void turnWheel(QWidget *widget, bool down)
{
    // The notch is aimed at the centre of the widget's own rectangle, in its local coordinates,
    // with the matching global point worked out by mapToGlobal.
    const QPointF at = QRectF(widget->rect()).center();
    // A vertical angle delta of 120 is one notch in Qt's eighths of a degree; a negative value is
    // the wheel turned towards the user, so `down` gives -120 and the other direction 120.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Straight to the application: sendEvent() would take the event's spontaneity away.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify() runs the application's event filters and the propagation to parents, so an ignored
    // wheel event climbs to the scroll area as it would from the window system.
    qApp->notify(widget, &wheel);
}

// The vertical bar of the page or sheet that scrolls `widget`, if any.
QScrollBar *scrollingBar(QWidget *widget)
{
    // Walks up the parents to the nearest scroll area only; a widget with none above it gets null,
    // which callers treat as a page that cannot scroll.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            // Scrolling the area so the widget is in view is a side effect callers rely on: it
            // brings the widget back under the pointer after an earlier wheel turn scrolled the
            // page.
            area->ensureWidgetVisible(widget);
            return area->verticalScrollBar();
        }
    }
    return nullptr;
}

// Tab from the control before `widget` in the focus chain, as the user moves to it from the keyboard.
void tabInto(QWidget *widget)
{
    // Walks the focus chain backwards to the first control that is shown, enabled and takes focus
    // from Tab, stopping if the walk comes back round to `widget` itself.
    QWidget *before = widget->previousInFocusChain();
    while (before != widget && !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
        before = before->previousInFocusChain();
    // The focus is set with OtherFocusReason so only the following Tab press, sent as a key click,
    // counts as the keyboard reaching `widget`.
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
}

// A value of a field the wheel works, as text.
QString valueOf(const QWidget *field)
{
    // Only combo boxes, spin boxes (date edits included, being abstract spin boxes) and sliders
    // are read; any other widget gives an empty string, so a comparison on it never fails.
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(field))
        return spin->text();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(field))
        return QString::number(slider->value());
    return {};
}

// Where a screen shows a form: the page pushed with its data, and the button that opens its sheet, if it is in one.
struct FormPlace
{
    // Builds the screen, inserting whatever rows it needs into the fake backend's store first and
    // passing their ids to its constructor.
    std::function<QWidget *(fakebackend::Store &)> page;
    // Object name of the button that opens the form's bottom sheet; empty when the form lies on
    // the page itself.
    QString opener;
};

} // namespace

// Registers the struct with Qt's meta-type system, which QTest::addColumn and QFETCH need to carry
// it in a data table.
Q_DECLARE_METATYPE(FormPlace)

namespace {

} // namespace

// Each test row gets a fresh scene whose navigator starts with a single page named "home" in a
// window the tests treat as 480 by 800; messages, sheets and dialogs are found through static
// accessors such as MessageArea::root() and BottomSheet::current().
class KitTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before every test function, and before each data row of a data-driven
    // one, so no navigator stack, message queue or sheet survives from one row to the next. The
    // scene keeps messages on screen, as its factory's name says.
    void init()
    {
        m_scene = std::make_unique<testsupport::ScreenScene>(testsupport::ScreenScene::withLastingMessages());
    }

    // Dropping the scene tears down its window and the pages pushed on it before the next row
    // builds a new one.
    void cleanup() { m_scene.reset(); }

    // A page pushed with push<T>() hands back a task that completes with the value given to pop(),
    // or with nothing when the page goes without one.
    void pickerHandsBackItsResult()
    {
        QPointer<QLabel> picker = page(u"picker"_s);
        QCoro::Task<std::optional<int>> chosen = m_scene->navigator()->push<int>(picker);
        QCOMPARE(m_scene->navigator()->currentPage(), picker.data());
        // Depth 2 counts the scene's home page under the picker.
        QCOMPARE(m_scene->navigator()->depth(), 2);

        // Popping with a value both shows the page below and completes the waiting task with that
        // value.
        m_scene->navigator()->pop(7);
        QCOMPARE(m_scene->navigator()->currentPage()->objectName(), u"home"_s);
        QCOMPARE(testsupport::await(std::move(chosen)), std::optional<int>(7));
        // The popped page is not necessarily deleted at once, so the test waits for the guarded
        // pointer to become null.
        QTRY_VERIFY(picker.isNull());
    }

    // The back arrow of an app bar pops its page without a value, so whoever awaits the page gets
    // std::nullopt.
    void backArrowHandsBackNothing()
    {
        auto *picker = new QWidget();
        auto *bar = new AppBar(u"Choisir"_s, picker);
        BackButton *back = bar->addBackButton();
        QCOMPARE(back->toolTip(), u"Retour"_s);
        QCOMPARE(back->accessibleName(), u"Retour"_s);
        QCoro::Task<std::optional<QString>> chosen = m_scene->navigator()->push<QString>(picker);

        // The button is looked up by its object name under the page, the app bar being a child of
        // the page it was built for.
        QTest::mouseClick(picker->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        QCOMPARE(testsupport::await(std::move(chosen)), std::nullopt);
        QCOMPARE(m_scene->navigator()->depth(), 1);

        // The first page has nowhere to go back to.
        m_scene->navigator()->pop();
        QCOMPARE(m_scene->navigator()->depth(), 1);
    }

    // replaceStack() discards every page, the home page included, and leaves only the new one.
    void replacedStackLeavesOnlyTheNewPage()
    {
        QPointer<QWidget> home = m_scene->navigator()->currentPage();
        QPointer<QLabel> picker = page(u"picker"_s);
        QCoro::Task<std::optional<int>> chosen = m_scene->navigator()->push<int>(picker);

        m_scene->navigator()->replaceStack(page(u"login"_s));
        QCOMPARE(m_scene->navigator()->depth(), 1);
        QCOMPARE(m_scene->navigator()->currentPage()->objectName(), u"login"_s);
        // A page dropped by replaceStack() completes its waiting task with nothing, as the back
        // arrow does.
        QCOMPARE(testsupport::await(std::move(chosen)), std::nullopt);
        // Both discarded pages are deleted, not only hidden, which the guarded pointers show once
        // they turn null.
        QTRY_VERIFY(home.isNull() && picker.isNull());
        // Nothing leads back.
        m_scene->navigator()->pop();
        QCOMPARE(m_scene->navigator()->currentPage()->objectName(), u"login"_s);
    }

    // Messages are shown one at a time in the order they were asked for; later ones wait in a
    // pending list.
    void messagesQueueOneAfterAnother()
    {
        // The display time is shortened to 150 ms so the queue drains within QTRY's default
        // timeout.
        MessageArea::setDisplayTime(150ms);
        MessageArea *area = MessageArea::root();
        QVERIFY(area);
        // The first colour given becomes the message's text colour: the second message, given red
        // first, later shows red text.
        constants::simpleSnackBarMethod(u"un"_s, colours::green, colours::black);
        constants::simpleSnackBarMethod(u"deux"_s, colours::red, colours::black);
        constants::simpleSnackBarMethod(u"trois"_s, colours::black, colours::green);

        QVERIFY(area->current());
        // Right after the three calls the first message is current and the other two are pending,
        // in their order.
        QCOMPARE(area->current()->text, u"un"_s);
        QCOMPARE(area->pending().size(), 2);
        QCOMPARE(area->pending().at(0).text, u"deux"_s);
        const SnackBar *first = area->currentWidget();
        QVERIFY(first->isVisible());
        QCOMPARE(first->message().cornerRadius, 10);
        QCOMPARE(first->message().margins, QMargins(20, 5, 20, 10));
        QVERIFY(!first->findChild<QToolButton *>());
        // Floating: 20 from each side, 10 above the window's bottom edge.
        QCOMPARE(first->geometry().left(), 20);
        // geometry().right() is the last pixel column, left plus width minus one: in the 480-wide
        // window a 20-pixel margin puts it at 459.
        QCOMPARE(first->geometry().right(), 480 - 20 - 1);
        // Likewise the bottom row of the 800-high window with a 10-pixel margin is row 789.
        QCOMPARE(first->geometry().bottom(), 800 - 10 - 1);

        // The stack of pages can change under them.
        m_scene->navigator()->replaceStack(page(u"login"_s));
        // Replacing the stack does not drop the message on screen: the message area does not
        // belong to a page.
        QCOMPARE(area->current()->text, u"un"_s);

        // Each message gives way to the next after the display time; the test only waits for the
        // next message to become current.
        QTRY_VERIFY(area->current() && area->current()->text == u"deux"_s);
        QCOMPARE(area->current()->textColour, colours::red);
        QCOMPARE(area->pending().size(), 1);
        QTRY_VERIFY(area->current() && area->current()->text == u"trois"_s);
        QVERIFY(area->pending().isEmpty());
        QTRY_VERIFY(!area->current());
        // Once the queue is empty no snack bar widget is left in the window.
        QCOMPARE(m_scene->window()->findChildren<SnackBar *>().size(), 0);
    }

    // Without setDisplayTime() the time is 4 seconds; this test relies on the scene from init(),
    // where the time is 4000 ms again.
    void messagesStayForTheStandardTime()
    {
        QCOMPARE(MessageArea::displayTime(), 4000ms);
        MessageArea *area = MessageArea::root();
        constants::simpleSnackBarMethod(u"un"_s, colours::green, colours::black);
        constants::simpleSnackBarMethod(u"deux"_s, colours::green, colours::black);
        // At 3.5 s the first message is still current; within the next 1.5 s, that is by 5 s, the
        // second takes its place.
        QTest::qWait(3500);
        QCOMPARE(area->current()->text, u"un"_s);
        QTRY_COMPARE_WITH_TIMEOUT(area->current()->text, u"deux"_s, 1500);
    }

    // The rows fit a bottom margin of the window's height minus 230, never below zero: 800 gives
    // 570, 231 gives 1, 230 and 180 give 0.
    void warningIsPinnedNearTheTop_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("bottomMargin");
        QTest::newRow("800 high") << 800 << 570;
        QTest::newRow("231 high") << 231 << 1;
        QTest::newRow("230 high") << 230 << 0;
        QTest::newRow("under 230 high") << 180 << 0;
    }

    // The warning form of a message carries a title, a close button and its own margins, radius,
    // colours and light text weight.
    void warningIsPinnedNearTheTop()
    {
        QFETCH(int, windowHeight);
        QFETCH(int, bottomMargin);
        // The resize is asynchronous on some window systems, hence the wait for the height before
        // the warning is shown.
        m_scene->window()->resize(480, windowHeight);
        QTRY_COMPARE(m_scene->window()->height(), windowHeight);

        // snackBarMethod() takes any widget under the window; here the current page, further down
        // the navigator itself.
        constants::snackBarMethod(m_scene->navigator()->currentPage(), u"Veuillez sélectionner un client."_s);
        MessageArea *area = MessageArea::root();
        QVERIFY(area->current());
        const SnackBarMessage &warning = *area->current();
        QCOMPARE(warning.title, u"Important"_s);
        QCOMPARE(warning.margins, QMargins(10, 0, 10, bottomMargin));
        QCOMPARE(warning.cornerRadius, 12);
        QCOMPARE(warning.textColour, colours::white);
        QCOMPARE(warning.backgroundColour, colours::black);
        QCOMPARE(warning.textWeight, QFont::Light);

        SnackBar *shown = area->currentWidget();
        // The gap below the shown bar must equal the margin: its bottom row plus one is the height
        // of the bar's top plus its height.
        QCOMPARE(windowHeight - (shown->geometry().bottom() + 1), bottomMargin);
        QCOMPARE(shown->geometry().left(), 10);
        const auto labels = shown->findChildren<QLabel *>();
        // Exactly two labels, title first then text, in child order.
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(0)->text(), u"Important"_s);
        QCOMPARE(labels.at(1)->text(), u"Veuillez sélectionner un client."_s);

        auto *close = shown->findChild<QToolButton *>(u"closeSnackBarToolButton"_s);
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), u"Fermer"_s);
        QCOMPARE(close->toolTip(), u"Fermer"_s);
        // The close button dismisses the warning at once: current() is null with no wait.
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!area->current());
    }

    // An upward drag on the warning dismisses it.
    void warningIsDismissedBySwipingUp()
    {
        constants::snackBarMethod(m_scene->navigator(), u"Veuillez ajouter au moins un article."_s);
        MessageArea *area = MessageArea::root();
        SnackBar *shown = area->currentWidget();
        QVERIFY(shown);
        const QPoint start = shown->rect().center();
        QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, start);
        // The move is built by hand because QTest has no way to move with a button held: the
        // buttons state carries the left button pressed earlier, 40 pixels above the press point.
        QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(0, 40)), shown->mapToGlobal(QPointF(start)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shown, &move);
        QVERIFY(!area->current());
    }

    // Yes and No answer with the lower-case text of their button; Escape and a click outside
    // answer with nothing.
    void confirmationDialogAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("Oui") << u"yes"_s << std::optional<QString>(u"oui"_s);
        QTest::newRow("Non") << u"no"_s << std::optional<QString>(u"non"_s);
        QTest::newRow("Escape") << u"escape"_s << std::optional<QString>();
        QTest::newRow("click outside") << u"outside"_s << std::optional<QString>();
    }

    void confirmationDialogAnswers()
    {
        QFETCH(QString, action);
        QFETCH(std::optional<QString>, answer);
        // The page button stands for whatever lies under the dialog; its flag shows whether an
        // outside click leaked through.
        auto *pageButton = new QPushButton(u"Ailleurs"_s);
        bool pageClicked = false;
        connect(pageButton, &QPushButton::clicked, this, [&pageClicked] { pageClicked = true; });
        m_scene->navigator()->push(pageButton);

        // The four values are the title, the question, the No button's colour and the Yes button's
        // colour, as the palette checks below show.
        QCoro::Task<std::optional<QString>> asked = ConfirmationDialog::ask(
            pageButton,
            {u"Se déconnecter"_s, u"Voulez-vous vraiment vous déconnecter de votre compte ??"_s, colours::darkGrey,
             colours::indigo});
        // It opens once the code that asked has returned.
        QVERIFY(!ConfirmationDialog::current());
        QTRY_VERIFY(ConfirmationDialog::current());
        QPointer<ConfirmationDialog> dialog = ConfirmationDialog::current();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The dialog finds the same navigator as the widget that asked for it.
        QCOMPARE(Navigator::of(dialog), m_scene->navigator());
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationTitleLabel"_s)->text(), u"Se déconnecter"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationQuestionLabel"_s)->text(),
                 u"Voulez-vous vraiment vous déconnecter de votre compte ??"_s);
        auto *yes = dialog->findChild<QPushButton *>(u"yesPushButton"_s);
        auto *no = dialog->findChild<QPushButton *>(u"noPushButton"_s);
        QCOMPARE(yes->text(), u"Oui"_s);
        QCOMPARE(no->text(), u"Non"_s);
        QCOMPARE(yes->palette().color(QPalette::ButtonText), colours::indigo);
        QCOMPARE(no->palette().color(QPalette::ButtonText), colours::darkGrey);

        // The "outside" row clicks the page button under the dialog.
        if (action == u"yes"_s)
            QTest::mouseClick(yes, Qt::LeftButton);
        else if (action == u"no"_s)
            QTest::mouseClick(no, Qt::LeftButton);
        else if (action == u"escape"_s)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(pageButton, Qt::LeftButton);

        // The task completes with the answer of the chosen action, then the dialog is deleted and
        // no longer current.
        QCOMPARE(testsupport::await(std::move(asked)), answer);
        // A click outside only closes the dialog: it does not reach what lies under it.
        QVERIFY(!pageClicked);
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!ConfirmationDialog::current());
    }

    // While a sheet or a dialog is open, what lies under it is out of reach for assistive technologies too: a
    // control's accessible press does nothing, and it cannot take the keyboard focus. Closed, everything works again
    // and the focus is back where it was.
    void sheetsAndDialogsHoldWhatTheyCover_data()
    {
        // Each row opens a different holder over the same screen: a sheet over the whole window, a
        // sheet sized over a page, a confirmation dialog and a day picker.
        QTest::addColumn<QString>("holder");
        QTest::newRow("sheet over the window") << u"windowSheet"_s;
        QTest::newRow("sheet over a page") << u"pageSheet"_s;
        QTest::newRow("confirmation dialog") << u"confirmation"_s;
        QTest::newRow("day picker") << u"dayPicker"_s;
    }

    void sheetsAndDialogsHoldWhatTheyCover()
    {
        QFETCH(QString, holder);
        // The screen has two buttons: the opener, which holds the focus before and must get it
        // back after, and another one to be pressed through the accessibility interface.
        auto *screen = new QWidget();
        auto *column = new QVBoxLayout(screen);
        auto *opener = new QPushButton(u"Ouvrir"_s, screen);
        auto *other = new QPushButton(u"Ailleurs"_s, screen);
        column->addWidget(opener);
        column->addWidget(other);
        int presses = 0;
        connect(other, &QPushButton::clicked, this, [&presses] { ++presses; });
        m_scene->push(screen);
        opener->setFocus();
        // Focus is given asynchronously when the window is not yet active, so the test waits for
        // it before opening anything.
        QTRY_COMPARE(QApplication::focusWidget(), opener);

        QPointer<BottomSheet> sheet;
        // Only the confirmation row sets this task; it must be awaited so the dialog's answer is
        // checked.
        std::optional<QCoro::Task<std::optional<QString>>> asked;
        QPointer<QDialog> dialog;
        if (holder == u"windowSheet"_s || holder == u"pageSheet"_s) {
            // A sheet made from the opener button covers the window; a sheet made with a Sizing
            // covers its page.
            sheet = holder == u"windowSheet"_s ? new BottomSheet(opener)
                                               : new BottomSheet(screen, BottomSheet::Sizing{0.5, 0.4, 0.7});
            sheet->body()->addWidget(new QPushButton(u"Dans la feuille"_s, sheet->panel()));
            sheet->open();
        } else if (holder == u"confirmation"_s) {
            asked.emplace(
                ConfirmationDialog::ask(opener, {u"Titre"_s, u"Question ?"_s, colours::darkGrey, colours::indigo}));
            QTRY_VERIFY(ConfirmationDialog::current());
            dialog = ConfirmationDialog::current();
        } else {
            const QDate day(2026, 1, 15);
            DayPickerDialog::pickDay(opener, day, day.addYears(-1), day.addYears(1), [](QDate) {});
            QTRY_VERIFY(DayPickerDialog::current());
            dialog = DayPickerDialog::current();
        }
        // Dialogs are separate windows, so the test waits for them to be exposed before probing
        // what they cover.
        if (dialog)
            QVERIFY(QTest::qWaitForWindowExposed(dialog));

        // The accessibility interface presses the button without the mouse, so the check reaches
        // past any visual overlay.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(other);
        QVERIFY(face && face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The short wait lets any queued click be delivered before the count is read.
        QTest::qWait(20);
        QCOMPARE(presses, 0);
        // The covered button reports itself disabled to assistive technologies and setFocus() on
        // it has no effect.
        QVERIFY(face->state().disabled);
        other->setFocus();
        QVERIFY(!other->hasFocus());

        // A sheet closes on Escape sent to whatever holds the focus; dialogs are closed through
        // their cancel or No buttons.
        if (sheet)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (holder == u"confirmation"_s)
            ConfirmationDialog::current()->noButton()->click();
        else
            DayPickerDialog::current()->cancelButton()->click();
        // Both guarded pointers turning null shows the sheet or dialog is deleted, not only
        // hidden.
        QTRY_VERIFY(!sheet && !dialog);
        if (asked)
            QCOMPARE(testsupport::await(std::move(*asked)), std::optional<QString>(u"non"_s));
        // The window's own focus: a dialog's window may leave the test's window inactive behind it.
        QTRY_COMPARE(opener->window()->focusWidget(), opener);
        // With the holder gone, the same accessible press now reaches the button once.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(presses, 1);
    }

    // A sheet whose request is on its way closes as any other, by Escape, the veil or its handle dragged down, and
    // leaves what it covered free; its screen opens it again as it was, still sending. A sheet opened since is
    // never touched by the answer.
    void busySheetClosesAsAnyOther_data()
    {
        // Each row closes the sheet one way; the handle is tried over the window and over a page
        // since the two sheets are placed differently.
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("overPage");
        QTest::newRow("Escape, over the window") << u"escape"_s << false;
        QTest::newRow("veil, over the window") << u"veil"_s << false;
        QTest::newRow("handle, over the window") << u"handle"_s << false;
        QTest::newRow("handle, over a page") << u"handle"_s << true;
    }

    void busySheetClosesAsAnyOther()
    {
        QFETCH(QString, close);
        QFETCH(bool, overPage);
        auto *screen = new QWidget();
        auto *other = new QPushButton(u"Ailleurs"_s, screen);
        (new QVBoxLayout(screen))->addWidget(other);
        int presses = 0;
        connect(other, &QPushButton::clicked, this, [&presses] { ++presses; });
        m_scene->push(screen);
        // The page form is given a Sizing; the window form takes only the screen.
        QPointer<BottomSheet> sheet
            = overPage ? new BottomSheet(screen, BottomSheet::Sizing{0.5, 0.4, 0.7}) : new BottomSheet(screen);
        sheet->body()->addWidget(new QPushButton(u"Enregistrer"_s, sheet->panel()));
        sheet->open();
        // An Outcome built on the sheet puts it in the sending state until land() is called.
        auto outcome = std::make_unique<Outcome>(screen, sheet, Outcome::Landing{});
        QVERIFY(sheet->isSending());

        // Closed while sending, the sheet is set aside: it still exists but is neither open nor
        // shown, and no sheet is current.
        closeByUser(sheet, close);
        QVERIFY(sheet && !sheet->isOpen() && !sheet->isVisible());
        QVERIFY(!BottomSheet::current());
        // The screen's button is reachable again once the sheet is set aside.
        QVERIFY(testsupport::pressAccessibly(other));
        QTRY_COMPARE(presses, 1);

        // openAgain() shows the same sheet, still sending, and makes it current again.
        QVERIFY(BottomSheet::openAgain(sheet));
        QCOMPARE(BottomSheet::current(), sheet.data());
        QVERIFY(sheet->isVisible() && sheet->isSending());
        closeByUser(sheet, close);
        QVERIFY(sheet && !sheet->isOpen());

        // A second sheet opened after the first was set aside must be left alone when the first
        // one's answer lands.
        QPointer<BottomSheet> since = new BottomSheet(screen);
        since->open();
        // land() with no error and a message counts as a success: the awaited result is true, the
        // set-aside sheet is deleted and the message is shown.
        QVERIFY(testsupport::await(outcome->land(std::nullopt, u"Enregistré"_s)));
        QTRY_VERIFY(!sheet);
        QVERIFY(m_scene->waitForMessage(u"Enregistré"_s));
        QVERIFY(since && since->isOpen());
        // openAgain() on a sheet already deleted fails, the guarded pointer being null.
        QVERIFY(!BottomSheet::openAgain(sheet));
        since->dismiss();
    }

    // The answer lands on a sheet set aside as on an open one: a success closes it; after a failure it is kept with
    // what it holds, open or set aside, and no longer sending: closed then, it closes for good.
    void setAsideSheetLands_data()
    {
        // Four rows cross a success or failure with a sheet left set aside or opened again before
        // the answer lands.
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("openedAgain");
        QTest::newRow("success, set aside") << true << false;
        QTest::newRow("success, opened again") << true << true;
        QTest::newRow("failure, set aside") << false << false;
        QTest::newRow("failure, opened again") << false << true;
    }

    void setAsideSheetLands()
    {
        QFETCH(bool, succeeds);
        QFETCH(bool, openedAgain);
        auto *screen = new QWidget();
        m_scene->push(screen);
        QPointer<BottomSheet> sheet = new BottomSheet(screen);
        sheet->open();
        auto outcome = std::make_unique<Outcome>(screen, sheet, Outcome::Landing{});
        // Escape sets the sending sheet aside as in the previous test.
        closeByUser(sheet, u"escape"_s);
        if (openedAgain)
            QVERIFY(BottomSheet::openAgain(sheet));
        // An error text makes land() a failure: it returns false and shows the error instead of
        // the success message.
        const std::optional<QString> error = succeeds ? std::nullopt : std::optional(u"Refusé"_s);
        QCOMPARE(testsupport::await(outcome->land(error, u"Enregistré"_s)), succeeds);
        QVERIFY(m_scene->waitForMessage(succeeds ? u"Enregistré"_s : u"Refusé"_s));
        // The outcome is destroyed before the checks so nothing it holds keeps the sheet in its
        // sending state.
        outcome.reset();
        if (succeeds) {
            QTRY_VERIFY(!sheet);
            return;
        }
        // After a failure the sheet survives as it was, open only if it had been opened again, and
        // no longer sending.
        QVERIFY(sheet && sheet->isOpen() == openedAgain && !sheet->isSending());
        QVERIFY(BottomSheet::openAgain(sheet));
        // Escape now closes a sheet that is not sending, and that close deletes it.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }

    // The handle drags a sheet down: a short pull gives it back its place, a long one closes it.
    void handleDragsTheSheetDown_data()
    {
        // Run over the window and over a page, since the page sheet's handle distances differ.
        QTest::addColumn<bool>("overPage");
        QTest::newRow("over the window") << false;
        QTest::newRow("over a page") << true;
    }

    void handleDragsTheSheetDown()
    {
        QFETCH(bool, overPage);
        auto *screen = new QWidget();
        m_scene->push(screen);
        QPointer<BottomSheet> sheet
            = overPage ? new BottomSheet(screen, BottomSheet::Sizing{0.5, 0.4, 0.7}) : new BottomSheet(screen);
        sheet->body()->addWidget(new QPushButton(u"Enregistrer"_s, sheet->panel()));
        sheet->open();
        // The panel grows in as it opens; its final geometry is taken once it has a real height.
        QTRY_VERIFY(sheet->panel()->height() > 20);
        const QRect placed = sheet->panel()->geometry();
        QWidget *handle = sheet->findChild<QWidget *>(u"bottomSheetHandle"_s);
        QVERIFY(handle);
        // Over a page each pull adds a tenth of the sheet's height to the distance; a 10-pixel
        // pull released at once is short and the panel returns to its place.
        drag(handle, overPage ? int(0.1 * sheet->height()) + 10 : 10, false);
        QVERIFY(sheet->isOpen());
        QCOMPARE(sheet->panel()->geometry().bottom(), placed.bottom());
        // The same pull held without release moves the panel down while the sheet stays open.
        drag(handle, overPage ? int(0.1 * sheet->height()) + 10 : 10, true);
        QVERIFY(sheet->panel()->geometry().top() > placed.top());
        QVERIFY(sheet->isOpen());
        // Releasing the held pull puts the panel back where it was placed.
        releaseDrag(handle);
        QVERIFY(sheet->isOpen());
        QCOMPARE(sheet->panel()->geometry().bottom(), placed.bottom());
        // A pull of three quarters of the panel's height, plus the page offset, closes the sheet
        // and deletes it.
        drag(handle, (overPage ? int(0.1 * sheet->height()) : 0) + sheet->panel()->height() * 3 / 4, false);
        QTRY_VERIFY(!sheet);
    }

    // An @name token is replaced by the theme colour of that exact name; a slash after it with a
    // number adds alpha, as a fraction or out of 255, and an unknown name is left as written with
    // a warning.
    void styleSheetNamesThemeColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warns");
        QTest::newRow("no token") << u"QPushButton#%1 { color: white; }"_s << u"QPushButton#%1 { color: white; }"_s
                                  << false;
        // "@indigo" becomes "#3f51b5", the hex form the sheet writes for a plain colour.
        QTest::newRow("base colour") << u"color: @indigo;"_s << u"color: #3f51b5;"_s << false;
        // @grey300, @grey and @grey900 each map to their own colour, so the shorter name is not
        // taken as a prefix of the longer ones.
        QTest::newRow("whole name, not a prefix")
            << u"a: @grey300; b: @grey; c: @grey900"_s << u"a: #e0e0e0; b: #9e9e9e; c: #212121"_s << false;
        // With an alpha after the slash the token becomes rgba() with the colour's three channels
        // and the alpha copied as written, here 0.08.
        QTest::newRow("alpha as a fraction")
            << u"background: @indigo/0.08; x"_s << u"background: rgba(63, 81, 181, 0.08); x"_s << false;
        QTest::newRow("alpha out of 255")
            << u"background: @indigo/26;"_s << u"background: rgba(63, 81, 181, 26);"_s << false;
        // A slash not followed by a number is left in the text and the colour before it is still
        // replaced.
        QTest::newRow("slash without alpha") << u"@white/ @black"_s << u"#ffffff/ #000000"_s << false;
        // The unknown "@indigoo" stays as is while "@red" on the same line is still replaced.
        QTest::newRow("unknown name left")
            << u"color: @indigoo; border: @red"_s << u"color: @indigoo; border: #f44336"_s << true;
    }

    void styleSheetNamesThemeColours()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, warns);
        // ignoreMessage() both hides the warning and makes the row fail if that exact warning is
        // not emitted.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, "Style sheet: no colour named \"@indigoo\"");
        QCOMPARE(theme::sheet(text), expected);
    }

    // Each style picks the spinner colour, the error prefix and the error colour; only the orange
    // style writes its prefix without a space before the colon.
    void asyncViewRendersEachBranch_data()
    {
        QTest::addColumn<AsyncValueView::Style>("style");
        QTest::addColumn<QColor>("spinnerColour");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QColor>("errorColour");
        // Styles that do not set an error colour use the theme palette's window text colour.
        const QColor defaultText = theme::palette().color(QPalette::WindowText);
        QTest::newRow("standard") << AsyncValueView::Style::standard() << colours::indigo << u"Erreur : boom"_s
                                  << defaultText;
        QTest::newRow("orange") << AsyncValueView::Style::orange() << colours::orange << u"Erreur: boom"_s
                                << defaultText;
        QTest::newRow("default spinner") << AsyncValueView::Style::defaultSpinner()
                                         << theme::palette().color(QPalette::Highlight) << u"Erreur : boom"_s
                                         << defaultText;
        QTest::newRow("red error") << AsyncValueView::Style::redError() << colours::indigo << u"Erreur : boom"_s
                                   << colours::red;
    }

    // The view follows a state holder and shows one of three branches: spinner while loading,
    // error label, or content built from the data.
    void asyncViewRendersEachBranch()
    {
        QFETCH(AsyncValueView::Style, style);
        QFETCH(QColor, spinnerColour);
        QFETCH(QString, errorText);
        QFETCH(QColor, errorColour);

        TextHolder holder;
        auto *view = new AsyncValueView(style);
        m_scene->navigator()->push(view);
        int builds = 0;
        // The builder counts its calls: content is built only when data arrives, not when loading
        // or on error.
        view->follow(holder, [&builds](const QString &text) {
            ++builds;
            return page(text);
        });
        QCOMPARE(view->branch(), AsyncValueView::Branch::Loading);
        QVERIFY(view->spinner()->isVisible());
        QCOMPARE(view->spinner()->colour(), spinnerColour);

        holder.setState(AsyncValue<QString>::error(u"boom"_s));
        QCOMPARE(view->branch(), AsyncValueView::Branch::Error);
        QVERIFY(view->errorLabel()->isVisible());
        QCOMPARE(view->errorLabel()->text(), errorText);
        QCOMPARE(view->errorLabel()->palette().color(QPalette::WindowText), errorColour);
        // Only one branch is visible at a time: the error hides the spinner.
        QVERIFY(!view->spinner()->isVisible());

        holder.setState(AsyncValue<QString>::data(u"contenu"_s));
        QCOMPARE(view->branch(), AsyncValueView::Branch::Data);
        QCOMPARE(builds, 1);
        // A guarded pointer to the first content shows later whether it was deleted.
        QPointer<QWidget> first = view->content();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->objectName(), u"contenu"_s);

        // A reload shows the spinner again in place of the content, then the new content.
        holder.setState(AsyncValue<QString>::loading());
        // A reload shows the spinner at once and the old content is deleted, possibly later.
        QVERIFY(view->spinner()->isVisible());
        QTRY_VERIFY(first.isNull());
        holder.setState(AsyncValue<QString>::data(u"nouveau"_s));
        QCOMPARE(view->content()->objectName(), u"nouveau"_s);
        // The new value builds new content, so the builder has run twice in all.
        QCOMPARE(builds, 2);
    }

    // A card drawn from its style's template matches the card painted shape by shape, shadow, corners, border and
    // translucent fill included, at the smallest size drawn that way and at the sizes of list cards and of a long
    // file section.
    void cardFromTemplateMatchesItsShapes_data()
    {
        // Rows cover a faint and a light shadow, with and without a border, a translucent fill
        // without shadow, and sizes from small to very tall.
        QTest::addColumn<int>("shadow");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QSize>("size");

        // The shadow enum goes through the data table as an int and is cast back in the test.
        const int faint = int(CardStyle::Shadow::Faint);
        const int light = int(CardStyle::Shadow::Light);
        const int none = int(CardStyle::Shadow::None);
        QTest::newRow("list card, faint shadow, border")
            << faint << QColor(Qt::white) << QColor(0xEE, 0xEE, 0xEE) << qreal(14) << QSize(448, 120);
        QTest::newRow("order card, light shadow")
            << light << QColor(Qt::white) << QColor() << qreal(14) << QSize(448, 170);
        QTest::newRow("smallest drawn from the template")
            << faint << QColor(Qt::white) << QColor(Qt::gray) << qreal(14) << QSize(39, 39);
        QTest::newRow("long section") << faint << QColor(Qt::white) << QColor() << qreal(14) << QSize(300, 3000);
        QTest::newRow("translucent box without shadow")
            << none << QColor(63, 81, 181, 20) << QColor(0xEE, 0xEE, 0xEE) << qreal(10) << QSize(200, 60);
    }

    void cardFromTemplateMatchesItsShapes()
    {
        QFETCH(int, shadow);
        QFETCH(QColor, background);
        QFETCH(QColor, border);
        QFETCH(qreal, radius);
        QFETCH(QSize, size);
        CardStyle style;
        style.shadow = CardStyle::Shadow(shadow);
        style.background = background;
        style.border = border;
        style.radius = radius;
        // The card is placed 13 and 11 pixels in so its shadow has room on every side of the
        // image, which is 40 pixels larger than the card.
        const QRect shape(QPoint(13, 11), size);
        const auto painted = [&](bool fromTemplate) {
            QImage image(size + QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
            // A light non-white background makes shadow and translucent fill show in the
            // comparison.
            image.fill(QColor(0xF5, 0xF6, 0xFA));
            QPainter painter(&image);
            // paint() goes through the style's template, paintShapes() draws every shape directly;
            // the two are compared.
            if (fromTemplate)
                card::paint(painter, shape, style);
            else
                card::paintShapes(painter, shape, style);
            return image;
        };
        const QImage fromTemplate = painted(true);
        // Up to 2 per channel is allowed for rounding between the two ways of drawing.
        const QString difference = differenceOver(2, fromTemplate, painted(false));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Painted again, it is copied from the card kept by the first paint.
        QCOMPARE(painted(true), fromTemplate);
    }

    // A text is cut with an ellipsis only when it is wider than its room: one exactly as wide is shown whole (the
    // toolkit's eliding can cut it), painted too.
    void textIsCutOnlyWhenItDoesNotFit()
    {
        // fitted() returns the text whole when it fits the given width and elided otherwise.
        const QFontMetrics metrics(labels::fontOf(13, 700));
        for (const QString &text : {u"0 F"_s, u"20000 F"_s, u"akossiwa Mensah"_s}) {
            const int width = metrics.horizontalAdvance(text);
            QCOMPARE(row_painting::fitted(metrics, text, width), text);
            // Two pixels short of its advance, the text is cut and ends with an ellipsis.
            QVERIFY(row_painting::fitted(metrics, text, width - 2).endsWith(u"…"_s));
        }
        // A painted text kept whole for a wide room is cut in a narrower one, and whole again in its exact room.
        QImage image(400, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        const QFont font = labels::fontOf(13, 700);
        const QString text = u"Akossiwa Mensah"_s;
        const int whole = metrics.horizontalAdvance(text);
        // text() returns the width it painted; a 300-wide room holds the whole name.
        const qreal wide = row_painting::text(painter, QRect(0, 0, 300, 20), text, font, Qt::black);
        // In half its width the painted text takes no more than that half.
        QVERIFY(row_painting::text(painter, QRect(0, 0, whole / 2, 20), text, font, Qt::black) <= whole / 2);
        QCOMPARE(row_painting::text(painter, QRect(0, 0, whole, 20), text, font, Qt::black), wide);
    }

    // A list scrolled under a floating button moves what it has painted: each step paints the rows that come into
    // view and what the button covers, and the window then shows what it paints afresh.
    void listScrolledUnderAFloatingButtonMovesItsRows()
    {
        // The list fills the page with no margins and holds 300 rows, enough to scroll both ways
        // by pixels.
        auto *page = new QWidget();
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *list = new PressableListView(page);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        QStringList rows;
        for (int row = 1; row <= 300; ++row)
            rows.append(u"Ligne %1"_s.arg(row));
        list->setModel(new QStringListModel(rows, list));
        column->addWidget(list);
        auto *floating = new FloatingButton(icons::add, u"Ajouter"_s, u"addPushButton"_s, page);
        m_scene->push(page);
        // The floating button is placed over the list before it is shown.
        floating->place();
        floating->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window()));
        // A short wait lets the first full paint finish before paints are recorded.
        QTest::qWait(50);

        // The recorder collects the regions painted on the list's viewport.
        testsupport::PaintRecorder painted(list->viewport());
        const qint64 whole = qint64(list->viewport()->width()) * list->viewport()->height();
        QScrollBar *bar = list->verticalScrollBar();
        // The steps go down and back up by various sizes, ending 120 pixels below the start.
        for (const int step : {60, 60, 60, 25, -60, -60, -85, 120}) {
            painted.clear();
            bar->setValue(bar->value() + step);
            QTRY_VERIFY(!painted.painted().isEmpty());
            // Each step must repaint less than a quarter of the viewport, showing that scrolled
            // pixels are moved rather than repainted.
            QVERIFY2(painted.paintedArea() * 4 < whole,
                     qPrintable(u"%1 of %2 pixels painted for %3"_s.arg(painted.paintedArea()).arg(whole).arg(step)));
        }
        // After all the steps, what the window shows must equal the window painted anew, so no
        // moved pixels are stale.
        const QString difference = testsupport::firstDifference(testsupport::shownPixels(m_scene->window()),
                                                                testsupport::freshPixels(m_scene->window()));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void floatingButtonLooksAsStyledInEachState_data()
    {
        // The last row focuses the button first and then takes the focus away, so a look left over
        // from the focused state would show.
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("focusedBefore");
        QTest::newRow("at rest") << false << false << false;
        QTest::newRow("focused") << true << false << false;
        QTest::newRow("pressed") << false << true << false;
        QTest::newRow("at rest again after the focus") << false << false << true;
    }

    // The floating button copies the look it drew for its state: each state looks as the style draws it, and a
    // state the button comes back to shows its own look, not the last one drawn.
    void floatingButtonLooksAsStyledInEachState()
    {
        QFETCH(bool, focused);
        QFETCH(bool, pressed);
        QFETCH(bool, focusedBefore);
        auto *page = new QWidget();
        // A plain push button with the same text, icon, icon size and style sheet serves as the
        // reference for how the style draws each state.
        auto *floating = new FloatingButton(icons::add, u"Ajouter un modèle"_s, u"addModelPushButton"_s, page);
        auto *styled = new QPushButton(floating->text(), page);
        styled->setIcon(floating->icon());
        styled->setIconSize(floating->iconSize());
        styled->setStyleSheet(floating->styleSheet());
        m_scene->push(page);
        floating->place();
        // The reference sits 16 pixels above the floating button so they do not overlap.
        styled->setGeometry(floating->geometry().translated(0, -floating->height() - 16));
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window()));
        const QImage atRest = floating->grab().toImage();
        QImage reference = styled->grab().toImage();
        // At rest the two agree within one unit per channel.
        QVERIFY(differenceOver(1, atRest, reference).isEmpty());

        // Focus arrives asynchronously, so the helper waits until the button really holds it and
        // reports whether it did.
        const auto focus = [](QPushButton *button) {
            button->setFocus(Qt::TabFocusReason);
            return QTest::qWaitFor([button] { return button->hasFocus(); });
        };
        if (focusedBefore) {
            QVERIFY(focus(floating));
            // The focused look differs from the look at rest.
            QVERIFY(floating->grab().toImage() != atRest);
            floating->clearFocus();
        }
        // Both buttons get the same pressed state before their pictures are taken.
        floating->setDown(pressed);
        styled->setDown(pressed);
        // One of them holds the focus at a time: the reference is drawn first.
        if (focused)
            QVERIFY(focus(styled));
        reference = styled->grab().toImage();
        if (focused)
            QVERIFY(focus(floating));
        const QImage shown = floating->grab().toImage();
        // Drawn on its own, then laid over the page, its smoothed edges may differ by a unit of rounding.
        const QString difference = differenceOver(1, shown, reference);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The floating button's picture equals the one at rest exactly only when it is neither
        // focused nor pressed, so a look left over from an earlier state fails this.
        QCOMPARE(shown == atRest, !focused && !pressed);
    }

    // The arc's painted thickness: 2.5 for a pull indicator, 4 for the loading indicator.
    void spinnerStrokes_data()
    {
        // The pull indicator is the spinner inside a refresh area; the loading indicator is a
        // spinner on its own.
        QTest::addColumn<bool>("pull");
        QTest::addColumn<double>("stroke");
        QTest::newRow("pull indicator") << true << 2.5;
        QTest::newRow("loading indicator") << false << 4.0;
    }

    void spinnerStrokes()
    {
        QFETCH(bool, pull);
        QFETCH(double, stroke);
        // The refresh area is built with a list view and a colour; its spinner is found among its
        // children.
        RefreshArea area(new QListView, colours::indigo);
        ProgressSpinner loading(colours::indigo);
        // The loading spinner is given a 36 by 36 size; the pull spinner keeps the size its area
        // gives it.
        loading.resize(36, 36);
        ProgressSpinner *spinner = pull ? area.findChild<ProgressSpinner *>() : &loading;
        QVERIFY(spinner);
        QImage painted(spinner->size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        // Rendering into a transparent image leaves only the arc's coverage in the alpha channel.
        spinner->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());

        // The coverage summed along rays from the centre: across the arc, it adds up to the stroke's width.
        const auto coverage = [&painted](double x, double y) {
            // The sample point is read by bilinear interpolation of the four surrounding pixel
            // centres, which sit half a pixel in from their corners.
            const int left = int(std::floor(x - 0.5));
            const int top = int(std::floor(y - 0.5));
            const double fx = x - 0.5 - left;
            const double fy = y - 0.5 - top;
            const auto alpha = [&painted](int px, int py) {
                // Points off the image count as empty.
                return painted.rect().contains(px, py) ? qAlpha(painted.pixel(px, py)) / 255.0 : 0.0;
            };
            return (alpha(left, top) * (1 - fx) + alpha(left + 1, top) * fx) * (1 - fy)
                + (alpha(left, top + 1) * (1 - fx) + alpha(left + 1, top + 1) * fx) * fy;
        };
        const QPointF centre(painted.width() / 2.0, painted.height() / 2.0);
        // Coverage is summed along each ray in steps of 0.05 pixels, so each sum approximates the
        // arc's thickness across that ray.
        constexpr double step = 0.05;
        double widest = 0;
        // One ray per degree; the widest sum is taken as the stroke, since where the arc is open a
        // ray crosses nothing.
        for (int degree = 0; degree < 360; ++degree) {
            const double angle = qDegreesToRadians(double(degree));
            double across = 0;
            for (double r = 0; r < painted.width() / 2.0; r += step)
                across += coverage(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle)) * step;
            widest = std::max(widest, across);
        }
        // The widest crossing must lie within 0.4 pixels of the expected stroke.
        QVERIFY2(std::abs(widest - stroke) < 0.4, qPrintable(QString::number(widest)));
    }

    // A drop-down of a page or a sheet takes the wheel only once the user has focused it: until then the wheel turned
    // over it scrolls what holds it and leaves its value. Every drop-down of the application, where it is shown.
    void dropDownsTakeTheWheelOnlyOnceFocused_data()
    {
        // Each row names a screen and, if its form is in a sheet, the button that opens it.
        QTest::addColumn<FormPlace>("place");
        using fakebackend::Store;
        using fakebackend::Table;
        // Inserts a customer row in the store and returns its id.
        const auto customer = [](Store &store) {
            return int(store.insert(Table::Customers, fakebackend::Json{{"atelier_id", 1}, {"name", "Awa"}})["id"]
                           .get<qint64>());
        };
        // Inserts an order in progress and, when `sale` is set, a partly paid sale for it,
        // returning the order's id.
        const auto order = [](Store &store, bool sale) {
            const qint64 id = ordertest::addOrder(store, 0, {{"status", "in_progress"}, {"total_cost", "10000.00"}});
            if (sale)
                ordertest::addSale(store, id, {{"paid_amount", "4000.00"}, {"status", "partially_paid"}});
            return id;
        };
        // The employee list opens its entry form in a sheet through the add tool button.
        QTest::newRow("employee entry") << FormPlace{[](Store &) { return new EmployeesScreen(u"Employés"_s); },
                                                     u"addEmployeeToolButton"_s};
        QTest::newRow("employee edit") << FormPlace{
            [](Store &store) {
                return new EmployeeInfosScreen(int(stafftest::addEmployee(store, {{"name", "Kofi"}})));
            },
            u"editEmployeePushButton"_s};
        QTest::newRow("customer profile") << FormPlace{
            [customer](Store &store) { return new CustomerInfosScreen(customer(store)); }, u"addProfilePushButton"_s};
        QTest::newRow("order status") << FormPlace{
            [order](Store &store) { return new CommandeDetailsScreen(int(order(store, false))); },
            u"changeStatusPushButton"_s};
        QTest::newRow("order collection")
            << FormPlace{[order](Store &store) { return new CommandeDetailsScreen(int(order(store, false))); },
                         u"collectPushButton"_s};
        QTest::newRow("order payment") << FormPlace{
            [order](Store &store) { return new CommandeDetailsScreen(int(order(store, true))); },
            u"paymentPushButton"_s};
        QTest::newRow("transaction payment") << FormPlace{
            [](Store &store) {
                const qint64 id
                    = ordertest::addOrder(store, 0, {{"status", "in_progress"}, {"total_cost", "10000.00"}});
                return new TransactionDetailsScreen(
                    int(ordertest::addSale(store, id, {{"paid_amount", "4000.00"}, {"status", "partially_paid"}})));
            },
            u"recordPaymentPushButton"_s};
        // Rows with an empty opener have their drop-downs on the page itself.
        QTest::newRow("salary payment") << FormPlace{
            [](Store &) { return new AddTransactionScreen(u"Payer un salaire"_s); }, QString()};
        QTest::newRow("order entry") << FormPlace{[](Store &) { return new AddCommandeScreen(); }, QString()};
        QTest::newRow("model entry") << FormPlace{[](Store &) {
                                                      // The model screen gets a catalogue value built
                                                      // here, with no model to edit.
                                                      Catalogue catalogue;
                                                      catalogue.id = 1;
                                                      catalogue.name = u"Robes"_s;
                                                      return new AddModelScreen(catalogue, std::nullopt);
                                                  },
                                                  QString()};
        QTest::newRow("product entry") << FormPlace{[](Store &) { return new AddProduitServiceScreen(); }, QString()};
    }

    void dropDownsTakeTheWheelOnlyOnceFocused()
    {
        QFETCH(FormPlace, place);
        // The form is opened on a window short enough for it to scroll; a null result means the
        // page or sheet did not show.
        QWidget *form = openForm(place);
        QVERIFY(form);
        const QList<QComboBox *> combos = form->findChildren<QComboBox *>();
        QVERIFY(!combos.isEmpty());
        // Every drop-down of the form is checked in turn and each must be visible.
        for (QComboBox *combo : combos) {
            const QByteArray name = combo->objectName().toUtf8();
            QVERIFY2(combo->isVisible(), name);
            QScrollBar *bar = scrollingBar(combo);
            // A page counts as scrolling only if its bar has a range.
            const bool scrolls = bar && bar->maximum() > bar->minimum();
            // A turn that would change the value, in a direction the page can scroll.
            const bool down = !scrolls || bar->value() < bar->maximum();
            // The drop-down is set to the end from which the wheel turn would change it: a turn
            // towards the user moves from the first item, a turn away from the last.
            combo->setCurrentIndex(down ? 0 : combo->count() - 1);
            const QString before = combo->currentText();
            const int scrolled = bar ? bar->value() : 0;
            turnWheel(combo, down);
            // Without focus the wheel leaves the value and scrolls the page if it can.
            QVERIFY2(combo->currentText() == before, name);
            QVERIFY2(!combo->hasFocus() || QApplication::focusWidget() == combo, name);
            if (scrolls)
                QVERIFY2(bar->value() != scrolled, name);

            // Reached by Tab, it takes the wheel.
            scrollingBar(combo);
            tabInto(combo);
            QTRY_VERIFY2(combo->hasFocus(), name);
            turnWheel(combo, down);
            QVERIFY2(combo->currentText() != before, name);

            // Clicked, too.
            combo->setCurrentIndex(down ? 0 : combo->count() - 1);
            form->setFocus(Qt::OtherFocusReason);
            turnWheel(combo, down);
            QVERIFY2(combo->currentText() == before, name);
            QTest::mouseClick(combo, Qt::LeftButton);
            // The popup the click opened is closed so the next wheel event reaches the drop-down
            // itself.
            combo->hidePopup();
            QTRY_VERIFY2(combo->hasFocus(), name);
            turnWheel(combo, down);
            QVERIFY2(combo->currentText() != before, name);
            // The focus is moved away before the next drop-down of the form is tried.
            form->setFocus(Qt::OtherFocusReason);
        }
    }

    // The same rule for the other fields the wheel works, in a scrolling page.
    void otherWheelFieldsTakeTheWheelOnlyOnceFocused_data()
    {
        // Each row makes a fresh field of another kind that the wheel can change.
        QTest::addColumn<std::function<QWidget *()>>("make");
        QTest::newRow("spin box") << std::function<QWidget *()>([] {
            auto *spin = new QSpinBox();
            // A range of 0 to 10 starting at 0 lets an upward turn raise the value.
            spin->setRange(0, 10);
            return spin;
        });
        QTest::newRow("date edit") << std::function<QWidget *()>([] { return new QDateEdit(QDate(2024, 3, 15)); });
        QTest::newRow("slider") << std::function<QWidget *()>([] { return new QSlider(Qt::Horizontal); });
    }

    void otherWheelFieldsTakeTheWheelOnlyOnceFocused()
    {
        QFETCH(std::function<QWidget *()>, make);
        auto *area = new QScrollArea();
        area->setWidgetResizable(true);
        auto *content = new QWidget();
        auto *column = new QVBoxLayout(content);
        auto *first = new QPushButton(u"Avant"_s);
        column->addWidget(first);
        QWidget *field = make();
        column->addWidget(field);
        // A 2000-pixel spacing makes the area scroll.
        column->addSpacing(2000);
        area->setWidget(content);
        m_scene->push(area);
        QTRY_VERIFY(field->isVisible());
        const QString before = valueOf(field);
        // Turned away from the user at the top, the wheel neither changes the field nor scrolls
        // the area, which is already at its start.
        turnWheel(field, false);
        QCOMPARE(valueOf(field), before);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // Turned towards the user, it scrolls the area and still leaves the field.
        turnWheel(field, true);
        QCOMPARE(valueOf(field), before);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        // The area is put back at the top so the field stays under the pointer for the focused
        // turn.
        area->verticalScrollBar()->setValue(0);
        first->setFocus(Qt::OtherFocusReason);
        // Tab from the button before it gives the field the focus as the keyboard would.
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(field->hasFocus());
        turnWheel(field, false);
        // Now focused, the field takes the upward turn and its value changes.
        QVERIFY(valueOf(field) != before);
    }

    // Return in a field of a form presses its main button, as the button's click does; a multi-line field keeps it.
    void returnPressesTheMainButton_data()
    {
        // Each row gives the field to press Return in, or an empty name for the form's first line
        // edit, and the main button that Return must press.
        QTest::addColumn<FormPlace>("place");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        using fakebackend::Store;
        QTest::newRow("password change") << FormPlace{[](Store &) { return new ChangePasswordScreen(); }, QString()}
                                         << u"confirmationLineEdit"_s << u"savePushButton"_s;
        QTest::newRow("customer entry") << FormPlace{[](Store &) { return new AddCustomerScreen(); }, QString()}
                                        << QString() << u"savePushButton"_s;
        QTest::newRow("salary payment") << FormPlace{[](Store &) {
                                                         return new AddTransactionScreen(u"Payer un salaire"_s);
                                                     },
                                                     QString()}
                                        << u"amountLineEdit"_s << u"savePushButton"_s;
        QTest::newRow("order entry") << FormPlace{[](Store &) { return new AddCommandeScreen(); }, QString()}
                                     << u"advanceLineEdit"_s << u"saveOrderPushButton"_s;
        QTest::newRow("product entry") << FormPlace{[](Store &) { return new AddProduitServiceScreen(); }, QString()}
                                       << QString() << u"savePushButton"_s;
        // The employee entry form is in a sheet opened from the list.
        QTest::newRow("employee entry") << FormPlace{[](Store &) { return new EmployeesScreen(u"Employés"_s); },
                                                     u"addEmployeeToolButton"_s}
                                        << QString() << u"saveEmployeePushButton"_s;
        // Return in the status drop-down also presses the save button.
        QTest::newRow("order status, its drop-down")
            << FormPlace{[](Store &store) {
                             return new CommandeDetailsScreen(int(ordertest::addOrder(
                                 store, 0, {{"status", "in_progress"}, {"total_cost", "10000.00"}})));
                         },
                         u"changeStatusPushButton"_s}
            << u"statusComboBox"_s << u"saveStatusPushButton"_s;
        QTest::newRow("order collection")
            << FormPlace{[](Store &store) {
                             return new CommandeDetailsScreen(int(ordertest::addOrder(
                                 store, 0, {{"status", "in_progress"}, {"total_cost", "10000.00"}})));
                         },
                         u"collectPushButton"_s}
            << u"amountLineEdit"_s << u"saveCollectionPushButton"_s;
        QTest::newRow("transaction payment")
            << FormPlace{[](Store &store) {
                             const qint64 id = ordertest::addOrder(
                                 store, 0, {{"status", "in_progress"}, {"total_cost", "10000.00"}});
                             return new TransactionDetailsScreen(int(ordertest::addSale(
                                 store, id, {{"paid_amount", "4000.00"}, {"status", "partially_paid"}})));
                         },
                         u"recordPaymentPushButton"_s}
            << u"paymentAmountLineEdit"_s << u"savePaymentPushButton"_s;
    }

    void returnPressesTheMainButton()
    {
        QFETCH(FormPlace, place);
        QFETCH(QString, field);
        QFETCH(QString, button);
        QWidget *form = openForm(place);
        QVERIFY(form);
        // The main button is found under the page or the sheet's panel returned by openForm().
        auto *main = form->findChild<QAbstractButton *>(button);
        QVERIFY(main);
        QWidget *typedIn = field.isEmpty() ? form->findChild<QLineEdit *>() : form->findChild<QWidget *>(field);
        QVERIFY(typedIn);
        // The spy counts clicks on the main button, which Return must emit as the mouse would.
        QSignalSpy pressed(main, &QAbstractButton::clicked);
        // A multi-line field takes Return for its new lines.
        if (auto *lines = form->findChild<QPlainTextEdit *>()) {
            lines->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(lines, Qt::Key_Return);
            // If the form has a multi-line field, Return in it must not press the main button.
            QCOMPARE(pressed.count(), 0);
        }
        typedIn->setFocus(Qt::OtherFocusReason);
        // Focus comes asynchronously, so the test waits before sending Return.
        QTRY_VERIFY(typedIn->hasFocus());
        QTest::keyClick(typedIn, Qt::Key_Return);
        // One Return gives exactly one click.
        QTRY_COMPARE(pressed.count(), 1);
    }

    // A filter chip shows the focus ring only while the keyboard's focus is on it: pressed with the mouse, it looks
    // as chosen and nothing more.
    void filterChipsRingOnlyTheKeyboardsFocus()
    {
        // push() hands back the filter bar it was given, with one chip per label.
        auto *bar = m_scene->push(new StatusFilterBar({u"Tous"_s, u"En cours"_s, u"Livrée"_s},
                                                      {u"allChip"_s, u"progressChip"_s, u"deliveredChip"_s}));
        QList<ChoiceChipButton *> chips = bar->chips();
        QTRY_VERIFY(chips.at(1)->isVisible());
        const auto look = [](QWidget *chip) { return chip->grab().toImage(); };
        // A mouse click chooses the chip and gives it the focus.
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QTRY_COMPARE(bar->selected(), u"En cours"_s);
        QVERIFY(chips.at(1)->hasFocus());
        const QImage pressed = look(chips.at(1));
        chips.at(0)->setFocus(Qt::OtherFocusReason);
        QVERIFY(!chips.at(1)->hasFocus());
        const QImage plain = look(chips.at(1));
        // A tolerance of 0 demands the picture focused by the mouse be identical to the one
        // without focus.
        QCOMPARE(differenceOver(0, pressed, plain), QString());

        // Reached from the keyboard, it shows the ring.
        chips.at(1)->setFocus(Qt::TabFocusReason);
        // Focused with the Tab reason, the chip's picture differs: it shows the ring.
        QVERIFY(differenceOver(0, plain, look(chips.at(1))) != QString());
    }

    // The error line of a watched value is read, not edited: the mouse selects it, but neither a click nor Tab puts
    // the focus or a text cursor in it, and assistive technologies read it.
    void errorLineIsReadNotEdited()
    {
        auto *host = new QWidget();
        auto *column = new QVBoxLayout(host);
        auto *before = new QPushButton(u"Avant"_s);
        // The view is put between two buttons so Tab can be checked to skip its error label.
        auto *view = new AsyncValueView(AsyncValueView::Style::standard());
        auto *after = new QPushButton(u"Après"_s);
        column->addWidget(before);
        column->addWidget(view, 1);
        column->addWidget(after);
        m_scene->push(host);
        // showError() shows the error branch directly, without a state holder.
        view->showError(u"Erreur de connexion/communication avec server"_s);
        auto *error = view->findChild<QLabel *>(u"errorLabel"_s);
        QTRY_VERIFY(error->isVisible());
        QVERIFY(error->textInteractionFlags() & Qt::TextSelectableByMouse);
        // A click on the label does not give it the focus, though the mouse can select its text.
        QTest::mouseClick(error, Qt::LeftButton, {}, error->rect().center());
        QVERIFY(!error->hasFocus());
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        // Tab from the first button goes straight to the last.
        QTRY_VERIFY(after->hasFocus());
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(error);
        QVERIFY(read);
        // The accessible name carries the standard style's prefix before the error text.
        QCOMPARE(read->text(QAccessible::Name), u"Erreur : Erreur de connexion/communication avec server"_s);
    }

private:
    // `place`'s page pushed with its data, on a window short enough for its form to scroll; its sheet opened when it
    // has one: the sheet's panel, else the page.
    QWidget *openForm(const FormPlace &place)
    {
        // A window 480 by 480 is short enough for the forms to scroll.
        m_scene->window()->resize(480, 480);
        // The page is built with the scene's store so the rows inserted by the factory are the
        // ones it loads.
        QWidget *page = m_scene->push(place.page(m_scene->store()));
        // Waits until every shown AsyncValueView has left the loading branch; hidden views are not
        // waited for.
        const bool loaded = QTest::qWaitFor([page] {
            return std::ranges::all_of(page->findChildren<AsyncValueView *>(), [](const AsyncValueView *view) {
                return !view->isVisible() || view->branch() != AsyncValueView::Branch::Loading;
            });
        });
        if (!loaded) {
            qWarning("the page did not load");
            return nullptr;
        }
        // A short wait lets the page settle before its widgets are used.
        QTest::qWait(50);
        if (place.opener.isEmpty())
            return page;
        QAbstractButton *opener = nullptr;
        // The opener may appear only once the page has loaded its data, so it is looked up again
        // on each try.
        const bool shown = QTest::qWaitFor([&] {
            opener = page->findChild<QAbstractButton *>(place.opener);
            return opener && opener->isVisible();
        });
        // The sheet of the row before is gone, not only closed.
        if (!shown || !QTest::qWaitFor([] { return !BottomSheet::current(); })) {
            qWarning("no %s", qPrintable(place.opener));
            return nullptr;
        }
        // Clicking the opener opens the form's sheet; the wait checks that one is current and
        // open.
        opener->click();
        if (!QTest::qWaitFor([] { return BottomSheet::current() && BottomSheet::current()->isOpen(); })) {
            qWarning("the sheet did not open");
            return nullptr;
        }
        QTest::qWait(50);
        // The sheet's panel is returned, so lookups of the form's widgets stay inside the sheet.
        return BottomSheet::current()->panel();
    }

    // Closes `sheet` as the user does: Escape, a click on the veil, or its handle dragged down all the way.
    static void closeByUser(BottomSheet *sheet, const QString &how)
    {
        // Escape goes to the focused widget when there is one, as a key press would, and otherwise
        // to the sheet.
        if (how == u"escape"_s) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
        } else if (how == u"veil"_s) {
            // Point (5, 5) is near the sheet's top-left corner, where the test expects the veil
            // rather than the panel.
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            // Dragging the handle the sheet's full height is long enough to close it.
            drag(sheet->findChild<QWidget *>(u"bottomSheetHandle"_s), sheet->height(), false);
        }
    }

    // Presses `handle`, moves it `down` pixels down, and lets it go unless `hold`.
    static void drag(QWidget *handle, int down, bool hold)
    {
        // Events are built by hand and sent directly so the move carries the left button as held.
        const QPoint from = handle->rect().center();
        const QPoint to = from + QPoint(0, down);
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(handle, &press);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        // With `hold` the button stays down, so the test can check the sheet in mid-drag and
        // release it later with releaseDrag().
        if (!hold)
            releaseDrag(handle, to);
    }

    static void releaseDrag(QWidget *handle, std::optional<QPoint> at = std::nullopt)
    {
        // With no point given, the release is at the handle's centre, where the press was.
        const QPoint where = at.value_or(handle->rect().center());
        QMouseEvent release(QEvent::MouseButtonRelease, where, handle->mapToGlobal(where), Qt::LeftButton, Qt::NoButton,
                            {});
        QApplication::sendEvent(handle, &release);
    }

    // Recreated by init() and dropped by cleanup() for every row.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// Creates the QApplication and runs every private slot of the test class; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(KitTest)
#include "kit_test.moc"
