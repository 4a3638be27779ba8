/*
 * Gives the current local time, or the result of the function installed by setForTests while that
 * function is non-empty.
 */
#include "support/clock.h"

namespace clock_source {
namespace {
std::function<QDateTime()> &replacement()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now()
{
    return replacement() ? replacement()() : QDateTime::currentDateTime();
}

void setForTests(std::function<QDateTime()> now)
{
    replacement() = std::move(now);
}

} // namespace clock_source
