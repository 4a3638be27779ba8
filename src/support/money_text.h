#pragma once

#include <QString>

// Amounts written for the screens, in whole units of the workshop's currency.
namespace money_text {

// The amount rounded to whole units, a half away from zero, with no sign on a zero: 1500.5 → "1501",
// -1500.5 → "-1501", -0.4 → "0".
QString wholeUnits(double amount);

// wholeUnits() followed by " FCFA": 1750.75 → "1751 FCFA".
QString wholeFcfa(double amount);

} // namespace money_text
