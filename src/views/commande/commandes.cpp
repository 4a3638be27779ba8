/*
 * Builds the order list screen: a page frame with a bar of status chips above an AsyncValueView
 * that follows orderProvider(). Each list the provider delivers goes into an OrderListModel and
 * rebuilds the card area. Choosing a chip sets the model's filter, then shows either the list,
 * scrolled to its top, or an empty message naming the filter. A tapped card either pushes the
 * order's details screen or, in the picker, pops the navigator with that order, and m_handedBack
 * makes that happen at most once.
 */
#include "views/commande/commandes.h"

#include "providers/order_provider.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/commande/commande_details.h"
#include "views/commande/order_card_delegate.h"
#include "views/commande/order_list_model.h"
#include "views/commande/status_filter_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/refresh_area.h"

#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One label per status filter, in the model's order, so chip i and object name i belong to the
// same filter.
QStringList filterLabels()
{
    QStringList labels;
    for (const auto &[label, code] : OrderListModel::statusFilters())
        labels.append(label);
    return labels;
}

// "in_progress" → "inProgressFilterButton".
QStringList filterObjectNames()
{
    QStringList names;
    for (const auto &[label, code] : OrderListModel::statusFilters()) {
        QString name;
        bool upper = false;
        // Each underscore is dropped and upper-cases the character after it. A run of underscores
        // still upper-cases one character ("a__b" gives "aB"), a trailing underscore adds nothing,
        // and the first character stays as written.
        for (QChar c : code) {
            if (c == u'_') {
                upper = true;
                continue;
            }
            name.append(upper ? c.toUpper() : c);
            upper = false;
        }
        names.append(name + u"FilterButton"_s);
    }
    return names;
}

} // namespace

CommandesScreen::CommandesScreen(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_model(new OrderListModel(this))
{
    setObjectName(u"commandesScreen"_s);
    // The frame's refresh action asks the provider for all orders again.
    QVBoxLayout *column
        = page_frame::build(this, m_title, {17, QFont::DemiBold}, isPicker(), [] { orderProvider().getAllOrders(); });

    // Made in the screen after its bar, in the order that Tab goes through them (a widget placed in another parent
    // afterwards is styled again, every widget of it).
    m_filters = new StatusFilterBar(filterLabels(), filterObjectNames(), this);
    // The bar starts on the model's own filter, the first of statusFilters(), so the chip and the
    // rows shown agree before any tap.
    m_filters->setSelected(m_model->filter());
    connect(m_filters, &StatusFilterBar::selectedChanged, this, &CommandesScreen::selectFilter);
    column->addWidget(m_filters);

    m_listArea = new AsyncValueView(AsyncValueView::Style::redError(), this);
    m_listArea->setObjectName(u"ordersAsyncValueView"_s);
    column->addWidget(m_listArea, 1);

    // The builder runs for each list the provider delivers, so the model's rows, the card area and
    // m_area are replaced each time.
    m_listArea->follow(orderProvider(), [this](const QList<Order> &orders) { return buildList(orders); });
}

CommandesScreen::~CommandesScreen() = default;

bool CommandesScreen::isPicker() const
{
    return m_title == u"Choisir la commande"_s;
}

QString CommandesScreen::selectedFilter() const
{
    return m_model->filter();
}

QWidget *CommandesScreen::buildList(const QList<Order> &orders)
{
    m_model->setOrders(orders);

    const card_list::Area area = card_list::area(
        u"orders"_s, m_title, m_model, new OrderCardDelegate(), icons::inbox,
        [] { return orderProvider().getAllOrders(); }, m_listArea);
    card_list::openOnTap(area.list, this, [this](const QModelIndex &index) { openOrder(index); });

    // Kept so that a filter change can switch between the list and the empty view without building
    // the area again.
    m_area = area;
    updateListArea();
    return area.stack;
}

void CommandesScreen::selectFilter(const QString &label)
{
    m_model->setFilter(label);
    updateListArea();
}

void CommandesScreen::updateListArea()
{
    const bool hasRows = m_model->rowCount() > 0;
    // The empty text names the filter's label, e.g. Aucune commande "Livrée".
    m_area.showList(hasRows, u"Aucune commande \""_s + m_model->filter() + u"\""_s);
    // The list pointer is checked because m_area may not hold a list yet, before the first list is
    // built.
    if (hasRows && m_area.list)
        m_area.list->scrollToTop();
}

void CommandesScreen::openOrder(const QModelIndex &index)
{
    // Taps after the picker has handed back an order are ignored, so it pops only once.
    if (!index.isValid() || m_handedBack)
        return;
    // Nothing happens when no navigator is showing this screen.
    Navigator *navigator = page_frame::navigatorShowing(this);
    if (!navigator)
        return;
    const Order &order = m_model->orderAt(index.row());
    if (isPicker()) {
        m_handedBack = true;
        navigator->pop<Order>(order);
        return;
    }
    // An order without an id opens the file of id 0.
    navigator->push(new CommandeDetailsScreen(order.id.value_or(0)));
}
