/*
 * Tracks, by filtering events on each watched control, whether its focus came from the keyboard,
 * and stores that in the property "keyboardFocus", repolishing the control so its style reads it
 * again. Tab, Backtab, a shortcut or a window flagged for a keyboard focus change set it on focus
 * in; focus out clears it; any mouse press clears it on every watched control; a key press sets it
 * to whether the control has focus.
 */
#include "views/widgets/keyboard_focus.h"

#include <QFocusEvent>
#include <QStyle>
#include <QWidget>

void KeyboardFocusMark::watch(QWidget *control)
{
    m_controls.append(control);
    control->installEventFilter(this);
}

bool KeyboardFocusMark::isMarked(const QWidget *control)
{
    return control->property("keyboardFocus").toBool();
}

bool KeyboardFocusMark::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        mark(control,
             reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                 || control->window()->testAttribute(Qt::WA_KeyboardFocusChange));
        break;
    }
    case QEvent::FocusOut:
        mark(control, false);
        break;
    case QEvent::MouseButtonPress:
        for (QWidget *other : std::as_const(m_controls)) {
            // Controls destroyed since watch() are null QPointers here and are skipped.
            if (other)
                mark(other, false);
        }
        break;
    case QEvent::KeyPress:
        mark(control, control->hasFocus());
        break;
    default:
        break;
    }
    return false;
}

void KeyboardFocusMark::mark(QWidget *control, bool shown)
{
    // Returning early spares a repolish on every key press that leaves the mark as it is.
    if (isMarked(control) == shown)
        return;
    control->setProperty("keyboardFocus", shown);
    // Its style sheet reads the property again.
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
}
