#pragma once

#include "domain/tone.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

// The colours the screens use by name, and the one look of the application. Each colour is written once, here
// or among the tonal shades of shades.h; style sheets name them through theme::sheet().
namespace colours {
// The colour of an ARGB value, as a constant (QColor::fromRgba is not constexpr).
constexpr QColor argb(QRgb value)
{
    return QColor(qRed(value), qGreen(value), qBlue(value), qAlpha(value));
}

inline constexpr QColor indigo = argb(0xFF3F51B5); // the accent
inline constexpr QColor indigoHovered = argb(0xFF4A5CC0); // an indigo button under the pointer
inline constexpr QColor indigoPressed = argb(0xFF3546A0); // an indigo button held down
inline constexpr QColor deepPurple = argb(0xFF673AB7); // the seed of the palette
inline constexpr QColor amber = argb(0xFFFFC107);
inline constexpr QColor orange = argb(0xFFFF9800);
inline constexpr QColor green = argb(0xFF4CAF50);
inline constexpr QColor red = argb(0xFFF44336);
inline constexpr QColor blue = argb(0xFF2196F3);
inline constexpr QColor teal = argb(0xFF009688);
inline constexpr QColor grey = argb(0xFF9E9E9E);
inline constexpr QColor grey300 = argb(0xFFE0E0E0);
inline constexpr QColor lightGrey = argb(0xFFF5F5F5);
inline constexpr QColor darkGrey = argb(0xFF2C2C2C);
inline constexpr QColor error = argb(0xFFBA1A1A); // form errors under their fields
inline constexpr QColor onSurface = argb(0xFF1D1B20); // text on the pages and in the filled fields
inline constexpr QColor onSurfaceVariant = argb(0xFF49454F);
inline constexpr QColor pageBackground = argb(0xFFF5F6FA); // the pages of the lists and of the files
inline constexpr QColor black = argb(0xFF000000);
inline constexpr QColor white = argb(0xFFFFFFFF);

// The colour a status of that tone is shown in.
constexpr QColor of(Tone tone)
{
    switch (tone) {
    case Tone::positive:
        return green;
    case Tone::caution:
        return orange;
    case Tone::negative:
        return red;
    case Tone::neutral:
        break;
    }
    return grey;
}
} // namespace colours

namespace theme {

// The palette, a tonal scheme generated from the deep purple seed.
QPalette palette();

// The shared looks a widget takes by its role (kept in its dynamic property "role"):
//   Filled   a QLineEdit with a light grey filling, corners rounded 12, no outline
//   Primary  a QPushButton with an indigo filling, white text, corners rounded 8
//   Text     a flat QPushButton; its colour is the button's palette ButtonText
//   Icon     a flat round QToolButton
//   Page     a QScrollArea that lets the page behind it show, without a frame
// The role's rules go first in the widget's style sheet, so that the widget's own rules win over them, as they
// would over the application's: set a widget's own style sheet before its role, or afterwards with
// setOwnStyleSheet().
enum class Role { None, Filled, Primary, Text, Icon, Page };
void setRole(QWidget *widget, Role role);
// `own` as the widget's own style sheet, after its role's rules.
void setOwnStyleSheet(QWidget *widget, const QString &own);

// `text`, a style sheet, with each colour token replaced by the colour it names. A token is "@" and the name of a
// constant of `colours` or `shades`: "@indigo" becomes the colour's name() ("#rrggbb"), and "@indigo/0.08" becomes
// "rgba(63, 81, 181, 0.08)", the alpha kept as written (a style sheet reads up to 1 as a fraction, above as 0 to
// 255). An unknown name is left as it stands, with a warning. Build a sheet where it is set, never in a paint.
QString sheet(QStringView text);

// The application's look on the whole application: Fusion with its thin scroll bars and its pages, and the palette.
// The application has no style sheet of its own: one would style every widget of every page through the
// toolkit's style sheet machinery, which costs far more than the widget; the roles carry the few looks shared.
void apply(QApplication &application);

} // namespace theme
