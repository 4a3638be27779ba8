#pragma once

#include "views/widgets/refresh_area.h"

#include <QPointer>
#include <QString>

#include <functional>

class EmptyView;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QModelIndex;
class QObject;
class QStackedWidget;
class QWidget;

// The list pages' lists of cards: a toolkit list whose rows are painted by a delegate, each row as tall as the
// delegate's size hint for its record.
namespace card_list {

// A list of cards, with neither frame nor selection, scrolled by the pixel and never sideways.
QListView *make(const QString &objectName, const QString &accessibleName, QWidget *parent);

// The area of a list page under its bar: the card list showing `model` through `delegate` inside a pull-to-refresh
// area that runs `reload`, and an empty view (with `emptyIcon`) in its place when there is nothing to show. Named
// `<prefix>...` ("ordersStackedWidget", "ordersListView", "ordersRefreshArea"). The caller picks which of the two
// the stack shows with showList(). The area goes with the content when a redraw replaces it: a screen may keep the
// area and find it empty then.
struct Area
{
    QPointer<QStackedWidget> stack;
    QPointer<QListView> list;
    QPointer<RefreshArea> refresh;
    QPointer<EmptyView> empty;

    // Shows the list when it has rows, else the empty view saying `emptyText`; nothing once the area is gone.
    void showList(bool hasRows, const QString &emptyText) const;
};
// Made inside `parent`, where it is shown: a widget tree placed in another parent is styled again, every widget of it.
Area area(const QString &prefix, const QString &accessibleName, QAbstractItemModel *model,
          QAbstractItemDelegate *delegate, char16_t emptyIcon, RefreshArea::Handler reload, QWidget *parent);

// Calls `open` once for each card of `list` that is clicked, activated from the keyboard or pressed through its
// accessible action, for as long as `context` lives.
void openOnTap(QListView *list, QObject *context, std::function<void(const QModelIndex &)> open);

} // namespace card_list
