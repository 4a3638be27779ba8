#pragma once

#include "views/widgets/form_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

// The password change of the signed-in user. A change that the back-end accepts is followed by the server
// sign-out and the sign-in screen, so that the user signs in again with the new password.
class ChangePasswordScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit ChangePasswordScreen(QWidget *parent = nullptr);

    // The confirmation's validator: the text to show under it when it differs from the new password as typed
    // (blanks included), nothing when they are the same.
    static std::optional<QString> validateConfirmation(const QString &text, const QString &newPassword);

    bool isBusy() const { return m_save.isBusy(); }

private:
    // Runs the three validators and shows their texts under the fields; true when all pass.
    bool validateForm();

    QCoro::Task<void> confirmLogout();
    QCoro::Task<void> changeUserPassword();

    form_page::Field m_currentPassword;
    form_page::Field m_newPassword;
    form_page::Field m_confirmation;
    form_page::SaveButton m_save;
};
