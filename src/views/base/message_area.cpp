/*
 * Shows transient messages one at a time per window: each window gets a MessageArea, created on
 * demand as its direct child, which queues SnackBarMessage values and turns the first into a
 * SnackBar laid over the window's bottom edge. A single-shot timer, or the bar's dismissed signal
 * from its close button or an upward swipe, removes the bar and brings on the next queued message.
 * The display time, the root window and the widgets to keep clear of are shared by all areas. The
 * area re-places its bar when the window resizes, and a shared event filter does so when a
 * kept-clear widget shows, hides, moves or resizes.
 */
#include "views/base/message_area.h"

#include "views/base/icons.h"
#include "views/base/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shared by every area; a new value applies to messages shown after it is set, since the timer
// reads it in showNext.
std::chrono::milliseconds &configuredDisplayTime()
{
    static std::chrono::milliseconds time{4000};
    return time;
}

QPointer<QWidget> &rootWindow()
{
    // Becomes null by itself when the window is destroyed, so root() then falls back to the first
    // main window.
    static QPointer<QWidget> window;
    return window;
}

constexpr int clearanceGap = 8; // between a message and a widget it keeps clear of

// One list for all windows; place() skips entries that belong to another window, are hidden or
// were destroyed.
QList<QPointer<QWidget>> &clearWidgets()
{
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

// Places the message of a window again when a widget it keeps clear of appears, leaves, moves or changes size.
class ClearanceWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (auto *widget = qobject_cast<QWidget *>(watched)) {
                // Only looks up an existing area, so a widget moving in a window that never showed
                // a message creates none.
                if (auto *area = widget->window()->findChild<MessageArea *>(QString(), Qt::FindDirectChildrenOnly))
                    area->place();
            }
            break;
        default:
            break;
        }
        // Never consumes the event: the widget still handles it as usual.
        return QObject::eventFilter(watched, event);
    }
};

QLabel *messageLabel(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text so that any markup characters in a message are shown as written.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

SnackBar::SnackBar(const SnackBarMessage &message, QWidget *parent) : QFrame(parent), m_message(message)
{
    setObjectName(u"snackBar"_s);
    auto *row = new QHBoxLayout(this);
    // The right margin shrinks to 8 when a close button ends the row.
    row->setContentsMargins(16, 14, message.closeButton ? 8 : 16, 14);
    row->setSpacing(8);
    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    if (!message.title.isEmpty()) {
        QLabel *title = messageLabel(message.title, message.textColour, this);
        title->setObjectName(u"snackBarTitleLabel"_s);
        QFont font = title->font();
        font.setPixelSize(message.titlePixelSize);
        title->setFont(font);
        column->addWidget(title);
    }
    QLabel *text = messageLabel(message.text, message.textColour, this);
    text->setObjectName(u"snackBarTextLabel"_s);
    QFont font = text->font();
    font.setWeight(message.textWeight);
    text->setFont(font);
    column->addWidget(text);
    row->addLayout(column, 1);
    if (message.closeButton) {
        auto *close = new QToolButton(this);
        close->setObjectName(u"closeSnackBarToolButton"_s);
        theme::setRole(close, theme::Role::Icon);
        close->setIcon(icons::icon(icons::close, message.closeButtonColour));
        close->setIconSize(QSize(24, 24));
        close->setToolTip(u"Fermer"_s);
        close->setAccessibleName(u"Fermer"_s);
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QToolButton::clicked, this, &SnackBar::dismissed);
        row->addWidget(close, 0, Qt::AlignVCenter);
    }
    // With a title, assistive technologies read the title and the text on two lines.
    setAccessibleName(message.title.isEmpty() ? message.text : message.title + u"\n"_s + message.text);
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The bar paints its own rounded background and no frame; the corners outside the rounded
    // shape are left unpainted.
    shape.addRoundedRect(QRectF(rect()), m_message.cornerRadius, m_message.cornerRadius);
    painter.fillPath(shape, m_message.backgroundColour);
}

void SnackBar::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->position();
    QFrame::mousePressEvent(event);
}

void SnackBar::mouseMoveEvent(QMouseEvent *event)
{
    // Fires once the pointer, held down with the left button, has risen more than 24 pixels above
    // the press point: pressed at y 40 and moved to y 10 gives 30, which dismisses.
    if (m_message.dismissUpwards && m_pressedAt && (event->buttons() & Qt::LeftButton)
        && m_pressedAt->y() - event->position().y() > 24) {
        // Cleared so that further moves in the same drag emit no second dismissed signal.
        m_pressedAt.reset();
        Q_EMIT dismissed();
        return;
    }
    QFrame::mouseMoveEvent(event);
}

