/*
 * Posts work to the event loop as queued calls: Turn resumes the suspended coroutine there, and
 * run posts the callable to its context, or to the application object when the context is null.
 */
#include "views/widgets/after_press.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace after_press {

void Turn::await_suspend(std::coroutine_handle<> handle) const
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

void run(QObject *context, std::function<void()> open)
{
    QMetaObject::invokeMethod(context ? context : QCoreApplication::instance(), std::move(open), Qt::QueuedConnection);
}

} // namespace after_press
