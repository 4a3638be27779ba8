#pragma once

// The scene every screen test starts from: the fake back-end with a signed-in account, a window holding a page
// stack with a first page, and a record of the messages the window showed.

#include "fake_backend.h"
#include "test_support.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class QListView;

class QWidget;
class MyApp;
class Navigator;

namespace testsupport {

// A message as the window showed it.
struct ShownMessage
{
    QString title;
    QString text;
    QColor textColour;
    QColor backgroundColour;
};

// Once per screen-test process: prepareProcess(), the icon font, and the application's look unless `themed` is false
// (a test that starts the whole application leaves the look to it).
void prepareScreenProcess(bool themed = true);

// The base of the screen tests whose process needs nothing more than prepareScreenProcess() once.
class ScreenTestCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreenProcess(); }
};

class ScreenScene : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QSize windowSize{480, 900};
        std::chrono::milliseconds messageTime{30};
        QString username = QStringLiteral("amina");
        QString password = QStringLiteral("secret1");
        fakebackend::AccountInfo account = fakebackend::AccountInfo::demo();
        bool signedIn = true; // a token is stored, as after a sign-in
        bool withWindow = true; // the window, its page stack and its first page "home"
    };

    // Options for a scene without the test window, where the test starts the whole application itself.
    static Options withoutWindow();
    // `options` for the tests that watch messages come and go: a window 480 by 800 whose messages stay the 4 seconds
    // the application shows them.
    static Options withLastingMessages(Options options);
    static Options withLastingMessages() { return withLastingMessages(Options()); }

    ScreenScene();
    explicit ScreenScene(const Options &options);
    ~ScreenScene() override;

    Backend &backend() { return *m_backend; }
    fakebackend::FakeBackend &server() { return m_backend->server(); }
    fakebackend::Store &store() { return m_backend->server().store(); }

    // The window (the application's once it is started), its page stack, and the first page of the test window.
    QMainWindow *window() const;
    Navigator *navigator() const;
    QWidget *home() const { return m_home; }

    // In a scene without the test window: the application's root window as a user starts it (splash screen first),
    // shown at the scene's window size; its messages are recorded.
    MyApp *startApplication();
    MyApp *application() const { return m_application.get(); }
    // Closes the application's window (before the scene's back-end goes).
    void closeApplication();

    // Shows `page` above the first one and waits until it is the current page.
    template<typename Page>
    Page *push(Page *page)
    {
        pushPage(page);
        return page;
    }

    const QList<ShownMessage> &messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    // Runs the event loop until a message with this text was shown; false after `timeout`.
    bool waitForMessage(const QString &text, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The requests the back-end received for `path` (decoded, without the query), with `method` when one is given.
    QList<fakebackend::RecordedRequest> requestsTo(const QString &path, const QByteArray &method = {}) const;
    int countRequests(const QString &path, const QByteArray &method = {}) const;
    // Runs the event loop until `count` such requests were received; false after `timeout`.
    bool waitForRequests(const QString &path, int count, const QByteArray &method = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void pushPage(QWidget *page);
    void showWindow(QMainWindow *window);

    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<MyApp> m_application;
    QSize m_windowSize;
    Navigator *m_navigator = nullptr;
    QWidget *m_home = nullptr;
    QList<ShownMessage> m_messages;
};

// The colour a label or any widget writes its text in.
QColor colourOf(const QWidget *widget);

// What `root` shows now: the content of its three-branch view (a redraw deletes the old content later), or `root`
// itself when it has none.
const QWidget *shownContent(const QWidget *root);

// The rows a list view shows, in order, as assistive technologies read them.
QStringList rowTexts(const QListView *view);
// The first row whose display text is `name`; -1 when there is none.
int rowNamed(const QListView *view, const QString &name);
// Clicks a row where the user would: the middle of the card in the viewport, once the view has laid it out; false
// for a row that is not there or never laid out.
bool clickRow(QListView *view, int row);

// The first visible widget of type T named `name` below `root`; nullptr when none is visible.
template<typename T>
T *visibleChild(const QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// Records what a widget paints: the region of each paint since the last clear().
class PaintRecorder final : public QObject
{
public:
    explicit PaintRecorder(QWidget *watched);
    QRegion painted() const { return m_painted; }
    // The number of pixels painted.
    qint64 paintedArea() const;
    void clear() { m_painted = QRegion(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRegion m_painted;
};

// What the window `window` shows on its screen (what its painting left there, moves of what was painted included),
// and what it paints when it is painted afresh as a whole.
QImage shownPixels(QWidget *window);
QImage freshPixels(QWidget *window);
// Where two pictures differ first ("" when they are the same).
QString firstDifference(const QImage &shown, const QImage &fresh);

// Presses `control` as assistive technologies do, through its accessible press action; false when it offers none.
bool pressAccessibly(QWidget *control);

// The text a label, button, chip or line edit named `objectName` below `root` shows; "(none)" when there is none.
QString textOf(const QWidget *root, const QString &objectName);
// The texts of every such widget below `root`, in creation order.
QStringList textsOf(const QWidget *root, const QString &objectName);

} // namespace testsupport
