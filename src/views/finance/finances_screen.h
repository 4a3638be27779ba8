#pragma once

#include "domain/transaction_figures.h"
#include "models/transaction.h"
#include "views/widgets/bottom_sheet.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AsyncValueView;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StatusFilterBar;
class TransactionListModel;

// The "Finances" tab: the transactions of transactionProvider() within a period of days (or all of them) and a
// direction ("Toutes", "Entrées", "Sorties"), the figures of what is listed, and the entries towards the
// transaction file, the manual entries, the purchase entry and the activity report. The period and the filter
// start afresh (today, "Toutes") with each new page and survive reloads of the list.
class FinancesScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit FinancesScreen(QWidget *parent = nullptr);
    ~FinancesScreen() override;

    QString selectedFilter() const { return m_filter; }
    const transaction_figures::Period &period() const { return m_period; }
    TransactionListModel *model() const { return m_model; }
    // The entry sheet open now, if any.
    BottomSheet *entrySheet() const { return m_sheet; }

private:
    QWidget *buildContent(const QList<Transaction> &transactions);
    QWidget *buildDateControlBar(QWidget *parent);
    QWidget *buildStatCard(QWidget *parent, const QString &objectName, const QColor &colour, QLabel **value,
                           QLabel **caption);
    QWidget *buildEmptyState(QWidget *parent);
    void rebuild();
    void selectFilter(const QString &label);
    void toggleShowAll();
    void pickDateRange();
    void resetToToday();
    void openBottomSheet();
    void openTransaction(const QModelIndex &index);
    void push(QWidget *page);
    QDate today() const;

    QString m_filter;
    transaction_figures::Period m_period;
    std::shared_ptr<const transaction_figures::Ledger> m_ledger;
    TransactionListModel *m_model;
    AsyncValueView *m_body = nullptr;
    QPointer<BottomSheet> m_sheet;
    // The data branch's pieces, rebuilt with every new list.
    QPointer<QPushButton> m_periodButton;
    QPointer<QPushButton> m_showAllButton;
    QPointer<QLabel> m_balance;
    QPointer<QLabel> m_received;
    QPointer<QLabel> m_receivedCaption;
    QPointer<QLabel> m_spent;
    QPointer<QLabel> m_spentCaption;
    QPointer<QWidget> m_pendingStrip;
    QPointer<QLabel> m_pendingLabel;
    QPointer<StatusFilterBar> m_chips;
    QPointer<QPushButton> m_todayButton;
    QPointer<QStackedWidget> m_shown;
    QPointer<QListView> m_list;
    QPointer<QWidget> m_empty;
    QPointer<QLabel> m_emptySubtitle;
    QPointer<QPushButton> m_showAllTransactions;
};
