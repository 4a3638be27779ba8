/*
 * Maps an employee type code to its shown label and a colour: salary blue, contractor purple,
 * hourly teal, and grey for any other or absent code.
 */
#include "views/employee/employee_type_look.h"

#include "domain/employee_figures.h"
#include "views/base/shades.h"
#include "views/base/theme.h"

using namespace Qt::StringLiterals;

TypeLook typeLook(const OptionalText &type)
{
    const QString label = employee_figures::typeLabel(type);
    if (type == u"salary"_s)
        return {label, colours::blue};
    if (type == u"contractor"_s)
        return {label, shades::purple};
    if (type == u"hourly"_s)
        return {label, colours::teal};
    return {label, colours::grey};
}
