#pragma once

#include <QAccessible>

class QAbstractButton;

// Checkable buttons that assistive technologies can press. The toolkit exposes a checkable button as a check box
// whose only action, "Toggle", flips its state without a click, so that a tab bar or a menu wired to clicks cannot
// be worked by a screen reader. A button made pressable is exposed with `role`, checked and selected while it is
// checked, and its press action clicks it.
namespace pressable {

void install(QAbstractButton *button, QAccessible::Role role);

} // namespace pressable
