#pragma once

#include "views/widgets/card_heights.h"
#include "views/widgets/refresh_area.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>

class AppBar;
class EmptyView;
class Navigator;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QStackedWidget;
class QModelIndex;
class QObject;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the pages are built of: a page under its app bar, the list pages' (customers, orders) bar with its
// refresh button and their list of cards, the frame of a record's file.
namespace page_frame {

// A flat text button with `icon` before `text`, both in `colour`, named `name`; the icon `iconSize` pixels wide, or
// as the style has it for 0.
QPushButton *textButton(char16_t icon, const QString &text, const QColor &colour, const QString &name, QWidget *parent,
                        int iconSize = 0);

// A pushed page: `page` painted in `background` and laid out as one column without margins or spacing, topped by
// an app bar titled `title` with the back arrow. The column is for what goes under the bar.
struct BarPage
{
    AppBar *bar;
    QVBoxLayout *column;
};
BarPage barPage(QWidget *page, const QString &title, const QColor &background);

// The frame of a record's file (a customer's, an employee's): a barPage() in the light grey of the list pages, the
// title in bold and, at the right, the indigo "Modifier" text button named `editName`.
struct FilePage
{
    AppBar *bar;
    QPushButton *edit;
    QVBoxLayout *column;
};
FilePage filePage(QWidget *page, const QString &title, const QString &editName);

// The size and weight of the app bar's title.
struct TitleFont
{
    int pixelSize;
    QFont::Weight weight;
};

// The indigo "Actualiser" icon button (objectName "refreshToolButton"), its glyph `iconSize` pixels wide.
QToolButton *refreshButton(QWidget *parent, int iconSize = 24);

// Paints `page` in the light grey of the list pages and lays it out as one column without margins or spacing,
// topped by an app bar titled `title` in `titleFont`: the back arrow first when `backArrow`, and at the right a
// refreshButton() that calls `refresh`. Returns the column, for what goes under the bar.
QVBoxLayout *build(QWidget *page, const QString &title, TitleFont titleFont, bool backArrow,
                   std::function<void()> refresh);

// A white strip across the page, e.g. under the app bar for the search field.
QWidget *whiteStrip(QWidget *parent);

// A list of cards, with neither frame nor selection, scrolled by the pixel and never sideways, and not laid out
// before it is shown. Its rows are laid out by the list itself, top to bottom, each as wide as the view and as tall
// as its size hint, as the toolkit's list lays them out, from a table of where each row starts: at each change of
// the rows (a key typed in a search) the table is made again, then a row is found in it by a binary search.
QListView *cardList(const QString &objectName, const QString &accessibleName, QWidget *parent);

// The area of a list page under its bar: the card list showing `model` inside a pull-to-refresh area that runs
// `reload`, and an empty view (with `emptyIcon`) in its place when there is nothing to show. A `delegate` that is
// also CardHeights gives the list its rows' heights for as long as it lives. Named `<prefix>...`
// ("ordersStackedWidget", "ordersListView", "ordersRefreshArea"). The caller gives the list its delegate and picks
// which of the two the stack shows with showList(). The area goes with the content when a redraw replaces it: a
// screen may keep the area and find it empty then.
struct CardListArea
{
    QPointer<QStackedWidget> stack;
    QPointer<QListView> list;
    QPointer<RefreshArea> refresh;
    QPointer<EmptyView> empty;

    // Shows the list when it has rows, else the empty view saying `emptyText`; nothing once the area is gone.
    void showList(bool hasRows, const QString &emptyText) const;
};
// Made inside `parent`, where it is shown: a widget tree placed in another parent is styled again, every widget of it.
CardListArea cardListArea(const QString &prefix, const QString &accessibleName, QAbstractItemModel *model,
                          QAbstractItemDelegate *delegate, char16_t emptyIcon, RefreshArea::Handler reload,
                          QWidget *parent);

// The navigator of `screen` when the screen is its current page or lies on it (a tab of the frame); nullptr while
// another page covers it or it is leaving, when a tap on it must do nothing.
Navigator *navigatorShowing(QWidget *screen);

// Calls `open` once for each card of `list` that is clicked, activated from the keyboard or pressed through its
// accessible action, for as long as `context` lives.
void openOnTap(QListView *list, QObject *context, std::function<void(const QModelIndex &)> open);

// A page's scrolling area without frame, transparent so that the page's background shows through, that takes no
// focus itself (tabbing through its fields scrolls them into view); its widget() is the content, named
// `contentName`.
QScrollArea *scrollArea(const QString &objectName, const QString &contentName, QWidget *parent = nullptr);

// How far `content`, when it is a scroll area, is scrolled down; 0 otherwise.
int scrolledOf(QWidget *content);
// Scrolls `content`, when it is a scroll area, back down to `scrolled` once its layout is done.
void restoreScroll(QWidget *content, int scrolled);

} // namespace page_frame
