#pragma once

#include <QObject>
#include <QString>

#include <utility>
#include <variant>

// The state of a value that is loaded from the back-end: loading, data, or the text of an error.
template<typename T>
class AsyncValue
{
public:
    struct Loading
    {
    };
    struct Error
    {
        QString text;
    };

    static AsyncValue loading() { return AsyncValue(Loading{}); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    static AsyncValue error(QString text) { return AsyncValue(Error{std::move(text)}); }

    bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    bool hasData() const { return std::holds_alternative<T>(m_state); }
    bool hasError() const { return std::holds_alternative<Error>(m_state); }
    // The data, or nullptr while loading or on error.
    const T *value() const { return std::get_if<T>(&m_state); }
    QString errorText() const
    {
        const Error *failure = std::get_if<Error>(&m_state);
        return failure ? failure->text : QString();
    }

private:
    template<typename V>
    explicit AsyncValue(V &&state)
        : m_state(std::forward<V>(state))
    {
    }
    std::variant<Loading, T, Error> m_state;
};

// A holder of shared state that views watch: `changed()` is emitted after every new state.
class Notifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

template<typename T>
class StateNotifier : public Notifier
{
public:
    using Value = T;
    explicit StateNotifier(T initial, QObject *parent = nullptr)
        : Notifier(parent)
        , m_state(std::move(initial))
    {
    }
    const T &state() const { return m_state; }

protected:
    void setState(T state)
    {
        m_state = std::move(state);
        Q_EMIT changed();
    }

private:
    T m_state;
};
