#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

#include <concepts>
#include <optional>
#include <utility>

// A text of a record that the answer may leave out, used like std::optional<QString> but read-only (a new value is
// assigned whole) and the size of one pointer. The lists hold millions of these, most of them absent or one of a
// few repeated texts (codes, dates, amounts): an absent text costs the pointer alone, and the copies of a text, those
// a list answer shares among its records included, point to one held QString.
class OptionalText
{
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) { }
    OptionalText(QString text) : m_held(new Held(std::move(text))) { }
    OptionalText(const std::optional<QString> &text)
    {
        if (text)
            m_held = new Held(*text);
    }
    OptionalText(std::optional<QString> &&text)
    {
        if (text)
            m_held = new Held(*std::move(text));
    }

    bool has_value() const { return bool(m_held); }
    explicit operator bool() const { return has_value(); }
    // The text; the null QString when absent.
    const QString &operator*() const { return m_held ? m_held->text : absent(); }
    const QString *operator->() const { return &**this; }
    const QString &value() const
    {
        if (!m_held)
            throw std::bad_optional_access();
        return m_held->text;
    }
    template<typename Fallback>
    QString value_or(Fallback &&fallback) const
    {
        return m_held ? m_held->text : QString(std::forward<Fallback>(fallback));
    }
    void reset() { m_held.reset(); }

    // A copy as a std::optional, for the callers that hold one.
    explicit operator std::optional<QString>() const
    {
        return m_held ? std::optional<QString>(m_held->text) : std::nullopt;
    }

    friend bool operator==(const OptionalText &text, std::nullopt_t) { return !text.has_value(); }
    friend bool operator==(const OptionalText &a, const OptionalText &b)
    {
        return a.has_value() == b.has_value() && (a.m_held.data() == b.m_held.data() || *a == *b);
    }
    friend bool operator==(const OptionalText &a, const std::optional<QString> &b)
    {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    // As std::optional: a present text equal to `other`.
    template<typename Other>
    requires std::convertible_to<const Other &, QStringView> || std::same_as<Other, QLatin1StringView>
    friend bool operator==(const OptionalText &text, const Other &other) { return text.has_value() && *text == other; }

private:
    struct Held : QSharedData
    {
        // A present text is never null, an empty one included.
        explicit Held(QString value) : text(value.isNull() ? QStringLiteral("") : std::move(value)) { }
        const QString text;
    };

    static const QString &absent()
    {
        static const QString none;
        return none;
    }

    QExplicitlySharedDataPointer<const Held> m_held;
};
