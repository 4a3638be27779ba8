/*
 * Shared building blocks for the finance pages: `build` gives a page its background, column layout
 * and app bar, and `iconButton` makes the icon-only buttons placed on those bars.
 */
#include "views/finance/finance_page.h"

#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/app_bar.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance_page {

AppBar *build(QWidget *page, const QString &title, QFont::Weight weight, const QColor &foreground)
{
    // Without auto-fill the Window colour set in the palette would not be painted behind the page.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colours::pageBackground);
    page->setPalette(palette);
    // Made on the page itself, so this column becomes `page->layout()`, which callers cast back to
    // a `QVBoxLayout`.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(title, page);
    bar->setColours(colours::white, foreground);
    // Only the weight changes; the bar's own family and size are kept.
    QFont titleFont = bar->titleLabel()->font();
    titleFont.setWeight(weight);
    bar->titleLabel()->setFont(titleFont);
    column->addWidget(bar);
    return bar;
}

QToolButton *iconButton(QWidget *parent, char16_t icon, const QColor &colour, const QString &name,
                        const QString &objectName, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    theme::setRole(button, theme::Role::Icon);
    button->setIcon(icons::icon(icon, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace finance_page
