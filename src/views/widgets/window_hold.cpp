#include "views/widgets/window_hold.h"

#include "views/base/message_area.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <memory>

namespace {

constexpr char heldProperty[] = "windowHolds";

// Holds the window under a dialog while it is shown; dies with the dialog.
class DialogHolder final : public QObject
{
public:
    explicit DialogHolder(QDialog *dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog) {
            if (event->type() == QEvent::Show && !m_hold) {
                QWidget *parent = m_dialog->parentWidget();
                if (parent)
                    m_hold = std::make_unique<WindowHold>(parent->window(), m_dialog);
            } else if (event->type() == QEvent::Hide) {
                m_hold.reset();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog *m_dialog;
    std::unique_ptr<WindowHold> m_hold;
};

} // namespace

WindowHold::WindowHold(QWidget *host, const QWidget *keep) : m_focus(QApplication::focusWidget())
{
    if (host)
        holdUnder(host, keep);
}

void WindowHold::holdUnder(QWidget *host, const QWidget *keep)
{
    const QList<QWidget *> children = host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child == keep || child->isWindow() || qobject_cast<SnackBar *>(child))
            continue;
        // A dialog whose parent lies under it would be disabled with it: only what is beside its way is held.
        if (leadsTo(child, keep)) {
            holdUnder(child, keep);
            continue;
        }
        const int holds = child->property(heldProperty).toInt();
        // Disabled on purpose by its screen: it stays as it is, and is not given back.
        if (holds == 0 && child->testAttribute(Qt::WA_ForceDisabled))
            continue;
        child->setProperty(heldProperty, holds + 1);
        if (holds == 0)
            child->setEnabled(false);
        m_held.append(child);
    }
}

bool WindowHold::leadsTo(const QWidget *widget, const QWidget *keep)
{
    for (const QWidget *above = keep ? keep->parentWidget() : nullptr; above; above = above->parentWidget()) {
        if (above == widget)
            return true;
    }
    return false;
}

WindowHold::~WindowHold()
{
    for (const QPointer<QWidget> &child : std::as_const(m_held)) {
        if (!child)
            continue;
        const int holds = child->property(heldProperty).toInt() - 1;
        child->setProperty(heldProperty, holds > 0 ? QVariant(holds) : QVariant());
        if (holds <= 0)
            child->setEnabled(true);
    }
    // Back where the user was before the sheet or the dialog opened.
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::OtherFocusReason);
}

void WindowHold::whileShown(QDialog *dialog)
{
    if (dialog)
        new DialogHolder(dialog);
}
