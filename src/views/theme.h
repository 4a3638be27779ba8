#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

// The colours the screens use by name, and the one look of the application.
namespace colours {
inline const QColor indigo = QColor::fromRgba(0xFF3F51B5); // the accent
inline const QColor deepPurple = QColor::fromRgba(0xFF673AB7); // the seed of the palette
inline const QColor amber = QColor::fromRgba(0xFFFFC107);
inline const QColor orange = QColor::fromRgba(0xFFFF9800);
inline const QColor green = QColor::fromRgba(0xFF4CAF50);
inline const QColor red = QColor::fromRgba(0xFFF44336);
inline const QColor blue = QColor::fromRgba(0xFF2196F3);
inline const QColor teal = QColor::fromRgba(0xFF009688);
inline const QColor grey = QColor::fromRgba(0xFF9E9E9E);
inline const QColor grey300 = QColor::fromRgba(0xFFE0E0E0);
inline const QColor lightGrey = QColor::fromRgba(0xFFF5F5F5);
inline const QColor darkGrey = QColor::fromRgba(0xFF2C2C2C);
inline const QColor error = QColor::fromRgba(0xFFBA1A1A); // form errors under their fields
inline const QColor onSurfaceVariant = QColor::fromRgba(0xFF49454F);
inline const QColor black = QColor::fromRgba(0xFF000000);
inline const QColor white = QColor::fromRgba(0xFFFFFFFF);
} // namespace colours

namespace theme {

// The palette, a tonal scheme generated from the deep purple seed.
QPalette palette();

// The one style sheet. Widgets opt into its shared looks with the dynamic property "role":
//   QLineEdit  "filled"   light grey filling, corners rounded 12, no outline
//   QPushButton "primary" indigo filling, white text, corners rounded 8
//   QPushButton "text"    a flat text button; its colour is the button's palette ButtonText
QString styleSheet();

// Fusion, the palette and the style sheet on the whole application.
void apply(QApplication &application);

} // namespace theme
