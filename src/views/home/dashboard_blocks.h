#pragma once

#include "models/order.h"
#include "models/transaction.h"

#include "views/widgets/card.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class IconBadge;

// What the dashboard shows, as texts and colours: made from the held lists at every build, compared with what is
// on screen so that only the blocks that changed are touched.
struct DashboardPill
{
    QString text;
    QColor colour;
    bool operator==(const DashboardPill &) const = default;
};

struct DashboardKpi
{
    QString key; // "registered", "inProgress", "completed", "overdue": names its widgets
    QString title;
    int value = 0;
    char16_t icon = 0;
    QColor colour;
    QString subtitle;
    bool operator==(const DashboardKpi &) const = default;
};

struct DashboardAlert
{
    char16_t icon = 0;
    QColor colour;
    QString title;
    QString subtitle; // empty: none
    bool urgent = false;
    bool operator==(const DashboardAlert &) const = default;
};

struct DashboardFinance
{
    QString balance; // "+1500 FCFA", "-1500 FCFA"
    bool balancePositive = true; // 0 or more
    QString cashedIn; // "+… FCFA"
    QString spent; // "-… FCFA"
    QString toCollect; // "En attente : … FCFA à encaisser"; empty when nothing is to collect
    bool operator==(const DashboardFinance &) const = default;
};

struct DashboardUrgent
{
    int orderId = 0; // what a tap opens: the order's id, 0 when it has none
    QString letter;
    QString customerName;
    QString chipText;
    QColor chipColour;
    QString reference; // "Réf : … • …"
    bool overdue = false;
    std::optional<double> progress; // only with a sale transaction
    QString total; // "… F"
    bool operator==(const DashboardUrgent &) const = default;
};

struct DashboardContent
{
    QString greeting;
    QString displayName;
    QString today;
    QList<DashboardPill> pills;
    QList<DashboardKpi> kpis;
    QList<DashboardAlert> alerts;
    DashboardFinance finance;
    QList<DashboardUrgent> urgent;
    bool operator==(const DashboardContent &) const = default;
};

namespace dashboard_text {

// Whole units, a half rounding away from zero, the minus sign kept for negative values: 1500.5 → "1501",
// -1500 → "-1500", -0.4 → "-0".
QString money(double amount);
// "Bonjour 👋" before noon, "Bon après-midi 👋" until 18 h, "Bonsoir 👋" after.
QString greetingText(int hour);
// The day written "EEEE d MMMM yyyy" in French: "jeudi 15 janvier 2026".
QString formattedToday(QDate day);

// The whole content of the dashboard from the two lists, the display name and the present moment. The figures of
// the lists are computed once a day for as long as the same lists are held, and kept with them.
DashboardContent make(const QList<Order> &orders, const QList<Transaction> &transactions, const QString &displayName,
                      const QDateTime &now);
// Lets go the figures kept by make(), and the lists with them, unless they are of the lists still held.
void forgetFigures(const QList<Order> *heldOrders = nullptr, const QList<Transaction> *heldTransactions = nullptr);

} // namespace dashboard_text

// One alert row, painted (no child widgets: there can be many); read by assistive technologies as its title
// and subtitle.
class AlertTile final : public QWidget
{
    Q_OBJECT
public:
    explicit AlertTile(const DashboardAlert &alert, QWidget *parent = nullptr);

    void setAlert(const DashboardAlert &alert);
    const DashboardAlert &alert() const { return m_alert; }
    QString title() const { return m_alert.title; }
    QString subtitle() const { return m_alert.subtitle; }

    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DashboardAlert m_alert;
};

// One order indicator, painted (no child widgets): a card holding the tinted icon square, the value, the title and
// the subtitle. Read by assistive technologies as its title, value and subtitle.
class KpiTile final : public QWidget
{
    Q_OBJECT
public:
    explicit KpiTile(const QString &key, QWidget *parent = nullptr);

    void setKpi(const DashboardKpi &kpi);
    const DashboardKpi &kpi() const { return m_kpi; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void measure();

    DashboardKpi m_kpi;
    QSize m_least;
    QSize m_hint;
};

// One urgent order, painted (no child widgets): the customer's letter, name and due chip, the reference line, the
// payment's progress, the total and the chevron. A tap opens the order; read by assistive technologies as a button
// named with what it shows.
class UrgentCard final : public CardButton
{
    Q_OBJECT
public:
    explicit UrgentCard(const DashboardUrgent &urgent, QWidget *parent = nullptr);

    const DashboardUrgent &urgent() const { return m_urgent; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DashboardUrgent m_urgent;
    QSize m_least;
    QSize m_hint;
};

// The dashboard's scrolling column: the welcome banner, the order indicators, the alerts, the money block and
// the urgent orders. Built once; apply() updates the blocks whose content changed and leaves the others alone.
class DashboardView final : public QScrollArea
{
    Q_OBJECT
public:
    explicit DashboardView(QWidget *parent = nullptr);

    void apply(const DashboardContent &content);
    const DashboardContent &content() const { return m_content; }
    // How many times each changing block was rebuilt since creation (the banner's pills, the alert rows, the
    // urgent cards): a rebuild that was not needed is a fault.
    int blockRebuilds() const { return m_rebuilds; }

Q_SIGNALS:
    // A "Voir tout →" link: the tab to switch to.
    void tabRequested(int tab);
    // An urgent card was tapped: the order's id, 0 when it has none.
    void orderOpened(int orderId);

private:
    // Each block is made inside `parent`, where it is shown: a widget tree placed in another parent is styled
    // again, every widget of it.
    QWidget *welcomeBanner(QWidget *parent);
    void showPills(const QList<DashboardPill> &pills);
    QWidget *sectionHeader(const QString &key, const QString &title, char16_t icon, const QColor &colour,
                           std::optional<int> tab, QWidget *parent);
    QWidget *orderKpis(QWidget *parent);
    void showKpi(const DashboardKpi &kpi);
    QWidget *alertsBlock(QWidget *parent);
    void showAlerts(const QList<DashboardAlert> &alerts);
    QWidget *financeBlock(QWidget *parent);
    QWidget *finSub(const QString &key, const QString &label, char16_t icon, const QColor &colour, QWidget *parent);
    void showFinance(const DashboardFinance &finance);
    QWidget *emptyCard(QWidget *parent);
    void showUrgent(const QList<DashboardUrgent> &urgent);

    DashboardContent m_content;
    bool m_shown = false;
    int m_rebuilds = 0;

    QLabel *m_greeting = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_today = nullptr;
    QWidget *m_banner = nullptr;
    QVBoxLayout *m_pills = nullptr;

    QWidget *m_alertsSection = nullptr;
    QVBoxLayout *m_alertRows = nullptr;
    QList<AlertTile *> m_alertTiles;

    QList<KpiTile *> m_kpis;

    QLabel *m_balance = nullptr;
    IconBadge *m_trend = nullptr;
    QLabel *m_cashedIn = nullptr;
    QLabel *m_spent = nullptr;
    QWidget *m_toCollectStrip = nullptr;
    QLabel *m_toCollect = nullptr;

    QVBoxLayout *m_urgentCards = nullptr;
};
