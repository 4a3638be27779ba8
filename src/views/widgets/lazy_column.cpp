/*
 * Reserves the full height of all rows up front and creates row widgets through the factory only
 * when needed. buildShown maps the scroll area's viewport into the column, widens it by
 * aheadPixels above and below, and builds every row whose slot falls in that band; it runs on
 * scroll changes, viewport resizes, show, move and resize. Built rows stay in m_rows as QPointers,
 * are placed by index at a pitch of rowHeight plus spacing, are filtered so that focusing one
 * builds its neighbours, and are linked into the tab order beside the nearest built row.
 */
#include "views/widgets/lazy_column.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int aheadPixels = 200; // rows this close below or above the view are built too

} // namespace

LazyColumn::LazyColumn(int count, int rowHeight, int spacing, Factory factory, QAbstractScrollArea *scroll,
                       QWidget *parent)
    : QWidget(parent), m_rows(std::max(0, count)), m_rowHeight(std::max(1, rowHeight)), m_spacing(std::max(0, spacing)),
      m_factory(std::move(factory)), m_scroll(scroll)
{
    // Example: 3 rows of 40 with spacing 8 give 3 * 40 + 2 * 8 = 136 pixels; spacing is counted
    // only between rows.
    const int height = count > 0 ? count * m_rowHeight + (count - 1) * m_spacing : 0;
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_scroll) {
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyColumn::buildShown);
        // A viewport that grows shows more rows without any scrolling, so its resizes are watched
        // too.
        m_scroll->viewport()->installEventFilter(this);
    }
}

QWidget *LazyColumn::row(int index) const
{
    // nullptr both for an index out of range and for a row not built yet or destroyed since.
    return index >= 0 && index < m_rows.size() ? m_rows[index].data() : nullptr;
}

int LazyColumn::builtCount() const
{
    return int(
        std::count_if(m_rows.cbegin(), m_rows.cend(), [](const QPointer<QWidget> &row) { return !row.isNull(); }));
}

bool LazyColumn::event(QEvent *event)
{
    // Move covers the column being shifted within the page when the layout above it changes.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move)
        buildShown();
    return QWidget::event(event);
}

bool LazyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        buildShown();
    if (event->type() == QEvent::FocusIn) {
        // The rows on either side of the focused one, so that the keyboard can reach them.
        const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                        [watched](const QPointer<QWidget> &row) { return row.data() == watched; });
        if (found != m_rows.cend()) {
            const int index = int(found - m_rows.cbegin());
            build(index - 1);
            build(index + 1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int index = 0; index < m_rows.size(); ++index) {
        // Rows take the column's width, so each built row is placed again after a resize.
        if (m_rows[index])
            place(index);
    }
    buildShown();
}

void LazyColumn::buildShown()
{
    if (m_rows.isEmpty() || !isVisible())
        return;
    QRect shown = rect();
    if (m_scroll) {
        QWidget *viewport = m_scroll->viewport();
        // The viewport's origin only means something in the column's coordinates when the column
        // lies inside it; otherwise nothing is built.
        if (!viewport->isAncestorOf(this))
            return;
        shown = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    }
    // Example: a viewport 400 high whose top lies 500 pixels into the column spans 500..899,
    // widened to 300..1099; at pitch 48 that builds rows 6 to 22, clamped to the last row.
    shown.adjust(0, -aheadPixels, 0, aheadPixels);
    const int pitch = m_rowHeight + m_spacing;
    const int first = std::max(0, shown.top() / pitch);
    const int last = std::min(int(m_rows.size()) - 1, shown.bottom() / pitch);
    for (int index = first; index <= last; ++index)
        build(index);
}

void LazyColumn::build(int index)
{
    if (index < 0 || index >= m_rows.size() || m_rows[index])
        return;
    QWidget *made = m_factory(index, this);
    // A null result leaves the slot empty, so a later pass asks the factory again.
    if (!made)
        return;
    m_rows[index] = made;
    made->installEventFilter(this);
    place(index);
    // In the focus chain after the nearest row built before it, or before the nearest one built after it.
    QWidget *before = nullptr;
    for (int other = index - 1; other >= 0 && !before; --other)
        before = m_rows[other];
    if (!before) {
        for (int other = index + 1; other < m_rows.size() && !before; ++other) {
            if (m_rows[other])
                before = m_rows[other]->previousInFocusChain();
        }
    }
    // With no other row built, the row follows the column itself in the tab order.
    QWidget::setTabOrder(before ? before : this, made);
    made->show();
}

void LazyColumn::place(int index)
{
    // Row tops are index times pitch, e.g. index 2 at pitch 48 sits at y = 96.
    m_rows[index]->setGeometry(0, index * (m_rowHeight + m_spacing), width(), m_rowHeight);
}
