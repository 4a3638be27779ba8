// Start-up routing, the sign-in form and what a sign-in stores, driven through the real window against the fake
// back-end.

#include "held_secret_store.h"
#include "screen_fixture.h"
#include "typing.h"

#include "fake_backend.h"
#include "providers/user_provider.h"
#include "services/base_service.h"
#include "views/auth/login.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/shell/master_app.h"
#include "views/shell/my_app.h"
#include "views/shell/splash_screen.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fakebackend::ScriptedReply;

namespace {

// Qt Test suite that builds a fresh, signed-out ScreenScene for every test and checks what the
// splash, the sign-in screen and base_service leave in preferences and the secret store.
// initTestCase hands one HeldSecretStore to base_service, which then owns it, and keeps a raw
// pointer in g_secrets so tests can hold, refuse, release and count its reads, writes and
// removals. init lets go of anything still held, builds the scene, zeroes the write count and
// shortens the splash delay. Most tests reach the form through openLogin, which starts the
// application and then clears the recorded requests.
testsupport::HeldSecretStore *g_secrets = nullptr;

// Reads the request body as UTF-8 URL-encoded form data and returns the fully decoded value of
// key, so accented text can be compared with what was typed; a key that is absent gives an empty
// string.
QString formValue(const fakebackend::RecordedRequest &request, const QString &key)
{
    return QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(key, QUrl::FullyDecoded);
}

// The user object that scripted login replies carry. It is built once, as a function-local static.
// The stored text expected in signInStoresTheStateInOrder orders the keys differently and has no
// service key, so that comparison fails if the reply is stored exactly as received.
const nlohmann::ordered_json &scriptedUser()
{
    // ordered_json keeps the insertion order, so the reply the fake back-end sends lists the keys
    // as written here.
    static const nlohmann::ordered_json user = {
        {"id", 12},
        {"name", "Akossiwa Mensah"},
        {"username", "akossiwa.m"},
        {"phone", "+228 90 11 22 33"},
        {"email", "akossiwa@atelier.tg"},
        {"role", "admin"},
        {"service", "Direction"},
        {"fcmtoken", nullptr},
        {"atelier",
         {{"id", 3},
          {"name", "Atelier Élégance"},
          {"slug", "atelier-elegance"},
          {"description", "Couture sur mesure"},
          {"phone", "+228 22 00 00 00"},
          {"email", "contact@elegance.tg"},
          {"address", "Lomé"},
          {"logo", "/storage/logos/atelier-3.png"},
          {"cachet", nullptr},
          {"is_activated", 1}}},
    };
    return user;
}

} // namespace

