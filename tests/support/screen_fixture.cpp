/*
 * Builds and tears down the scene screen tests run in, and gives helpers that read and drive
 * widgets. The constructor resets application state, adds one account to a fresh fake back-end,
 * optionally signs it in, then shows a main window whose Navigator holds a "home" label.
 * startApplication shows the whole application instead, and window() and navigator() then point to
 * it. showWindow records every message the window's MessageArea shows, which waitForMessage polls.
 * The destructor closes the windows, waits for requests in flight, and only then drops the
 * back-end.
 */
#include "screen_fixture.h"

#include "services/api_core.h"

#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/shell/my_app.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/chip.h"
#include "views/widgets/navigator.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Runs the event loop until `done` holds or `timeout` has passed; whether it holds.
template<typename Condition>
bool waitUntil(Condition done, std::chrono::milliseconds timeout)
{
    // Polls every 5 ms; the condition is checked before the deadline, so a condition that already
    // holds returns true even with a zero timeout.
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

void prepareScreenProcess(bool themed)
{
    prepareProcess();
    icons::loadFont();
    if (themed)
        theme::apply(*qApp);
}

ScreenScene::Options ScreenScene::withoutWindow()
{
    Options options;
    options.withWindow = false;
    return options;
}

ScreenScene::Options ScreenScene::withLastingMessages(Options options)
{
    options.windowSize = QSize(480, 800);
    options.messageTime = std::chrono::milliseconds(4000);
    return options;
}

ScreenScene::ScreenScene() : ScreenScene(Options()) { }

ScreenScene::ScreenScene(const Options &options) : m_windowSize(options.windowSize)
{
    // Runs before the back-end and window are made, so they start from the reset state.
    resetApplicationState();
    // The scene's window stands in for the root window, which answers the screens' sign-ins and sign-outs.
    MyApp::followSessions();
    MessageArea::setDisplayTime(options.messageTime);
    m_backend = std::make_unique<Backend>();
    server().addAccount(options.username, options.password, options.account);
    if (options.signedIn)
        m_backend->signInAs(options.username);
    if (!options.withWindow)
        return;

    m_window = std::make_unique<QMainWindow>();
    m_navigator = new Navigator(m_window.get());
    m_window->setCentralWidget(m_navigator);
    m_home = new QLabel(u"home"_s);
    m_home->setObjectName(u"home"_s);
    m_navigator->push(m_home);
    showWindow(m_window.get());
}

// Windows go first so no page starts new requests, and qWait(0) lets deferred deletions run before
// the wait below.
ScreenScene::~ScreenScene()
{
    m_window.reset();
    m_application.reset();
    QTest::qWait(0);
    // Requests still on their way (a reload after a late answer) end while the back-end still answers, so that no
    // connection is left being made when the test process ends, and no answer lands in the next test's lists. A
    // request is under way from its reading of the token to its answer's handling, not only while connected.
    waitUntil([] { return api::RequestUnderWay::count() == 0 && api::HttpExchange::openCount() == 0; },
              std::chrono::seconds(5));
    QTest::qWait(0);
    // The back-end goes last, once nothing is left waiting on it.
    m_backend.reset();
}

QMainWindow *ScreenScene::window() const
{
    return m_application ? m_application.get() : m_window.get();
}

Navigator *ScreenScene::navigator() const
{
    return m_application ? m_application->navigator() : m_navigator;
}

MyApp *ScreenScene::startApplication()
{
    m_application = std::make_unique<MyApp>();
    showWindow(m_application.get());
    return m_application.get();
}

void ScreenScene::closeApplication()
{
    m_application.reset();
    QTest::qWait(0);
}

void ScreenScene::showWindow(QMainWindow *window)
{
    window->resize(m_windowSize);
    MessageArea::setRootWindow(window);
    // Reads the message at the moment it is shown, since the area's current message changes as
    // later ones come.
    connect(MessageArea::of(window), &MessageArea::messageShown, this, [this, window] {
        const SnackBarMessage *current = MessageArea::of(window)->current();
        m_messages.append({current->title, current->text, current->textColour, current->backgroundColour});
    });
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the test window is never shown");
}

void ScreenScene::pushPage(QWidget *page)
{
    m_navigator->push(page);
    // Fails the process after 5 seconds rather than letting a test act on a page that is not
    // shown.
    if (!waitUntil([&] { return m_navigator->currentPage() == page && page->isVisible(); }, std::chrono::seconds(5)))
        qFatal("the pushed page is never shown");
}

bool ScreenScene::waitForMessage(const QString &text, std::chrono::milliseconds timeout)
{
    return waitUntil(
        [&] {
            // Scans every message recorded since the scene began or since clearMessages, so a
            // message shown before the call also counts.
            for (const ShownMessage &message : std::as_const(m_messages)) {
                if (message.text == text)
                    return true;
            }
            return false;
        },
        timeout);
}

QList<fakebackend::RecordedRequest> ScreenScene::requestsTo(const QString &path, const QByteArray &method) const
{
    QList<fakebackend::RecordedRequest> found;
    const QList<fakebackend::RecordedRequest> all = m_backend->server().requests();
    for (const fakebackend::RecordedRequest &request : all) {
        // An empty method matches any method.
        if (request.path == path && (method.isEmpty() || request.method == method))
            found.append(request);
    }
    return found;
}

int ScreenScene::countRequests(const QString &path, const QByteArray &method) const
{
    return int(requestsTo(path, method).size());
}

bool ScreenScene::waitForRequests(const QString &path, int count, const QByteArray &method,
                                  std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return countRequests(path, method) >= count; }, timeout);
}

