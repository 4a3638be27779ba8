#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringView>

#include <optional>

// Every reader gives no date for a day too far away to be counted (more than a billion days from 1970), the same
// as for an unreadable text.
namespace dates {

// "dd/MM/yyyy" read strictly: day, month and year as runs of digits (leading zeros optional), nothing left over,
// and the day must exist in its month. "d/M/yyyy" reads the same texts.
std::optional<QDate> readDayMonthYear(QStringView text);

// An ISO-8601 date or date and time ("2024-03-05", "2024-03-05 14:30:00", "2024-03-05T14:30:00.000Z"); fields
// beyond their range roll over. A text with a zone or an offset denotes a universal time, and gives its day in
// universal time.
std::optional<QDate> readIso(QStringView text);

// The lenient reading of the dashboard and the transactions screen: "dd/MM/yyyy", "d/M/yyyy", ISO, then the text
// cut at every "-", "/" and blank, the first three pieces read as day, month and year with roll-over.
std::optional<QDate> readLenient(QStringView text);

// Whole days from `from` to `to`, both taken at local midnight: the span divided by 24 hours, truncated toward
// zero (a day with a clock change may count 0 or 2 hours off).
int daysBetween(QDate from, QDate to);

// Local midnight of a day.
QDateTime midnight(QDate day);

} // namespace dates