MessageArea::MessageArea(QWidget *window) : QObject(window), m_window(window), m_timer(new QTimer(this))
{
    setObjectName(u"messageArea"_s);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MessageArea::dismissCurrent);
    // The area is the window's child, so it dies with it; the filter lets it follow the window's
    // resizes and new children.
    window->installEventFilter(this);
}

MessageArea *MessageArea::of(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    // Direct children only, so an area of another window nested inside this one is never taken for
    // it.
    if (auto *existing = window->findChild<MessageArea *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MessageArea(window);
}

MessageArea *MessageArea::root()
{
    if (QWidget *window = rootWindow())
        return of(window);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Falls back to the first main window in the order the application lists its top-level
    // widgets.
    for (QWidget *window : windows) {
        if (qobject_cast<QMainWindow *>(window))
            return of(window);
    }
    return nullptr;
}

void MessageArea::setRootWindow(QWidget *window)
{
    rootWindow() = window;
}

void MessageArea::keepClear(QWidget *widget)
{
    // Created once, on first use, and owned by the application object.
    static ClearanceWatcher *watcher = new ClearanceWatcher(qApp);
    QList<QPointer<QWidget>> &widgets = clearWidgets();
    // Entries of destroyed widgets are dropped before the new one is appended.
    widgets.removeIf([](const QPointer<QWidget> &known) { return known.isNull(); });
    widgets.append(widget);
    widget->installEventFilter(watcher);
}

void MessageArea::setDisplayTime(std::chrono::milliseconds time)
{
    configuredDisplayTime() = time;
}

std::chrono::milliseconds MessageArea::displayTime()
{
    return configuredDisplayTime();
}

void MessageArea::show(const SnackBarMessage &message)
{
    // A message asked for while another is shown waits in the queue; showNext starts it when
    // nothing is shown.
    m_queue.append(message);
    if (!m_current)
        showNext();
}

void MessageArea::dismissCurrent()
{
    m_timer->stop();
    if (SnackBar *shown = m_current) {
        // The pointer is cleared before the bar goes, so that showNext finds no message shown.
        m_current.clear();
        shown->hide();
        // Deleted later because this can run from the bar's own dismissed signal, while its click
        // or mouse handler is still on the stack.
        shown->deleteLater();
    }
    showNext();
}

void MessageArea::clear()
{
    // The queue is emptied first, so that dismissCurrent brings on no next message.
    m_queue.clear();
    dismissCurrent();
}

const SnackBarMessage *MessageArea::current() const
{
    // The pointer stays valid only while the bar lives.
    return m_current ? &m_current->message() : nullptr;
}

void MessageArea::showNext()
{
    if (m_current || m_queue.isEmpty())
        return;
    auto *bar = new SnackBar(m_queue.takeFirst(), m_window);
    m_current = bar;
    connect(bar, &SnackBar::dismissed, this, &MessageArea::dismissCurrent);
    // Placed before it is shown, so it first appears at its final geometry.
    place();
    bar->show();
    bar->raise();
    // Raises an alert so that assistive technologies announce the new message.
    QAccessibleEvent announcement(bar, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    m_timer->start(configuredDisplayTime());
    Q_EMIT messageShown(bar->message().text);
}

void MessageArea::place()
{
    if (!m_current)
        return;
    const QMargins margins = m_current->message().margins;
    // For a window 400 wide with side margins of 20, the bar is 360 wide; a window narrower than
    // both margins gives 0.
    const int width = qMax(0, m_window->width() - margins.left() - margins.right());
    // The height follows the width where the bar has a height-for-width, as its word-wrapping
    // labels give, so long texts grow downwards to more lines.
    const int height
        = m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
    // Pinned by its bottom margin, or just above the widgets it keeps clear of where it would lie over them; never
    // above the window's top edge.
    int bottom = m_window->height() - margins.bottom();
    const QRect spot(margins.left(), bottom - height, width, height);
    for (const QPointer<QWidget> &widget : std::as_const(clearWidgets())) {
        if (!widget || !widget->isVisible() || widget->window() != m_window)
            continue;
        const QRect area(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
        // Worked: window 800 high, bottom margin 10, bar 60 high gives a spot from 730 to 790; a
        // tab bar at 740 intersects it, so bottom becomes 732 and the bar spans 672 to 732.
        // Several widgets intersecting the first spot each lower bottom to the smallest value.
        if (area.intersects(spot))
            bottom = qMin(bottom, area.top() - clearanceGap);
    }
    const int top = qMax(0, bottom - height);
    m_current->setGeometry(margins.left(), top, width, height);
}

bool MessageArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    // A child added later, such as a new page, would otherwise stack above the bar and hide it.
    if (watched == m_window && event->type() == QEvent::ChildAdded && m_current)
        m_current->raise();
    return QObject::eventFilter(watched, event);
}
