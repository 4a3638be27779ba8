#include "screen_fixture.h"

#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/chip.h"
#include "views/widgets/message_area.h"
#include "views/widgets/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Runs the event loop until `done` holds or `timeout` has passed; whether it holds.
template<typename Condition>
bool waitUntil(Condition done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

ScreenScene::ScreenScene() : ScreenScene(Options()) { }

ScreenScene::ScreenScene(const Options &options)
{
    resetApplicationState();
    MessageArea::setDisplayTime(options.messageTime);
    m_backend = std::make_unique<Backend>();
    server().addAccount(options.username, options.password, options.account);
    if (options.signedIn)
        m_backend->signInAs(options.username);
    if (!options.withWindow)
        return;

    m_window = std::make_unique<QMainWindow>();
    m_window->resize(options.windowSize);
    m_navigator = new Navigator(m_window.get());
    m_window->setCentralWidget(m_navigator);
    m_home = new QLabel(u"home"_s);
    m_home->setObjectName(u"home"_s);
    m_navigator->push(m_home);
    MessageArea::setRootWindow(m_window.get());
    connect(MessageArea::root(), &MessageArea::messageShown, this, [this] {
        const SnackBarMessage *current = MessageArea::root()->current();
        m_messages.append({current->title, current->text, current->textColour, current->backgroundColour});
    });
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("the test window is never shown");
}

ScreenScene::~ScreenScene()
{
    m_window.reset();
    QTest::qWait(0);
    m_backend.reset();
}

void ScreenScene::pushPage(QWidget *page)
{
    m_navigator->push(page);
    if (!waitUntil([&] { return m_navigator->currentPage() == page && page->isVisible(); }, std::chrono::seconds(5)))
        qFatal("the pushed page is never shown");
}

bool ScreenScene::waitForMessage(const QString &text, std::chrono::milliseconds timeout)
{
    return waitUntil(
        [&] {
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

void prepareScreenTests()
{
    prepareProcess();
    icons::loadFont();
    theme::apply(*qApp);
}

QColor colourOf(const QWidget *widget)
{
    return widget ? widget->palette().color(QPalette::WindowText) : QColor();
}

namespace {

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

QString textOf(const QWidget *root, const QString &objectName)
{
    const QList<QWidget *> found = root->findChildren<QWidget *>(objectName);
    for (const QWidget *widget : found) {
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
