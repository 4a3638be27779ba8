#pragma once

#include <QString>
#include <QStringView>

namespace decimal {

// The shortest decimal text that reads back as the same number; a whole number keeps one decimal
// (1500 -> "1500.0", 12.5 -> "12.5").
QString toWire(double value);

// A decimal typed by the user or held as text by a record: a point as separator, no "nan" or "inf";
// unreadable text counts 0.
double readOrZero(QStringView text);

} // namespace decimal
