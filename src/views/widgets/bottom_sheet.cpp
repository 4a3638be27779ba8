/*
 * Shows a modal sheet over a window. The sheet widget covers the whole host and paints a
 * translucent veil, with a rounded panel anchored at the bottom that holds a drag handle and a
 * body layout. One static pointer records the sheet open now, which current() reads. open takes a
 * WindowHold and focuses the panel's first tab stop; dismiss hides the sheet, emits closed and
 * deletes it later, while closeByUser only hides a sheet that is sending. Event filters on the
 * window, the panel and the handle refit the panel and turn handle drags into resizing or closing.
 */
#include "views/widgets/bottom_sheet.h"

#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/card.h"
#include "views/widgets/window_hold.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QPointer<BottomSheet> &openSheet()
{
    // A function-local static gives one slot for the whole application; being a QPointer, it reads
    // null once that sheet is deleted.
    static QPointer<BottomSheet> sheet;
    return sheet;
}

} // namespace

// The host is the context's top-level window, and the sheet is dismissed when the context is
// destroyed.
BottomSheet::BottomSheet(QWidget *context, Handle handle)
    : BottomSheet(context ? context->window() : nullptr, context, Sizing(), handle)
{
}

// Hosted on the page itself, with no context to watch.
BottomSheet::BottomSheet(QWidget *page, Sizing sizing, Handle handle) : BottomSheet(page, nullptr, sizing, handle) { }

