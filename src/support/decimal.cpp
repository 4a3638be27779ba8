#include "support/decimal.h"

#include <array>
#include <charconv>
#include <cmath>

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

double readOrZero(QStringView text)
{
    text = text.trimmed();
    // Amounts are short; a longer text is no number this reads.
    std::array<char, 64> latin{};
    if (text.isEmpty() || std::size_t(text.size()) > latin.size())
        return 0;
    std::size_t length = 0;
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return 0;
        latin[length++] = char(c.unicode());
    }
    const char *first = latin.data();
    const char *last = first + length;
    if (*first == '+')
        ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return 0;
    return value;
}

} // namespace decimal
