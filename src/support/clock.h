#pragma once

#include <QDateTime>

#include <functional>

// The present moment, replaceable by tests.
namespace clock_source {

QDateTime now();
// Replaces the clock until reset with an empty function.
void setForTests(std::function<QDateTime()> now);

} // namespace clock_source
