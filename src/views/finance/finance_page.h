#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class AppBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace finance_page {

// Paints `page` in the very light grey of the finance pages, lays it out as one column without margins or spacing
// and tops it with a white app bar titled `title` in `weight`, its title and icons in `foreground`. Returns the
// bar (for its actions); the column is the page's layout.
AppBar *build(QWidget *page, const QString &title, QFont::Weight weight, const QColor &foreground);

// An icon-only button: the glyph `iconSize` wide in `colour`, named for assistive technologies and shown as a
// tooltip by `name`.
QToolButton *iconButton(QWidget *parent, char16_t icon, const QColor &colour, const QString &name,
                        const QString &objectName, int iconSize = 24);

} // namespace finance_page
