/*
 * Sets up the root window: themes the application, sets the title, icon and starting size, makes
 * the Navigator the central widget, and registers the window with MessageArea before pushing the
 * splash screen as the first page.
 */
#include "views/my_app.h"

#include "views/splash_screen.h"
#include "views/theme.h"
#include "views/widgets/message_area.h"
#include "views/widgets/navigator.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

MyApp::MyApp(QWidget *parent) : QMainWindow(parent), m_navigator(new Navigator(this))
{
    // qobject_cast yields null in a process without a QApplication, and the theme is then skipped.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        theme::apply(*application);
    setObjectName(u"myApp"_s);
    setWindowTitle(u"Ourlette"_s);
    setWindowIcon(QIcon(u":/assets/logos/ourlette-logo-or.png"_s));
    resize(1100, 760);
    setCentralWidget(m_navigator);
    MessageArea::setRootWindow(this);
    m_navigator->push(new SplashScreen());
}
