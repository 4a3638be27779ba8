/*
 * Shows the first page: an indigo page whose logo grows and shrinks in an endless eased animation
 * while a single-shot timer waits out a shared delay, after which a coroutine reads the stored
 * token and replaces the navigator's stack with the sign-in screen or the frame. PulsingPicture
 * only paints its pixmap, centred, at the scale it is given; the animation group feeds it every
 * eased value. The delay is read when each splash is built, so setDelay must come before the
 * splash it should affect.
 */
#include "views/shell/splash_screen.h"

#include "services/base_service.h"
#include "views/auth/login.h"
#include "views/base/theme.h"
#include "views/shell/master_app.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/navigator.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The bounds of the pulse; the largest is also handed to the picture, whose size hint reserves
// room for it.
constexpr double smallestScale = 0.9;
constexpr double largestScale = 1.1;
constexpr int halfPeriodMilliseconds = 2000;

// One value for the whole run, shared by every splash screen: setDelay writes it and each
// constructor reads it once, when it starts its timer.
std::chrono::milliseconds &configuredDelay()
{
    static std::chrono::milliseconds delay{4000};
    return delay;
}

// Slow at both ends, quick in the middle.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // A single segment from (0, 0) to (1, 1); its flat control points at both ends give the slow
    // start and finish.
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

PulsingPicture::PulsingPicture(const QPixmap &picture, int height, double largest, QWidget *parent)
    : QWidget(parent), m_picture(picture), m_height(height), m_largestScale(largest)
{
    // Maximum: the layout may shrink the picture below its hint but never stretches it beyond.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void PulsingPicture::setScale(double scale)
{
    m_scale = scale;
    update();
}

QSize PulsingPicture::sizeHint() const
{
    // A null pixmap takes aspect 1 so that its zero height is never divided by.
    const double aspect = m_picture.isNull() ? 1.0 : double(m_picture.width()) / m_picture.height();
    // Rounded to the nearest pixel. For an 800×400 pixmap, height 400 and largest 1.1: aspect 2,
    // hint 880×440.
    return QSize(int(m_height * aspect * m_largestScale + 0.5), int(m_height * m_largestScale + 0.5));
}

void PulsingPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    // In a window too short or too narrow for it, the picture shrinks rather than being cut off.
    const double aspect = double(m_picture.width()) / m_picture.height();
    // For that pixmap in an 880×300 widget: min(400, 300 / 1.1 ≈ 272.7, 880 / 2.2 = 400) ≈ 272.7,
    // so at scale 1.1 the picture is exactly 300 high.
    const double baseHeight
        = std::min({double(m_height), height() / m_largestScale, width() / (aspect * m_largestScale)});
    const QSizeF size(baseHeight * aspect * m_scale, baseHeight * m_scale);
    // Centred whatever the scale, so the pulse grows and shrinks about the middle.
    const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
}

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent),
      // Decoded at its own size, the size it is shown at the top of its pulse.
      m_logo(new PulsingPicture(QPixmap(u":/assets/logos/ourlette-logo-or.png"_s), 400, largestScale, this)),
      m_animationController(new QSequentialAnimationGroup(this))
{
    setObjectName(u"splashScreen"_s);
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, colours::indigo);
    setPalette(page);

    auto *bar = new AppBar(QString(), this);
    bar->setColours(colours::indigo, colours::white);

    m_logo->setObjectName(u"logoPicture"_s);
    m_logo->setAccessibleName(u"Ourlette"_s);
    // The animation starts from this same scale, so the first frame matches its first value.
    m_logo->setScale(smallestScale);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    // Equal stretches above and below centre the logo; the 20-pixel spacing beneath raises it
    // slightly.
    column->addStretch(1);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addStretch(1);

    // 0.9 → 1.1 in 2 seconds, back in 2 seconds, for as long as the splash is shown.
    for (const auto &[from, to] : {std::pair{smallestScale, largestScale}, std::pair{largestScale, smallestScale}}) {
        auto *half = new QVariantAnimation(m_animationController);
        half->setStartValue(from);
        half->setEndValue(to);
        half->setDuration(halfPeriodMilliseconds);
        half->setEasingCurve(easeInOut());
        connect(half, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { m_logo->setScale(value.toDouble()); });
        m_animationController->addAnimation(half);
    }
    // -1 loops until the group, a child of this screen, is deleted with it.
    m_animationController->setLoopCount(-1);
    m_animationController->start();

    // With the screen as context, the call is dropped if the splash is gone before the delay ends.
    QTimer::singleShot(configuredDelay(), this, [this] { loadUserInfo(); });
}

void SplashScreen::setDelay(std::chrono::milliseconds delay)
{
    configuredDelay() = delay;
}

std::chrono::milliseconds SplashScreen::delay()
{
    return configuredDelay();
}

double SplashScreen::logoScale() const
{
    return m_logo->scale();
}

QCoro::Task<void> SplashScreen::loadUserInfo()
{
    // The screen may be deleted while the token is awaited; the guard checks that after resuming.
    QPointer<SplashScreen> self(this);
    const QString token = co_await base_service::getToken();
    if (!self)
        co_return;
    Navigator *navigator = Navigator::of(self);
    if (!navigator)
        co_return;
    if (token.isEmpty())
        navigator->replaceStack(new LoginScreen());
    else
        navigator->replaceStack(new MasterAppScreen());
}
