#include "views/base/wheel_fields.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>

namespace wheel_fields {

namespace {

// Whether the user put the focus on the field (a click, Tab, its shortcut, or a key typed in it): a focus given by
// the program (the first field of a sheet that opens) does not count. A popup of its own or another window taking
// the focus for a while changes nothing.
constexpr char userFocused[] = "wheelFieldFocusedByUser";

class WheelGate final : public QObject
{
public:
    static WheelGate &instance()
    {
        static WheelGate *gate = new WheelGate();
        return *gate;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
                || reason == Qt::MenuBarFocusReason
                || (event->type() == QEvent::FocusOut && QApplication::activePopupWidget()))
                break;
            const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
            field->setProperty(userFocused, event->type() == QEvent::FocusIn && byUser);
            break;
        }
        case QEvent::KeyPress:
            field->setProperty(userFocused, true);
            break;
        case QEvent::Wheel:
            if (field->hasFocus() && field->property(userFocused).toBool())
                break;
            // Ignored, the wheel goes on to the field's parents, up to the page that scrolls.
            event->ignore();
            return true;
        default:
            break;
        }
        return false;
    }
};

bool takesTheWheel(const QWidget *widget)
{
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    // A scroll bar is worked by the wheel on purpose.
    return qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget);
}

} // namespace

void guard(QWidget *widget)
{
    if (!takesTheWheel(widget))
        return;
    // The toolkit's drop-downs and spin boxes take the focus from a wheel turned over them; the turn of a page
    // passing over them is no choice of the user's.
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(&WheelGate::instance());
}

} // namespace wheel_fields
