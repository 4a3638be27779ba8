#pragma once

#include "providers/user_provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class AvatarButton;
class DashboardView;
class OrderNotifier;
class TransactionNotifier;
class HomeDrawer;

// The first tab: the application's main app bar (menu, title, refresh, the account's avatar), the side drawer
// towards the screens without a tab, and the dashboard of the held orders and transactions.
class HomeScreen final : public QWidget
{
    Q_OBJECT
public:
    using ChangeTab = std::function<void(int)>;

    explicit HomeScreen(ChangeTab onChangeTab, QWidget *parent = nullptr);
    ~HomeScreen() override;

    // The signed-in user's name, "Gestionnaire" when the holder yields no user or the user has no name.
    static QString displayName(const UserState &state);

    // The drawer entries, in order, and the one that is highlighted (0, "Employés", when the screen is made).
    static const QStringList &drawerLabels();
    int highlightedDrawerEntry() const { return m_selectedIndex; }

    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildErrorView();
    void showLoading();
    void showOrderError(const QString &text);
    void showTransactionError(const QString &text);
    void buildDrawer();
    void selectDrawerEntry(int index);
    void render();
    void buildDashboard();
    void refresh();
    void openOrder(int orderId);
    void changeTab(int tab);
    QCoro::Task<void> reconnect();

    ChangeTab m_onChangeTab;
    QPointer<UserNotifier> m_user;
    QPointer<OrderNotifier> m_orders;
    QPointer<TransactionNotifier> m_transactions;
    int m_selectedIndex = 0;
    bool m_reconnecting = false;

    AvatarButton *m_avatar = nullptr;
    QStackedLayout *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_orderError = nullptr;
    QLabel *m_orderErrorText = nullptr;
    QPushButton *m_reconnect = nullptr;
    QLabel *m_transactionError = nullptr;
    DashboardView *m_dashboard = nullptr;
    HomeDrawer *m_drawer = nullptr;
};
