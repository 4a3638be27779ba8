#pragma once

#include "support/optional_text.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace decimal {

// The shortest decimal text that reads back as the same number; a whole number keeps one decimal
// (1500 -> "1500.0", 12.5 -> "12.5").
QString toWire(double value);

// A decimal typed by the user or held as text by a record: blanks around it ignored, one optional sign, a point as
// separator, no "nan" or "inf"; nothing when the text is empty or not such a number ("9 000", "5000,50", "abc").
std::optional<double> read(QStringView text);

// The same, an empty or unreadable text counting 0.
double readOrZero(QStringView text);

// An amount held as text by a record; absent or unreadable counts 0.
double amountOf(const OptionalText &text);

} // namespace decimal
