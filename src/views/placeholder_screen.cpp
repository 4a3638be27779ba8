/*
 * Builds the "coming soon" page. Both constructors go through the private one, which stores the
 * title and calls build; the public constructor asks for the back arrow, while forTab leaves it
 * out for pages that are tabs.
 */
#include "views/placeholder_screen.h"

#include "views/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/shades.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Lays out a white page: the AppBar, with the back arrow only when backButton is set, over a
// centred, wrapping grey line.
void build(PlaceholderScreen *screen, const QString &title, bool backButton)
{
    screen->setAutoFillBackground(true);
    QPalette page = screen->palette();
    page.setColor(QPalette::Window, colours::white);
    screen->setPalette(page);

    auto *bar = new AppBar(title, screen);
    if (backButton)
        bar->addBackButton();

    auto *line = new QLabel(u"Cet écran arrive bientôt."_s, screen);
    line->setObjectName(u"placeholderLabel"_s);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::WindowText, shades::grey600);
    line->setPalette(grey);

    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    // Zero spacing lets the label start right under the bar.
    column->setSpacing(0);
    column->addWidget(bar);
    // Stretch 1 lets the line fill the height below the bar, so it sits centred on the page.
    column->addWidget(line, 1);
}

} // namespace

PlaceholderScreen::PlaceholderScreen(const QString &title, QWidget *parent) : PlaceholderScreen(title, true, parent) { }

PlaceholderScreen::PlaceholderScreen(const QString &title, bool backButton, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(u"placeholderScreen"_s);
    build(this, title, backButton);
}

// The only path to a page without the back arrow, since the constructor taking the flag is
// private.
PlaceholderScreen *PlaceholderScreen::forTab(const QString &title, QWidget *parent)
{
    return new PlaceholderScreen(title, false, parent);
}
