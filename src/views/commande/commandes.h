#pragma once

#include "models/order.h"
#include "views/widgets/card_list.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AsyncValueView;
class OrderListModel;
class QModelIndex;
class StatusFilterBar;

// The order list, one status at a time. Built with the title "Commandes" it is the frame's tab and a tapped card
// opens the order file; pushed with the title "Choisir la commande" it is the order picker, awaited by its caller,
// and a tapped card closes it and is handed back (nothing when it is left by its back arrow):
//     std::optional<Order> chosen = co_await navigator->push<Order>(new CommandesScreen(u"Choisir la commande"_s));
// It shows the orders of orderProvider() whose status matches the chosen filter chip, "Enregistrée" first.
class CommandesScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CommandesScreen(const QString &title, QWidget *parent = nullptr);
    ~CommandesScreen() override;

    QString title() const { return m_title; }
    // The title "Choisir la commande" exactly makes the picker.
    bool isPicker() const;
    // The label of the chosen filter.
    QString selectedFilter() const;
    OrderListModel *model() const { return m_model; }

private:
    QWidget *buildList(const QList<Order> &orders);
    void selectFilter(const QString &label);
    void updateListArea();
    void openOrder(const QModelIndex &index);

    QString m_title;
    OrderListModel *m_model;
    StatusFilterBar *m_filters = nullptr;
    AsyncValueView *m_listArea = nullptr;
    // The data branch's pieces, rebuilt at every new list.
    card_list::Area m_area;
    bool m_handedBack = false;
};
