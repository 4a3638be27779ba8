/*
 * Turns date texts into calendar days and counts whole days between local midnights. readLenient
 * tries the strict day/month/year reader, then the ISO reader, then a split-and-roll fallback. The
 * ISO reader and the fallback pass their fields to rolledDate, which carries out-of-range months
 * and days into a valid QDate. Every reader's result goes through countable, so far-off days come
 * back as no date. daysBetween measures between local midnights, so it follows the system zone's
 * clock changes.
 */
#include "support/dates.h"

#include <QTimeZone>

#include <array>
#include <cstdint>

namespace dates {
namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads a run of ASCII digits at `pos`; false when there is none or when it does not fit.
bool readDigits(QStringView text, qsizetype &pos, int64_t &value, qsizetype minDigits = 1, qsizetype maxDigits = 9)
{
    const qsizetype start = pos;
    value = 0;
    while (pos < text.size() && isDigit(text[pos]) && pos - start < maxDigits) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    // A digit right after the run means the run was longer than maxDigits, so "1234567890" with
    // the default nine fails rather than being cut short.
    return pos - start >= minDigits && (pos >= text.size() || !isDigit(text[pos]));
}

// The day when it lies within a billion days of 1970 (some 2.7 million years): beyond, its local midnight or the
// whole days to it cannot be counted, and it counts as no date.
std::optional<QDate> countable(QDate day)
{
    constexpr qint64 epoch = 2440588; // 1 January 1970
    constexpr qint64 reach = 1'000'000'000;
    if (!day.isValid() || day.toJulianDay() < epoch - reach || day.toJulianDay() > epoch + reach)
        return std::nullopt;
    return day;
}

// A calendar date built from fields that may lie beyond their ranges: months carry into years, days into months
// (zero and negative values go back). Years before 1 follow the astronomical numbering (year 0 is 1 BC).
std::optional<QDate> rolledDate(int64_t year, int64_t month, int64_t day)
{
    // These bounds keep year * 12, the later int conversions and the day arithmetic from
    // overflowing.
    constexpr int64_t limit = 10'000'000;
    if (year < -limit || year > limit || month < -limit * 12 || month > limit * 12 || day < -limit * 366
        || day > limit * 366)
        return std::nullopt;
    // Take 2024 with month 14: months is 24301, wholeYear is 2025 and the month is 2. Month 0 of
    // 2024 gives December 2023.
    int64_t months = year * 12 + (month - 1);
    // Floor division sends negative month counts to the earlier year; months -1 gives wholeYear -1
    // and month 12.
    int64_t wholeYear = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int monthOfYear = int(months - wholeYear * 12) + 1;
    // QDate has no year 0, so astronomical year 0 becomes Qt's -1 (1 BC) and every earlier year
    // shifts down by one.
    const int qtYear = wholeYear <= 0 ? int(wholeYear - 1) : int(wholeYear);
    const QDate first(qtYear, monthOfYear, 1);
    if (!first.isValid())
        return std::nullopt;
    // Days are added to the first of the month. Day 0 gives the last day of the month before, and
    // day 32 of January 2024 gives 1 February.
    return countable(first.addDays(day - 1));
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

} // namespace

std::optional<QDate> readDayMonthYear(QStringView text)
{
    qsizetype pos = 0;
    int64_t day = 0, month = 0, year = 0;
    if (!readDigits(text, pos, day) || pos >= text.size() || text[pos++] != u'/')
        return std::nullopt;
    if (!readDigits(text, pos, month) || pos >= text.size() || text[pos++] != u'/')
        return std::nullopt;
    if (!readDigits(text, pos, year) || pos != text.size())
        return std::nullopt;
    // Year 0 and below are refused. A day that does not exist, such as 31/02/2024, makes the QDate
    // invalid, and countable then gives no date.
    if (year < 1)
        return std::nullopt;
    return countable(QDate{int(year), int(month), int(day)});
}

std::optional<QDate> readIso(QStringView text)
{
    // [+-]yyyy[yy] -? MM -? dd [ [T ]HH [:? mm [:? ss [.,fraction]]] [ ?Z | ?±HH[:?mm]] ]
    qsizetype pos = 0;
    int sign = 1;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        sign = text[pos] == u'-' ? -1 : 1;
        ++pos;
    }
    int64_t year = 0, month = 0, day = 0;
    const qsizetype yearStart = pos;
    while (pos < text.size() && isDigit(text[pos]) && pos - yearStart < 6)
        year = year * 10 + (text[pos++].unicode() - u'0');
    const qsizetype yearDigits = pos - yearStart;
    if (yearDigits < 4)
        return std::nullopt;
    // Without separators the year has four digits exactly when the month follows at once.
    auto twoDigits = [&](int64_t &value) {
        if (pos + 2 > text.size() || !isDigit(text[pos]) || !isDigit(text[pos + 1]))
            return false;
        value = (text[pos].unicode() - u'0') * 10 + (text[pos + 1].unicode() - u'0');
        pos += 2;
        return true;
    };
    // With a dash the year keeps all its digits. Without one, "20240305" first reads six digits as
    // 202403, is cut back to 2024, and leaves "0305" for month and day.
    if (pos < text.size() && text[pos] == u'-')
        ++pos;
    else if (yearDigits > 4) {
        // "yyyyyMMdd" is ambiguous; only the signed six-digit year form is meant to run on.
        pos = yearStart + 4;
        year = 0;
        for (qsizetype i = yearStart; i < pos; ++i)
            year = year * 10 + (text[i].unicode() - u'0');
    }
    // Month and day each take exactly two digits, any value from 00 to 99; rolledDate later
    // carries the excess.
    if (!twoDigits(month))
        return std::nullopt;
    if (pos < text.size() && text[pos] == u'-')
        ++pos;
    if (!twoDigits(day))
        return std::nullopt;
    year *= sign;

