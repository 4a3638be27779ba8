/*
 * Binds the order list holder to the order service's fetch. Single-order members follow that same
 * application-wide list.
 */
#include "providers/order_provider.h"

#include "services/order/order_service.h"

OrderNotifier::OrderNotifier(QObject *parent) : ListNotifier(&order_service::getOrders, parent) { }

OrderNotifier &orderProvider()
{
    return watchList<OrderNotifier>();
}

SingleOrderNotifier &singleOrderProvider(int orderId)
{
    return watchRecord<SingleOrderNotifier, OrderNotifier>(orderId);
}
