#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QStackedLayout;

// The account page: the signed-in user and the workshop, as the user holder holds them, with the password change,
// the server sign-out and the account-deletion request.
class CompteScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CompteScreen(QWidget *parent = nullptr);

private:
    void render();
    void refresh();
    void confirmLogout();
    QCoro::Task<void> confirmLogoutTask();
    QCoro::Task<void> logoutUser();
    QCoro::Task<void> reconnect();
    void deleteAccount();

    QStackedLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
};
