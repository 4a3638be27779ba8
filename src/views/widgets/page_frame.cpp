#include "views/widgets/page_frame.h"

#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/button_text.h"
#include "views/widgets/card_access.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/navigator.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace page_frame {
namespace {

const QColor pageBackground = colours::pageBackground;

} // namespace

QPushButton *textButton(char16_t icon, const QString &text, const QColor &colour, const QString &name, QWidget *parent,
                        int iconSize)
{
    auto *button = new QPushButton(icons::icon(icon, colour), button_text::asTyped(text), parent);
    button->setObjectName(name);
    theme::setRole(button, theme::Role::Text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    if (iconSize > 0)
        button->setIconSize(QSize(iconSize, iconSize));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    return button;
}

BarPage barPage(QWidget *page, const QString &title, const QColor &background)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    page->setPalette(palette);

    auto *bar = new AppBar(title, page);
    bar->addBackButton();
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    return {bar, column};
}

FilePage filePage(QWidget *page, const QString &title, const QString &editName)
{
    const BarPage frame = barPage(page, title, pageBackground);
    QFont titleFont = frame.bar->titleLabel()->font();
    titleFont.setBold(true);
    frame.bar->titleLabel()->setFont(titleFont);
    QPushButton *edit = textButton(icons::edit, u"Modifier"_s, colours::indigo, editName, frame.bar);
    frame.bar->addActionWidget(edit);
    return {frame.bar, edit, frame.column};
}

QToolButton *refreshButton(QWidget *parent, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"refreshToolButton"_s);
    theme::setRole(button, theme::Role::Icon);
    button->setIcon(icons::icon(icons::refresh, colours::indigo));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(u"Actualiser"_s);
    button->setAccessibleName(u"Actualiser"_s);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QVBoxLayout *build(QWidget *page, const QString &title, TitleFont titleFont, bool backArrow,
                   std::function<void()> refresh)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, pageBackground);
    page->setPalette(palette);

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(title, page);
    QFont font = bar->titleLabel()->font();
    font.setPixelSize(titleFont.pixelSize);
    font.setWeight(titleFont.weight);
    bar->titleLabel()->setFont(font);
    if (backArrow)
        bar->addBackButton();
    QToolButton *reload = refreshButton(bar);
    QObject::connect(reload, &QToolButton::clicked, page, std::move(refresh));
    bar->addActionWidget(reload);
    column->addWidget(bar);
    return column;
}

QWidget *whiteStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, colours::white);
    strip->setPalette(palette);
    return strip;
}

namespace {

// The rows top to bottom, each as wide as the view, laid out from a table of where each row starts, as the toolkit's
// list in its list mode lays them out, scrolled by the pixel, without spacing, grid, hidden rows or wrapping. The
// toolkit's own layout makes an index, looks the painter up and asks it for each row at every change of the rows
// (~45 ns a row). Still a list view for everything else: assistive technologies are given the rows of list views
// (card_access, the toolkit's own). Laid out only once shown: a list is laid out again each time it is placed in a
// widget, as a page is built.
class CardListView final : public QListView
{
public:
    using QListView::QListView;

    void setCardHeights(const QAbstractItemDelegate *owner, const CardHeights *heights)
    {
        m_heightsOwner = owner;
        m_heights = heights;
        // Rows that cover themselves are not painted over a filled viewport: the list fills what lies beyond them.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent, heights->coversRows(this));
        scheduleDelayedItemsLayout();
    }

    void doItemsLayout() override
    {
        if (!isVisible()) {
            m_layoutWaits = true;
            m_tops.clear();
            return;
        }
        m_layoutWaits = false;
        const PaintedRows before = std::exchange(m_painted, {});
        layRowsOut();
        if (!before.taken) {
            // Past the toolkit's list: what every view does once laid out (the scroll bars set, the viewport
            // painted).
            QAbstractItemView::doItemsLayout();
            return;
        }
        // The rows changed as a whole (a key typed in a search): the viewport is painted again where they differ
        // from what it shows, the rows that stay where they were kept as painted.
        updateGeometries();
        viewport()->update(offset() == before.offset && viewport()->size() == before.port
                               ? staleSince(before)
                               : QRegion(viewport()->rect()));
    }

