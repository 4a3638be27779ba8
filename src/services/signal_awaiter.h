#pragma once

#include <QObject>

#include <coroutine>

// Awaits one emission of a signal. The coroutine is resumed from the event loop, on a queued single-shot
// connection, after the emitter has returned from the signal: a coroutine that then deletes the sender (or the
// network manager behind a reply) never pulls the object from under code that is still running on it.
template<typename Sender, typename Signal>
class SignalAwaiter
{
public:
    SignalAwaiter(Sender *sender, Signal signal, bool alreadyDone = false)
        : m_sender(sender)
        , m_signal(signal)
        , m_done(alreadyDone)
    {
    }

    bool await_ready() const noexcept { return m_done; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject::connect(
            m_sender, m_signal, m_sender, [handle] { handle.resume(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    void await_resume() const noexcept {}

private:
    Sender *m_sender;
    Signal m_signal;
    bool m_done;
};

template<typename Sender, typename Signal>
SignalAwaiter<Sender, Signal> nextEmission(Sender *sender, Signal signal, bool alreadyDone = false)
{
    return SignalAwaiter<Sender, Signal>(sender, signal, alreadyDone);
}
