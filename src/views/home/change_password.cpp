/*
 * Builds the password-change form (current, new and confirmed password) and checks it when Save is
 * pressed. If the form is valid, asks the user to accept being signed out, then sends the change.
 * A change the back-end accepts is followed by CompteScreen::signOutOfServer through the navigator
 * taken before the request. The save button's busy state keeps a second change from starting
 * before the dialog and again after it.
 */
#include "views/home/change_password.h"

#include "services/user/user_service.h"
#include "views/auth/login.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/home/compte.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChangePasswordScreen::ChangePasswordScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"changePasswordScreen"_s);
    const form_page::Page page
        = form_page::build(this, u"Changer le mot de passe"_s, u"changePassword"_s, QMargins(20, 20, 20, 20));
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;

    // Three eyes on one page: each is named after its own field.
    const auto passwordField = [form](const QString &hint, const QString &name) {
        // E.g. the current-password field's eye is named "currentPasswordVisibilityToolButton" and
        // is described as "Afficher : Mot de passe actuel".
        return form_page::passwordField(form, hint, name, name + u"VisibilityToolButton"_s, u"Afficher : "_s + hint);
    };
    m_currentPassword = passwordField(u"Mot de passe actuel"_s, u"currentPassword"_s);
    m_newPassword = passwordField(u"Nouveau mot de passe"_s, u"newPassword"_s);
    m_confirmation = passwordField(u"Confirmer le nouveau mot de passe"_s, u"confirmation"_s);
    m_currentPassword.addTo(column);
    column->addSpacing(15);
    m_newPassword.addTo(column);
    column->addSpacing(15);
    m_confirmation.addTo(column);
    column->addSpacing(40);

    m_save = form_page::SaveButton(form, u"Enregistrer"_s, colours::indigo, u"changePasswordProgressSpinner"_s,
                                   u"savePushButton"_s, icons::icon(icons::save, colours::white));
    // Over the shared look of primary buttons: a larger, heavier label.
    theme::setOwnStyleSheet(m_save.button(), u"QPushButton { font-size: 18px; font-weight: 600; }"_s);
    m_save.addTo(column);
    // Return in the form presses Save.
    form_page::pressedByReturn(form, m_save.button());
    column->addStretch(1);
    connect(m_save.button(), &QPushButton::clicked, this, [this] {
        // A click while a change runs starts nothing.
        if (!m_save.isBusy() && validateForm())
            confirmLogout();
    });

    // Explicit order: each field, then its eye, then the next field, ending on Save.
    setTabOrder(m_currentPassword.edit, m_currentPassword.eye);
    setTabOrder(m_currentPassword.eye, m_newPassword.edit);
    setTabOrder(m_newPassword.edit, m_newPassword.eye);
    setTabOrder(m_newPassword.eye, m_confirmation.edit);
    setTabOrder(m_confirmation.edit, m_confirmation.eye);
    setTabOrder(m_confirmation.eye, m_save.button());
}

std::optional<QString> ChangePasswordScreen::validateConfirmation(const QString &text, const QString &newPassword)
{
    // Compared exactly: "abc " and "abc" differ here, though changeUserPassword trims both before
    // sending.
    if (text != newPassword)
        return u"Mot de passe ne correspond pas"_s;
    return std::nullopt;
}

bool ChangePasswordScreen::validateForm()
{
    // All three are run, so every field shows or clears its text at once, not only the first that
    // fails.
    const std::optional<QString> errors[] = {
        LoginScreen::validatePassword(m_currentPassword.edit->text()),
        LoginScreen::validatePassword(m_newPassword.edit->text()),
        validateConfirmation(m_confirmation.edit->text(), m_newPassword.edit->text()),
    };
    const form_page::Field *fields[] = {&m_currentPassword, &m_newPassword, &m_confirmation};
    bool valid = true;
    for (int index = 0; index < 3; ++index) {
        fields[index]->setError(errors[index]);
        valid = valid && !errors[index];
    }
    return valid;
}

QCoro::Task<void> ChangePasswordScreen::confirmLogout()
{
    QPointer<ChangePasswordScreen> self(this);
    const std::optional<QString> answer = co_await ConfirmationDialog::ask(
        this,
        {.title = u"Déconnexion"_s,
         .question = u"Cette opération va vous deconnecter de votre compte et vous serez demandé de vous "
                     u"connecter avec votre nouveau mot de passe. \nVoulez-vous vraiment continer ??"_s,
         .noColour = colours::darkGrey,
         .yesColour = colours::orange});
    // The page may have closed while the dialog was open.
    if (!self)
        co_return;
    // Busy is checked again, because a change may have started while the dialog was open.
    if (answer == ConfirmationDialog::yes && !m_save.isBusy())
        changeUserPassword();
}

QCoro::Task<void> ChangePasswordScreen::changeUserPassword()
{
    // The callbacks clear the busy state and empty the three fields.
    Outcome outcome(this,
                    {.settle = [this] { m_save.setBusy(false); },
                     .done =
                         [this] {
                             for (form_page::Field *field : {&m_currentPassword, &m_newPassword, &m_confirmation})
                                 field->edit->clear();
                         }});
    // The change stands once the back-end accepts it, even when the user has left the page meanwhile: the message
    // and the sign-out then need only the navigator.
    QPointer<Navigator> navigator(Navigator::of(this));
    m_save.setBusy(true);
    // Sent trimmed, unlike the comparison made by validateConfirmation.
    const QString currentPassword = m_currentPassword.edit->text().trimmed();
    const QString newPassword = m_newPassword.edit->text().trimmed();
    const QString confirmation = m_confirmation.edit->text().trimmed();

    const ApiResponse<> response = co_await user_service::changePassword(currentPassword, newPassword, confirmation);
    const bool changed = co_await outcome.land(response);
    // The sign-out follows only when land reports the change accepted.
    if (changed)
        CompteScreen::signOutOfServer(navigator);
}
