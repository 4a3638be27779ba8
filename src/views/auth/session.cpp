#include "views/auth/session.h"

#include "providers/user_provider.h"

#include <QPointer>

Session &Session::instance()
{
    static Session session;
    return session;
}

void Session::announceSignIn(Navigator *navigator)
{
    if (navigator)
        Q_EMIT instance().signedIn(navigator);
}

void Session::announceSignOut(Navigator *navigator)
{
    if (navigator)
        Q_EMIT instance().signedOut(navigator);
}

QCoro::Task<void> Session::signInAgain(QWidget *page)
{
    QPointer<Navigator> navigator(Navigator::of(page));
    co_await userProvider().logoutUser();
    // The stored state is gone whether or not the page still stands: the sign-in screen follows.
    announceSignOut(navigator);
}