    int64_t hour = 0, minute = 0, second = 0;
    int64_t offsetMinutes = 0;
    bool zoned = false;
    // Anything after the date must start a time with "T" or a space. Fraction digits must be
    // present but their value is dropped.
    if (pos < text.size()) {
        if (text[pos] != u'T' && text[pos] != u' ')
            return std::nullopt;
        ++pos;
        if (!twoDigits(hour))
            return std::nullopt;
        if (pos < text.size() && (text[pos] == u':' || isDigit(text[pos]))) {
            if (text[pos] == u':')
                ++pos;
            if (!twoDigits(minute))
                return std::nullopt;
            if (pos < text.size() && (text[pos] == u':' || isDigit(text[pos]))) {
                if (text[pos] == u':')
                    ++pos;
                if (!twoDigits(second))
                    return std::nullopt;
                if (pos < text.size() && (text[pos] == u'.' || text[pos] == u',')) {
                    ++pos;
                    const qsizetype fractionStart = pos;
                    while (pos < text.size() && isDigit(text[pos]))
                        ++pos;
                    if (pos == fractionStart)
                        return std::nullopt;
                }
            }
        }
        if (pos < text.size() && text[pos] == u' ')
            ++pos;
        if (pos < text.size() && (text[pos] == u'Z' || text[pos] == u'z')) {
            zoned = true;
            ++pos;
        } else if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            const int offsetSign = text[pos] == u'-' ? -1 : 1;
            ++pos;
            int64_t offsetHours = 0, offsetMins = 0;
            if (!twoDigits(offsetHours))
                return std::nullopt;
            if (pos < text.size() && text[pos] == u':')
                ++pos;
            // After the offset hours, any remaining text must be two minute digits, so both "+05"
            // and "+05:30" read.
            if (pos < text.size())
                if (!twoDigits(offsetMins))
                    return std::nullopt;
            zoned = true;
            offsetMinutes = offsetSign * (offsetHours * 60 + offsetMins);
        }
        if (pos != text.size())
            return std::nullopt;
    }

    std::optional<QDate> date = rolledDate(year, month, day);
    if (!date)
        return std::nullopt;
    // Hours, minutes and seconds beyond their range roll into the following days, as the day does.
    int64_t minutesOfDay = hour * 60 + minute + second / 60;
    // An offset moves the local minutes to universal time: "2024-03-05T01:30+02:00" gives 90 - 120
    // = -30 minutes.
    if (zoned)
        minutesOfDay -= offsetMinutes;
    // This is floor division into days. The -30 minutes above give a shift of -1 and land on 4
    // March, while 1500 minutes (hour 25) give +1.
    int64_t dayShift = minutesOfDay >= 0 ? minutesOfDay / 1440 : -((-minutesOfDay + 1439) / 1440);
    // The date from rolledDate has already passed countable, so an unzoned, unshifted date returns
    // as it is.
    if (!zoned && dayShift == 0)
        return date;
    return countable(date->addDays(dayShift));
}

std::optional<QDate> readLenient(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (auto date = readDayMonthYear(trimmed))
        return date;
    if (auto date = readIso(trimmed))
        return date;

    // The fallback reads at most three pieces and ignores whatever follows the third separator, so
    // "5/3/2024 10:00" reads as 5 March 2024.
    std::array<int64_t, 3> fields{};
    int count = 0;
    qsizetype pos = 0;
    while (count < 3) {
        qsizetype end = pos;
        while (end < trimmed.size() && trimmed[end] != u'-' && trimmed[end] != u'/' && !isBlank(trimmed[end]))
            ++end;
        QStringView piece = trimmed.sliced(pos, end - pos);
        int sign = 1;
        if (!piece.isEmpty() && (piece[0] == u'+' || piece[0] == u'-')) {
            sign = piece[0] == u'-' ? -1 : 1;
            piece = piece.sliced(1);
        }
        // An empty piece, as from two separators in a row or a leading "-", makes the whole text
        // unreadable, and so does a piece longer than twelve digits.
        if (piece.isEmpty() || piece.size() > 12)
            return std::nullopt;
        int64_t value = 0;
        for (QChar c : piece) {
            if (!isDigit(c))
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        fields[std::size_t(count++)] = sign * value;
        if (end >= trimmed.size())
            break;
        pos = end + 1;
    }
    if (count < 3)
        return std::nullopt;
    // The pieces are day, month and year in that order, so "05-03-2024" gives 5 March 2024.
    return rolledDate(fields[2], fields[1], fields[0]);
}

QDateTime midnight(QDate day)
{
    // A QDateTime built from only a date and a time is in local time, so this midnight follows the
    // system zone.
    return QDateTime(day, QTime(0, 0));
}

int daysBetween(QDate from, QDate to)
{
    const qint64 span = midnight(from).msecsTo(midnight(to));
    // The division truncates toward zero: two midnights 23 hours apart across a spring-forward
    // give 0, and -25 hours give -1.
    return int(span / (24LL * 3600 * 1000));
}

} // namespace dates
