/*
 * Gives card lists an accessible face of their own. install() keeps the press action and the kind
 * of second action on the list, as a child object with a fixed name. It also registers, once, a
 * factory that gives a ListFace to any QListView holding such a child. ListFace reports one
 * RowFace per model row under the list's root; each face is made when first asked for and kept by
 * row as a registered id. Each RowFace reads its name, place and state from the list and its index
 * when asked, and looks up the list's Press again on every action, so a later install() or a
 * disabled list takes effect at once.
 */
#include "views/widgets/card_access.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>

namespace card_access {
namespace {

// What a list's press runs, kept on the list itself.
class Press final : public QObject
{
public:
    // Parented to the list, so it is deleted with it; the object name set below is what pressOf()
    // looks for.
    Press(QListView *list, std::function<void(const QModelIndex &)> action, Move how)
        : QObject(list), run(std::move(action)), move(how)
    {
        setObjectName(name);
    }

    static inline const QString name = QStringLiteral("cardAccessPress");
    std::function<void(const QModelIndex &)> run;
    Move move;
};

// Null for a null list, and for a list with no direct child of that name that is a Press.
Press *pressOf(const QListView *list)
{
    // Found by name: without a meta-object of its own, it cannot be told from other children by its type.
    return list ? dynamic_cast<Press *>(list->findChild<QObject *>(Press::name, Qt::FindDirectChildrenOnly)) : nullptr;
}

// A face with no QObject of its own. It holds the list through a QPointer and the row through a
// persistent index, so a destroyed list or a removed row makes it invalid rather than dangling.
class RowFace final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowFace(QListView *list, const QModelIndex &index) : m_list(list), m_index(index) { }

    int row() const { return m_index.row(); }

    bool isValid() const override { return m_list && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text kind) const override
    {
        // Only the name is answered; a row whose accessible text is empty is named by its display
        // text.
        if (kind != QAccessible::Name || !isValid())
            return QString();
        const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // visualRect() is in the viewport's coordinates, so it is mapped from the viewport, not
        // from the list.
        const QRect shown = m_list->visualRect(m_index);
        return QRect(m_list->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = m_list->hasFocus() && m_list->currentIndex() == QModelIndex(m_index);
        state.selectable = m_list->selectionMode() != QAbstractItemView::NoSelection;
        state.selected = m_list->selectionModel() && m_list->selectionModel()->isSelected(m_index);
        const QRect shown = m_list->visualRect(m_index);
        // A row scrolled out of the viewport is offscreen. It is also invisible only when the
        // whole list is hidden.
        if (!m_list->isVisible() || !m_list->viewport()->rect().intersects(shown)) {
            state.invisible = !m_list->isVisible();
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
        const Press *press = isValid() && m_list->isEnabled() ? pressOf(m_list) : nullptr;
        if (!press)
            return {};
        // Two names: press first, then SetFocus or Toggle according to the Move given to
        // install().
        return {pressAction(), press->move == Move::Focus ? setFocusAction() : toggleAction()};
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        Press *press = isValid() && m_list->isEnabled() ? pressOf(m_list) : nullptr;
        if (!press)
            return;
        const QModelIndex index = m_index;
        if (action == pressAction()) {
            press->run(index);
        } else if (action == setFocusAction() && press->move == Move::Focus) {
            m_list->setFocus(Qt::OtherFocusReason);
            m_list->setCurrentIndex(index);
        } else if (action == toggleAction() && press->move == Move::Choose) {
            m_list->setCurrentIndex(index);
            m_list->scrollTo(index);
            if (m_list->selectionModel() && m_list->selectionMode() != QAbstractItemView::NoSelection)
                m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        }
    }

private:
    QPointer<QListView> m_list;
    QPersistentModelIndex m_index;
};

class ListFace final : public QAccessibleWidget
{
public:
    explicit ListFace(QListView *list) : QAccessibleWidget(list, QAccessible::List) { }

    // The registry owns the row faces, so each one kept is deleted by its id.
    ~ListFace() override
    {
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const QAbstractItemModel *model = list()->model();
        return model ? model->rowCount(list()->rootIndex()) : 0;
    }

    QAccessibleInterface *child(int row) const override
    {
        if (row < 0 || row >= childCount())
            return nullptr;
        // The rows' faces are made when first asked for, and again when the row now holds another record.
        const QModelIndex index = list()->model()->index(row, list()->modelColumn(), list()->rootIndex());
        // A kept face is reused only while its persistent index still sits at this row. For
        // example, a face made for row 3 follows its record to row 4 when a row is inserted above
        // it; child(3) then deletes it and registers a fresh face for row 3.
        if (const auto found = m_rows.constFind(row); found != m_rows.cend()) {
            auto *face = static_cast<RowFace *>(QAccessible::accessibleInterface(*found));
            if (face && face->isValid() && face->row() == row)
                return face;
            QAccessible::deleteAccessibleInterface(*found);
        }
        auto *face = new RowFace(list(), index);
        // The id is kept for reuse here and for deletion with the list's face.
        m_rows.insert(row, QAccessible::registerAccessibleInterface(face));
        return face;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            // Found by identity among the kept faces; a face whose record is gone reports -1.
            if (QAccessible::accessibleInterface(it.value()) == child)
                return static_cast<const RowFace *>(child)->isValid() ? static_cast<const RowFace *>(child)->row() : -1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in global coordinates and is mapped into the viewport, where indexAt()
        // works.
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = list()->currentIndex();
        // The current row counts as the focused child only while the list itself has the focus.
        return list()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    QListView *list() const { return static_cast<QListView *>(widget()); }

    // Mutable because the const child() fills it.
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface *listInterface(const QString &, QObject *object)
{
    auto *list = qobject_cast<QListView *>(object);
    return pressOf(list) ? new ListFace(list) : nullptr;
}

} // namespace

void install(QListView *list, std::function<void(const QModelIndex &)> press, Move move)
{
    // A function-local static, so the factory is installed once per process, on the first
    // install().
    static const bool installed = [] {
        QAccessible::installFactory(listInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // Any earlier Press is deleted first, so that pressOf() finds the new one.
    delete pressOf(list);
    new Press(list, std::move(press), move);
    // An interface made before (while an assistive technology listens) gives way to this one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(list);
        made && !dynamic_cast<ListFace *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace card_access
