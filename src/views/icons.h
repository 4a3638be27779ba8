#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// The icon font of the application and the one table of the glyphs the screens use, by name.
namespace icons {

// Code points of the icon font, by the glyph's name.
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t login = 0xea77;
inline constexpr char16_t logout = 0xe9ba;
inline constexpr char16_t visibility = 0xe8f4;
inline constexpr char16_t visibilityOff = 0xe8f5;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t menu = 0xe5d2;
inline constexpr char16_t add = 0xe145;
inline constexpr char16_t edit = 0xe3c9;
inline constexpr char16_t deleteForever = 0xe872;
inline constexpr char16_t search = 0xe8b6;
inline constexpr char16_t print = 0xe8ad;
inline constexpr char16_t warning = 0xe002;
inline constexpr char16_t check = 0xe5ca;

// Registers the icon font (built into the application) with the font database; safe to call more than once.
// Returns false when the font could not be loaded: icons then show as empty boxes, buttons keep their tooltips.
bool loadFont();

// The icon font at the given pixel size.
QFont font(int pixelSize = 24);

// The glyph as text, for labels set in font().
QString glyph(char16_t codePoint);

// An icon that paints the glyph in `colour` at whatever size it is asked for (greyed when disabled).
QIcon icon(char16_t codePoint, const QColor &colour);

} // namespace icons
