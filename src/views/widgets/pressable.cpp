#include "views/widgets/pressable.h"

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
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && button()->isEnabled())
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

} // namespace

namespace pressable {

void install(QAbstractButton *button, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(pressableInterface);
        return true;
    }();
    Q_UNUSED(installed);
    button->setProperty(roleProperty, int(role));
    // An interface made before (while an assistive technology listens) gives way to this one.
    if (QAccessible::isActive()) {
        QAccessibleInterface *made = QAccessible::queryAccessibleInterface(button);
        if (made && !dynamic_cast<PressableButton *>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace pressable
