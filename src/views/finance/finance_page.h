#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class AppBar;
class QVBoxLayout;
class QWidget;

namespace finance_page {

// Paints `page` in the very light grey of the finance pages, lays it out as one column without margins or spacing
// and tops it with a white app bar titled `title` in `weight`, its title and icons in `foreground`. Returns the
// bar (for its actions); the column is the page's layout.
AppBar *build(QWidget *page, const QString &title, QFont::Weight weight, const QColor &foreground);

} // namespace finance_page
