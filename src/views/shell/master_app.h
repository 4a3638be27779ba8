#pragma once

#include "models/order.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// The frame of a signed-in user: the page of the current tab over a bottom bar of five tabs ("Accueil",
// "Cmdes", "Cmde", "Clients", "Finances"). Switching tabs discards the previous tab's page with all its state and
// builds the new one from scratch; a tap on the tab already shown keeps its page.
class MasterAppScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit MasterAppScreen(QWidget *parent = nullptr);

    static const QStringList &tabLabels();

    int currentIndex() const { return m_currentIndex; }
    QWidget *currentPage() const { return m_page; }

    // Makes `index` the current tab (the home screen's drawer and links use it too).
    void changeTab(int index);

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildPage(int index);
    QWidget *buildBottomBar();
    void placeGlow();
    void settleLayouts();
    QColor behindBar() const;
    void warmOrderCards();
    void paintSomeOrderCards(const QList<Order> &held);

    int m_currentIndex = 0;
    QPointer<QWidget> m_page;
    QVBoxLayout *m_slot = nullptr;
    QWidget *m_bar = nullptr;
    QWidget *m_glow = nullptr;
    QList<QToolButton *> m_tabs;
    QColor m_behindBar; // what is painted behind the bar's rounded corners
};
