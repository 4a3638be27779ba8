#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QDialog;

// What a sheet or a dialog lies over is out of reach while it is open, for the mouse, the keyboard and assistive
// technologies alike: the widgets under it are disabled, so that a press through the accessibility tree on a control
// under the veil does nothing, and are given back as they were when it closes. Holds nest: a widget held twice comes
// back when the last hold on it ends. A widget that was disabled already is left alone.
class WindowHold final
{
public:
    // Holds every child widget of `host` but `keep` (the sheet itself), windows (the dialogs over it) and messages.
    WindowHold(QWidget *host, const QWidget *keep);
    // Gives the widgets back and the keyboard focus to the widget that had it before, when it can take it again.
    ~WindowHold();

    WindowHold(const WindowHold &) = delete;
    WindowHold &operator=(const WindowHold &) = delete;

    // Holds the window under `dialog` from each time it is shown until it is hidden again.
    static void whileShown(QDialog *dialog);
    // Runs `dialog` (a call that shows a dialog over the window of `context` and waits for its answer, such as a
    // native file dialog) with that window held, and gives its answer.
    template<typename Dialog>
    static auto around(QWidget *context, Dialog dialog)
    {
        const WindowHold hold(context ? context->window() : nullptr, nullptr);
        return dialog();
    }

private:
    void holdUnder(QWidget *host, const QWidget *keep);
    static bool leadsTo(const QWidget *widget, const QWidget *keep);

    QList<QPointer<QWidget>> m_held;
    QPointer<QWidget> m_focus;
};
