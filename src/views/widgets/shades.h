#pragma once

#include <QColor>

// The tonal shades of the material colours that the screens name ("grey 500", "red 400"), beside the base colours
// of theme.h.
namespace shades {
inline const QColor grey50 = QColor::fromRgba(0xFFFAFAFA);
inline const QColor grey100 = QColor::fromRgba(0xFFF5F5F5);
inline const QColor grey200 = QColor::fromRgba(0xFFEEEEEE);
inline const QColor grey300 = QColor::fromRgba(0xFFE0E0E0);
inline const QColor grey400 = QColor::fromRgba(0xFFBDBDBD);
inline const QColor grey500 = QColor::fromRgba(0xFF9E9E9E);
inline const QColor grey600 = QColor::fromRgba(0xFF757575);
inline const QColor grey700 = QColor::fromRgba(0xFF616161);
inline const QColor grey800 = QColor::fromRgba(0xFF424242);
inline const QColor red200 = QColor::fromRgba(0xFFEF9A9A);
inline const QColor red400 = QColor::fromRgba(0xFFEF5350);
inline const QColor orange50 = QColor::fromRgba(0xFFFFF3E0);
inline const QColor orange200 = QColor::fromRgba(0xFFFFCC80);
inline const QColor orange400 = QColor::fromRgba(0xFFFFA726);
inline const QColor orange700 = QColor::fromRgba(0xFFF57C00);
inline const QColor orange800 = QColor::fromRgba(0xFFEF6C00);
inline const QColor green400 = QColor::fromRgba(0xFF66BB6A);
inline const QColor purple = QColor::fromRgba(0xFF9C27B0);
inline const QColor black87 = QColor(0, 0, 0, 222); // black at 87%

// `colour` with its alpha set to `opacity` (0 to 1): "the colour at 10% opacity".
inline QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}
} // namespace shades
