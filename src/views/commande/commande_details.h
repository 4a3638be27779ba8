#pragma once

#include "models/order.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppBar;
class AsyncValueView;
class OrderActions;
class QHBoxLayout;
class QToolButton;

// The amounts of an order, each read from the record's text (absent or unreadable counts 0).
struct OrderAmounts
{
    double total = 0; // the order's total cost
    double paid = 0; // paid on the sale transaction (0 without one)
    double discount = 0; // the sale transaction's discount (0 without one)
    double remaining = 0; // total − paid − discount, 0 at least
    double progress = 0; // paid ÷ total within 0 to 1 when the total is above 0, else 0; the discount stays out
    bool hasSale = false;
    // The sale transaction is "pending", "unpaid" or "partially_paid": a further payment can be recorded.
    bool payable = false;

    static OrderAmounts of(const Order &order);
};

// The file of one order: header, customer, payment with its instalments, items, extra costs, status history and
// notes, with a bottom bar that changes the status, collects the first payment or records a further one. It
// shows the order with its id in the order list, rebuilt at every change of that list; while the list loads, has
// failed or lacks the id, it shows the empty order.
class CommandeDetailsScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CommandeDetailsScreen(int orderId, QWidget *parent = nullptr);

    int orderId() const { return m_orderId; }
    OrderActions *actions() const { return m_actions; }

    // Absent → "-"; an ISO-8601 date or date and time → its day as "dd/MM/yyyy" (in the time it is written in);
    // any other text unchanged.
    static QString formatDate(const OptionalText &text);
    // Late: a delivery date ("dd/MM/yyyy" at local midnight, else ISO-8601) before `now`, for an order neither
    // "delivered" nor "completed"; an absent or unreadable date is never late.
    static bool isOverdue(const OptionalText &deliveryDate, const OptionalText &status, const QDateTime &now);

private:
    void render();
    QWidget *build(const Order &order, const OrderAmounts &amounts);
    QWidget *buildHeaderCard(const Order &order, const OrderAmounts &amounts);
    QWidget *buildClientCard(const Customer &customer);
    QWidget *buildFinancialCard(const Order &order, const OrderAmounts &amounts);
    QWidget *buildOrderItemsCard(const Order &order);
    QWidget *buildCostsCard(const Order &order);
    QWidget *buildStatusTimelineCard(const Order &order);
    QWidget *buildNotesCard(const Order &order);
    void buildBottomBar(const Order &order, const OrderAmounts &amounts);
    QCoro::Task<void> runOutput(QCoro::Task<void> (*output)(QWidget *, Order));

    int m_orderId;
    AppBar *m_bar;
    AsyncValueView *m_view;
    QWidget *m_bottomBar;
    QWidget *m_bottomShadow;
    QHBoxLayout *m_bottomRow;
    OrderActions *m_actions;
    QList<QToolButton *> m_outputs;
    bool m_outputRunning = false;
};