    void setModel(QAbstractItemModel *model) override
    {
        forgetPainted();
        QObject::disconnect(m_resetWatch);
        QListView::setModel(model);
        if (model)
            m_resetWatch = connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &CardListView::notePainted);
    }

    QRect visualRect(const QModelIndex &index) const override
    {
        if (!laidOut(index))
            return QRect();
        const auto row = std::size_t(index.row());
        return QRect(-horizontalOffset(), m_tops[row] - verticalOffset(), rowWidth(), m_tops[row + 1] - m_tops[row]);
    }

    QModelIndex indexAt(const QPoint &point) const override
    {
        const int row = rowAt(point.y() + verticalOffset());
        if (row < 0)
            return QModelIndex();
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        return visualRect(index).contains(point) ? index : QModelIndex();
    }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        if (index.parent() != rootIndex() || index.column() != modelColumn())
            return;
        const QRect rect = visualRect(index);
        if (!rect.isValid())
            return;
        const QRect area = viewport()->rect();
        if (hint == EnsureVisible && area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        int value = verticalScrollBar()->value();
        if (hint == PositionAtTop || (hint == EnsureVisible && rect.top() < area.top()))
            value += rect.top();
        else if (hint == PositionAtBottom || (hint == EnsureVisible && rect.bottom() > area.bottom()))
            value += qMin(rect.top(), rect.bottom() - area.height() + 1);
        else if (hint == PositionAtCenter)
            value += rect.top() - (area.height() - rect.height()) / 2;
        verticalScrollBar()->setValue(value);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override
    {
        const int rows = laidOutRows();
        const QModelIndex current = currentIndex();
        if (!current.isValid()) {
            const int row = enabledRow(0, +1);
            return row < 0 ? QModelIndex() : indexOf(row);
        }
        const int row = current.row();
        switch (action) {
        case MoveUp:
        case MovePrevious: {
            const int above = enabledRow(row - 1, -1);
            return above < 0 ? current : indexOf(above);
        }
        case MoveDown:
        case MoveNext: {
            const int below = enabledRow(row + 1, +1);
            return below < 0 ? current : indexOf(below);
        }
        case MoveLeft:
        case MoveRight:
            return current;
        case MoveHome:
            return indexOf(0);
        case MoveEnd:
            return indexOf(rows - 1);
        case MovePageUp:
        case MovePageDown:
            break;
        }
        if (row >= rows || m_tops[std::size_t(row + 1)] == m_tops[std::size_t(row)])
            return indexOf(0);
        const int page = viewport()->height();
        if (action == MovePageUp) {
            // The first row that shows, with the current one, within a page above the current one's bottom.
            const int bottom = m_tops[std::size_t(row + 1)] - 1;
            const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + row, bottom - page);
            return indexOf(int(first - m_tops.cbegin()));
        }
        // The last row that ends within a page below the current one's top.
        const int end = m_tops[std::size_t(row)] + page;
        const auto after = std::upper_bound(m_tops.cbegin() + row + 1, m_tops.cend(), end);
        return indexOf(qMax(row, int(after - m_tops.cbegin()) - 2));
    }

    int horizontalOffset() const override { return horizontalScrollBar()->value(); }
    int verticalOffset() const override { return verticalScrollBar()->value(); }

    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override
    {
        if (!selectionModel())
            return;
        const QRect shown = rect.normalized();
        int first = rowAt(shown.top() + verticalOffset());
        int last = rowAt(shown.bottom() + verticalOffset());
        QItemSelection selection;
        if (first >= 0 && last >= 0 && isEnabledRow(first) && isEnabledRow(last)) {
            if (first > last)
                std::swap(first, last);
            selection.select(indexOf(first), indexOf(last));
        }
        selectionModel()->select(selection, command);
    }

