#pragma once

#include <QString>
#include <QWidget>

// The order list. Built with the title "Commandes" it is the frame's tab and opens the order file;
// pushed with the title "Choisir la commande" it is the order picker and hands the tapped order back.
class CommandesScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CommandesScreen(const QString &title, QWidget *parent = nullptr);
    ~CommandesScreen() override;

    QString title() const { return m_title; }

private:
    QString m_title;
};
