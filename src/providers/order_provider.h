#pragma once

#include "models/order.h"
#include "providers/list_notifier.h"

// The workshop's orders.
class OrderNotifier final : public ListNotifier<Order>
{
    Q_OBJECT
public:
    explicit OrderNotifier(QObject *parent = nullptr);

    // Loads the list again; loading until the answer, then the list or the error text.
    QCoro::Task<void> getAllOrders() { return load(); }
};

// The order with one id, picked from orderProvider(): the empty record while the list loads or has failed, or
// when it holds no such order.
class SingleOrderNotifier final : public SingleRecordNotifier<Order>
{
    Q_OBJECT
public:
    using SingleRecordNotifier::SingleRecordNotifier;
};

// The application-wide holder, created (and loading) on first use.
OrderNotifier &orderProvider();
// The family's member for `orderId`, created on first use and kept; it follows every change of the list.
SingleOrderNotifier &singleOrderProvider(int orderId);
