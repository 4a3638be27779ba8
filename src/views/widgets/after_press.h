#pragma once

#include <QObject>

#include <coroutine>
#include <functional>

// Every dialog that a press opens (print, save, file pickers, confirmations, day pickers) opens once the press has
// returned, from the event loop: a modal dialog run inside the press would keep the press waiting until the dialog
// closed, and an assistive technology's press request with it, which its client gives up on long before.
namespace after_press {

class Turn
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept { }
};

// Awaiting it resumes the coroutine from the event loop, once the press being handled has returned. Whatever the
// coroutine works on may be gone by then: check it after.
inline Turn returned()
{
    return {};
}

// Runs `open` from the event loop, once the press being handled has returned, if `context` is still there.
void run(QObject *context, std::function<void()> open);

} // namespace after_press
