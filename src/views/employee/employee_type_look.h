#pragma once

#include "support/optional_text.h"
#include <QColor>
#include <QString>

#include <optional>

// An employee's type as its card and its file show it: the type's label, in the type's colour.
struct TypeLook
{
    QString label; // "Salarié", "Entrepreneur", "Honoraire", or the code itself ("" when absent)
    QColor colour;
};
TypeLook typeLook(const OptionalText &type);
