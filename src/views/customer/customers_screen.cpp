/*
 * Builds the customer list screen: a page frame with a search strip, an async view that follows
 * customerProvider() and rebuilds the list at each value it delivers, and a floating button that
 * opens a new-customer screen. Typed text goes through setQuery into the model's filter, and
 * updateListArea then chooses between the list and an empty message. A tap pushes the customer
 * file, or in picker mode pops the navigator once with the tapped customer. The floating button is
 * placed again after each resize.
 */
#include "views/customer/customers_screen.h"

#include "providers/customer_provider.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/customer_card_delegate.h"
#include "views/customer/customer_infos_screen.h"
#include "views/customer/customer_list_model.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/floating_button.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/refresh_area.h"
#include "views/widgets/search_field.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CustomersScreen::CustomersScreen(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_model(new CustomerListModel(this)),
      m_newCustomer(new FloatingButton(icons::personAdd, u"Nouveau client"_s, u"newCustomerPushButton"_s, this))
{
    setObjectName(u"customersScreen"_s);
    // The last argument asks the provider for every customer again.
    QVBoxLayout *column
        = page_frame::build(this, m_title, {20, QFont::Bold}, isPicker(), [] { customerProvider().getAllCustomers(); });

    QWidget *searchStrip = page_frame::whiteStrip(this);
    auto *searchRow = new QHBoxLayout(searchStrip);
    searchRow->setContentsMargins(16, 4, 16, 12);
    // Made where they are shown, in the order that Tab goes through them.
    m_searchController = new SearchField(u"Rechercher par nom ou téléphone..."_s, searchStrip);
    searchRow->addWidget(m_searchController);
    connect(m_searchController, &QLineEdit::textChanged, this, &CustomersScreen::setQuery);
    column->addWidget(searchStrip);

    m_listArea = new AsyncValueView(AsyncValueView::Style::standard(), this);
    m_listArea->setObjectName(u"customersAsyncValueView"_s);
    column->addWidget(m_listArea, 1);

    connect(m_newCustomer, &QPushButton::clicked, this, &CustomersScreen::openNewCustomer);

    // buildList runs for each list the provider delivers, and each run replaces m_area with the
    // pieces of the new area.
    m_listArea->follow(customerProvider(), [this](const QList<Customer> &customers) { return buildList(customers); });
    m_newCustomer->place();
}

CustomersScreen::~CustomersScreen() = default;

bool CustomersScreen::isPicker() const
{
    return m_title == u"Choisir le client"_s;
}

QWidget *CustomersScreen::buildList(const QList<Customer> &customers)
{
    // The model is filled before the area is built around it and before updateListArea reads its
    // row count.
    m_model->setCustomers(customers);

    const card_list::Area area = card_list::area(
        u"customers"_s, m_title, m_model, new CustomerCardDelegate(), icons::people,
        [] { return customerProvider().getAllCustomers(); }, m_listArea);
    card_list::openOnTap(area.list, this, [this](const QModelIndex &index) { openCustomer(index); });

    m_area = area;
    updateListArea();
    return area.stack;
}

void CustomersScreen::setQuery(const QString &text)
{
    // The same lower-cased text feeds the filter and the empty message: typing "Awa" with no match
    // shows Aucun résultat pour "awa".
    m_query = text.toLower();
    m_model->setQuery(m_query);
    updateListArea();
}

void CustomersScreen::updateListArea()
{
    // An empty query with no rows means there are no customers at all, so the message differs from
    // a search without results.
    m_area.showList(m_model->rowCount() > 0,
                    m_query.isEmpty() ? u"Aucun client enregistré"_s : u"Aucun résultat pour \""_s + m_query + u"\""_s);
}

void CustomersScreen::openCustomer(const QModelIndex &index)
{
    // m_handedBack stops a second tap, after the picker has popped, from popping the navigator
    // again with another customer.
    if (!index.isValid() || m_handedBack)
        return;
    Navigator *navigator = page_frame::navigatorShowing(this);
    if (!navigator)
        return;
    const Customer &customer = m_model->customerAt(index.row());
    if (isPicker()) {
        m_handedBack = true;
        navigator->pop<Customer>(customer);
        return;
    }
    // A customer without an id opens the file for id 0.
    navigator->push(new CustomerInfosScreen(customer.id.value_or(0)));
}

void CustomersScreen::openNewCustomer()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new AddCustomerScreen());
}

void CustomersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button is placed after the base resize so it uses the new size.
    m_newCustomer->place();
}
