#pragma once

class QWidget;

// The fields that the mouse wheel changes (drop-downs, spin boxes and date edits, sliders) take the wheel only once
// the user has put the keyboard's focus on them (a click, Tab, a key typed in them; not the focus a sheet gives its
// first field as it opens); until then the wheel goes to what holds them, so that a page or a sheet scrolled with the
// pointer passing over a field scrolls on and leaves the field's value as it was. A wheel does not give them the
// focus either.
namespace wheel_fields {

// Makes `widget` follow that rule when it is such a field (any other widget is left as it is). The application's
// style does it for every widget it polishes.
void guard(QWidget *widget);

} // namespace wheel_fields
