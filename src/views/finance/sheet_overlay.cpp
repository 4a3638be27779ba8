/*
 * Draws a dimmed veil over the whole host widget and places a white panel, rounded at the top,
 * against the host's bottom edge. Resize events from the host and mouse events from the grab bar
 * both arrive through eventFilter: a resize runs place() again, and a left-button drag on the grab
 * bar changes the share of the host's height that the panel takes. The overlay stays hidden from
 * construction until open(); dismiss() hides it, emits dismissed() and schedules its deletion, and
 * does so only once.
 */
#include "views/finance/sheet_overlay.h"

#include "views/widgets/shades.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The white panel with its top corners rounded.
class SheetPanel final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF shape = rect();
        // The path runs 24 pixels below the widget, so the bottom rounded corners fall outside it
        // and only the top two show; a 400×300 panel gets a 400×324 path.
        path.addRoundedRect(shape.adjusted(0, 0, 0, 24), 20, 20);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

SheetOverlay::SheetOverlay(QWidget *host, Sizing sizing)
    : QWidget(host), m_host(host), m_sizing(sizing), m_share(sizing.initialShare), m_panel(new SheetPanel(this)),
      m_grab(new QWidget(m_panel)), m_body(new QVBoxLayout())
{
    setObjectName(u"sheetOverlay"_s);
    // paintEvent fills the whole rect with a translucent black, so no system background is needed
    // under it.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(u"sheetPanel"_s);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    m_grab->setFixedSize(40, 5);
    m_grab->setStyleSheet(u"background: #E0E0E0; border-radius: 2px;"_s);
    // The resize cursor appears only in share mode, the only mode in which eventFilter acts on
    // drags.
    m_grab->setCursor(m_sizing.initialShare > 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
    m_grab->installEventFilter(this);
    column->addWidget(m_grab, 0, Qt::AlignHCenter);
    column->addLayout(m_body, 1);
    // Watching the host lets a resize of the host place the sheet again.
    host->installEventFilter(this);
    hide();
}

void SheetOverlay::setShare(double share)
{
    // Example: with bounds 0.3 and 0.9, a request of 1.2 becomes 0.9.
    m_share = qBound(m_sizing.minShare, share, m_sizing.maxShare);
    place();
}

void SheetOverlay::open()
{
    place();
    show();
    raise();
    m_panel->setFocus(Qt::OtherFocusReason);
    if (QWidget *next = m_panel->nextInFocusChain(); next && m_panel->isAncestorOf(next))
        next->setFocus(Qt::OtherFocusReason);
}

void SheetOverlay::dismiss()
{
    if (m_dismissed)
        return;
    // The flag stops a second Escape or click from emitting dismissed() again or scheduling
    // deletion twice.
    m_dismissed = true;
    hide();
    Q_EMIT dismissed();
    deleteLater();
}

void SheetOverlay::place()
{
    if (!m_host)
        return;
    setGeometry(m_host->rect());
    const int available = height();
    int panelHeight = 0;
    // Example: a host 800 high at share 0.5 gives a 400-high panel whose top sits at y 400.
    if (m_sizing.initialShare > 0)
        panelHeight = int(available * m_share);
    else
        panelHeight = qMin(available, m_panel->sizeHint().height());
    m_panel->setGeometry(0, available - panelHeight, width(), panelHeight);
}

bool SheetOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        place();
    } else if (watched == m_grab && m_sizing.initialShare > 0 && height() > 0) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
                m_dragStartY = int(mouse->globalPosition().y());
                m_dragStartShare = m_share;
            } else if (type == QEvent::MouseMove && m_dragStartY >= 0) {
                // Dragging up raises the share: with height 800, a start y of 500 at share 0.5 and
                // a move to 420, the new share is 0.5 + 80/800 = 0.6.
                setShare(m_dragStartShare + (m_dragStartY - mouse->globalPosition().y()) / double(height()));
            } else if (type == QEvent::MouseButtonRelease) {
                m_dragStartY = -1;
            }
            // Mouse events on the grab bar are consumed, including presses of other buttons, which
            // start no drag.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetOverlay::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void SheetOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SheetOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}
