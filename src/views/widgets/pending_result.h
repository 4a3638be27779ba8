#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A result that arrives later, at most once, and that one coroutine may await. The waiting coroutine is resumed
// from the event loop, never from inside the code that completes the result: a page that pops itself, or a
// dialog that closes itself, has returned before its caller goes on.
template<typename T>
class PendingResult
{
    struct State
    {
        bool done = false;
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    PendingResult() : m_state(std::make_shared<State>()) { }

    // The first completion wins; later ones are ignored. `nullopt` means "closed without a result".
    void complete(std::optional<T> value) const
    {
        if (m_state->done)
            return;
        m_state->done = true;
        m_state->value = std::move(value);
        if (std::coroutine_handle<> waiter = std::exchange(m_state->waiter, nullptr))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    bool isDone() const { return m_state->done; }
    const std::optional<T> &value() const { return m_state->value; }

    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : m_state(std::move(state)) { }
        bool await_ready() const noexcept { return m_state->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { m_state->waiter = handle; }
        std::optional<T> await_resume() { return std::move(m_state->value); }

    private:
        std::shared_ptr<State> m_state;
    };

    Awaiter operator co_await() const { return Awaiter(m_state); }

private:
    std::shared_ptr<State> m_state;
};