// QTest runs each private slot in declaration order, calling init before and cleanup after every
// test and every data row, so each row starts signed out in a new scene.
class AuthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole suite. The store installed here stays for every test, so per-test
    // state is reset in init instead of by replacing the store.
    void initTestCase()
    {
        testsupport::prepareScreenProcess(false);
        auto secrets = std::make_unique<testsupport::HeldSecretStore>();
        g_secrets = secrets.get();
        base_service::setSecretStore(std::move(secrets));
    }

    void init()
    {
        // Lets go of anything a previous test left held, so building the scene cannot wait on it.
        g_secrets->releaseAll();
        testsupport::ScreenScene::Options options
            = testsupport::ScreenScene::withLastingMessages(testsupport::ScreenScene::withoutWindow());
        options.signedIn = false;
        m_scene = std::make_unique<testsupport::ScreenScene>(options);
        // Zeroed after the scene is built, so the count covers only writes the test itself causes.
        // The failed sign-in test relies on this when it expects 0.
        g_secrets->writesStarted = 0;
        // A short default delay lets openLogin reach the sign-in screen quickly. Tests that need
        // the splash to stay set their own delay.
        SplashScreen::setDelay(20ms);
    }

    void cleanup()
    {
        // Held operations are released before the scene is destroyed.
        g_secrets->releaseAll();
        m_scene.reset();
    }

    // A null QString means nothing is saved, while an empty string is saved as a value. Both empty
    // rows must still route to the sign-in screen.
    void splashRoutesByTheStoredToken_data()
    {
        QTest::addColumn<QString>("storedToken");
        QTest::addColumn<bool>("toFrame");
        QTest::newRow("stored token") << u"9|any-token-the-server-may-refuse"_s << true;
        QTest::newRow("no token") << QString() << false;
        QTest::newRow("empty stored token") << u""_s << false;
    }

    void splashRoutesByTheStoredToken()
    {
        QFETCH(QString, storedToken);
        QFETCH(bool, toFrame);
        // Only a non-null token is written, so the "no token" row leaves the store untouched.
        if (!storedToken.isNull())
            testsupport::await(base_service::saveToken(storedToken));
        // Long enough that a loaded machine still finds the splash after the pause below.
        SplashScreen::setDelay(1000ms);

        startApp();
        QVERIFY(qobject_cast<SplashScreen *>(navigator()->currentPage()));
        // What the server had received when the splash gave way: the pages shown next load their own records.
        qsizetype requestsBeforeRouting = -1;
        // Serves as the connection's context object. When it goes out of scope at the end of the
        // test, Qt drops the connection, so the lambda's captured references cannot be used after
        // they die.
        const QObject watching;
        connect(navigator(), &Navigator::currentPageChanged, &watching, [&] {
            if (requestsBeforeRouting < 0)
                requestsBeforeRouting = m_scene->server().requests().size();
        });
        // 150 ms is well under the 1000 ms delay. The splash must still be current, which shows
        // that a stored token does not cut the delay short.
        QTest::qWait(150);
        QVERIFY(qobject_cast<SplashScreen *>(navigator()->currentPage()));

        if (toFrame)
            QTRY_VERIFY(qobject_cast<MasterAppScreen *>(navigator()->currentPage()));
        else
            QTRY_VERIFY(qobject_cast<LoginScreen *>(navigator()->currentPage()));
        // A depth of 1 means the splash was replaced, not left underneath the new page.
        QCOMPARE(navigator()->depth(), 1);
        // The token is not checked with the server.
        QCOMPARE(requestsBeforeRouting, 0);
    }

    // A sign-out whose token cannot leave the secret store (a locked keyring whose unlock prompt is dismissed, or
    // still waiting when the application is quit) leaves the stored state signed out all the same: the next start
    // opens the sign-in screen without asking the store, and the next sign-in is kept as usual.
    void signOutWithTheTokenLeftInTheStore_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("removal refused") << true;
        QTest::newRow("removal never answered") << false;
    }
    void signOutWithTheTokenLeftInTheStore()
    {
        QFETCH(bool, answered);
        const QString token = u"9|jeton-laisse"_s;
        testsupport::await(base_service::saveToken(token));
        // With removals refused, logout still completes and reports true. With removals held,
        // logout never completes, so its result is not awaited.
        if (answered) {
            g_secrets->refuseRemovals = true;
            QVERIFY(testsupport::await(base_service::logout()));
        } else {
            g_secrets->holdRemovals();
            base_service::logout();
        }
        // In both rows the token is still present in the store after the sign-out.
        QCOMPARE(g_secrets->value(base_service::tokenKey), token);

        // Reads are zeroed here, so the check below counts only reads made during start-up.
        g_secrets->reads = 0;
        startApp();
        QTRY_VERIFY(qobject_cast<LoginScreen *>(navigator()->currentPage()));
        QCOMPARE(g_secrets->reads, 0);

        // In the held row the earlier removal is still pending, yet the new token is written and
        // read back unchanged.
        testsupport::await(base_service::saveToken(u"9|nouveau"_s));
        QCOMPARE(testsupport::await(base_service::getToken()), u"9|nouveau"_s);
    }

    void splashLogoPulses()
    {
        // A 10 s delay keeps the splash on screen for the whole test, so the pulse can be sampled.
        SplashScreen::setDelay(10s);
        startApp();
        auto *splash = qobject_cast<SplashScreen *>(navigator()->currentPage());
        QVERIFY(splash);
        QCOMPARE(m_scene->application()->windowTitle(), u"Ourlette"_s);
        // The logo starts at scale 0.9. It must rise above 1.0 and later stay within 0.9 to 1.1.
        QCOMPARE(splash->logoScale(), 0.9);
        // The window's icon comes once the window shows, after its first frame.
        QTRY_COMPARE(m_scene->application()->windowIcon().availableSizes(),
                     (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
        QTRY_VERIFY(splash->logoScale() > 1.0);
        QTest::qWait(100);
        QVERIFY(splash->logoScale() >= 0.9 && splash->logoScale() <= 1.1);
        auto *bar = splash->findChild<QWidget *>(u"appBar"_s);
        QVERIFY(bar);
        // The app bar's first label is shown with no text on the splash.
        QCOMPARE(bar->findChildren<QLabel *>().constFirst()->text(), QString());
    }

    // The rows show that validation measures the raw text and sending trims it. "abcde" (5
    // characters) fails, while "abcde " (6) passes and is sent as "abcde". A blank user name
    // passes because only an empty one is rejected. The sent columns matter only in rows with no
    // error.
    void formValidatesAndTrimsWhenSent_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("usernameError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("sentUsername");
        QTest::addColumn<QString>("sentPassword");
        // An empty "sent" user name with no errors means: sent as the empty text.
        QTest::newRow("empty fields") << u""_s << u""_s << u"Nom d'utilisateur invalide"_s
                                      << u"Au moins 6 caractères exigé"_s << QString() << QString();
        QTest::newRow("blank user name passes, sent empty")
            << u"   "_s << u"secret1"_s << QString() << QString() << u""_s << u"secret1"_s;
        QTest::newRow("6 characters with blanks pass, sent shorter")
            << u" amina "_s << u" abcd "_s << QString() << QString() << u"amina"_s << u"abcd"_s;
        QTest::newRow("5 characters fail")
            << u"amina"_s << u"abcde"_s << QString() << u"Au moins 6 caractères exigé"_s << QString() << QString();
        QTest::newRow("5 characters and a blank pass")
            << u"amina"_s << u"abcde "_s << QString() << QString() << u"amina"_s << u"abcde"_s;
        QTest::newRow("accented text sent as typed") << u"Amélie Ékué"_s << u"mot-de-passe-àéè"_s << QString()
                                                     << QString() << u"Amélie Ékué"_s << u"mot-de-passe-àéè"_s;
    }

    void formValidatesAndTrimsWhenSent()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, usernameError);
        QFETCH(QString, passwordError);
        QFETCH(QString, sentUsername);
        QFETCH(QString, sentPassword);
        // QPointer because a successful sign-in may replace the screen and destroy it. The pointer
        // then turns null, which the last check allows.
        QPointer<LoginScreen> login = openLogin();
        auto *usernameField = login->findChild<QLineEdit *>(u"usernameLineEdit"_s);
        auto *passwordField = login->findChild<QLineEdit *>(u"passwordLineEdit"_s);
        auto *usernameErrorLabel = login->findChild<QLabel *>(u"usernameErrorLabel"_s);
        auto *passwordErrorLabel = login->findChild<QLabel *>(u"passwordErrorLabel"_s);
        // Typing goes through key events, so the fields hold exactly the typed text, blanks
        // included.
        testsupport::typeText(usernameField, username);
        testsupport::typeText(passwordField, password);
        QCOMPARE(usernameField->text(), username);
        QCOMPARE(passwordField->text(), password);
        // Nothing is checked while typing.
        QVERIFY(!usernameErrorLabel->isVisible() && !passwordErrorLabel->isVisible());

        QTest::mouseClick(login->findChild<QPushButton *>(u"loginPushButton"_s), Qt::LeftButton);

        // Visibility and text are checked separately: an error row must show its message, and a
        // passing row must hide an empty label.
        QCOMPARE(usernameErrorLabel->isVisible(), !usernameError.isEmpty());
        QCOMPARE(usernameErrorLabel->text(), usernameError);
        QCOMPARE(passwordErrorLabel->isVisible(), !passwordError.isEmpty());
        QCOMPARE(passwordErrorLabel->text(), passwordError);
        // On a validation error the form never becomes busy. The 200 ms wait gives a stray request
        // time to reach the fake back-end before the server is found empty.
        if (!usernameError.isEmpty() || !passwordError.isEmpty()) {
            QVERIFY(!login->isBusy());
            QTest::qWait(200);
            QVERIFY(m_scene->server().requests().isEmpty());
            return;
        }
        // Busy is set at once on the click, before any reply arrives.
        QVERIFY(login->isBusy());
        QTRY_COMPARE(m_scene->server().requests().size(), 1);
        const fakebackend::RecordedRequest sent = m_scene->server().requests().constFirst();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, u"/api/login"_s);
        QCOMPARE(formValue(sent, u"username"_s), sentUsername);
        QCOMPARE(formValue(sent, u"password"_s), sentPassword);
        // Whatever the answer, the form ends idle.
        QTRY_VERIFY(!login || !login->isBusy());
    }

    void signInStoresTheStateInOrder()
    {
        // The scripted reply replaces the fake back-end's default answer to the next login POST
        // only.
        m_scene->server().scriptNext(
            "POST", u"/api/login"_s,
            ScriptedReply::json(200, {{"user", scriptedUser()}, {"token", "5|s3cr3t-t0ken-value"}}));
        LoginScreen *login = openLogin();
        testsupport::typeText(login->findChild<QLineEdit *>(u"usernameLineEdit"_s), u"  akossiwa  "_s);
        testsupport::typeText(login->findChild<QLineEdit *>(u"passwordLineEdit"_s), u"secret1"_s);
        // Token writes are held before the click, so the state between the reply and the stored
        // token can be observed.
        g_secrets->holdWrites();
        QTest::mouseClick(login->findChild<QPushButton *>(u"loginPushButton"_s), Qt::LeftButton);

        // The token is written first; until it is, nothing else is stored and the sign-in screen stays, idle,
        // with the welcome naming the user as the server does.
        QTRY_COMPARE(g_secrets->writesStarted, 1);
        // The two surrounding blanks typed in the user name are trimmed before sending.
        QCOMPARE(formValue(m_scene->server().requests().constFirst(), u"username"_s), u"akossiwa"_s);
        QCOMPARE(navigator()->currentPage(), login);
        QVERIFY(!login->isBusy());
        QVERIFY(login->findChild<QPushButton *>(u"loginPushButton"_s)->isVisible());
        const SnackBarMessage *welcome = MessageArea::root()->current();
        QVERIFY(welcome);
        QCOMPARE(welcome->text, u"Welcome akossiwa.m"_s);
        QCOMPARE(welcome->textColour, colours::green);
        QCOMPARE(welcome->backgroundColour, colours::black);
        // Gives any early preference write time to happen before the keys are checked as absent.
        QTest::qWait(100);
        for (const QString &key :
             {base_service::userIdKey, base_service::atelierIdKey, base_service::atelierSlugKey, base_service::userKey})
            QVERIFY2(!base_service::preferences().contains(key), qPrintable(key));

        // Once the token write completes, the rest of the state is stored and the main screen
        // replaces the sign-in screen.
        g_secrets->releaseWrites();
        QTRY_VERIFY(qobject_cast<MasterAppScreen *>(navigator()->currentPage()));
        QCOMPARE(navigator()->depth(), 1);
        QSettings &stored = base_service::preferences();
        QCOMPARE(stored.value(base_service::userIdKey).toInt(), 12);
        QCOMPARE(stored.value(base_service::atelierIdKey).toInt(), 3);
        QCOMPARE(stored.value(base_service::atelierSlugKey).toString(), u"atelier-elegance"_s);
        QCOMPARE(stored.value(base_service::userKey).toString(),
                 uR"({"id":12,"username":"akossiwa.m","email":"akossiwa@atelier.tg","phone":"+228 90 11 22 33",)"
                 uR"("name":"Akossiwa Mensah","role":"admin","fcmtoken":null,"atelier":{"id":3,)"
                 uR"("name":"Atelier Élégance","slug":"atelier-elegance","description":"Couture sur mesure",)"
                 uR"("phone":"+228 22 00 00 00","email":"contact@elegance.tg","address":"Lomé",)"
                 uR"("logo":"/storage/logos/atelier-3.png","cachet":null,"is_activated":1}})"_s);
        QCOMPARE(testsupport::await(base_service::getToken()), u"5|s3cr3t-t0ken-value"_s);
        QCOMPARE(testsupport::await(base_service::getAtelierId()), 3);

        // The token never reaches the preference file.
        stored.sync();
        QFile file(stored.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY(onDisk.contains("atelier-elegance"));
        QVERIFY(!onDisk.contains("s3cr3t-t0ken-value"));
        // The check is made both on the raw file and through QSettings.
        QVERIFY(!stored.contains(base_service::tokenKey));

        // The welcome outlives the sign-in screen.
        QVERIFY(MessageArea::root()->current());
        QCOMPARE(MessageArea::root()->current()->text, u"Welcome akossiwa.m"_s);
    }

    // Return in the password field signs in as the button does, once: a second Return while the request runs sends
    // nothing more.
    void returnInThePasswordFieldSignsIn()
    {
        LoginScreen *login = openLogin();
        testsupport::typeText(login->findChild<QLineEdit *>(u"usernameLineEdit"_s), u"amina"_s);
        auto *password = login->findChild<QLineEdit *>(u"passwordLineEdit"_s);
        testsupport::typeText(password, u"secret1"_s);
        password->setFocus();
        // Keypad Enter is sent right after Return, while the first request is still running. The
        // single login request counted below shows that the second key press is ignored.
        QTest::keyClick(password, Qt::Key_Return);
        QTest::keyClick(password, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(qobject_cast<MasterAppScreen *>(navigator()->currentPage()));
        QCOMPARE(m_scene->countRequests(u"/api/login"_s), 1);
    }

    void signInReloadsAnExistingUserHolder()
    {
        // A holder made before the sign-in (as after a sign-out in the same run) holds no user.
        UserNotifier &holder = userProvider();
        QTRY_VERIFY(holder.state().hasData());
        QVERIFY(!holder.state().value()->has_value());
        // Drops whatever the holder's first load sent, so only reads caused by the sign-in are
        // counted.
        m_scene->server().clearRequests();

        LoginScreen *login = openLogin();
        testsupport::typeText(login->findChild<QLineEdit *>(u"usernameLineEdit"_s), u"amina"_s);
        testsupport::typeText(login->findChild<QLineEdit *>(u"passwordLineEdit"_s), u"secret1"_s);
        QTest::mouseClick(login->findChild<QPushButton *>(u"loginPushButton"_s), Qt::LeftButton);

        QTRY_VERIFY(qobject_cast<MasterAppScreen *>(navigator()->currentPage()));
        QTRY_VERIFY(holder.state().hasData() && holder.state().value()->has_value());
        QCOMPARE((*holder.state().value())->username, std::optional<QString>(u"amina"_s));
        // Exactly one user read follows, and it carries the stored token as a Bearer header.
        const QList<fakebackend::RecordedRequest> userReads = m_scene->requestsTo(u"/api/user"_s);
        QCOMPARE(userReads.size(), 1);
        const QString token = testsupport::await(base_service::getToken());
        QVERIFY(!token.isEmpty());
        QCOMPARE(userReads.constFirst().header("Authorization"), (u"Bearer "_s + token).toUtf8());
    }

    void failedSignInShowsTheErrorAndStoresNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("scriptedStatus");
        QTest::addColumn<QString>("shown");
        // A status of 0 scripts nothing and leaves the fake back-end's own answer to the wrong
        // password. A status of 200 scripts a success whose user has a null atelier, which the
        // screen treats as a failure with the generic message.
        QTest::newRow("wrong password (401)") << u"mauvais1"_s << 0 << u"Identifiants incorrects"_s;
        QTest::newRow("unexpected status")
            << u"secret1"_s << 500
            << u"Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s;
        QTest::newRow("answer without a workshop")
            << u"secret1"_s << 200
            << u"Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s;
    }

    void failedSignInShowsTheErrorAndStoresNothing()
    {
        QFETCH(QString, password);
        QFETCH(int, scriptedStatus);
        QFETCH(QString, shown);
        if (scriptedStatus == 200) {
            nlohmann::ordered_json user = scriptedUser();
            // Only the workshop is removed, so every other field of the reply is still valid.
            user["atelier"] = nullptr;
            m_scene->server().scriptNext("POST", u"/api/login"_s,
                                         ScriptedReply::json(200, {{"user", user}, {"token", "5|tok"}}));
        } else if (scriptedStatus) {
            m_scene->server().scriptNext("POST", u"/api/login"_s,
                                         ScriptedReply::json(scriptedStatus, {{"message", "Erreur interne"}}));
        }
        LoginScreen *login = openLogin();
        auto *usernameField = login->findChild<QLineEdit *>(u"usernameLineEdit"_s);
        auto *passwordField = login->findChild<QLineEdit *>(u"passwordLineEdit"_s);
        testsupport::typeText(usernameField, u"amina"_s);
        testsupport::typeText(passwordField, password);
        QTest::mouseClick(login->findChild<QPushButton *>(u"loginPushButton"_s), Qt::LeftButton);

        QTRY_VERIFY(MessageArea::root()->current());
        const SnackBarMessage *message = MessageArea::root()->current();
        QCOMPARE(message->text, shown);
        QCOMPARE(message->textColour, colours::red);
        QCOMPARE(message->backgroundColour, colours::black);
        QVERIFY(!login->isBusy());
        QVERIFY(login->findChild<QPushButton *>(u"loginPushButton"_s)->isVisible());
        QCOMPARE(navigator()->currentPage(), login);
        // After a failure both fields keep what was typed, and the password stays masked.
        QCOMPARE(usernameField->text(), u"amina"_s);
        QCOMPARE(passwordField->text(), password);
        QCOMPARE(passwordField->echoMode(), QLineEdit::Password);
        // The wait lets any late store operation show up before preferences, token and write count
        // are checked as empty.
        QTest::qWait(100);
        QVERIFY(base_service::preferences().allKeys().isEmpty());
        QCOMPARE(testsupport::await(base_service::getToken()), QString());
        QCOMPARE(g_secrets->writesStarted, 0);
    }

    void eyeButtonWorksWhileBusy()
    {
        ScriptedReply slow = ScriptedReply::json(401, {{"error", "Identifiants incorrects"}});
        // The 700 ms delay keeps the request running while the eye button is toggled twice.
        slow.delayMs = 700;
        m_scene->server().scriptNext("POST", u"/api/login"_s, slow);
        LoginScreen *login = openLogin();
        auto *passwordField = login->findChild<QLineEdit *>(u"passwordLineEdit"_s);
        auto *eye = login->findChild<QToolButton *>(u"togglePasswordVisibilityToolButton"_s);
        auto *button = login->findChild<QPushButton *>(u"loginPushButton"_s);
        auto *spinner = login->findChild<ProgressSpinner *>(u"loginProgressSpinner"_s);
        QCOMPARE(eye->accessibleName(), u"Afficher le mot de passe"_s);
        QCOMPARE(eye->toolTip(), u"Afficher le mot de passe"_s);
        testsupport::typeText(login->findChild<QLineEdit *>(u"usernameLineEdit"_s), u"amina"_s);
        testsupport::typeText(passwordField, u"secret1"_s);
        QVERIFY(!spinner->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(login->isBusy());
        QVERIFY(spinner->isVisible());
        QCOMPARE(spinner->colour(), colours::indigo);
        // While busy the spinner takes the place of the button.
        QVERIFY(!button->isVisible());

        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(passwordField->echoMode(), QLineEdit::Normal);
        QVERIFY(eye->isChecked());
        // The second click masks the password again, and the form is still busy, so toggling does
        // not end or restart the request.
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(passwordField->echoMode(), QLineEdit::Password);
        QVERIFY(login->isBusy());

        QTRY_VERIFY(!login->isBusy());
        QVERIFY(button->isVisible());
        QVERIFY(!spinner->isVisible());
        // Toggling during the request sends no second login.
        QCOMPARE(m_scene->requestsTo(u"/api/login"_s).size(), 1);
    }

    void forgottenPasswordLinkDoesNothing()
    {
        LoginScreen *login = openLogin();
        auto *link = login->findChild<QPushButton *>(u"forgotPasswordPushButton"_s);
        QCOMPARE(link->text(), u"Mot de passe oublié? cliquez ici"_s);
        QCOMPARE(link->palette().color(QPalette::ButtonText), colours::amber);
        // The click must cause no request, no navigation and no message, and it must not run
        // validation.
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(m_scene->server().requests().isEmpty());
        QCOMPARE(navigator()->currentPage(), login);
        QVERIFY(!MessageArea::root()->current());
        QVERIFY(!login->findChild<QLabel *>(u"usernameErrorLabel"_s)->isVisible());
    }

    void signInControlsAreNamedForAssistiveTechnologies()
    {
        LoginScreen *login = openLogin();
        QCOMPARE(login->findChild<QLabel *>(u"headingLabel"_s)->text(), u"Se Connecter"_s);
        const QList<std::pair<QString, QString>> expected = {
            {u"usernameLineEdit"_s, u"Nom d'utilisateur"_s},
            {u"passwordLineEdit"_s, u"Mot de passe"_s},
            {u"loginPushButton"_s, u"Se connecter"_s},
            {u"togglePasswordVisibilityToolButton"_s, u"Afficher le mot de passe"_s},
            {u"forgotPasswordPushButton"_s, u"Mot de passe oublié? cliquez ici"_s},
        };
        for (const auto &[name, accessibleName] : expected) {
            auto *widget = login->findChild<QWidget *>(name);
            QVERIFY2(widget, qPrintable(name));
            QCOMPARE(widget->accessibleName(), accessibleName);
        }
        QCOMPARE(login->findChild<QLineEdit *>(u"usernameLineEdit"_s)->placeholderText(), u"Nom d'utilisateur"_s);
        QCOMPARE(login->findChild<QLineEdit *>(u"passwordLineEdit"_s)->placeholderText(), u"Mot de passe"_s);
        // Every control of the screen is one of those.
        const QList<QWidget *> controls = login->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // The bit test matches every focus policy that includes tab focus, such as
            // StrongFocus. Labels, which take no focus, are skipped.
            if (control->focusPolicy() & Qt::TabFocus)
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }

private:
    void startApp() { m_scene->startApplication(); }

    Navigator *navigator() const { return m_scene->navigator(); }

    // Relies on init having left no token and a short splash delay, so the sign-in screen comes up
    // quickly.
    LoginScreen *openLogin()
    {
        startApp();
        LoginScreen *login = nullptr;
        // QTRY_VERIFY returns from the enclosing function on failure, so it is wrapped in a void
        // lambda. On failure login stays null and openLogin stops the run with qFatal instead of
        // returning a null pointer.
        [&] { QTRY_VERIFY(login = qobject_cast<LoginScreen *>(navigator()->currentPage())); }();
        if (!login)
            qFatal("the sign-in screen did not come");
        // Start-up requests are cleared, so tests see only what their own actions send.
        m_scene->server().clearRequests();
        return login;
    }

    // Rebuilt in init and reset in cleanup, so each test and data row gets its own scene and fake
    // back-end.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(AuthTest)
#include "auth_test.moc"
