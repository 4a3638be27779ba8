#pragma once

#include "views/base/message_area.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The helpers every screen uses to talk to the user and to lay out titles.
namespace constants {

// An outcome message: the text in `textColour` at the default size on `backgroundColour`, corners rounded 10,
// margins 20 left, 5 top, 20 right, 10 bottom, floating, without action or close button.
SnackBarMessage simpleSnackBar(const QString &text, const QColor &textColour, const QColor &backgroundColour);
// Shows that message at once in the message area of the application's root window.
void simpleSnackBarMethod(const QString &text, const QColor &textColour, const QColor &backgroundColour);

// A warning titled "Important", white on black, corners rounded 12, with an amber close button, pinned near the
// top of the window: its bottom margin is the window's height minus 230, read from `context` now (0 in a window
// less than 230 high). Swiping it upwards dismisses it.
SnackBarMessage warningSnackBar(const QWidget *context, const QString &text);
// Shows that warning at once in the message area of the application's root window.
void snackBarMethod(QWidget *context, const QString &text);

// The width of the window that holds `context`.
int screenWidth(const QWidget *context);

// A section title: bold (700) at 16 with 8 of space above and below.
QLabel *buildSectionTitle(const QString &title, QWidget *parent = nullptr);

} // namespace constants
