#include "support/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace decimal {

QString toWire(double value)
{
    // Plain digits in the usual range of amounts, the exponent form only for the extremes.
    const double magnitude = std::fabs(value);
    const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21) ? std::chars_format::fixed
                                                                                  : std::chars_format::general;
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    if (ec != std::errc())
        return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += u".0";
    return text;
}

namespace {

// Plain amounts ("1500", "-12.75", "0.5") with at most 15 digits: the digits make an integer that a double holds
// exactly, and one division by an exact power of ten rounds correctly, so the value is the one from_chars reads.
std::optional<double> readPlainDecimal(QStringView text)
{
    static constexpr std::array<double, 16> powersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = text.front() == u'-';
    if (negative || text.front() == u'+')
        ++i;
    std::int64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = -1; // -1 until the point is seen
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digitCount > 15)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (fractionDigits >= 0)
                ++fractionDigits;
        } else if (c == u'.' && fractionDigits < 0) {
            fractionDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0)
        return std::nullopt;
    const double value = double(digits) / powersOfTen[std::max(fractionDigits, 0)];
    return negative ? -value : value;
}

} // namespace

std::optional<double> read(QStringView text)
{
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const std::optional<double> plain = readPlainDecimal(text))
        return plain;
    // Amounts are short; a longer text is no number this reads.
    std::array<char, 64> latin{};
    if (std::size_t(text.size()) > latin.size())
        return std::nullopt;
    std::size_t length = 0;
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        latin[length++] = char(c.unicode());
    }
    const char *first = latin.data();
    const char *last = first + length;
    // One optional sign: from_chars takes a "-" itself, so a "+" it is given must not be followed by another sign.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+')
            return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double amountOf(const OptionalText &text)
{
    return text ? readOrZero(*text) : 0.0;
}

double readOrZero(QStringView text)
{
    return read(text).value_or(0);
}

} // namespace decimal