    QRegion visualRegionForSelection(const QItemSelection &selection) const override
    {
        QRegion region;
        const QRect port = viewport()->rect();
        for (const QItemSelectionRange &range : selection) {
            if (!range.isValid() || range.parent() != rootIndex() || range.left() > modelColumn()
                || range.right() < modelColumn())
                continue;
            for (int row = range.top(); row <= range.bottom(); ++row) {
                const QRect rect = visualRect(indexOf(row));
                if (rect.intersects(port))
                    region += rect;
            }
        }
        return region;
    }

    void scrollContentsBy(int dx, int dy) override
    {
        forgetPainted();
        dx = isRightToLeft() ? -dx : dx;
        // The rows marked for a later repaint (a change of the current row) move with what is scrolled, as in the
        // toolkit's list: left behind, they would be painted where the rows no longer are.
        scrollDirtyRegion(dx, dy);
        viewport()->scroll(dx, dy);
    }

    void updateGeometries() override
    {
        const int rows = laidOutRows();
        if (geometry().isEmpty() || rows == 0) {
            horizontalScrollBar()->setRange(0, 0);
            verticalScrollBar()->setRange(0, 0);
        } else {
            // A wheel's step is the first row, as in the toolkit's list.
            verticalScrollBar()->setSingleStep(m_tops[1] - m_tops[0]);
            verticalScrollBar()->setPageStep(viewport()->height());
            verticalScrollBar()->setRange(0, m_tops.back() - viewport()->height());
            horizontalScrollBar()->setRange(0, 0);
        }
        QAbstractItemView::updateGeometries();
    }

    QSize viewportSizeHint() const override { return QSize(rowWidth(), m_tops.empty() ? 0 : m_tops.back()); }

    void resizeEvent(QResizeEvent *event) override
    {
        forgetPainted();
        QAbstractItemView::resizeEvent(event);
        // Rows measured by their size hints may depend on the width; heights given by the painter do not.
        if (!cardHeights() && event->size().width() != event->oldSize().width())
            scheduleDelayedItemsLayout();
    }

