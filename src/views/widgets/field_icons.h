#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;

// Icons at the start of a line edit. The toolkit makes each icon of a line edit a small push button of its own,
// nameless and doing nothing unless told: a picker field's icon is therefore a named button that opens the picker,
// and an icon that only decorates is painted in the field, out of the reach of assistive technologies.
namespace field_icons {

// The icon of a read-only field that opens a picker: a button named `name` whose press, or a click on it, runs
// `open`, as a click on the field does.
QAction *picker(QLineEdit *field, const QIcon &icon, const QString &name, std::function<void()> open);

// `icon` painted at the start of `field`, the text after it.
void decorate(QLineEdit *field, const QIcon &icon);

} // namespace field_icons
