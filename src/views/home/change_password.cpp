#include "views/home/change_password.h"

#include "services/user/user_service.h"
#include "views/auth/login.h"
#include "views/constants.h"
#include "views/home/compte.h"
#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChangePasswordScreen::ChangePasswordScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"changePasswordScreen"_s);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, colours::white);
    setPalette(page);

    auto *bar = new AppBar(u"Changer le mot de passe"_s, this);
    bar->addBackButton();

    QScrollArea *scroll = page_frame::scrollArea(u"changePasswordScrollArea"_s, u"changePasswordForm"_s, this);
    QWidget *form = scroll->widget();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addWidget(scroll, 1);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);

    m_currentPassword = makeField(u"Mot de passe actuel"_s, u"currentPassword"_s, form);
    m_newPassword = makeField(u"Nouveau mot de passe"_s, u"newPassword"_s, form);
    m_confirmation = makeField(u"Confirmer le nouveau mot de passe"_s, u"confirmation"_s, form);
    column->addWidget(m_currentPassword.edit);
    column->addWidget(m_currentPassword.error);
    column->addSpacing(15);
    column->addWidget(m_newPassword.edit);
    column->addWidget(m_newPassword.error);
    column->addSpacing(15);
    column->addWidget(m_confirmation.edit);
    column->addWidget(m_confirmation.error);
    column->addSpacing(40);

    m_save = new QPushButton(icons::icon(icons::save, colours::white), u"Enregistrer"_s, form);
    m_save->setObjectName(u"savePushButton"_s);
    m_save->setProperty("role", u"primary"_s);
    m_save->setAccessibleName(u"Enregistrer"_s);
    m_save->setIconSize(QSize(24, 24));
    m_save->setFixedHeight(50);
    m_save->setCursor(Qt::PointingHandCursor);
    // Over the shared look of primary buttons: a larger, heavier label.
    m_save->setStyleSheet(u"QPushButton { font-size: 18px; font-weight: 600; }"_s);
    m_spinner = new ProgressSpinner(colours::indigo, form);
    m_spinner->setObjectName(u"changePasswordProgressSpinner"_s);
    m_spinner->hide();
    column->addWidget(m_save);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_busy && validateForm())
            confirmLogout();
    });

    for (Field *field : {&m_currentPassword, &m_newPassword, &m_confirmation}) {
        setObscured(*field, true);
        connect(field->eye, &QToolButton::clicked, this, [this, field] { setObscured(*field, !field->obscured); });
    }
    setTabOrder(m_currentPassword.edit, m_currentPassword.eye);
    setTabOrder(m_currentPassword.eye, m_newPassword.edit);
    setTabOrder(m_newPassword.edit, m_newPassword.eye);
    setTabOrder(m_newPassword.eye, m_confirmation.edit);
    setTabOrder(m_confirmation.edit, m_confirmation.eye);
    setTabOrder(m_confirmation.eye, m_save);
    setFocusProxy(m_currentPassword.edit);
}

ChangePasswordScreen::Field ChangePasswordScreen::makeField(const QString &hint, const QString &name, QWidget *parent)
{
    Field field;
    field.edit = new QLineEdit(parent);
    field.edit->setObjectName(name + u"LineEdit"_s);
    field.edit->setProperty("role", u"filled"_s);
    field.edit->setPlaceholderText(hint);
    field.edit->setAccessibleName(hint);
    field.edit->setTextMargins(0, 0, 40, 0);

    // Three eyes on one page: each is named after its own field.
    const QString eyeName = u"Afficher : "_s + hint;
    field.eye = new QToolButton(field.edit);
    field.eye->setObjectName(name + u"VisibilityToolButton"_s);
    field.eye->setProperty("role", u"icon"_s);
    field.eye->setCheckable(true);
    field.eye->setToolTip(eyeName);
    field.eye->setAccessibleName(eyeName);
    field.eye->setIconSize(QSize(24, 24));
    field.eye->setCursor(Qt::PointingHandCursor);
    auto *inField = new QHBoxLayout(field.edit);
    inField->setContentsMargins(0, 0, 6, 0);
    inField->addStretch(1);
    inField->addWidget(field.eye, 0, Qt::AlignVCenter);

    field.error = new QLabel(parent);
    field.error->setObjectName(name + u"ErrorLabel"_s);
    field.error->setTextFormat(Qt::PlainText);
    field.error->setWordWrap(true);
    field.error->setContentsMargins(12, 4, 12, 0);
    QFont font = field.error->font();
    font.setPixelSize(12);
    field.error->setFont(font);
    QPalette palette = field.error->palette();
    palette.setColor(QPalette::WindowText, colours::error);
    field.error->setPalette(palette);
    field.error->hide();
    return field;
}

void ChangePasswordScreen::setObscured(Field &field, bool obscured)
{
    field.obscured = obscured;
    field.edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    field.eye->setChecked(!obscured);
    field.eye->setIcon(icons::icon(obscured ? icons::visibilityOff : icons::visibility, colours::onSurfaceVariant));
}

std::optional<QString> ChangePasswordScreen::validateConfirmation(const QString &text, const QString &newPassword)
{
    if (text != newPassword)
        return u"Mot de passe ne correspond pas"_s;
    return std::nullopt;
}

bool ChangePasswordScreen::validateForm()
{
    const std::optional<QString> errors[] = {
        LoginScreen::validatePassword(m_currentPassword.edit->text()),
        LoginScreen::validatePassword(m_newPassword.edit->text()),
        validateConfirmation(m_confirmation.edit->text(), m_newPassword.edit->text()),
    };
    const Field *fields[] = {&m_currentPassword, &m_newPassword, &m_confirmation};
    bool valid = true;
    for (int index = 0; index < 3; ++index) {
        const std::optional<QString> &error = errors[index];
        fields[index]->error->setText(error.value_or(QString()));
        fields[index]->error->setVisible(error.has_value());
        fields[index]->edit->setAccessibleDescription(error.value_or(QString()));
        valid = valid && !error;
    }
    return valid;
}

void ChangePasswordScreen::setBusy(bool busy)
{
    m_busy = busy;
    const bool hadFocus = m_save->hasFocus();
    m_save->setVisible(!busy);
    m_spinner->setVisible(busy);
    if (!busy && hadFocus)
        m_save->setFocus();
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
    if (!self)
        co_return;
    if (answer == ConfirmationDialog::yes && !m_busy)
        changeUserPassword();
}

QCoro::Task<void> ChangePasswordScreen::changeUserPassword()
{
    QPointer<ChangePasswordScreen> self(this);
    setBusy(true);
    const QString currentPassword = m_currentPassword.edit->text().trimmed();
    const QString newPassword = m_newPassword.edit->text().trimmed();
    const QString confirmation = m_confirmation.edit->text().trimmed();

    const ApiResponse<> response = co_await user_service::changePassword(currentPassword, newPassword, confirmation);
    if (!self)
        co_return;

    if (!response.error) {
        for (Field *field : {&m_currentPassword, &m_newPassword, &m_confirmation})
            field->edit->clear();
        constants::simpleSnackBarMethod(response.message.value_or(u"null"_s), colours::green, colours::black);
        logoutUser();
        setBusy(false);
    } else {
        setBusy(false);
        constants::simpleSnackBarMethod(*response.error, colours::red, colours::black);
    }
}

QCoro::Task<void> ChangePasswordScreen::logoutUser()
{
    co_await CompteScreen::signOutOfServer(this);
}
