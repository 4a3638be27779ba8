#include "views/widgets/pressable.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRegion>

#include <algorithm>

namespace {

constexpr char roleProperty[] = "pressableRole";

class PressableButton final : public QAccessibleWidget
{
public:
    PressableButton(QAbstractButton *button, QAccessible::Role role) : QAccessibleWidget(button, role) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.selectable = true;
        state.selected = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction() << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // "Toggle" too: assistive technologies offer it for whatever is checkable.
        if ((action == pressAction() || action == toggleAction()) && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *pressableInterface(const QString &, QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button)
        return nullptr;
    const QVariant role = button->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new PressableButton(button, QAccessible::Role(role.toInt()));
}

class PressableItem final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PressableItem(PressableListView *view, const QModelIndex &index) : m_view(view), m_index(index) { }

    int row() const { return m_index.row(); }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return QString();
        const QString accessible = m_index.data(Qt::AccessibleTextRole).toString();
        return accessible.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : accessible;
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect area = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        state.selectable = m_view->selectionMode() != QAbstractItemView::NoSelection;
        state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        if (!m_view->visualRect(m_index).intersects(m_view->viewport()->rect())) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && m_view->isEnabled() ? QStringList{pressAction(), toggleAction()} : QStringList();
    }

    void doAction(const QString &action) override
    {
        if (!isValid() || !m_view->isEnabled())
            return;
        const QModelIndex index = m_index;
        if (action == toggleAction()) {
            m_view->setCurrentIndex(index);
            m_view->scrollTo(index);
            if (m_view->selectionModel() && m_view->selectionMode() != QAbstractItemView::NoSelection)
                m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        } else if (action == pressAction()) {
            m_view->press(index);
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

private:
    QPointer<PressableListView> m_view;
    QPersistentModelIndex m_index;
};

// The view: a list whose children are its rows (its scroll bars are left out).
class PressableView final : public QAccessibleWidget
{
public:
    explicit PressableView(PressableListView *view) : QAccessibleWidget(view, QAccessible::List) { }
    ~PressableView() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface *child(int index) const override
    {
        const QAbstractItemModel *model = view()->model();
        if (!model || index < 0 || index >= childCount())
            return nullptr;
        const auto held = m_items.constFind(index);
        if (held != m_items.cend()) {
            auto *item = static_cast<PressableItem *>(QAccessible::accessibleInterface(*held));
            if (item && item->isValid() && item->row() == index)
                return item;
            // The model has changed under it.
            QAccessible::deleteAccessibleInterface(*held);
            m_items.remove(index);
        }
        auto *item = new PressableItem(view(), model->index(index, 0, view()->rootIndex()));
        m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *item = dynamic_cast<const PressableItem *>(child);
        return item && item->isValid() ? item->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    PressableListView *view() const { return static_cast<PressableListView *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_items;
};

QAccessibleInterface *pressableItemsInterface(const QString &, QObject *object)
{
    auto *view = qobject_cast<PressableListView *>(object);
    return view ? new PressableView(view) : nullptr;
}

void installFactories()
{
    static const bool installed = [] {
        QAccessible::installFactory(pressableInterface);
        QAccessible::installFactory(pressableItemsInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// An interface made before (while an assistive technology listens) gives way to the pressable one.
void replaceMadeInterface(QObject *object)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(object);
    if (made && !dynamic_cast<PressableButton *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// The part of `viewport` under the widgets stacked above it in its window (later siblings of it or of one of its
// parents), in its own coordinates.
QRegion coveredPart(const QWidget *viewport)
{
    QRegion covered;
    const QRect area = viewport->rect();
    for (const QWidget *widget = viewport; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        const QWidget *parent = widget->parentWidget();
        bool above = false;
        for (const QObject *child : parent->children()) {
            if (!above) {
                above = child == widget;
                continue;
            }
            if (!child->isWidgetType())
                continue;
            const auto *sibling = static_cast<const QWidget *>(child);
            if (sibling->isWindow() || !sibling->isVisible())
                continue;
            const QRect over = QRect(viewport->mapFrom(parent, sibling->pos()), sibling->size()) & area;
            if (!over.isEmpty())
                covered += over;
        }
    }
    return covered;
}

// `region` cut into columns, each as tall as the region allows.
QList<QRect> columnsOf(const QRegion &region)
{
    // A region is kept as rows of rectangles: the one of the region turned on its diagonal has the columns.
    const auto turned = [](const QRect &rect) { return QRect(rect.y(), rect.x(), rect.height(), rect.width()); };
    QRegion transposed;
    for (const QRect &rect : region)
        transposed += turned(rect);
    QList<QRect> columns;
    for (const QRect &rect : transposed)
        columns.append(turned(rect));
    return columns;
}

} // namespace

namespace pressable {

void install(QAbstractButton *button, QAccessible::Role role)
{
    installFactories();
    button->setProperty(roleProperty, int(role));
    replaceMadeInterface(button);
}

} // namespace pressable

PressableListView::PressableListView(QWidget *parent) : QListView(parent)
{
    installFactories();
}

void PressableListView::scrollContentsBy(int dx, int dy)
{
    QWidget *port = viewport();
    // Widgets on the viewport (editors) move with a whole scroll only.
    const QObjectList &children = port->children();
    const bool holdsWidgets
        = std::any_of(children.cbegin(), children.cend(), [](const QObject *child) { return child->isWidgetType(); });
    const QRegion covered = dx == 0 && !holdsWidgets ? coveredPart(port) : QRegion();
    if (covered.isEmpty()) {
        QListView::scrollContentsBy(dx, dy);
        return;
    }
    // The toolkit moves the painted rows only when nothing lies over the scrolled rectangle: the uncovered columns
    // are scrolled one by one, and what lies under the floating widgets is painted again.
    scrollDirtyRegion(dx, dy);
    for (const QRect &column : columnsOf(QRegion(port->rect()) - covered))
        port->scroll(0, dy, column);
    port->update(covered);
}

void PressableListView::press(const QModelIndex &index) const
{
    if (m_press && index.isValid())
        m_press(index);
}