    void paintEvent(QPaintEvent *event) override
    {
        // Painted before the new rows are laid out, the viewport no longer shows the rows noted.
        forgetPainted();
        const QAbstractItemModel *shown = model();
        QPainter painter(viewport());
        const QRect area = event->rect();
        const int rows = laidOutRows();
        if (viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) {
            // The rows cover themselves: only what lies below the last one, or right of them, is filled here (all
            // of it once their painter has gone).
            const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
            const int end = rows > 0 && cardHeights() ? m_tops[std::size_t(rows)] - verticalOffset() : area.top();
            if (area.bottom() >= end) {
                const int top = qMax(end, area.top());
                painter.fillRect(QRect(area.left(), top, area.width(), area.bottom() - top + 1), background);
            }
            const int right = rowWidth() - horizontalOffset();
            if (area.right() >= right)
                painter.fillRect(QRect(right, area.top(), area.right() - right + 1, area.height()), background);
        }
        if (!itemDelegate() || !shown)
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int first = rowAt(qMax(0, area.top() + verticalOffset()));
        if (first < 0)
            return;
        const QModelIndex current = currentIndex();
        const bool focus = hasFocusedRow();
        const QItemSelectionModel *selections = selectionModel();
        const QStyle::State state = option.state;
        const bool enabled = state.testFlag(QStyle::State_Enabled);
        const bool editing = this->state() == EditingState;
        const int width = viewport()->width();
        for (int row = first; row < rows && m_tops[std::size_t(row)] - verticalOffset() <= area.bottom(); ++row) {
            const QModelIndex index = indexOf(row);
            option.rect = visualRect(index);
            option.rect.setWidth(qMin(width, option.rect.width()));
            // A row outside what is painted again, between two parts of it, is left as it shows.
            if (!event->region().intersects(option.rect))
                continue;
            option.state = state;
            if (selections && selections->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (enabled) {
                const bool rowEnabled = shown->flags(index).testFlag(Qt::ItemIsEnabled);
                option.state.setFlag(QStyle::State_Enabled, rowEnabled);
                option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (focus && current == index) {
                option.state |= QStyle::State_HasFocus;
                if (editing)
                    option.state |= QStyle::State_Editing;
            }
            option.state.setFlag(QStyle::State_MouseOver, index == m_hover);
            option.features.setFlag(QStyleOptionViewItem::Alternate, false);
            // The row's own background, without its selection; the card is the painter's.
            const QStyle::State painted = option.state;
            option.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            option.state = painted;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }

    bool viewportEvent(QEvent *event) override
    {
        // The row under the mouse, painted as such, followed as the toolkit's views follow it.
        switch (event->type()) {
        case QEvent::HoverMove:
        case QEvent::HoverEnter:
            setHover(indexAt(static_cast<QHoverEvent *>(event)->position().toPoint()));
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            setHover(QModelIndex());
            break;
        default:
            break;
        }
        return QListView::viewportEvent(event);
    }

    // Assistive technologies are told of the current and the selected rows by their row: the toolkit's list tells
    // them the rows' places in its own layout, which this list does not make.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        if (QAccessible::isActive() && current.isValid() && hasFocus()) {
            QAccessibleEvent focused(this, QAccessible::Focus);
            focused.setChild(current.row());
            QAccessible::updateAccessibility(&focused);
        }
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        if (QAccessible::isActive()) {
            const auto tell = [this](const QItemSelection &rows, QAccessible::Event kind) {
                const QModelIndex first = rows.indexes().value(0);
                if (!first.isValid())
                    return;
                QAccessibleEvent event(this, kind);
                event.setChild(first.row());
                QAccessible::updateAccessibility(&event);
            };
            tell(selected, QAccessible::SelectionAdd);
            tell(deselected, QAccessible::SelectionRemove);
        }
        QAbstractItemView::selectionChanged(selected, deselected);
    }

    void showEvent(QShowEvent *event) override
    {
        QListView::showEvent(event);
        if (m_layoutWaits) {
            scheduleDelayedItemsLayout();
            executeDelayedItemsLayout();
        }
    }

    // The rows change: none is laid out until the list lays them out again, as the toolkit's list forgets its own.
    void reset() override
    {
        m_tops.clear();
        QListView::reset();
    }
    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        forgetPainted();
        m_tops.clear();
        QListView::rowsInserted(parent, start, end);
    }
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override
    {
        forgetPainted();
        QListView::rowsAboutToBeRemoved(parent, start, end);
        m_tops.clear();
    }
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override
    {
        forgetPainted();
        QListView::dataChanged(topLeft, bottomRight, roles);
    }

private:
    // The rows the viewport showed when the model began to change them all, by their painter's keys: what the
    // viewport still shows of them until it is painted again. Rows drawn in a state of their own (current,
    // selected, under the mouse, disabled) are left out: after the change, none is in it any more.
    struct PaintedRow
    {
        qint64 key;
        int top; // in the viewport
        int height;
    };
    struct PaintedRows
    {
        bool taken = false;
        QPoint offset;
        QSize port;
        std::vector<PaintedRow> rows;
    };

    const CardHeights *cardHeights() const { return m_heightsOwner ? m_heights : nullptr; }

    QPoint offset() const { return {horizontalOffset(), verticalOffset()}; }

    bool hasFocusedRow() const { return (hasFocus() || viewport()->hasFocus()) && currentIndex().isValid(); }

    void notePainted()
    {
        // Changed again before its new rows were laid out: the viewport still shows the rows noted first.
        if (m_painted.taken)
            return;
        const CardHeights *heights = cardHeights();
        const int rows = laidOutRows();
        const int first = rowAt(verticalOffset());
        if (!heights || !isVisible() || first < 0 || heights->cardKey(model(), first) < 0)
            return;
        m_painted.taken = true;
        m_painted.offset = offset();
        m_painted.port = viewport()->size();
        const QModelIndex current = hasFocusedRow() ? currentIndex() : QModelIndex();
        const QItemSelectionModel *selections = selectionModel();
        const int bottom = verticalOffset() + viewport()->height();
        for (int row = first; row < rows && m_tops[std::size_t(row)] < bottom; ++row) {
            const QModelIndex index = indexOf(row);
            if (index == current || index == m_hover || (selections && selections->isSelected(index))
                || !model()->flags(index).testFlag(Qt::ItemIsEnabled))
                continue;
            const int top = m_tops[std::size_t(row)];
            m_painted.rows.push_back(
                {heights->cardKey(model(), row), top - verticalOffset(), m_tops[std::size_t(row + 1)] - top});
        }
    }

