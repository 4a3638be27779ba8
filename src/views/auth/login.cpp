/*
 * Builds the sign-in form and carries a sign-in from the button press to the stored state. The
 * constructor lays out a heading, the two fields, a button that runs validateForm and then
 * loginUser unless a sign-in is already under way, and a link button; Return on the form presses
 * the same button. loginUser sends the trimmed texts to the auth service, turns an answer lacking
 * the user's or the workshop's id into a failure, and hands a good one to saveAndRedirectToHome.
 * That method writes the token, the ids and the user as JSON, then announces the sign-in in the
 * navigator that holds the screen. Both coroutines check that the screen still exists after each
 * wait before touching it.
 */
#include "views/auth/login.h"

#include "providers/provider_scope.h"
#include "providers/user_provider.h"
#include "services/base_service.h"
#include "services/user/auth_service.h"
#include "views/auth/session.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"loginScreen"_s);
    // With autoFillBackground the screen fills itself with its palette's Window colour, set to
    // white just below, instead of showing what lies behind it.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, colours::white);
    setPalette(page);

    QScrollArea *scroll = page_frame::scrollArea(u"loginScrollArea"_s, u"loginContent"_s, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *form = new QWidget();
    form->setObjectName(u"loginForm"_s);
    form_page::readableColumn(form, scroll->widget());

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

    m_username = form_page::field(form, u"Nom d'utilisateur"_s, u"username"_s);
    m_username.addTo(column);
    column->addSpacing(16);

    m_password = form_page::passwordField(form, u"Mot de passe"_s, u"password"_s,
                                          u"togglePasswordVisibilityToolButton"_s, u"Afficher le mot de passe"_s);
    m_password.addTo(column);
    column->addSpacing(24);

    m_login = form_page::SaveButton(form, u"Se connecter"_s, colours::indigo, u"loginProgressSpinner"_s,
                                    u"loginPushButton"_s, icons::icon(icons::login, colours::white));
    m_login.addTo(column);
    form_page::pressedByReturn(form, m_login.button());
    column->addSpacing(16);
    // A press, by click or by Return, while a sign-in is still running does nothing, so only one
    // request is sent at a time; the fields are checked before anything is sent.
    connect(m_login.button(), &QPushButton::clicked, this, [this] {
        if (!m_login.isBusy() && validateForm())
            loginUser();
    });

    auto *forgotPassword = new QPushButton(u"Mot de passe oublié? cliquez ici"_s, form);
    forgotPassword->setObjectName(u"forgotPasswordPushButton"_s);
    theme::setRole(forgotPassword, theme::Role::Text);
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

    // Tab moves through name, password, the eye toggle, the button and the link in that order;
    // focus given to the screen goes to the name field.
    setTabOrder(m_username.edit, m_password.edit);
    setTabOrder(m_password.edit, m_password.eye);
    setTabOrder(m_password.eye, m_login.button());
    setTabOrder(m_login.button(), forgotPassword);
    setFocusProxy(m_username.edit);
}

// Only an empty text fails: a name of blanks passes here, and loginUser then sends it trimmed.
std::optional<QString> LoginScreen::validateUsername(const QString &text)
{
    if (text.isEmpty())
        return u"Nom d'utilisateur invalide"_s;
    return std::nullopt;
}

std::optional<QString> LoginScreen::validatePassword(const QString &text)
{
    // Counts the characters as typed, blanks included: "  abc " has 6 and passes.
    if (text.size() < 6)
        return u"Au moins 6 caractères exigé"_s;
    return std::nullopt;
}

bool LoginScreen::validateForm()
{
    // Both validators run before either result is used, so both fields show their message at once
    // instead of stopping at the first.
    const std::optional<QString> usernameError = validateUsername(m_username.edit->text());
    const std::optional<QString> passwordError = validatePassword(m_password.edit->text());
    m_username.setError(usernameError);
    m_password.setError(passwordError);
    return !usernameError && !passwordError;
}

QCoro::Task<void> LoginScreen::loginUser()
{
    // The QPointer turns null if the screen is deleted while the request is awaited; it is checked
    // before any member is touched.
    QPointer<LoginScreen> self(this);
    m_login.setBusy(true);
    // Both texts are trimmed before sending, the password included.
    const QString username = m_username.edit->text().trimmed();
    const QString password = m_password.edit->text().trimmed();

    ApiResponse<User> response = co_await auth_service::login(username, password);
    if (!self)
        co_return;

    // The stored state needs the user's id and the workshop's id; the service refuses an answer without them,
    // and this screen never stores a partial state either.
    if (!response.error
        && (!response.data || !response.data->id || !response.data->atelier || !response.data->atelier->id))
        response.error = failure::generic;

    // saveAndRedirectToHome is started, not awaited: it runs up to its first wait, then the
    // welcome message shows and the button is freed while the writes go on.
    if (!response.error) {
        m_user = response.data;
        // An answer without a token stores an empty text.
        m_token = response.token.value_or(QString());
        saveAndRedirectToHome(*m_user, m_token);
        // A user without a name gets "Welcome " alone.
        constants::simpleSnackBarMethod(u"Welcome "_s + m_user->username.value_or(QString()), colours::green,
                                        colours::black);
        m_login.setBusy(false);
    } else {
        // The button is freed before the error shows, so the form can be sent again at once.
        m_login.setBusy(false);
        constants::simpleSnackBarMethod(*response.error, colours::red, colours::black);
    }
}

// The user and token are taken by value, so they stay alive through the awaits even if the screen
// and its members are gone.
QCoro::Task<void> LoginScreen::saveAndRedirectToHome(User user, QString token)
{
    QPointer<LoginScreen> self(this);
    // Each write is complete before the next; the stored state does not depend on this screen staying.
    co_await base_service::saveToken(token);
    // These dereferences rely on loginUser having refused any answer without the user's id or the
    // workshop's id.
    base_service::saveValue(base_service::userIdKey, *user.id);
    base_service::saveValue(base_service::atelierIdKey, *user.atelier->id);
    base_service::saveValue(base_service::atelierSlugKey, user.atelier->slug.value_or(QString()));
    base_service::saveValue(base_service::userKey, QString::fromStdString(user.toJson().dump()));

    // A user holder that already exists (after a sign-out in this run) shows the new user at once; one made
    // later loads with the new token by itself.
    if (UserNotifier *holder = ProviderScope::root().existing<UserNotifier>())
        holder->fetchUser();

    // Only the navigation needs the screen: if it was deleted meanwhile, the state stays written
    // and no sign-in is announced.
    if (!self)
        co_return;
    // Navigator::of may give null, which announceSignIn ignores.
    Session::announceSignIn(Navigator::of(self));
}
