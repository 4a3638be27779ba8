/*
 * Shows the signed-in user's account, built anew from the user provider's state each time it
 * changes. That state yields a spinner, an error, a way back to sign-in (for authorisation errors
 * or no user), or the account list. The account list shows the user's and the workshop's details,
 * can be pulled to reload, and has three actions: the password change pushes ChangePasswordScreen,
 * sign-out asks and then calls signOutOfServer, and deletion only shows a notice. signOutOfServer
 * is static and needs only a navigator, so ChangePasswordScreen uses it after its own page may be
 * gone.
 */
#include "views/home/compte.h"

#include "models/user.h"
#include "providers/user_provider.h"
#include "services/user/auth_service.h"
#include "views/auth/session.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/home/change_password.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/refresh_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor redAccent = QColor::fromRgba(0xFFFF5252);

// Sets one role of the widget's palette to the colour.
void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so that server values are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// One line of the account list: the label at the left, the value at the right.
QWidget *infoRow(const QString &label, const QString &value, QFont::Weight weight, const QString &valueName,
                 QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *caption = plainLabel(label, row);
    // Top-aligned, so that the caption stays on the first line when the value wraps.
    line->addWidget(caption, 0, Qt::AlignTop);
    auto *shown = plainLabel(value, row);
    shown->setObjectName(valueName);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = shown->font();
    font.setWeight(weight);
    shown->setFont(font);
    caption->setBuddy(shown);
    // Stretch 1: the value takes the width the caption leaves.
    line->addWidget(shown, 1);
    return row;
}

QLabel *centredSectionTitle(const QString &title, QWidget *parent)
{
    QLabel *label = constants::buildSectionTitle(title, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A row of the action list: a coloured icon, the title (16, medium) and a grey chevron at the right.
QPushButton *actionRow(char16_t icon, const QColor &iconColour, const QString &title, const QString &name,
                       QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(56);
    button->setStyleSheet(theme::sheet(uR"(
QPushButton { background: transparent; border: none; border-radius: 0px; padding: 0px; }
QPushButton:hover { background: rgba(0, 0, 0, 0.05); }
QPushButton:pressed { background: rgba(0, 0, 0, 0.10); }
QPushButton:focus { background: rgba(0, 0, 0, 0.08); }
QLabel { background: transparent; color: @onSurface; }
)"_s));

    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(16, 8, 24, 8);
    line->setSpacing(16);
    auto *leading = new QLabel(button);
    leading->setPixmap(icons::icon(icon, iconColour).pixmap(24, 24));
    auto *caption = plainLabel(title, button);
    QFont font = caption->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    caption->setFont(font);
    auto *chevron = new QLabel(button);
    chevron->setPixmap(icons::icon(icons::chevronRight, colours::grey).pixmap(24, 24));
    // Clicks on the icon, text or chevron reach the button.
    for (QLabel *part : {leading, caption, chevron})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(leading);
    line->addWidget(caption, 1);
    line->addWidget(chevron);
    return button;
}

QPushButton *reconnectButton(QWidget *parent)
{
    return page_frame::textButton(icons::logout, u"Reconnectez-vous"_s, colours::indigo, u"reconnectPushButton"_s,
                                  parent, 20);
}

// A scroll area as tall as its content when there is room for it, shorter (and scrolling) when there is not.
class FittingScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        const QMargins frame = contentsMargins();
        // E.g. content 400 high with no margins asks 400; the layout shrinks the area and it
        // scrolls when there is less room.
        return {QScrollArea::sizeHint().width(), content.height() + frame.top() + frame.bottom()};
    }
};

} // namespace

const QString CompteScreen::deletionNotice
    = u"La suppression de votre compte doit être demandée à l'administrateur de votre atelier."_s;

CompteScreen::CompteScreen(QWidget *parent)
    : QWidget(parent), m_holder(&userProvider()), m_body(new AsyncValueView(AsyncValueView::Style::orange(), this))
{
    setObjectName(u"compteScreen"_s);
    setAutoFillBackground(true);
    setTextColour(this, QPalette::Window, colours::white);

    auto *bar = new AppBar(u"Mon Compte"_s, this);
    // The balancing spacer below assumes the back arrow is 40 wide.
    bar->addBackButton();
    bar->titleLabel()->setAlignment(Qt::AlignCenter);
    // As wide as the back arrow, so that the title sits in the middle of the bar.
    auto *balance = new QWidget(bar);
    balance->setFixedWidth(40);
    bar->addActionWidget(balance);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_body, 1);

    // Each change of the user's state rebuilds the body.
    connect(m_holder, &Notifier::changed, this, &CompteScreen::render);
    render();
}

