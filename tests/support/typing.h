#pragma once

#include <QString>

class QWidget;

namespace testsupport {

// Types `text` into `widget` one character at a time, with key events that carry the character, so that
// accented and other non-ASCII text can be typed (QTest::keyClicks refuses it).
void typeText(QWidget *widget, const QString &text);

// Replaces what the field holds with `text`, as a user would: select all, delete, type.
void retype(QWidget *field, const QString &text);

} // namespace testsupport
