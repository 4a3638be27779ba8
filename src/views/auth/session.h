#pragma once

#include "views/widgets/navigator.h"

#include <QCoroTask>
#include <QObject>

class QWidget;

// The turns of the sign-in that replace the whole page stack: a sign-in that succeeded, and its end (a sign-out, or
// a sign-in found gone). The screens announce them here; the shell, which alone knows the pages that follow, answers
// each in the navigator that held the screen.
class Session final : public QObject
{
    Q_OBJECT
public:
    static Session &instance();

    // Announces the turn in `navigator`; nothing follows for a null one.
    static void announceSignIn(Navigator *navigator);
    static void announceSignOut(Navigator *navigator);

    // The re-sign-in offers of the screens: forgets the stored sign-in (nothing is sent), then ends the session in
    // the navigator that holds `page`, whatever became of `page` meanwhile.
    static QCoro::Task<void> signInAgain(QWidget *page);

Q_SIGNALS:
    void signedIn(Navigator *navigator);
    void signedOut(Navigator *navigator);
};