void CompteScreen::render()
{
    if (!m_holder) {
        m_body->showData(buildNoUser());
        return;
    }
    const UserState &state = m_holder->state();
    if (state.isLoading()) {
        m_body->showLoading();
    } else if (state.hasError()) {
        // An authorisation error offers the way back to sign-in; other errors show only their
        // text.
        if (state.errorText() == failure::authorisation)
            m_body->showData(buildAuthorisationError(state.errorText()));
        else
            m_body->showError(state.errorText());
    } else if (const std::optional<User> &user = *state.value()) {
        m_body->showData(buildAccount(*user));
    } else {
        m_body->showData(buildNoUser());
    }
}

QWidget *CompteScreen::buildAuthorisationError(const QString &text)
{
    // The error branch, with the way back to the sign-in screen under the text.
    return buildReconnectView(u"authorisationError"_s, u"Erreur: "_s + text, true);
}

QWidget *CompteScreen::buildNoUser()
{
    return buildReconnectView(u"noAccount"_s, u"Aucun compte trouvé"_s, false);
}

QWidget *CompteScreen::buildReconnectView(const QString &name, const QString &text, bool wrapped)
{
    auto *page = new QWidget(m_body);
    page->setObjectName(name + u"View"_s);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    auto *label = plainLabel(text, page);
    label->setObjectName(name + u"Label"_s);
    label->setAlignment(Qt::AlignCenter);
    // The error text wraps; the no-user text is short and stays on one line.
    label->setWordWrap(wrapped);
    column->addWidget(label);
    QPushButton *button = reconnectButton(page);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Disabled on the first click, so a second click does not start another sign-in.
    connect(button, &QPushButton::clicked, this, [this, button] {
        button->setEnabled(false);
        reconnect();
    });
    return page;
}

QWidget *CompteScreen::buildAccount(const User &user)
{
    auto *page = new QWidget(m_body);
    page->setObjectName(u"accountView"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(0);

    auto *scroll = new FittingScrollArea(page);
    scroll->setObjectName(u"accountScrollArea"_s);
    theme::setRole(scroll, theme::Role::Page);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the area's width, so long values wrap instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *list = new QWidget(scroll);
    list->setObjectName(u"accountList"_s);
    scroll->setWidget(list);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(15, 0, 15, 0);
    rows->setSpacing(10);

    // Absent values read "null" for some rows and "N/A" for others.
    const auto orNull = [](const OptionalText &text) { return text.value_or(u"null"_s); };
    const auto orNone = [](const OptionalText &text) { return text.value_or(u"N/A"_s); };
    // A user without a workshop shows the workshop's rows with their texts for an absent value.
    const Atelier atelier = user.atelier.value_or(Atelier{});

    rows->addWidget(centredSectionTitle(u"Mes Informations"_s, list));
    rows->addWidget(infoRow(u"Nom : "_s, orNull(user.name), QFont::DemiBold, u"nameValueLabel"_s, list));
    rows->addWidget(infoRow(u"Téléphone : "_s, orNone(user.phone), QFont::DemiBold, u"phoneValueLabel"_s, list));
    rows->addWidget(
        infoRow(u"Nom Utilisateur : "_s, orNull(user.username), QFont::DemiBold, u"usernameValueLabel"_s, list));
    rows->addWidget(infoRow(u"Rôle : "_s, orNull(user.role), QFont::DemiBold, u"roleValueLabel"_s, list));
    rows->addWidget(infoRow(u"Service : "_s, orNull(user.service), QFont::DemiBold, u"serviceValueLabel"_s, list));
    rows->addSpacing(20);
    rows->addWidget(centredSectionTitle(u"Informations sur votre atelier"_s, list));
    rows->addWidget(infoRow(u"Nom : "_s, orNull(atelier.name), QFont::DemiBold, u"atelierNameValueLabel"_s, list));
    rows->addWidget(infoRow(u"email : "_s, orNone(atelier.email), QFont::Medium, u"atelierEmailValueLabel"_s, list));
    rows->addWidget(
        infoRow(u"Téléphone : "_s, orNone(atelier.phone), QFont::Medium, u"atelierPhoneValueLabel"_s, list));
    rows->addWidget(
        infoRow(u"Adresse : "_s, orNone(atelier.address), QFont::Medium, u"atelierAddressValueLabel"_s, list));

    // Pulling the rows down reloads the user.
    auto *pull = new RefreshArea(scroll, colours::orange, page);
    // refresh only starts the reload and returns at once; the new state comes back through changed
    // and render.
    pull->setHandler([this] { return refresh(); });

    // The two parts spread evenly over the height.
    column->addStretch(1);
    column->addWidget(pull);
    column->addStretch(1);
    column->addWidget(buildActions(page));
    column->addStretch(1);
    return page;
}

QWidget *CompteScreen::buildActions(QWidget *parent)
{
    auto *actions = new QWidget(parent);
    actions->setObjectName(u"accountActions"_s);
    auto *column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPushButton *changePassword
        = actionRow(icons::key, colours::amber, u"Changer le mot de passe"_s, u"changePasswordPushButton"_s, actions);
    QPushButton *logout
        = actionRow(icons::exitToApp, colours::blue, u"Se Deconneter"_s, u"logoutPushButton"_s, actions);
    QPushButton *deletion
        = actionRow(icons::deleteForever, redAccent, u"Supprimer mon compte"_s, u"deleteAccountPushButton"_s, actions);
    column->addWidget(changePassword);
    column->addWidget(logout);
    column->addWidget(deletion);

    connect(changePassword, &QPushButton::clicked, this, [this] {
        // Nothing happens when the page is in no navigator.
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new ChangePasswordScreen());
    });
    connect(logout, &QPushButton::clicked, this, [this] { confirmLogout(); });
    connect(deletion, &QPushButton::clicked, this, [this] { deleteAccount(); });
    return actions;
}

