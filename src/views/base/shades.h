#pragma once

#include "views/base/theme.h"

#include <QColor>

// The tonal shades of the material colours that the screens name ("grey 500", "red 400"), beside the base colours
// of theme.h. A shade that is also a base colour names it.
namespace shades {
inline constexpr QColor grey50 = colours::argb(0xFFFAFAFA);
inline constexpr QColor grey100 = colours::lightGrey;
inline constexpr QColor grey200 = colours::argb(0xFFEEEEEE);
inline constexpr QColor grey300 = colours::grey300;
inline constexpr QColor grey400 = colours::argb(0xFFBDBDBD);
inline constexpr QColor grey500 = colours::grey;
inline constexpr QColor grey600 = colours::argb(0xFF757575);
inline constexpr QColor grey700 = colours::argb(0xFF616161);
inline constexpr QColor grey800 = colours::argb(0xFF424242);
inline constexpr QColor grey900 = colours::argb(0xFF212121);
inline constexpr QColor coolGrey = colours::argb(0xFF6B7280); // captions of the activity report, app bar subtitles
inline constexpr QColor red200 = colours::argb(0xFFEF9A9A);
inline constexpr QColor red400 = colours::argb(0xFFEF5350);
inline constexpr QColor red900 = colours::argb(0xFFB71C1C);
inline constexpr QColor orange50 = colours::argb(0xFFFFF3E0);
inline constexpr QColor orange200 = colours::argb(0xFFFFCC80);
inline constexpr QColor orange400 = colours::argb(0xFFFFA726);
inline constexpr QColor orange700 = colours::argb(0xFFF57C00);
inline constexpr QColor orange800 = colours::argb(0xFFEF6C00);
inline constexpr QColor green50 = colours::argb(0xFFE8F5E9);
inline constexpr QColor green400 = colours::argb(0xFF66BB6A);
inline constexpr QColor green900 = colours::argb(0xFF1B5E20);
inline constexpr QColor indigo400 = colours::argb(0xFF5C6BC0);
inline constexpr QColor indigo900 = colours::argb(0xFF1A237E); // the focus ring of indigo buttons
inline constexpr QColor purple = colours::argb(0xFF9C27B0);
inline constexpr QColor blueGrey = colours::argb(0xFF607D8B);
inline constexpr QColor black4 = QColor(0, 0, 0, 10); // black at 4%: a row or card under the pointer
inline constexpr QColor black8 = QColor(0, 0, 0, 20); // black at 8%: a row or card held down or in focus
inline constexpr QColor black54 = QColor(0, 0, 0, 138); // black at 54%: the scrim behind sheets and the drawer
inline constexpr QColor black87 = QColor(0, 0, 0, 222); // black at 87%

// `colour` with its alpha set to `opacity` (0 to 1): "the colour at 10% opacity".
inline QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}
} // namespace shades
