#pragma once

#include <QString>
#include <QWidget>

// The customer list. Built with the title "Clients" it is the frame's tab and opens the customer file;
// pushed with the title "Choisir le client" it is the customer picker and hands the tapped customer back.
class CustomersScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CustomersScreen(const QString &title, QWidget *parent = nullptr);
    ~CustomersScreen() override;

    QString title() const { return m_title; }

private:
    QString m_title;
};
