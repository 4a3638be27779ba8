#include "views/widgets/card_list.h"

#include "views/base/theme.h"
#include "views/widgets/card_access.h"
#include "views/widgets/empty_view.h"

#include <QListView>
#include <QStackedWidget>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace card_list {

QListView *make(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setResizeMode(QListView::Adjust);
    // In one pass: a list laid out in batches shows none of its rows until the last batch is laid out.
    list->setLayoutMode(QListView::SinglePass);
    return list;
}

Area area(const QString &prefix, const QString &accessibleName, QAbstractItemModel *model,
          QAbstractItemDelegate *delegate, char16_t emptyIcon, RefreshArea::Handler reload, QWidget *parent)
{
    auto *stack = new QStackedWidget(parent);
    stack->setObjectName(prefix + u"StackedWidget"_s);

    QListView *list = make(prefix + u"ListView"_s, accessibleName, stack);
    // The page's grey between the cards, from the palette: the viewport fills it itself, without the page beneath.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, colours::pageBackground);
    list->setPalette(palette);
    list->viewport()->setAutoFillBackground(true);
    // The cards' painter before the rows: the default painter would measure every row's text.
    delegate->setParent(list);
    list->setItemDelegate(delegate);
    list->setModel(model);

    auto *refresh = new RefreshArea(list, colours::indigo);
    refresh->setObjectName(prefix + u"RefreshArea"_s);
    refresh->setHandler(std::move(reload));
    stack->addWidget(refresh);

    auto *empty = new EmptyView(emptyIcon, QString(), stack);
    stack->addWidget(empty);
    return {stack, list, refresh, empty};
}

void Area::showList(bool hasRows, const QString &emptyText) const
{
    if (!stack)
        return;
    if (hasRows) {
        stack->setCurrentWidget(refresh);
        return;
    }
    empty->setText(emptyText);
    stack->setCurrentWidget(empty);
}

void openOnTap(QListView *list, QObject *context, std::function<void(const QModelIndex &)> open)
{
    // The card's accessible press opens it too, for as long as `context` lives.
    QPointer<QObject> guard(context);
    card_access::install(list, [guard, open](const QModelIndex &index) {
        if (guard)
            open(index);
    });
    QObject::connect(list, &QListView::clicked, context, open);
    QObject::connect(list, &QListView::activated, context, [list, open](const QModelIndex &index) {
        // A style that activates on a single click also reports the click: handle it once.
        if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
            open(index);
    });
}

} // namespace card_list
