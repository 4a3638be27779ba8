#include "views/widgets/pressable.h"

#include "views/widgets/card_access.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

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
