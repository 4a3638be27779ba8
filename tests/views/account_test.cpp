// The account page, its two ways out (server sign-out, re-sign-in), the deletion notice and the password change,
// driven through their widgets against the fake back-end.

#include "screen_fixture.h"
#include "typing.h"

#include "fake_backend.h"
#include "providers/user_provider.h"
#include "services/base_service.h"
#include "views/auth/login.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/home/change_password.h"
#include "views/home/compte.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/refresh_area.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::ScriptedReply;

namespace {

using testsupport::textOf;

} // namespace

// Each test slot runs between a fresh init and a cleanup, so no scene, stored preference or open
// dialog carries from one test to the next. Helpers that use QVERIFY return only from themselves
// on failure, so callers check QTest::currentTestFailed before going on.
class AccountTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function. It builds a new scene and seeds the stored
    // values that the sign-out checks later expect to disappear.
    void init()
    {
        testsupport::ScreenScene::Options options = testsupport::ScreenScene::withLastingMessages();
        // The password rows and the change tests type ancien1 as the current password, which
        // matches this value.
        options.password = u"ancien1"_s;
        // With no phone on the account, the page's phone row has a null to show. The rows below
        // expect N/A for it.
        options.account.phone = std::nullopt;
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
        // Atelier 1 in the back-end's store gets a null email, so the atelier email row also has a
        // null to render.
        m_scene->store().ensureAtelier(1)["email"] = nullptr;
        // The token is read once here. Later tests compare Authorization headers and the surviving
        // token against this copy.
        m_token = testsupport::await(base_service::getToken());
        // These saved values make the stored preferences non-empty. That gives expectSignedOut's
        // "all keys gone" check, and the failure tests' "keys unchanged" check, something real to
        // compare.
        base_service::saveValue(base_service::userIdKey, 1);
        base_service::saveValue(base_service::atelierSlugKey, u"atelier-couture-elegance"_s);
    }

    // A dialog left open by a failed or unfinished test is answered with its no button first.
    // Otherwise ConfirmationDialog::current() could still return it after the scene is destroyed.
    void cleanup()
    {
        if (ConfirmationDialog *dialog = ConfirmationDialog::current())
            dialog->noButton()->click();
        m_scene.reset();
    }

    // The stored user shows at once, and the server's answer replaces it when it arrives. Both the
    // null handling and the label texts are checked on each.
    void showsTheStoredCopyThenTheServersUser()
    {
        // The stored copy carries no service; the server's answer comes later.
        base_service::saveValue(base_service::userKey,
                                uR"({"id":1,"username":"amina","email":null,"phone":null,"name":"Amina Copie",)"
                                uR"("role":"admin","fcmtoken":null,"atelier":null})"_s);
        ScriptedReply slow = ScriptedReply::json(200,
                                                 {{"user",
                                                   {{"id", 1},
                                                    {"name", "Amina Kossi"},
                                                    {"username", "amina"},
                                                    {"phone", nullptr},
                                                    {"email", nullptr},
                                                    {"role", "couturière"},
                                                    {"service", "Atelier"},
                                                    {"fcmtoken", nullptr},
                                                    {"atelier",
                                                     {{"id", 1},
                                                      {"name", nullptr},
                                                      {"phone", "+228 22 21 45 67"},
                                                      {"email", nullptr},
                                                      {"address", "Lomé"},
                                                      {"is_activated", 1}}}}}});
        // The 600 ms delay keeps the server's answer away long enough for the first loop to see
        // only the stored copy.
        slow.delayMs = 600;
        m_scene->server().scriptNext("GET", u"/api/user"_s, slow);

        CompteScreen *screen = openAccount();
        // QTRY_VERIFY polls the event loop until the view exists, up to the default Qt Test
        // timeout.
        QTRY_VERIFY(screen->findChild<QWidget *>(u"accountView"_s));
        // Nulls are rendered two ways. The missing phone and the atelier's email, phone and
        // address show N/A. The name and service fields of a null or absent atelier show the text
        // null.
        const QList<std::pair<QString, QString>> storedCopy
            = {{u"nameValueLabel"_s, u"Amina Copie"_s},  {u"phoneValueLabel"_s, u"N/A"_s},
               {u"usernameValueLabel"_s, u"amina"_s},    {u"roleValueLabel"_s, u"admin"_s},
               {u"serviceValueLabel"_s, u"null"_s},      {u"atelierNameValueLabel"_s, u"null"_s},
               {u"atelierEmailValueLabel"_s, u"N/A"_s},  {u"atelierPhoneValueLabel"_s, u"N/A"_s},
               {u"atelierAddressValueLabel"_s, u"N/A"_s}};
        for (const auto &[name, value] : storedCopy)
            QCOMPARE(textOf(screen, name), value);

        // This waits for the delayed reply. Only then are the other rows compared, so the loop
        // below cannot read a half-updated page.
        QTRY_COMPARE(textOf(screen, u"nameValueLabel"_s), u"Amina Kossi"_s);
        // Here the atelier object is present but its name is still null, so that row keeps showing
        // null. Its phone and address now come from the server.
        const QList<std::pair<QString, QString>> fromServer
            = {{u"nameValueLabel"_s, u"Amina Kossi"_s},   {u"phoneValueLabel"_s, u"N/A"_s},
               {u"usernameValueLabel"_s, u"amina"_s},     {u"roleValueLabel"_s, u"couturière"_s},
               {u"serviceValueLabel"_s, u"Atelier"_s},    {u"atelierNameValueLabel"_s, u"null"_s},
               {u"atelierEmailValueLabel"_s, u"N/A"_s},   {u"atelierPhoneValueLabel"_s, u"+228 22 21 45 67"_s},
               {u"atelierAddressValueLabel"_s, u"Lomé"_s}};
        for (const auto &[name, value] : fromServer)
            QCOMPARE(textOf(screen, name), value);
        auto *title = screen->findChild<QLabel *>(u"appBarTitleLabel"_s);
        QCOMPARE(title->text(), u"Mon Compte"_s);
        // Each action button's accessible name must equal its visible label, typo included.
        for (const auto &[name, label] : {std::pair{u"changePasswordPushButton"_s, u"Changer le mot de passe"_s},
                                          std::pair{u"logoutPushButton"_s, u"Se Deconneter"_s},
                                          std::pair{u"deleteAccountPushButton"_s, u"Supprimer mon compte"_s}}) {
            auto *button = screen->findChild<QPushButton *>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->accessibleName(), label);
        }
        // This runs after the server's user is shown, so the whole finished page is checked for
        // named controls.
        expectNamedControls(screen);
    }

    // After confirmation, the app sends exactly one POST to /api/logout with the saved token. It
    // then clears everything and leaves the sign-in screen as the only page.
    void signOutEndsTheSignInOnTheServerFirst()
    {
        CompteScreen *screen = openAccountWithUser();
        QTest::mouseClick(screen->findChild<QPushButton *>(u"logoutPushButton"_s), Qt::LeftButton);
        ConfirmationDialog *dialog = nullptr;
        // The assignment inside QTRY_VERIFY captures the dialog as soon as it appears, so the
        // checks below can use it.
        QTRY_VERIFY((dialog = ConfirmationDialog::current()));
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationTitleLabel"_s)->text(), u"Se déconnecter"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationQuestionLabel"_s)->text(),
                 u"Voulez-vous vraiment vous déconnecter de votre compte ??"_s);
        QCOMPARE(dialog->noButton()->text(), u"Non"_s);
        QCOMPARE(dialog->yesButton()->text(), u"Oui"_s);
        // Yes and no are told apart by button text colour, indigo for yes and dark grey for no.
        QCOMPARE(dialog->yesButton()->palette().color(QPalette::ButtonText), colours::indigo);
        QCOMPARE(dialog->noButton()->palette().color(QPalette::ButtonText), colours::darkGrey);
        dialog->yesButton()->click();

        // A depth of 1 means the stack was replaced, not just popped back to the previous page.
        QTRY_VERIFY(qobject_cast<LoginScreen *>(m_scene->navigator()->currentPage()));
        QCOMPARE(m_scene->navigator()->depth(), 1);
        const QList<fakebackend::RecordedRequest> logouts = m_scene->requestsTo(u"/api/logout"_s);
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts.constFirst().method, QByteArray("POST"));
        QCOMPARE(logouts.constFirst().header("Authorization"), (u"Bearer "_s + m_token).toUtf8());
        // A successful sign-out shows black text on green. The failure cases show red on black.
        QCOMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, u"Déconnexion réussie"_s);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::black);
        QCOMPARE(m_scene->messages().constFirst().backgroundColour, colours::green);
        // The provider ends with loaded data that holds an empty optional, not an error or a
        // loading state.
        QTRY_VERIFY(userProvider().state().hasData() && !userProvider().state().value()->has_value());
        expectSignedOut();
        // openAccountWithUser cleared the earlier requests, so a count of 1 shows that nothing
        // else, such as a user reload, was sent around the sign-out.
        QCOMPARE(m_scene->server().requests().size(), 1);
    }

    // Both 401 and 500 fall back to the generic text. For 422 the message field is ignored and the
    // text under errors.token is shown instead.
    void failedSignOutKeepsTheUserSignedIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        const QString generic = u"Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s;
        QTest::newRow("token refused (401)") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << generic;
        QTest::newRow("server failure (500)") << 500 << QByteArray(R"({"message":"Erreur"})") << generic;
        QTest::newRow("validation (422)")
            << 422 << QByteArray(R"({"message":"x","errors":{"token":["Jeton expiré"]}})") << u"Jeton expiré"_s;
    }

    // Whatever the server refuses with, the user stays signed in on the account page, and only an
    // error message appears.
    void failedSignOutKeepsTheUserSignedIn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        // The reply is scripted before the page opens. The /api/user load that happens on opening
        // is not scripted and still gets the back-end's normal answer.
        m_scene->server().scriptNext("POST", u"/api/logout"_s, ScriptedReply::jsonText(status, body));
        CompteScreen *screen = openAccountWithUser();
        // The keys are captured after the page has loaded, so the comparison at the end checks
        // only what the failed sign-out might have removed.
        const QStringList storedKeys = base_service::preferences().allKeys();

        QTest::mouseClick(screen->findChild<QPushButton *>(u"logoutPushButton"_s), Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->yesButton()->click();

        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, shown);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::red);
        QCOMPARE(m_scene->messages().constFirst().backgroundColour, colours::black);
        // The pause gives any late navigation or clearing a chance to happen before the checks
        // assert that none did.
        QTest::qWait(100);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        // A depth of 2 is the page the account screen was pushed on, plus the account screen
        // itself.
        QCOMPARE(m_scene->navigator()->depth(), 2);
        QCOMPARE(base_service::preferences().allKeys(), storedKeys);
        QCOMPARE(testsupport::await(base_service::getToken()), m_token);
        QVERIFY(userProvider().state().hasData() && userProvider().state().value()->has_value());
        QCOMPARE(textOf(screen, u"usernameValueLabel"_s), u"amina"_s);
    }

    void signOutDialogDeclinedDoesNothing_data()
    {
        QTest::addColumn<bool>("clickOutside");
        QTest::newRow("Non") << false;
        QTest::newRow("click outside the dialog") << true;
    }

    // Declining by the no button and dismissing by a click on the list behind the dialog must both
    // close it without a request, a navigation or a message.
    void signOutDialogDeclinedDoesNothing()
    {
        QFETCH(bool, clickOutside);
        CompteScreen *screen = openAccountWithUser();
        QTest::mouseClick(screen->findChild<QPushButton *>(u"logoutPushButton"_s), Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        if (clickOutside)
            QTest::mouseClick(screen->findChild<QWidget *>(u"accountList"_s), Qt::LeftButton);
        else
            ConfirmationDialog::current()->noButton()->click();
        QTRY_VERIFY(!ConfirmationDialog::current());
        // Waiting after the dialog closes lets a late request or message show up before the
        // emptiness checks.
        QTest::qWait(200);
        QVERIFY(m_scene->server().requests().isEmpty());
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        QVERIFY(m_scene->messages().isEmpty());
    }

    // Only a 401 reply to a reload swaps the page for the re-sign-in offer. Any other status shows
    // the error branch with the message prefixed by "Erreur: ".
    void reloadFailureOffersReSignInOnlyForAuthorisation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("offersReSignIn");
        QTest::newRow("401") << 401 << u"Erreur: Autorisation requière"_s << true;
        QTest::newRow("500") << 500
                             << u"Erreur: Une erreur s'est produite, assurez-vous des informations saisies et "
                                u"réessayez!"_s
                             << false;
    }

    void reloadFailureOffersReSignInOnlyForAuthorisation()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(bool, offersReSignIn);
        CompteScreen *screen = openAccountWithUser();
        // This is scripted after the page has loaded, so it answers only the reload that the wheel
        // starts.
        m_scene->server().scriptNext("GET", u"/api/user"_s, ScriptedReply::json(status, {{"message", "Refus"}}));
        pullToRefresh(screen);
        // pullToRefresh's QVERIFY returns only from the helper, so the test stops here itself.
        if (QTest::currentTestFailed())
            return;
        // The reload keeps the user shown until its answer.
        QVERIFY(screen->findChild<QWidget *>(u"accountView"_s));

        auto *body = screen->findChild<AsyncValueView *>();
        // The view disappears only when the failing answer arrives. Until then the last user stays
        // on screen.
        QTRY_VERIFY(!screen->findChild<QWidget *>(u"accountView"_s));
        // The count is 1 because openAccountWithUser cleared the first load's request. Only the
        // reload remains.
        QCOMPARE(m_scene->requestsTo(u"/api/user"_s).size(), 1);
        QPushButton *reconnect = screen->findChild<QPushButton *>(u"reconnectPushButton"_s);
        QCOMPARE(reconnect != nullptr, offersReSignIn);
        if (!offersReSignIn) {
            QCOMPARE(body->branch(), AsyncValueView::Branch::Error);
            QCOMPARE(body->shownErrorText(), shown);
            return;
        }
        // For 401 the message shows in the page's own label, not in the AsyncValueView's error
        // branch.
        QCOMPARE(screen->findChild<QLabel *>(u"authorisationErrorLabel"_s)->text(), shown);
        QCOMPARE(reconnect->accessibleName(), u"Reconnectez-vous"_s);

        reconnectSignsOutQuietly(reconnect);
        // The helper's failures return only from the helper, so the test ends here before checking
        // messages.
        if (QTest::currentTestFailed())
            return;
        // Re-sign-in after a refused reload shows no message, unlike the server sign-out.
        QVERIFY(m_scene->messages().isEmpty());
    }

    // With no user loaded there is nothing to sign out of on the server, so the page offers only
    // the re-sign-in link.
    void noUserOffersReSignIn()
    {
        // The first load answered 401 ends with no user.
        m_scene->server().scriptNext("GET", u"/api/user"_s,
                                     ScriptedReply::json(401, {{"message", "Unauthenticated."}}));
        CompteScreen *screen = openAccount();
        // This waits for the 401 answer to the first load to settle.
        QTRY_VERIFY(screen->findChild<QLabel *>(u"noAccountLabel"_s));
        QCOMPARE(screen->findChild<QLabel *>(u"noAccountLabel"_s)->text(), u"Aucun compte trouvé"_s);
        QVERIFY(!screen->findChild<QPushButton *>(u"logoutPushButton"_s));
        auto *reconnect = screen->findChild<QPushButton *>(u"reconnectPushButton"_s);
        QVERIFY(reconnect);
        QCOMPARE(reconnect->text(), u"Reconnectez-vous"_s);

        reconnectSignsOutQuietly(reconnect);
    }

    void deletionOnlyShowsANotice_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Supprimer") << true;
        QTest::newRow("Annuler") << false;
    }

    // Neither choice contacts the server or changes anything stored. Confirming only shows a
    // notice that deletion goes through the atelier's administrator.
    void deletionOnlyShowsANotice()
    {
        QFETCH(bool, confirm);
        CompteScreen *screen = openAccountWithUser();
        const QStringList storedKeys = base_service::preferences().allKeys();
        QTest::mouseClick(screen->findChild<QPushButton *>(u"deleteAccountPushButton"_s), Qt::LeftButton);
        ConfirmationDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = ConfirmationDialog::current()));
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationTitleLabel"_s)->text(), u"Supprimer le compte"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationQuestionLabel"_s)->text(),
                 u"Êtes-vous sûr de vouloir supprimer votre compte ? Cette action est irréversible."_s);
        QCOMPARE(dialog->noButton()->text(), u"Annuler"_s);
        // The colours here are the reverse of the sign-out dialog: the cancel button is amber and
        // the destructive button is dark grey.
        QCOMPARE(dialog->noButton()->palette().color(QPalette::ButtonText), colours::amber);
        QCOMPARE(dialog->yesButton()->text(), u"Supprimer"_s);
        QCOMPARE(dialog->yesButton()->palette().color(QPalette::ButtonText), colours::darkGrey);
        (confirm ? dialog->yesButton() : dialog->noButton())->click();

        QTRY_VERIFY(!ConfirmationDialog::current());
        if (confirm) {
            QTRY_COMPARE(m_scene->messages().size(), 1);
            QCOMPARE(m_scene->messages().constFirst().text,
                     u"La suppression de votre compte doit être demandée à l'administrateur de votre atelier."_s);
            QCOMPARE(m_scene->messages().constFirst().textColour, colours::black);
            // The notice's background is compared as a raw ARGB value rather than as one of the
            // theme colours.
            QCOMPARE(m_scene->messages().constFirst().backgroundColour, QColor::fromRgba(0xFFF5F5F5));
        }
        // The pause lets a late message or request arrive before the checks that none did.
        QTest::qWait(200);
        if (!confirm)
            QVERIFY(m_scene->messages().isEmpty());
        QVERIFY(m_scene->server().requests().isEmpty());
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        QCOMPARE(base_service::preferences().allKeys(), storedKeys);
        QCOMPARE(testsupport::await(base_service::getToken()), m_token);
        QCOMPARE(textOf(screen, u"usernameValueLabel"_s), u"amina"_s);
    }

    // The first two fields need at least 6 characters. The confirmation only has to equal the new
    // password. For example, "abc" twice fails on the new field alone, while "abcde" with "12345"
    // twice fails on both of the first two fields.
    void passwordFormValidatesWhenSaved_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors");
        const QString tooShort = u"Au moins 6 caractères exigé"_s;
        const QString mismatch = u"Mot de passe ne correspond pas"_s;
        QTest::newRow("empty") << u""_s << u""_s << u""_s << QStringList{tooShort, tooShort, QString()};
        QTest::newRow("5 characters") << u"abcde"_s << u"12345"_s << u"12345"_s
                                      << QStringList{tooShort, tooShort, QString()};
        // "nouveau" against "nouveau " shows that a trailing blank counts when the two are
        // compared.
        QTest::newRow("confirmation differs by a trailing blank")
            << u"ancien1"_s << u"nouveau"_s << u"nouveau "_s << QStringList{QString(), QString(), mismatch};
        QTest::newRow("short confirmation of a short password")
            << u"ancien1"_s << u"abc"_s << u"abc"_s << QStringList{QString(), tooShort, QString()};
        // "àéèùç1" is six characters, so the length rule counts characters and the row passes.
        QTest::newRow("accented, all pass")
            << u"àéèùç1"_s << u"élégance"_s << u"élégance"_s << QStringList{QString(), QString(), QString()};
    }

    // Errors stay hidden while typing and appear only on save. A valid form opens the confirmation
    // dialog, an invalid one does not, and neither sends a request.
    void passwordFormValidatesWhenSaved()
    {
        QFETCH(QString, current);
        QFETCH(QString, replacement);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        ChangePasswordScreen *screen = openChangePassword();
        const QStringList names = {u"currentPassword"_s, u"newPassword"_s, u"confirmation"_s};
        const QStringList typed = {current, replacement, confirmation};
        for (int index = 0; index < 3; ++index)
            testsupport::typeText(screen->findChild<QLineEdit *>(names[index] + u"LineEdit"_s), typed[index]);
        for (const QString &name : names)
            QVERIFY(!screen->findChild<QLabel *>(name + u"ErrorLabel"_s)->isVisible());

        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        for (int index = 0; index < 3; ++index) {
            auto *label = screen->findChild<QLabel *>(names[index] + u"ErrorLabel"_s);
            // An empty expected text means the label must be both hidden and empty.
            QCOMPARE(label->isVisible(), !errors[index].isEmpty());
            QCOMPARE(label->text(), errors[index]);
        }
        const bool valid = std::all_of(errors.cbegin(), errors.cend(), [](const QString &e) { return e.isEmpty(); });
        // The dialog, if one opened, is left unanswered. That is why no request may appear, and
        // cleanup closes it.
        QTRY_COMPARE(ConfirmationDialog::current() != nullptr, valid);
        QTest::qWait(100);
        QVERIFY(m_scene->server().requests().isEmpty());
    }

    // Each eye button flips only its own field between shown and hidden. A click and the
    // accessibility toggle action do the same thing.
    void passwordEyesAreIndependent()
    {
        ChangePasswordScreen *screen = openChangePassword();
        const QStringList names = {u"currentPassword"_s, u"newPassword"_s, u"confirmation"_s};
        for (const QString &flipped : names) {
            auto *eye = screen->findChild<QToolButton *>(flipped + u"VisibilityToolButton"_s);
            QVERIFY(!eye->accessibleName().isEmpty());
            // The tooltip and the accessible name must carry the same text.
            QCOMPARE(eye->toolTip(), eye->accessibleName());
            QTest::mouseClick(eye, Qt::LeftButton);
            // After one click, only the flipped field shows its text. The other two stay masked.
            for (const QString &name : names)
                QCOMPARE(screen->findChild<QLineEdit *>(name + u"LineEdit"_s)->echoMode(),
                         name == flipped ? QLineEdit::Normal : QLineEdit::Password);
            QTest::mouseClick(eye, Qt::LeftButton);
            QCOMPARE(screen->findChild<QLineEdit *>(flipped + u"LineEdit"_s)->echoMode(), QLineEdit::Password);
            // A screen reader's "Toggle" shows and hides the text as a click does.
            QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(eye)->actionInterface();
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(screen->findChild<QLineEdit *>(flipped + u"LineEdit"_s)->echoMode(), QLineEdit::Normal);
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(screen->findChild<QLineEdit *>(flipped + u"LineEdit"_s)->echoMode(), QLineEdit::Password);
        }
        expectNamedControls(screen);
    }

    // The change is sent only after the dialog is confirmed. A server sign-out follows it, and
    // then the app lands on the sign-in screen with nothing stored.
    void passwordChangeSendsTheFormThenSignsOut()
    {
        ChangePasswordScreen *screen = openChangePassword();
        // A depth of 3 is the base page, the account page and the password page.
        QCOMPARE(m_scene->navigator()->depth(), 3);
        testsupport::typeText(screen->findChild<QLineEdit *>(u"currentPasswordLineEdit"_s), u"ancien1"_s);
        // The surrounding blanks are typed on purpose. The body below shows them trimmed away.
        testsupport::typeText(screen->findChild<QLineEdit *>(u"newPasswordLineEdit"_s), u" nouveau+1 "_s);
        testsupport::typeText(screen->findChild<QLineEdit *>(u"confirmationLineEdit"_s), u" nouveau+1 "_s);
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);

        ConfirmationDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = ConfirmationDialog::current()));
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationTitleLabel"_s)->text(), u"Déconnexion"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationQuestionLabel"_s)->text(),
                 u"Cette opération va vous deconnecter de votre compte et vous serez demandé de vous connecter "
                 u"avec votre nouveau mot de passe. \nVoulez-vous vraiment continer ??"_s);
        QCOMPARE(dialog->yesButton()->palette().color(QPalette::ButtonText), colours::orange);
        QCOMPARE(dialog->noButton()->palette().color(QPalette::ButtonText), colours::darkGrey);
        // Nothing is sent before the user confirms.
        QVERIFY(m_scene->server().requests().isEmpty());
        dialog->yesButton()->click();

        QTRY_VERIFY(qobject_cast<LoginScreen *>(m_scene->navigator()->currentPage()));
        QCOMPARE(m_scene->navigator()->depth(), 1);
        const QList<fakebackend::RecordedRequest> sent = m_scene->server().requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QCOMPARE(sent[0].path, u"/api/user/change-password"_s);
        QCOMPARE(sent[0].header("Authorization"), (u"Bearer "_s + m_token).toUtf8());
        // The form is URL-encoded. "+" becomes %2B, the blanks typed around the new password are
        // gone, and the confirmation key contains a space that is sent as %20.
        QCOMPARE(
            sent[0].body,
            QByteArray("current_password=ancien1&new_password=nouveau%2B1&new_password%20confirmation=nouveau%2B1"));
        QCOMPARE(sent[1].method, QByteArray("POST"));
        QCOMPARE(sent[1].path, u"/api/logout"_s);
        QCOMPARE(sent[1].header("Authorization"), (u"Bearer "_s + m_token).toUtf8());

        // The change's message, then the sign-out's over the sign-in screen.
        MessageArea::setDisplayTime(30ms);
        QTRY_COMPARE(m_scene->messages().size(), 2);
        QCOMPARE(m_scene->messages()[0].text, u"Mot de passe modifié avec succès"_s);
        // Success of the change is green on black. The sign-out message that follows is black on
        // green.
        QCOMPARE(m_scene->messages()[0].textColour, colours::green);
        QCOMPARE(m_scene->messages()[0].backgroundColour, colours::black);
        QCOMPARE(m_scene->messages()[1].text, u"Déconnexion réussie"_s);
        QCOMPARE(m_scene->messages()[1].textColour, colours::black);
        QCOMPARE(m_scene->messages()[1].backgroundColour, colours::green);
        expectSignedOut();
    }

    // Leaving the page while the change runs: the change still stands, so its message and the server sign-out
    // follow all the same.
    void passwordChangeFinishingAfterThePageWasLeft()
    {
        // The 400 ms delay keeps the change in flight long enough to leave the page before its
        // answer.
        ScriptedReply slow = ScriptedReply::json(200, {{"message", "Mot de passe modifié avec succès"}});
        slow.delayMs = 400;
        m_scene->server().scriptNext("POST", u"/api/user/change-password"_s, slow);
        // QPointer becomes null when the page is deleted, which is how the test sees that the back
        // button destroyed it.
        QPointer<ChangePasswordScreen> screen = openChangePassword();
        testsupport::typeText(screen->findChild<QLineEdit *>(u"currentPasswordLineEdit"_s), u"ancien1"_s);
        testsupport::typeText(screen->findChild<QLineEdit *>(u"newPasswordLineEdit"_s), u"nouveau1"_s);
        testsupport::typeText(screen->findChild<QLineEdit *>(u"confirmationLineEdit"_s), u"nouveau1"_s);
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->yesButton()->click();
        // A busy page shows that the request has started before the page is left.
        QTRY_VERIFY(screen->isBusy());

        QTest::mouseClick(screen->findChild<QToolButton *>(u"backToolButton"_s), Qt::LeftButton);
        // QTRY waits for the deletion, which can happen later in the event loop rather than during
        // the click.
        QTRY_VERIFY(screen.isNull());
        QVERIFY(qobject_cast<CompteScreen *>(m_scene->navigator()->currentPage()));

        MessageArea::setDisplayTime(30ms);
        QTRY_COMPARE(m_scene->messages().size(), 2);
        QCOMPARE(m_scene->messages()[0].text, u"Mot de passe modifié avec succès"_s);
        QCOMPARE(m_scene->messages()[0].textColour, colours::green);
        QCOMPARE(m_scene->messages()[1].text, u"Déconnexion réussie"_s);
        // Exactly one sign-out is sent, even though the page that started the change no longer
        // exists.
        QCOMPARE(m_scene->countRequests(u"/api/logout"_s, "POST"), 1);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(m_scene->navigator()->currentPage()));
        QCOMPARE(m_scene->navigator()->depth(), 1);
        expectSignedOut();
    }

    // A change the server refuses leaves the user on the page with every field as typed, and the
    // form usable again.
    void refusedPasswordChangeKeepsTheFields()
    {
        ChangePasswordScreen *screen = openChangePassword();
        auto *current = screen->findChild<QLineEdit *>(u"currentPasswordLineEdit"_s);
        auto *replacement = screen->findChild<QLineEdit *>(u"newPasswordLineEdit"_s);
        auto *confirmation = screen->findChild<QLineEdit *>(u"confirmationLineEdit"_s);
        auto *save = screen->findChild<QPushButton *>(u"savePushButton"_s);
        // Six blanks pass the validator and are sent as the empty text.
        testsupport::typeText(current, u"      "_s);
        testsupport::typeText(replacement, u"nouveau1"_s);
        testsupport::typeText(confirmation, u"nouveau1"_s);

        // "Non" sends nothing and keeps the form.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->noButton()->click();
        QTRY_VERIFY(!ConfirmationDialog::current());
        QTest::qWait(100);
        QVERIFY(m_scene->server().requests().isEmpty());
        // Declining keeps even the blank-only text as typed.
        QCOMPARE(current->text(), u"      "_s);

        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->yesButton()->click();
        QTRY_VERIFY(screen->isBusy());
        // While busy, the spinner replaces the save button.
        QVERIFY(screen->findChild<ProgressSpinner *>(u"changePasswordProgressSpinner"_s)->isVisible());
        QVERIFY(!save->isVisible());

        QTRY_COMPARE(m_scene->messages().size(), 1);
        QCOMPARE(m_scene->messages().constFirst().text, u"Le mot de passe actuel est obligatoire."_s);
        QCOMPARE(m_scene->messages().constFirst().textColour, colours::red);
        QCOMPARE(m_scene->messages().constFirst().backgroundColour, colours::black);
        // The busy state has ended by the time the message is shown.
        QVERIFY(!screen->isBusy());
        QVERIFY(save->isVisible());
        QCOMPARE(m_scene->server().requests().size(), 1);
        // The blanks are trimmed away, so current_password is sent empty.
        QCOMPARE(m_scene->server().requests().constFirst().body,
                 QByteArray("current_password=&new_password=nouveau1&new_password%20confirmation=nouveau1"));
        QCOMPARE(current->text(), u"      "_s);
        QCOMPARE(replacement->text(), u"nouveau1"_s);
        QCOMPARE(confirmation->text(), u"nouveau1"_s);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        // A refused change must not touch the stored token.
        QCOMPARE(testsupport::await(base_service::getToken()), m_token);
    }

    // When the change succeeds but the server sign-out fails, the user stays on the password page,
    // signed in, with the fields emptied.
    void signOutFailingAfterAChangeStaysWithEmptiedFields()
    {
        // Only the sign-out is scripted to fail. The change itself gets the back-end's normal
        // success.
        m_scene->server().scriptNext("POST", u"/api/logout"_s, ScriptedReply::json(500, {{"message", "Erreur"}}));
        ChangePasswordScreen *screen = openChangePassword();
        for (const QString &name : {u"currentPassword"_s, u"newPassword"_s, u"confirmation"_s})
            testsupport::typeText(screen->findChild<QLineEdit *>(name + u"LineEdit"_s),
                                  name == u"currentPassword"_s ? u"ancien1"_s : u"nouveau1"_s);
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->yesButton()->click();

        MessageArea::setDisplayTime(30ms);
        QTRY_COMPARE(m_scene->messages().size(), 2);
        QCOMPARE(m_scene->messages()[0].text, u"Mot de passe modifié avec succès"_s);
        QCOMPARE(m_scene->messages()[1].text,
                 u"Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s);
        QCOMPARE(m_scene->messages()[1].textColour, colours::red);
        QCOMPARE(m_scene->messages()[1].backgroundColour, colours::black);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        QVERIFY(!screen->isBusy());
        // The fields are emptied because the change went through, even though the sign-out after
        // it failed.
        for (const QString &name : {u"currentPassword"_s, u"newPassword"_s, u"confirmation"_s})
            QCOMPARE(screen->findChild<QLineEdit *>(name + u"LineEdit"_s)->text(), QString());
        QCOMPARE(testsupport::await(base_service::getToken()), m_token);
        // A stored key surviving shows that the local data was not cleared after the failed
        // sign-out.
        QVERIFY(base_service::preferences().contains(base_service::atelierIdKey));
    }

private:
    // This pushes a new account page without waiting for it to load. Callers that need the user
    // use openAccountWithUser.
    CompteScreen *openAccount()
    {
        auto *screen = new CompteScreen();
        m_scene->navigator()->push(screen);
        return screen;
    }

    // The account page showing the server's user, with the requests made so far forgotten.
    CompteScreen *openAccountWithUser()
    {
        CompteScreen *screen = openAccount();
        // QTRY macros return from the enclosing function on failure, which cannot compile in a
        // function returning a pointer. The void lambda takes that return, and the failure is
        // checked right after.
        [&] {
            QTRY_VERIFY(screen->findChild<QWidget *>(u"accountView"_s));
            // "Direction" is the service in the back-end's unscripted /api/user answer. Waiting
            // for it shows that the server's user, not a stored copy, is on screen.
            QTRY_COMPARE(textOf(screen, u"serviceValueLabel"_s), u"Direction"_s);
        }();
        if (QTest::currentTestFailed())
            qFatal("the account page did not show the user");
        // Clearing the requests here lets each test count only the requests its own actions make.
        m_scene->server().clearRequests();
        return screen;
    }

    ChangePasswordScreen *openChangePassword()
    {
        CompteScreen *account = openAccountWithUser();
        QTest::mouseClick(account->findChild<QPushButton *>(u"changePasswordPushButton"_s), Qt::LeftButton);
        // The push must already have happened when the click returns, because the current page is
        // read at once without waiting.
        auto *screen = qobject_cast<ChangePasswordScreen *>(m_scene->navigator()->currentPage());
        if (!screen)
            qFatal("the password change did not open");
        return screen;
    }

    // Turns the mouse wheel towards the top over the rows, far enough to start a refresh.
    static void pullToRefresh(CompteScreen *screen)
    {
        // The helper's QVERIFYs return only from this function, so callers must check
        // currentTestFailed themselves.
        auto *area = screen->findChild<RefreshArea *>();
        QVERIFY(area);
        QWidget *viewport = area->content()->viewport();
        const QPointF at = QRectF(viewport->rect()).center();
        // An angle delta of 3 × 120 is three standard wheel notches. A positive y value turns the
        // wheel towards the top of the content.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(0, 0), QPoint(0, 3 * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // The check runs synchronously, right after sendEvent and before the event loop runs
        // again.
        QVERIFY(!area->isRefreshing());
    }

    // Every control that takes the keyboard has a name for assistive technologies.
    static void expectNamedControls(QWidget *screen)
    {
        // Every descendant is checked, not only direct children.
        const QList<QWidget *> controls = screen->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // isVisibleTo(screen) judges visibility relative to the page, so it works whether or
            // not the page itself is shown. Testing the TabFocus bit covers the Tab, Strong and
            // Wheel focus policies.
            if (control->isVisibleTo(screen) && (control->focusPolicy() & Qt::TabFocus))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }

    // Signing out clears every stored key, including those init saved, and leaves an empty token.
    void expectSignedOut()
    {
        // QTRY is used because the clearing can finish after the sign-in screen appears.
        QTRY_VERIFY(base_service::preferences().allKeys().isEmpty());
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
    }

    // A click on the re-sign-in link leads to the sign-in screen alone, signed out, without a word to the server.
    void reconnectSignsOutQuietly(QPushButton *reconnect)
    {
        // Clearing first makes the final check cover only what the re-sign-in click sends.
        m_scene->server().clearRequests();
        QTest::mouseClick(reconnect, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(m_scene->navigator()->currentPage()));
        // A depth of 1 means the sign-in screen replaced the whole stack.
        QCOMPARE(m_scene->navigator()->depth(), 1);
        expectSignedOut();
        QVERIFY(m_scene->server().requests().isEmpty());
    }

    // A new scene is made in init and destroyed in cleanup, so each test starts from a fresh fake
    // back-end and navigator.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
    // This is the token read in init. It is compared with Authorization headers and with the token
    // left after failures.
    QString m_token;
};

// QTEST_MAIN creates the application and runs each private slot as a test. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AccountTest)
#include "account_test.moc"
