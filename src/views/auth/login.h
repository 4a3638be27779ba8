#pragma once

#include "models/user.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ProgressSpinner;

// The sign-in screen: user name and password, checked when the button is pressed; on success the signed-in
// state is stored and the frame replaces the whole stack.
class LoginScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);

    // The validators of the two fields: the text to show under the field, or nothing when the text passes.
    // They see the text as typed, blanks included.
    static std::optional<QString> validateUsername(const QString &text);
    static std::optional<QString> validatePassword(const QString &text);

    bool isBusy() const { return m_busy; }

private:
    // Runs both validators and shows their texts under the fields; true when both pass.
    bool validateForm();
    void setBusy(bool busy);
    void setObscured(bool obscured);
    static void showFieldError(QLineEdit *field, QLabel *label, const std::optional<QString> &error);

    QCoro::Task<void> loginUser();
    QCoro::Task<void> saveAndRedirectToHome(User user, QString token);

    QLineEdit *m_usernameController;
    QLineEdit *m_passwordController;
    QLabel *m_usernameError;
    QLabel *m_passwordError;
    QToolButton *m_eye;
    QPushButton *m_login;
    ProgressSpinner *m_spinner;
    bool m_obscureText = true;
    bool m_busy = false;
    std::optional<User> m_user;
    QString m_token;
};
