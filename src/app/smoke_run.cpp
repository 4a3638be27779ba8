/*
 * Drives an automatic start check that is armed only by an environment variable holding a positive
 * number of seconds. A timer owned by the window polls the visible widgets by object name every
 * 100 ms. It first fills and presses the sign-in form once, then waits until the home screen's
 * four KPI tiles and its balance label carry content. The outcome is printed, and the event loop
 * ends with status 0, or with status 1 when the deadline passes first. The clock and the pressed
 * flag are shared by the callback across ticks.
 */
#include "smoke_run.h"

#include "views/home/dashboard_blocks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A hidden or absent widget both come back null, so every caller treats "not shown yet" and "not
// there" alike and simply waits for a later tick.
template<typename T>
T *shown(QWidget &root, const QString &name)
{
    T *widget = root.findChild<T *>(name);
    return widget && widget->isVisible() ? widget : nullptr;
}

// Flushing every stream before the loop ends keeps the line from being lost when the process
// quits; the status becomes exec's return value.
void finish(int status, const QString &line)
{
    std::fprintf(status == 0 ? stdout : stderr, "smoke: %s\n", qUtf8Printable(line));
    std::fflush(nullptr);
    QCoreApplication::exit(status);
}

} // namespace

void smoke_run::startIfAsked(QMainWindow &window)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("OURLETTE_SMOKE", &ok);
    // A missing, non-numeric or non-positive value leaves the application untouched.
    if (!ok || seconds <= 0)
        return;
    const QString username = qEnvironmentVariable("OURLETTE_SMOKE_USERNAME");
    const QString password = qEnvironmentVariable("OURLETTE_SMOKE_PASSWORD");
    auto *timer = new QTimer(&window);
    // Held by shared pointers so that every run of the copied lambda sees the same clock and the
    // same flag.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, clock, pressed, seconds, username, password] {
        // With 30 seconds, the first tick after 30000 ms fails the run.
        if (clock->elapsed() > qint64(seconds) * 1000) {
            timer->stop();
            finish(1, u"the home screen's figures did not show within %1 s"_s.arg(seconds));
            return;
        }
        // The form is filled and pressed only once; every later tick goes on to wait for the home
        // screen.
        if (!*pressed) {
            auto *user = shown<QLineEdit>(window, u"usernameLineEdit"_s);
            auto *secret = shown<QLineEdit>(window, u"passwordLineEdit"_s);
            auto *button = shown<QPushButton>(window, u"loginPushButton"_s);
            if (user && secret && button && button->isEnabled()) {
                user->setText(username);
                secret->setText(password);
                *pressed = true;
                std::printf("smoke: sign-in form shown after %lld ms, signing in as \"%s\"\n",
                            static_cast<long long>(clock->elapsed()), qUtf8Printable(username));
                button->click();
            }
            return;
        }
        if (!shown<QWidget>(window, u"homeScreen"_s))
            return;
        QStringList figures;
        for (const QString &key : {u"registered"_s, u"inProgress"_s, u"completed"_s, u"overdue"_s}) {
            auto *tile = shown<KpiTile>(window, key + u"KpiCard"_s);
            // A tile with an empty title has not been filled yet, so the tick gives up and the
            // next one tries again.
            if (!tile || tile->kpi().title.isEmpty())
                return;
            figures.append(key + u" "_s + QString::number(tile->kpi().value));
        }
        auto *balance = shown<QLabel>(window, u"balanceLabel"_s);
        if (!balance || balance->text().isEmpty())
            return;
        figures.append(u"balance "_s + balance->text());
        timer->stop();
        finish(0, u"home screen reached after %1 ms: %2"_s.arg(clock->elapsed()).arg(figures.join(u", "_s)));
    });
    timer->start(100);
}