    void forgetPainted() { m_painted = {}; }

    // The part of the viewport that the rows now laid out paint otherwise than `before`.
    QRegion staleSince(const PaintedRows &before) const
    {
        const CardHeights *heights = cardHeights();
        QRegion stale(viewport()->rect());
        if (!heights)
            return stale;
        for (const PaintedRow &painted : before.rows) {
            const int row = rowAt(painted.top + verticalOffset());
            if (row < 0 || m_tops[std::size_t(row)] - verticalOffset() != painted.top
                || m_tops[std::size_t(row + 1)] - m_tops[std::size_t(row)] != painted.height
                || heights->cardKey(model(), row) != painted.key)
                continue;
            stale -= QRect(0, painted.top, viewport()->width(), painted.height);
        }
        return stale;
    }

    void layRowsOut()
    {
        const QAbstractItemModel *shown = model();
        const int rows = shown ? shown->rowCount(rootIndex()) : 0;
        m_tops.resize(std::size_t(rows) + 1);
        m_widest = 0;
        int top = 0;
        if (const CardHeights *heights = cardHeights(); heights && !rootIndex().isValid() && modelColumn() == 0) {
            // The heights first, then each turned into where its row starts.
            heights->cardHeights(shown, std::span<int>(m_tops.data(), std::size_t(rows)));
            for (int &start : std::span<int>(m_tops.data(), std::size_t(rows))) {
                const int height = qMax(0, start);
                start = top;
                top += height;
            }
        } else {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            for (int row = 0; row < rows; ++row) {
                m_tops[std::size_t(row)] = top;
                const QModelIndex index = shown->index(row, modelColumn(), rootIndex());
                const QAbstractItemDelegate *delegate = itemDelegateForIndex(index);
                const QSize hint = delegate ? delegate->sizeHint(option, index) : QSize();
                top += qMax(0, hint.height());
                m_widest = qMax(m_widest, hint.width());
            }
        }
        m_tops[std::size_t(rows)] = top;
    }

    int laidOutRows() const
    {
        const QAbstractItemModel *shown = model();
        if (m_tops.empty() || !shown)
            return 0;
        return qMin(int(m_tops.size()) - 1, shown->rowCount(rootIndex()));
    }

    bool laidOut(const QModelIndex &index) const
    {
        return index.isValid() && index.model() == model() && index.parent() == rootIndex()
            && index.column() == modelColumn() && index.row() < laidOutRows();
    }

    int rowWidth() const { return qMax(viewport()->width(), m_widest); }

    // The row at `y` down the laid-out rows; -1 outside them.
    int rowAt(int y) const
    {
        const int rows = laidOutRows();
        if (rows == 0 || y < 0 || y >= m_tops[std::size_t(rows)])
            return -1;
        const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + rows, y);
        return int(after - m_tops.cbegin()) - 1;
    }

    QModelIndex indexOf(int row) const { return model()->index(row, modelColumn(), rootIndex()); }

    bool isEnabledRow(int row) const { return model()->flags(indexOf(row)).testFlag(Qt::ItemIsEnabled); }

    // The first enabled row from `row` on in the direction `step`; -1 when there is none.
    int enabledRow(int row, int step) const
    {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        while (row >= 0 && row < rows && !isEnabledRow(row))
            row += step;
        return row >= 0 && row < rows ? row : -1;
    }

    void setHover(const QModelIndex &index)
    {
        if (m_hover == index)
            return;
        update(m_hover);
        update(index);
        m_hover = index;
    }

    std::vector<int> m_tops; // where each laid-out row starts, then where the last ends
    int m_widest = 0; // the widest size hint of the rows measured by their hints
    QPointer<const QAbstractItemDelegate> m_heightsOwner;
    const CardHeights *m_heights = nullptr;
    QPersistentModelIndex m_hover;
    bool m_layoutWaits = false;
    PaintedRows m_painted;
    QMetaObject::Connection m_resetWatch;
};

} // namespace

