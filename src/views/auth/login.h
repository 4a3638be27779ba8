#pragma once

#include "models/user.h"
#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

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

    bool isBusy() const { return m_login.isBusy(); }

private:
    // Runs both validators and shows their texts under the fields; true when both pass.
    bool validateForm();

    QCoro::Task<void> loginUser();
    QCoro::Task<void> saveAndRedirectToHome(User user, QString token);

    form_page::Field m_username;
    form_page::Field m_password;
    form_page::SaveButton m_login;
    std::optional<User> m_user;
    QString m_token;
};