QCoro::Task<void> CompteScreen::refresh()
{
    // The holder may be gone; then there is nothing to reload.
    if (m_holder)
        m_holder->fetchUser();
    co_return;
}

QCoro::Task<void> CompteScreen::confirmLogout()
{
    // No dialog while a sign-out is under way; the flag is checked again after the dialog.
    if (m_signingOut)
        co_return;
    QPointer<CompteScreen> self(this);
    const std::optional<QString> answer
        = co_await ConfirmationDialog::ask(this,
                                           {.title = u"Se déconnecter"_s,
                                            .question = u"Voulez-vous vraiment vous déconnecter de votre compte ??"_s,
                                            .noColour = colours::darkGrey,
                                            .yesColour = colours::indigo});
    if (!self)
        co_return;
    if (answer == ConfirmationDialog::yes && !m_signingOut)
        logoutUser();
}

QCoro::Task<void> CompteScreen::logoutUser()
{
    QPointer<CompteScreen> self(this);
    // One sign-out at a time: a second one would only be refused with the token the first one ended.
    m_signingOut = true;
    co_await signOutOfServer(this);
    // The page may be gone once the back-end answers.
    if (self)
        m_signingOut = false;
}

QCoro::Task<bool> CompteScreen::signOutOfServer(QWidget *page)
{
    // The navigator is resolved now, before anything is awaited.
    return signOutOfServer(QPointer<Navigator>(Navigator::of(page)));
}

QCoro::Task<bool> CompteScreen::signOutOfServer(QPointer<Navigator> navigator)
{
    // The page may be closed while the back-end answers; the sign-in it ended is over all the same, so what
    // follows needs only the navigator.
    Outcome outcome(nullptr, {.successText = colours::black, .successBackground = colours::green});
    const ApiResponse<> response = co_await auth_service::logoutUser();
    // A refused sign-out changes nothing locally and reports false.
    if (!co_await outcome.land(response))
        co_return false;
    // The local user is dropped and the sign-out announced only after the back-end accepted it.
    userProvider().logoutUser();
    Session::announceSignOut(navigator);
    co_return true;
}

QCoro::Task<void> CompteScreen::reconnect()
{
    return Session::signInAgain(this);
}

QCoro::Task<void> CompteScreen::deleteAccount()
{
    QPointer<CompteScreen> self(this);
    const std::optional<QString> answer = co_await ConfirmationDialog::ask(
        this,
        {.title = u"Supprimer le compte"_s,
         .question = u"Êtes-vous sûr de vouloir supprimer votre compte ? Cette action est irréversible."_s,
         .noColour = colours::amber,
         .yesColour = colours::darkGrey,
         .noLabel = u"Annuler"_s,
         .yesLabel = u"Supprimer"_s});
    // The page may have closed while the dialog was open.
    if (!self)
        co_return;
    // Nothing is sent: the workshop's administrator deletes accounts.
    if (answer == ConfirmationDialog::yes)
        constants::simpleSnackBarMethod(deletionNotice, colours::black, colours::lightGrey);
}
