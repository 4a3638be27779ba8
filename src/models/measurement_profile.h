#pragma once

#include "models/measurement.h"
#include "support/optional_text.h"

#include <QList>

#include <memory>

struct Customer;

// A person measured for a customer: the customer or a relative.
struct MeasurementProfile
{
    std::optional<int> id;
    OptionalText name; // text form
    OptionalText relation; // text form: "self", "child", "spouse", "other"
    OptionalText birthYear; // text form; the screens keep the person's age here
    OptionalText gender; // text form: "M" or "F"
    OptionalText notes; // text form
    std::shared_ptr<const Customer> customer; // the owning customer; never filled from an answer
    std::optional<QList<Measurement>> measurements;

    static MeasurementProfile fromJson(json::Object object);
};
