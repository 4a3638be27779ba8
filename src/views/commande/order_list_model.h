#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What one order's card shows.
struct OrderCard
{
    struct Tag
    {
        QString label;
        QColor colour;
    };

    QString letter; // the avatar's letter, from the name shown
    QString customerName; // "Client inconnu" without a customer or a name
    OptionalText reference; // "Réf : " and the reference, when the order has one
    std::optional<Tag> priority; // when the order has a priority level
    QString delivery; // the delivery date as received, "N/A" when absent
    QString pieces; // "3 pièces"; empty without an item
    QString paymentLabel;
    char16_t paymentIcon = 0;
    QColor paymentColour;
    bool hasSale = false;
    double total = 0;
    double paid = 0;
    double remaining = 0;
    double progress = 0;
    QString totalText; // "Total : 1000 FCFA" (without a sale transaction)
    QString paidText; // "250 FCFA" (with one)
    QString ofTotalText; // " / 1000 FCFA"
    QString remainingText; // "Reste : 750 FCFA", or "Soldée" when nothing remains
    QColor progressColour;
    // Shown late: overdue, and listed under neither "Livrée" nor "Terminée".
    bool overdue = false;

    // Every text of the card, in reading order, for assistive technologies.
    QString accessibleText() const;
};

// The orders held by the order list, in the order they arrived, filtered by one of the five status filters: an
// order is listed when its lower-cased status equals the filter's code. Rows expose the card's visible text in
// Qt::AccessibleTextRole and the customer's name in Qt::DisplayRole.
class OrderListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    // The filters, label and status code, in the order the chips show them; there is none for cancelled orders.
    static const std::array<std::pair<QString, QString>, 5> &statusFilters();

    explicit OrderListModel(QObject *parent = nullptr);
    ~OrderListModel() override;

    // Lowers the statuses of `orders` on a worker thread, for the next list of these very orders to find them made
    // (every visit of the tab filters the same held list); nullptr lets the last ones go with their list.
    static void prepareStatuses(const QList<Order> *orders);

    void setOrders(const QList<Order> &orders);
    // One of the labels of statusFilters(); "Enregistrée" at creation.
    void setFilter(const QString &label);
    QString filter() const { return m_filter; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The order and its card at a shown row. Lateness is judged at the moment of the last change of the orders or
    // of the filter, as the screen was last rebuilt: the card's height and its painting always agree.
    const Order &orderAt(int row) const;
    const OrderCard &cardAt(int row) const;
    // Whether the card at a shown row has its payment bar and its lateness band, as cardAt() would make it: the
    // row's height, known without making the card.
    bool hasSaleAt(int row) const { return orderAt(row).saleTransaction.has_value(); }
    bool overdueAt(int row) const;
    int orderCount() const { return int(m_orders.size()); }

    // Late: a delivery date ("dd/MM/yyyy" at local midnight, else ISO-8601) before `now`; absent or unreadable is
    // never late.
    static bool isOverdue(const Order &order, const QDateTime &now);
    // paid ÷ total within 0 to 1 when the total is above 0, else 0.
    static double getPaymentProgress(const Order &order);
    // total − paid, 0 at least (a discount is not subtracted).
    static double getRemainingAmount(const Order &order);
    static QString priorityLabel(const QString &priorityLevel);
    static QColor priorityColor(const QString &priorityLevel);
    // From the status of the sale transaction (absent without one).
    static QString paymentStatusLabel(const OptionalText &status);
    static char16_t paymentStatusIcon(const OptionalText &status);
    static QColor paymentStatusColor(const OptionalText &status);
    // The card without lateness (see cardAt()).
    static OrderCard cardOf(const Order &order);

private:
    struct Cached
    {
        OrderCard card;
        quint64 judged = 0; // the judgement whose lateness card.overdue holds
    };
    // An order's delivery date as read: a day, late from its local midnight (by its Julian day, so that no row
    // asks for the time zone), or an exact moment (ms since the epoch).
    struct Delivery
    {
        qint64 value = 0;
        bool day = false;
    };
    // The delivery of an order, when readable; read when first asked for.
    const std::optional<Delivery> &deliveryOf(std::size_t source) const;

    void applyFilter();
    void judgeNow();
    bool lateShown() const;

    // The orders' statuses in lower case, one per order, made once per list and shared by the screens of that list.
    struct Statuses;

    QList<Order> m_orders;
    std::shared_ptr<const Statuses> m_statuses;
    std::vector<int> m_shown; // indexes into m_orders
    mutable std::vector<std::unique_ptr<Cached>> m_cards; // made when first asked for
    mutable std::vector<std::optional<std::optional<Delivery>>> m_deliveries; // likewise
    QString m_filter;
    QString m_code;
    qint64 m_now = 0; // ms since the epoch, at the last change
    qint64 m_today = 0; // the Julian day of m_now, local
    bool m_todayBegun = false; // whether the local midnight of m_today lies before m_now
    quint64 m_judgement = 0; // counts the changes
};
