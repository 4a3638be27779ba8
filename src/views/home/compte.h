#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class AsyncValueView;
class Navigator;
class UserNotifier;
struct User;

// The account page: the signed-in user and the workshop, as the user holder holds them, with the password change,
// the server sign-out and the account-deletion request.
class CompteScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CompteScreen(QWidget *parent = nullptr);

    // The text of the account-deletion notice.
    static const QString deletionNotice;

    // The server sign-out shared with the password-change page: asks the back-end to end the sign-in; only when it
    // confirms, shows its message (black on green), starts clearing the stored state and ends the session in the
    // navigator that holds `page`, at once (the shell shows a fresh sign-in screen there). On failure it shows the
    // error (red on black) and changes nothing else. True when the back-end confirmed.
    static QCoro::Task<bool> signOutOfServer(QWidget *page);
    // The same for a page that may be gone already: only its navigator is needed.
    static QCoro::Task<bool> signOutOfServer(QPointer<Navigator> navigator);

private:
    // Rebuilds the body from the user holder's state.
    void render();
    QWidget *buildAuthorisationError(const QString &text);
    QWidget *buildNoUser();
    // A page of `text` centred over the way back to the sign-in screen; named `<name>View` and `<name>Label`.
    QWidget *buildReconnectView(const QString &name, const QString &text, bool wrapped);
    QWidget *buildAccount(const User &user);
    QWidget *buildActions(QWidget *parent);
    // Starts reloading the user and is done at once: the holder keeps the user shown until the answer.
    QCoro::Task<void> refresh();

    QCoro::Task<void> confirmLogout();
    QCoro::Task<void> logoutUser();
    QCoro::Task<void> reconnect();
    QCoro::Task<void> deleteAccount();

    QPointer<UserNotifier> m_holder;
    AsyncValueView *m_body;
    bool m_signingOut = false;
};