BottomSheet::BottomSheet(QWidget *host, QWidget *context, Sizing sizing, Handle handle)
    : QWidget(host), m_window(host), m_sizing(sizing), m_share(sizing.initialShare), m_veil(0, 0, 0, 0x52)
{
    setObjectName(u"bottomSheet"_s);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Stays hidden until open(), which first sizes it to the window.
    hide();

    // The white panel: corners rounded 20 at the top.
    m_panel = new TopRoundedPanel(20, this);
    m_panel->setObjectName(u"bottomSheetPanel"_s);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(0);

    auto *grip = new QWidget(m_panel);
    m_handle = grip;
    grip->setObjectName(u"bottomSheetHandle"_s);
    grip->setFixedSize(40, 4);
    // Only Grey fills the grip; otherwise it is an empty 40 by 4 area that still takes drags.
    if (handle == Handle::Grey) {
        grip->setAutoFillBackground(true);
        QPalette palette = grip->palette();
        palette.setColor(QPalette::Window, shades::grey300);
        grip->setPalette(palette);
    }
    grip->setCursor(Qt::SizeVerCursor);
    // This filter turns the grip's mouse events into drags; see eventFilter.
    grip->installEventFilter(this);
    column->addWidget(grip, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    m_body = new QVBoxLayout();
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addLayout(m_body);

    if (m_window)
        m_window->installEventFilter(this);
    m_panel->installEventFilter(this);
    if (context)
        connect(context, &QObject::destroyed, this, &BottomSheet::dismiss);
}

BottomSheet::~BottomSheet()
{
    // The hold is released before the event filters come off.
    m_hold.reset();
    if (m_window)
        m_window->removeEventFilter(this);
    m_panel->removeEventFilter(this);
}

void BottomSheet::setShare(double share)
{
    // Example: with limits 0.3 to 0.9, a share of 1.2 becomes 0.9 before the panel is refitted.
    m_share = std::clamp(share, m_sizing.minShare, m_sizing.maxShare);
    fitWindow();
}

void BottomSheet::setVeil(const QColor &colour)
{
    m_veil = colour;
    update();
}

bool BottomSheet::openAgain(BottomSheet *sheet)
{
    // A closing sheet is never reopened, because it is already queued for deletion; a sheet hidden
    // by closeByUser is shown again.
    if (!sheet || sheet->m_closing)
        return false;
    if (!sheet->m_open)
        sheet->open();
    return true;
}

BottomSheet *BottomSheet::current()
{
    BottomSheet *sheet = openSheet();
    // A recorded sheet that is hidden but still alive does not count.
    return sheet && sheet->m_open ? sheet : nullptr;
}

void BottomSheet::open()
{
    if (m_closing)
        return;
    m_open = true;
    openSheet() = this;
    // Kept across reopenings; both closeByUser and dismiss reset it.
    if (!m_hold)
        m_hold = std::make_unique<WindowHold>(m_window, this);
    fitWindow();
    show();
    raise();
    // Into the first field of the panel, else the panel itself.
    QWidget *first = m_panel->nextInFocusChain();
    // Walks the focus chain from the panel to its first descendant that takes Tab focus, stopping
    // if the walk comes back round to the panel.
    while (first && first != m_panel && !(m_panel->isAncestorOf(first) && first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    if (first && first != m_panel && m_panel->isAncestorOf(first))
        first->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void BottomSheet::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    m_open = false;
    // The slot is cleared only while it still names this sheet, so a newer open sheet stays
    // current.
    if (openSheet() == this)
        openSheet() = nullptr;
    hide();
    m_hold.reset();
    Q_EMIT closed();
    // Deleted later, since dismiss may run from a handler of a widget inside the sheet.
    deleteLater();
}

void BottomSheet::closeByUser()
{
    // When no send is in progress, a close by the user is a full dismiss.
    if (!m_sending) {
        dismiss();
        return;
    }
    // Kept as it is, busy, for its screen to show again; what it covers is free meanwhile. After a failure it still
    // holds what was typed, as an open sheet does.
    m_open = false;
    if (openSheet() == this)
        openSheet() = nullptr;
    // The drag state is reset so that a later reopen starts with the panel at rest.
    m_dragStartY = -1;
    m_pulled = 0;
    hide();
    m_hold.reset();
}

void BottomSheet::fitWindow()
{
    if (!m_window)
        return;
    setGeometry(m_window->rect());
    const int width = m_window->width();
    // The height is chosen in this order: a share of the window when the sizing has an initial
    // share, else the panel's height for this width, else its size hint. Example: a window 800
    // high with share 0.5 gives 400.
    const int asked = m_sizing.initialShare > 0 ? int(m_window->height() * m_share)
        : m_panel->heightForWidth(width) > 0    ? m_panel->heightForWidth(width)
                                                : m_panel->sizeHint().height();
    const int height = std::min(asked, m_window->height());
    // m_pulled moves the panel down past the bottom edge while it is dragged below its lowest
    // height.
    m_panel->setGeometry(0, m_window->height() - height + m_pulled, width, height);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fitWindow();
    // The panel's content changed (an error line shown, say): its height follows, once the layout has settled.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &BottomSheet::fitWindow, Qt::QueuedConnection);
    // Dragging the handle resizes a panel sized by a share, between its limits; below its lowest height the panel
    // follows the pointer down, and let go more than half of that height down it closes.
    if (watched == m_handle && m_window && m_window->height() > 0) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Global coordinates, because the handle moves with the panel during the drag.
            const int y = int(mouse->globalPosition().y());
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
                // m_dragStartY of 0 or more marks a drag in progress; -1 means there is none.
                m_dragStartY = y;
                m_dragStartShare = m_share;
                m_pulled = 0;
            } else if (type == QEvent::MouseMove && m_dragStartY >= 0) {
                int pulled = y - m_dragStartY;
                // With no share, the pulled distance moves the panel down directly.
                if (m_sizing.initialShare > 0) {
                    const double wanted = m_dragStartShare - double(pulled) / m_window->height();
                    m_share = std::clamp(wanted, m_sizing.minShare, m_sizing.maxShare);
                    // Example: window 1000 high, minShare 0.3, start share 0.5, pointer moved down
                    // 300. Then wanted is 0.2, the share clamps to 0.3, and pulled becomes 100,
                    // the part beyond the lowest height.
                    pulled = int((m_sizing.minShare - wanted) * m_window->height());
                }
                // While wanted stays above minShare, pulled is negative here and is clamped to 0.
                m_pulled = std::max(0, pulled);
                fitWindow();
            } else if (type == QEvent::MouseButtonRelease && m_dragStartY >= 0) {
                m_dragStartY = -1;
                // Example: a panel 400 high closes when it is let go more than 200 pixels down.
                const bool away = m_pulled > m_panel->height() / 2;
                m_pulled = 0;
                if (away)
                    closeByUser();
                else
                    fitWindow();
            }
            // Every press, move and release on the handle is consumed, including presses with
            // other buttons.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    // Only the veil gets here: the panel and its fields take their own clicks.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        closeByUser();
    // Accepted, so clicks on the veil never reach the page underneath.
    event->accept();
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same path as a click on the veil.
        closeByUser();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole window area; the panel paints itself on top.
    painter.fillRect(rect(), m_veil);
}

bool BottomSheet::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go round the panel's fields, never out to the page under the veil.
    QWidget *from = QApplication::focusWidget();
    QWidget *candidate = from ? from : this;
    // The guard caps the walk at 1000 steps. The loop also stops at a null link or on coming back
    // to the starting widget.
    for (int guard = 0; guard < 1000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            break;
        if (m_panel->isAncestorOf(candidate) && candidate->isVisibleTo(this) && candidate->isEnabled()
            && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Returns true even when no field was found, so the focus never leaves the sheet.
    return true;
}
