#include "views/widgets/refresh_area.h"

#include "views/widgets/progress_spinner.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int puckSide = 40;
constexpr int restingTop = 16; // where the indicator stays while the refresh runs
constexpr int dragSlop = 12; // a drag shorter than this is still a tap
constexpr int settleMilliseconds = 300;
constexpr int quietMilliseconds = 250; // after the content scrolled, before a wheel may pull

// The white disc that carries the indicator.
class Puck final : public QWidget
{
public:
    explicit Puck(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(puckSide, puckSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 28));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 2, -1, 0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(rect()).adjusted(2, 1, -2, -3));
    }
};

// One turn of the wheel, one refresh: once a wheel gesture has started a refresh, its further notches pull
// nothing, also in the area that the refreshed page puts in place of this one, in the same window. The gesture ends
// when the wheel has rested for quietMilliseconds, turns the other way, or a touchpad starts a new one.
// The rest is read from the events' own times where the platform gives them, so notches that queued up while the
// window was busy building the refreshed page still count as the same gesture.
struct SpentGesture
{
    QElapsedTimer sinceNotch;
    quint64 notchTime = 0; // the last notch's event time, 0 where the platform gives none
    QPointer<QWidget> window;

    void notch(const QWheelEvent *wheel)
    {
        sinceNotch.start();
        notchTime = wheel->timestamp();
    }
    qint64 restedFor(const QWheelEvent *wheel) const
    {
        if (notchTime != 0 && wheel->timestamp() >= notchTime)
            return qint64(wheel->timestamp() - notchTime);
        return sinceNotch.elapsed();
    }
};

SpentGesture &spentGesture()
{
    static SpentGesture gesture;
    return gesture;
}

void spendGesture(const QWheelEvent *wheel, QWidget *window)
{
    spentGesture().notch(wheel);
    spentGesture().window = window;
}

bool inSpentGesture(const QWheelEvent *wheel, int delta, const QWidget *window)
{
    SpentGesture &spent = spentGesture();
    if (!spent.sinceNotch.isValid())
        return false;
    if (spent.window != window || wheel->phase() == Qt::ScrollBegin || delta < 0
        || spent.restedFor(wheel) >= quietMilliseconds) {
        spent.sinceNotch.invalidate();
        return false;
    }
    spent.notch(wheel);
    return true;
}

} // namespace

RefreshArea::RefreshArea(QAbstractScrollArea *content, const QColor &colour, QWidget *parent)
    : QWidget(parent), m_content(content), m_puck(new Puck(this)), m_spinner(new ProgressSpinner(colour, m_puck)),
      m_settle(new QTimer(this))
{
    setObjectName(u"refreshArea"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);

    m_spinner->setStrokeWidth(2.5);
    m_spinner->setGeometry(8, 7, puckSide - 16, puckSide - 16);
    m_puck->hide();
    m_puck->raise();

    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMilliseconds);
    connect(m_settle, &QTimer::timeout, this, [this] {
        if (!m_refreshing && !m_dragPulling)
            setPull(0);
    });
    connect(m_content->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_sinceScroll.start(); });
    m_content->viewport()->installEventFilter(this);
}

RefreshArea::~RefreshArea() = default;

void RefreshArea::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void RefreshArea::refresh()
{
    if (m_refreshing)
        return;
    runRefresh();
}

QCoro::Task<void> RefreshArea::runRefresh()
{
    QPointer<RefreshArea> self(this);
    m_refreshing = true;
    m_settle->stop();
    setPull(threshold);
    Q_EMIT refreshStarted();
    if (!self)
        co_return;
    // A copy: the handler may be replaced while the refresh runs.
    const Handler handler = m_handler;
    if (handler)
        co_await handler();
    if (!self)
        co_return;
    m_refreshing = false;
    setPull(0);
    Q_EMIT refreshFinished();
}

bool RefreshArea::atTop() const
{
    const QScrollBar *bar = m_content->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool RefreshArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content->viewport()) {
        switch (event->type()) {
        case QEvent::Wheel:
            return handleWheel(event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return handleMouse(event);
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool RefreshArea::handleWheel(QEvent *event)
{
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // Towards the top is positive; a notch of 120 pulls 40 pixels.
    const int delta = wheel->pixelDelta().y() != 0 ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 3;
    if (delta != 0 && inSpentGesture(wheel, delta, window()))
        return !m_refreshing && atTop();
    if (m_refreshing)
        return false;
    if (delta > 0 && atTop()) {
        const bool quiet = !m_sinceScroll.isValid() || m_sinceScroll.elapsed() >= quietMilliseconds;
        if (m_pull == 0 && !quiet)
            return false;
        setPull(m_pull + delta);
        if (m_pull >= threshold) {
            spendGesture(wheel, window());
            refresh();
        } else
            m_settle->start();
        return true;
    }
    if (delta < 0 && m_pull > 0) {
        setPull(std::max<qreal>(0, m_pull + delta));
        m_settle->start();
        return true;
    }
    return false;
}

bool RefreshArea::handleMouse(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int y = int(mouse->position().y());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragPulling = false;
            m_pressY = y;
        }
        return false;
    case QEvent::MouseMove: {
        if (!m_pressed || m_refreshing || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int distance = y - m_pressY;
        if (!m_dragPulling && distance > dragSlop && atTop())
            m_dragPulling = true;
        if (!m_dragPulling)
            return false;
        // The content resists: the indicator comes down at half the speed of the pointer.
        setPull(std::clamp<qreal>((distance - dragSlop) / 2.0, 0, threshold * 1.5));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = false;
        if (!m_dragPulling)
            return false;
        m_dragPulling = false;
        if (m_pull >= threshold && !m_refreshing)
            refresh();
        else if (!m_refreshing)
            setPull(0);
        // A pull is not a tap: the view never sees this release.
        return true;
    }
    default:
        return false;
    }
}

void RefreshArea::setPull(qreal distance)
{
    m_pull = distance;
    placeIndicator();
}

void RefreshArea::placeIndicator()
{
    if (m_pull <= 0 && !m_refreshing) {
        m_puck->hide();
        return;
    }
    // From above the top edge down to its resting place as the pull reaches the threshold.
    const qreal reach = std::min<qreal>(m_pull, threshold) / threshold;
    const int top = int(-puckSide + reach * (restingTop + puckSide));
    m_puck->move((width() - puckSide) / 2, m_refreshing ? restingTop : top);
    m_puck->show();
    m_puck->raise();
}

void RefreshArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeIndicator();
}
