#pragma once

#include "models/customer.h"
#include "views/widgets/card_list.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AsyncValueView;
class CustomerListModel;
class QModelIndex;
class FloatingButton;
class SearchField;

// The customer list. Built with the title "Clients" it is the frame's tab and a tapped customer opens the customer
// file; pushed with the title "Choisir le client" it is the customer picker, awaited by its caller, and a tapped
// customer closes it and is handed back (nothing when it is left by its back arrow):
//     std::optional<Customer> chosen = co_await navigator->push<Customer>(new CustomersScreen(u"Choisir le client"_s));
// In both roles it shows the customers of customerProvider(), filtered by the search field as it is typed into.
class CustomersScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CustomersScreen(const QString &title, QWidget *parent = nullptr);
    ~CustomersScreen() override;

    QString title() const { return m_title; }
    // The title "Choisir le client" exactly makes the picker.
    bool isPicker() const;
    // The search text in lower case.
    QString query() const { return m_query; }
    CustomerListModel *model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildList(const QList<Customer> &customers);
    void setQuery(const QString &text);
    void updateListArea();
    void openCustomer(const QModelIndex &index);
    void openNewCustomer();

    QString m_title;
    QString m_query;
    CustomerListModel *m_model;
    SearchField *m_searchController = nullptr;
    AsyncValueView *m_listArea = nullptr;
    FloatingButton *m_newCustomer;
    // The data branch's pieces, rebuilt at every new list.
    card_list::Area m_area;
    bool m_handedBack = false;
};