QListView *cardList(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *list = new CardListView(parent);
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setResizeMode(QListView::Adjust);
    // In one pass: a list laid out in batches shows none of its rows until the last batch is laid out.
    list->setLayoutMode(QListView::SinglePass);
    return list;
}

CardListArea cardListArea(const QString &prefix, const QString &accessibleName, QAbstractItemModel *model,
                          QAbstractItemDelegate *delegate, char16_t emptyIcon, RefreshArea::Handler reload,
                          QWidget *parent)
{
    auto *stack = new QStackedWidget(parent);
    stack->setObjectName(prefix + u"StackedWidget"_s);

    QListView *list = cardList(prefix + u"ListView"_s, accessibleName, stack);
    // The page's grey between the cards, from the palette: an opaque viewport repaints without the page beneath
    // it, and its cards are kept painted on that grey.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, pageBackground);
    list->setPalette(palette);
    list->viewport()->setAutoFillBackground(true);
    // The cards' painter before the rows: the list is laid out as soon as it is placed, and the default painter
    // would measure every row's text.
    delegate->setParent(list);
    list->setItemDelegate(delegate);
    if (const auto *heights = dynamic_cast<const CardHeights *>(delegate))
        static_cast<CardListView *>(list)->setCardHeights(delegate, heights);
    list->setModel(model);

    auto *refresh = new RefreshArea(list, colours::indigo);
    refresh->setObjectName(prefix + u"RefreshArea"_s);
    refresh->setHandler(std::move(reload));
    stack->addWidget(refresh);

    auto *empty = new EmptyView(emptyIcon, QString(), stack);
    stack->addWidget(empty);
    return {stack, list, refresh, empty};
}

void openOnTap(QListView *list, QObject *context, std::function<void(const QModelIndex &)> open)
{
    // The card's accessible press opens it too, for as long as `context` lives.
    QPointer<QObject> guard(context);
    card_access::install(list, [guard, open](const QModelIndex &index) {
        if (guard)
            open(index);
    });
    QObject::connect(list, &QListView::clicked, context, open);
    QObject::connect(list, &QListView::activated, context, [list, open](const QModelIndex &index) {
        // A style that activates on a single click also reports the click: handle it once.
        if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
            open(index);
    });
}

void CardListArea::showList(bool hasRows, const QString &emptyText) const
{
    if (!stack)
        return;
    if (hasRows) {
        stack->setCurrentWidget(refresh);
        return;
    }
    empty->setText(emptyText);
    stack->setCurrentWidget(empty);
}

Navigator *navigatorShowing(QWidget *screen)
{
    Navigator *navigator = Navigator::of(screen);
    const QWidget *page = navigator ? navigator->currentPage() : nullptr;
    if (!page || (page != screen && !page->isAncestorOf(screen)))
        return nullptr;
    return navigator;
}

QScrollArea *scrollArea(const QString &objectName, const QString &contentName, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    theme::setRole(scroll, theme::Role::Page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    content->setObjectName(contentName);
    scroll->setWidget(content);
    return scroll;
}

int scrolledOf(QWidget *content)
{
    const auto *scroll = qobject_cast<QScrollArea *>(content);
    return scroll ? scroll->verticalScrollBar()->value() : 0;
}

void restoreScroll(QWidget *content, int scrolled)
{
    auto *scroll = qobject_cast<QScrollArea *>(content);
    if (!scroll || scrolled <= 0)
        return;
    QPointer<QScrollArea> target(scroll);
    QTimer::singleShot(0, scroll, [target, scrolled] {
        if (target)
            target->verticalScrollBar()->setValue(scrolled);
    });
}

} // namespace page_frame
