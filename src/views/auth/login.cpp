#include "views/auth/login.h"

#include "providers/provider_scope.h"
#include "providers/user_provider.h"
#include "services/base_service.h"
#include "services/user/auth_service.h"
#include "views/constants.h"
#include "views/icons.h"
#include "views/master_app.h"
#include "views/theme.h"
#include "views/widgets/navigator.h"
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

namespace {

QLineEdit *filledField(const QString &hint, const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setProperty("role", u"filled"_s);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    return field;
}

QLabel *errorLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setContentsMargins(12, 4, 12, 0);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colours::error);
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"loginScreen"_s);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, colours::white);
    setPalette(page);

    QScrollArea *scroll = page_frame::scrollArea(u"loginScrollArea"_s, u"loginForm"_s, this);
    QWidget *form = scroll->widget();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 50, 24, 50);
    column->setSpacing(0);

    auto *heading = new QLabel(u"Se Connecter"_s, form);
    heading->setObjectName(u"headingLabel"_s);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(24);
    headingFont.setWeight(QFont::Bold);
    heading->setFont(headingFont);
    QPalette headingPalette = heading->palette();
    headingPalette.setColor(QPalette::WindowText, colours::indigo);
    heading->setPalette(headingPalette);
    column->addWidget(heading);
    column->addSpacing(32);

    m_usernameController = filledField(u"Nom d'utilisateur"_s, u"usernameLineEdit"_s, form);
    m_usernameError = errorLabel(u"usernameErrorLabel"_s, form);
    column->addWidget(m_usernameController);
    column->addWidget(m_usernameError);
    column->addSpacing(16);

    m_passwordController = filledField(u"Mot de passe"_s, u"passwordLineEdit"_s, form);
    m_eye = new QToolButton(m_passwordController);
    m_eye->setObjectName(u"togglePasswordVisibilityToolButton"_s);
    m_eye->setProperty("role", u"icon"_s);
    m_eye->setCheckable(true);
    m_eye->setToolTip(u"Afficher le mot de passe"_s);
    m_eye->setAccessibleName(u"Afficher le mot de passe"_s);
    m_eye->setIconSize(QSize(24, 24));
    m_eye->setCursor(Qt::PointingHandCursor);
    auto *inField = new QHBoxLayout(m_passwordController);
    inField->setContentsMargins(0, 0, 6, 0);
    inField->addStretch(1);
    inField->addWidget(m_eye, 0, Qt::AlignVCenter);
    m_passwordController->setTextMargins(0, 0, 40, 0);
    m_passwordError = errorLabel(u"passwordErrorLabel"_s, form);
    column->addWidget(m_passwordController);
    column->addWidget(m_passwordError);
    column->addSpacing(24);
    setObscured(true);
    connect(m_eye, &QToolButton::clicked, this, [this] { setObscured(!m_obscureText); });

    m_login = new QPushButton(icons::icon(icons::login, colours::white), u"Se connecter"_s, form);
    m_login->setObjectName(u"loginPushButton"_s);
    m_login->setProperty("role", u"primary"_s);
    m_login->setAccessibleName(u"Se connecter"_s);
    m_login->setIconSize(QSize(24, 24));
    m_login->setFixedHeight(50);
    m_login->setCursor(Qt::PointingHandCursor);
    m_spinner = new ProgressSpinner(colours::indigo, form);
    m_spinner->setObjectName(u"loginProgressSpinner"_s);
    m_spinner->hide();
    column->addWidget(m_login);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    connect(m_login, &QPushButton::clicked, this, [this] {
        if (!m_busy && validateForm())
            loginUser();
    });

    auto *forgotPassword = new QPushButton(u"Mot de passe oublié? cliquez ici"_s, form);
    forgotPassword->setObjectName(u"forgotPasswordPushButton"_s);
    forgotPassword->setProperty("role", u"text"_s);
    forgotPassword->setAccessibleName(u"Mot de passe oublié? cliquez ici"_s);
    forgotPassword->setCursor(Qt::PointingHandCursor);
    QFont forgotFont = forgotPassword->font();
    forgotFont.setPixelSize(16);
    forgotPassword->setFont(forgotFont);
    QPalette forgotPalette = forgotPassword->palette();
    forgotPalette.setColor(QPalette::ButtonText, colours::amber);
    forgotPassword->setPalette(forgotPalette);
    column->addWidget(forgotPassword);
    column->addStretch(1);

    setTabOrder(m_usernameController, m_passwordController);
    setTabOrder(m_passwordController, m_eye);
    setTabOrder(m_eye, m_login);
    setTabOrder(m_login, forgotPassword);
    setFocusProxy(m_usernameController);
}

