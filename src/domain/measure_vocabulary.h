#pragma once

#include "models/measurement.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The nineteen body measures, in the one order of every list, form and tile set. A measure's key is both its key in
// the JSON bodies and answers and the name of its field in Measurement. Measures are centimetres; nothing converts.
namespace measure_vocabulary {

struct Measure
{
    QStringView key; // "epaule"
    QStringView fullLabel; // shown by the entry forms: "Longueur manche"
    QStringView shortLabel; // shown by the customer file's tiles: "L. manche"
    OptionalText Measurement::*field;
};

inline constexpr int count = 19;

// The measures in order.
const std::array<Measure, count> &measures();

// The measure's value as the record holds it (absent, "null", empty or a text form).
const OptionalText &valueIn(const Measurement &measurement, const Measure &measure);

// A typed measure read as a decimal number: digits with an optional sign, point and exponent, blanks around allowed.
// Nothing for an empty text or one that does not read (a decimal comma, "null", letters).
std::optional<double> readMeasure(QStringView text);

} // namespace measure_vocabulary
