#pragma once

#include "models/order.h"
#include "models/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

// What the home screen's dashboard summarises from the held order and transaction lists.
struct DashboardFigures
{
    QDate today;
    int registered = 0;
    int inProgress = 0;
    int completed = 0;
    int delivered = 0;
    int overdue = 0;
    QString rate; // in progress per hundred orders, no decimals
    QList<const Order *> dueToday;
    QList<const Order *> dueSoon; // 1 to 3 days ahead
    QList<const Order *> urgent; // at most three open orders, most pressing first
    double cashedIn = 0;
    double spent = 0;
    double toCollect = 0;
    double balance = 0;
    int orderCount = 0;
};

// The figures of one urgent order's card.
struct UrgentCardFigures
{
    bool overdue = false;
    bool dueToday = false;
    std::optional<int> dayCount;
    double total = 0;
    double paid = 0;
    double progress = 0; // 0 to 1
};

namespace dashboard {

// The day an order is to be delivered, read leniently from its text; none when absent or unreadable.
std::optional<QDate> deliveryDay(const Order &order);

// Pointers of the result point into `orders`.
DashboardFigures compute(const QList<Order> &orders, const QList<Transaction> &transactions, const QDateTime &now);

UrgentCardFigures urgentCard(const Order &order, QDate today);

// A pending transaction: "pending", "unpaid" or "partially_paid".
bool isPending(const Transaction &transaction);

} // namespace dashboard
