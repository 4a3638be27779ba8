/*
 * Helpers that assemble the standard parts of a page: a page painted in a background colour, with
 * a margin-free column layout and an AppBar as its first item; text and refresh buttons; a white
 * strip; a frameless scroll area; and saving and restoring how far a scroll area is scrolled. Each
 * helper creates its widgets under the parent it is given and returns them, for the caller to fill
 * or place.
 */
#include "views/widgets/page_frame.h"

#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/button_text.h"
#include "views/widgets/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace page_frame {
namespace {

// The grey background used by filePage and build.
const QColor pageBackground = colours::pageBackground;

} // namespace

QPushButton *textButton(char16_t icon, const QString &text, const QColor &colour, const QString &name, QWidget *parent,
                        int iconSize)
{
    // The visible text goes through button_text::asTyped, while the accessible name keeps `text`
    // as given.
    auto *button = new QPushButton(icons::icon(icon, colour), button_text::asTyped(text), parent);
    button->setObjectName(name);
    theme::setRole(button, theme::Role::Text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    if (iconSize > 0)
        button->setIconSize(QSize(iconSize, iconSize));
    QPalette palette = button->palette();
    // Sets the text colour in the palette so the label matches the icon, which is drawn in the
    // same colour.
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    return button;
}

BarPage barPage(QWidget *page, const QString &title, const QColor &background)
{
    // Without auto-fill, the Window colour set below would not be painted.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    page->setPalette(palette);

    auto *bar = new AppBar(title, page);
    bar->addBackButton();
    // The layout is set on `page` itself, with the bar as its first item.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    return {bar, column};
}

FilePage filePage(QWidget *page, const QString &title, const QString &editName)
{
    const BarPage frame = barPage(page, title, pageBackground);
    QFont titleFont = frame.bar->titleLabel()->font();
    titleFont.setBold(true);
    frame.bar->titleLabel()->setFont(titleFont);
    // The button is created under the bar and then added to it as an action widget.
    QPushButton *edit = textButton(icons::edit, u"Modifier"_s, colours::indigo, editName, frame.bar);
    frame.bar->addActionWidget(edit);
    return {frame.bar, edit, frame.column};
}

QToolButton *refreshButton(QWidget *parent, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"refreshToolButton"_s);
    theme::setRole(button, theme::Role::Icon);
    button->setIcon(icons::icon(icons::refresh, colours::indigo));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(u"Actualiser"_s);
    button->setAccessibleName(u"Actualiser"_s);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Unlike barPage, this sets the title's pixel size and weight from `titleFont` and adds the back
// arrow only on request.
QVBoxLayout *build(QWidget *page, const QString &title, TitleFont titleFont, bool backArrow,
                   std::function<void()> refresh)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, pageBackground);
    page->setPalette(palette);

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(title, page);
    QFont font = bar->titleLabel()->font();
    font.setPixelSize(titleFont.pixelSize);
    font.setWeight(titleFont.weight);
    bar->titleLabel()->setFont(font);
    if (backArrow)
        bar->addBackButton();
    QToolButton *reload = refreshButton(bar);
    // Using `page` as the context ties the connection to the page, so it ends when the page is
    // destroyed.
    QObject::connect(reload, &QToolButton::clicked, page, std::move(refresh));
    bar->addActionWidget(reload);
    column->addWidget(bar);
    return column;
}

QWidget *whiteStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, colours::white);
    strip->setPalette(palette);
    return strip;
}

Navigator *navigatorShowing(QWidget *screen)
{
    Navigator *navigator = Navigator::of(screen);
    const QWidget *page = navigator ? navigator->currentPage() : nullptr;
    // Gives nullptr when there is no navigator, when it has no current page, or when its current
    // page is neither `screen` nor an ancestor of it.
    if (!page || (page != screen && !page->isAncestorOf(screen)))
        return nullptr;
    return navigator;
}

QScrollArea *scrollArea(const QString &objectName, const QString &contentName, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    theme::setRole(scroll, theme::Role::Page);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized to follow the area's viewport.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    content->setObjectName(contentName);
    scroll->setWidget(content);
    return scroll;
}

int scrolledOf(QWidget *content)
{
    // Any widget that is not a QScrollArea counts as not scrolled.
    const auto *scroll = qobject_cast<QScrollArea *>(content);
    return scroll ? scroll->verticalScrollBar()->value() : 0;
}

void restoreScroll(QWidget *content, int scrolled)
{
    auto *scroll = qobject_cast<QScrollArea *>(content);
    // Nothing to restore for a non-scroll area or for a position of 0 or less.
    if (!scroll || scrolled <= 0)
        return;
    QPointer<QScrollArea> target(scroll);
    // Deferred to the event loop so that the pending layout has set the scroll bar's range first;
    // the QPointer checks that the area still exists when the call runs.
    QTimer::singleShot(0, scroll, [target, scrolled] {
        if (target)
            target->verticalScrollBar()->setValue(scrolled);
    });
}

} // namespace page_frame
