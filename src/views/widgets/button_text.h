#pragma once

#include <QString>

namespace button_text {

// A record's text as a button's or a tab's text that shows it as typed: a button reads "&" as the mark of a
// keyboard shortcut, so each one is doubled.
inline QString asTyped(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace button_text
