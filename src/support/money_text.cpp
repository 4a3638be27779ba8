#include "support/money_text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace money_text {

QString wholeUnits(double amount)
{
    // Adding zero turns the -0 of a small negative amount into 0.
    return QString::number(std::round(amount) + 0.0, 'f', 0);
}

QString wholeFcfa(double amount)
{
    return wholeUnits(amount) + u" FCFA"_s;
}

} // namespace money_text
