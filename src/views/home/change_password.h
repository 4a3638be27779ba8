#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ProgressSpinner;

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

    bool isBusy() const { return m_busy; }

private:
    struct Field
    {
        QLineEdit *edit;
        QLabel *error;
        QToolButton *eye;
        bool obscured = true;
    };

    Field makeField(const QString &hint, const QString &name, QWidget *parent);
    void setObscured(Field &field, bool obscured);
    // Runs the three validators and shows their texts under the fields; true when all pass.
    bool validateForm();
    void setBusy(bool busy);

    QCoro::Task<void> confirmLogout();
    QCoro::Task<void> changeUserPassword();
    QCoro::Task<void> logoutUser();

    Field m_currentPassword;
    Field m_newPassword;
    Field m_confirmation;
    QPushButton *m_save;
    ProgressSpinner *m_spinner;
    bool m_busy = false;
};
