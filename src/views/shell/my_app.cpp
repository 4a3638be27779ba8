#include "views/shell/my_app.h"

#include "platform/keychain_secret_store.h"
#include "providers/provider_scope.h"
#include "services/base_service.h"
#include "views/auth/login.h"
#include "views/auth/session.h"
#include "views/base/localisation.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/shell/master_app.h"
#include "views/shell/splash_screen.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

void MyApp::prepareApplication(QApplication &application)
{
    QCoreApplication::setOrganizationName(u"Ourlette"_s);
    QCoreApplication::setApplicationName(u"Ourlette"_s);
    localisation::install(application);
    base_service::setSecretStore(std::make_unique<KeychainSecretStore>());
    ProviderScope::root();
}

void MyApp::followSessions()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    Session &session = Session::instance();
    connect(&session, &Session::signedIn, &session,
            [](Navigator *navigator) { navigator->replaceStack(new MasterAppScreen()); });
    connect(&session, &Session::signedOut, &session,
            [](Navigator *navigator) { navigator->replaceStack(new LoginScreen()); });
}

MyApp::MyApp(QWidget *parent) : QMainWindow(parent), m_navigator(new Navigator(this))
{
    followSessions();
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        theme::apply(*application);
    setObjectName(u"myApp"_s);
    setWindowTitle(u"Ourlette"_s);
    resize(1100, 760);
    setCentralWidget(m_navigator);
    MessageArea::setRootWindow(this);
    m_navigator->push(new SplashScreen());
}

bool MyApp::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The icon of the title bar and the task bar, which nothing in the first frame needs, is decoded once the window
    // is shown: an update request handled before the window is exposed paints nothing, and an icon decoded then
    // (its picture formats' plugins loaded first) would hold the first frame back.
    if (event->type() == QEvent::UpdateRequest && !m_iconQueued && windowHandle() && windowHandle()->isExposed()) {
        m_iconQueued = true;
        QTimer::singleShot(0, this, [this] {
            QIcon icon;
            icon.addFile(u":/assets/logos/ourlette-icon-32.png"_s, QSize(32, 32));
            icon.addFile(u":/assets/logos/ourlette-icon-64.png"_s, QSize(64, 64));
            setWindowIcon(icon);
        });
    }
    return handled;
}