std::optional<QString> LoginScreen::validateUsername(const QString &text)
{
    if (text.isEmpty())
        return u"Nom d'utilisateur invalide"_s;
    return std::nullopt;
}

std::optional<QString> LoginScreen::validatePassword(const QString &text)
{
    if (text.size() < 6)
        return u"Au moins 6 caractères exigé"_s;
    return std::nullopt;
}

void LoginScreen::showFieldError(QLineEdit *field, QLabel *label, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
    field->setAccessibleDescription(error.value_or(QString()));
}

bool LoginScreen::validateForm()
{
    const std::optional<QString> usernameError = validateUsername(m_usernameController->text());
    const std::optional<QString> passwordError = validatePassword(m_passwordController->text());
    showFieldError(m_usernameController, m_usernameError, usernameError);
    showFieldError(m_passwordController, m_passwordError, passwordError);
    return !usernameError && !passwordError;
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    const bool hadFocus = m_login->hasFocus();
    m_login->setVisible(!busy);
    m_spinner->setVisible(busy);
    if (!busy && hadFocus)
        m_login->setFocus();
}

void LoginScreen::setObscured(bool obscured)
{
    m_obscureText = obscured;
    m_passwordController->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setChecked(!obscured);
    m_eye->setIcon(icons::icon(obscured ? icons::visibilityOff : icons::visibility, colours::onSurfaceVariant));
}

QCoro::Task<void> LoginScreen::loginUser()
{
    QPointer<LoginScreen> self(this);
    setBusy(true);
    const QString username = m_usernameController->text().trimmed();
    const QString password = m_passwordController->text().trimmed();

    ApiResponse<User> response = co_await auth_service::login(username, password);
    if (!self)
        co_return;

    // The stored state needs the user's id and the workshop's id; the service refuses an answer without them,
    // and this screen never stores a partial state either.
    if (!response.error
        && (!response.data || !response.data->id || !response.data->atelier || !response.data->atelier->id))
        response.error = failure::generic;

    if (!response.error) {
        m_user = response.data;
        m_token = response.token.value_or(QString());
        saveAndRedirectToHome(*m_user, m_token);
        constants::simpleSnackBarMethod(u"Welcome "_s + m_user->username.value_or(QString()), colours::green,
                                        colours::black);
        setBusy(false);
    } else {
        setBusy(false);
        constants::simpleSnackBarMethod(*response.error, colours::red, colours::black);
    }
}

QCoro::Task<void> LoginScreen::saveAndRedirectToHome(User user, QString token)
{
    QPointer<LoginScreen> self(this);
    // Each write is complete before the next; the stored state does not depend on this screen staying.
    co_await base_service::saveToken(token);
    base_service::saveValue(base_service::userIdKey, *user.id);
    base_service::saveValue(base_service::atelierIdKey, *user.atelier->id);
    base_service::saveValue(base_service::atelierSlugKey, user.atelier->slug.value_or(QString()));
    base_service::saveValue(base_service::userKey, QString::fromStdString(user.toJson().dump()));

    // A user holder that already exists (after a sign-out in this run) shows the new user at once; one made
    // later loads with the new token by itself.
    if (UserNotifier *holder = ProviderScope::root().existing<UserNotifier>())
        holder->fetchUser();

    if (!self)
        co_return;
    if (Navigator *navigator = Navigator::of(self))
        navigator->replaceStack(new MasterAppScreen());
}
