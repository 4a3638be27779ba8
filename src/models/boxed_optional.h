#pragma once

#include <memory>
#include <optional>
#include <utility>

// An optional record kept on the heap: used like std::optional<T> (and copied like it, deeply), but an absent value
// costs one pointer instead of the whole record. Records that are often absent inside another one (an order's
// customer and sale transaction, absent from the order that a transaction carries) are held so.
template<typename T>
class BoxedOptional
{
public:
    BoxedOptional() = default;
    BoxedOptional(std::nullopt_t) { }
    BoxedOptional(const T &value) : m_value(std::make_unique<T>(value)) { }
    BoxedOptional(T &&value) : m_value(std::make_unique<T>(std::move(value))) { }
    BoxedOptional(std::optional<T> value)
    {
        if (value)
            m_value = std::make_unique<T>(*std::move(value));
    }
    BoxedOptional(const BoxedOptional &other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr)
    {
    }
    BoxedOptional(BoxedOptional &&) noexcept = default;
    BoxedOptional &operator=(const BoxedOptional &other)
    {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    BoxedOptional &operator=(BoxedOptional &&) noexcept = default;
    BoxedOptional &operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    BoxedOptional &operator=(const T &value) { return *this = BoxedOptional(value); }
    BoxedOptional &operator=(T &&value) { return *this = BoxedOptional(std::move(value)); }
    ~BoxedOptional() = default;

    bool has_value() const { return bool(m_value); }
    explicit operator bool() const { return bool(m_value); }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return m_value.get(); }
    T *operator->() { return m_value.get(); }
    const T &value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    T value_or(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    void reset() { m_value.reset(); }
    template<typename... Args>
    T &emplace(Args &&...args)
    {
        m_value = std::make_unique<T>(std::forward<Args>(args)...);
        return *m_value;
    }
    // The value as a std::optional (a copy).
    std::optional<T> toOptional() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    friend bool operator==(const BoxedOptional &box, std::nullopt_t) { return !box.m_value; }

private:
    std::unique_ptr<T> m_value;
};
