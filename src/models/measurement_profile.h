#pragma once

#include "models/measurement.h"

#include <QList>

#include <memory>

struct Customer;

// A person measured for a customer: the customer or a relative.
struct MeasurementProfile
{
    std::optional<int> id;
    std::optional<QString> name; // text form
    std::optional<QString> relation; // text form: "self", "child", "spouse", "other"
    std::optional<QString> birthYear; // text form; the screens keep the person's age here
    std::optional<QString> gender; // text form: "M" or "F"
    std::optional<QString> notes; // text form
    std::shared_ptr<const Customer> customer; // the owning customer; never filled from an answer
    std::optional<QList<Measurement>> measurements;

    static MeasurementProfile fromJson(json::Object object);
};