QColor colourOf(const QWidget *widget)
{
    return widget ? widget->palette().color(QPalette::WindowText) : QColor();
}

PaintRecorder::PaintRecorder(QWidget *watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

qint64 PaintRecorder::paintedArea() const
{
    qint64 area = 0;
    // The rectangles of a QRegion never overlap, so their summed areas give the painted pixel
    // count; each product is widened to 64 bits before it is added.
    for (const QRect &rect : m_painted)
        area += qint64(rect.width()) * rect.height();
    return area;
}

bool PaintRecorder::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        m_painted += static_cast<QPaintEvent *>(event)->region();
    // Returning false lets the widget still handle its paint.
    return false;
}

QImage shownPixels(QWidget *window)
{
    // The offscreen platform hands back what the window's backing store holds.
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage freshPixels(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString firstDifference(const QImage &shown, const QImage &fresh)
{
    // Sizes are compared first, because the pixel loop assumes both images have the same bounds.
    if (shown.size() != fresh.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(fresh.width())
            .arg(fresh.height());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Scans row by row, so the first difference in reading order is reported.
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return QStringLiteral("at %1, %2: %3 shown, %4 painted afresh")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(shown.pixel(x, y)).name(), QColor(fresh.pixel(x, y)).name());
        }
    }
    return QString();
}

QStringList rowTexts(const QListView *view)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data(Qt::AccessibleTextRole).toString());
    return texts;
}

int rowNamed(const QListView *view, const QString &name)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::DisplayRole).toString() == name)
            return row;
    }
    return -1;
}

bool clickRow(QListView *view, int row)
{
    if (row < 0)
        return false;
    const QModelIndex index = view->model()->index(row, 0);
    // The rectangle stays invalid until the view has laid the row out.
    if (!QTest::qWaitFor([&] { return view->visualRect(index).isValid(); }))
        return false;
    view->scrollTo(index);
    // The rectangle is taken again after scrollTo, since scrolling moves it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

const QWidget *shownContent(const QWidget *root)
{
    const auto *view = root->findChild<AsyncValueView *>();
    // Falls back to `root` both when there is no AsyncValueView and when the view has no content
    // yet.
    return view && view->content() ? view->content() : root;
}

namespace {

// The first matching type decides the text; a widget of any other kind gives nullopt, which textOf
// and textsOf skip.
std::optional<QString> shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *chip = qobject_cast<const Chip *>(widget))
        return chip->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return std::nullopt;
}

} // namespace

bool pressAccessibly(QWidget *control)
{
    QAccessibleInterface *face = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    QAccessibleActionInterface *actions = face ? face->actionInterface() : nullptr;
    // Returns false without doing anything when the widget is null, has no action interface, or
    // offers no press action.
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

QString textOf(const QWidget *root, const QString &objectName)
{
    const QList<QWidget *> found = root->findChildren<QWidget *>(objectName);
    for (const QWidget *widget : found) {
        // Also gives "(none)" when widgets with that name exist but none is of a kind that shows
        // text.
        if (std::optional<QString> text = shownText(widget))
            return *text;
    }
    return u"(none)"_s;
}

QStringList textsOf(const QWidget *root, const QString &objectName)
{
    QStringList texts;
    const QList<QWidget *> found = root->findChildren<QWidget *>(objectName);
    for (const QWidget *widget : found) {
        if (std::optional<QString> text = shownText(widget))
            texts.append(*text);
    }
    return texts;
}

} // namespace testsupport
