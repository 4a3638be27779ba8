#include "views/widgets/pressable.h"

#include "views/widgets/card_access.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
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

void installFactories()
{
    static const bool installed = [] {
        QAccessible::installFactory(pressableInterface);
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

void PressableListView::setPressHandler(std::function<void(const QModelIndex &)> press)
{
    card_access::install(
        this,
        [press = std::move(press)](const QModelIndex &index) {
            if (press && index.isValid())
                press(index);
        },
        card_access::Move::Choose);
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
