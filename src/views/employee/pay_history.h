#pragma once

#include "models/transaction.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

// The employee file's pay history: one painted row per transaction, newest first, so that an employee paid
// thousands of times costs what the rows on screen cost, not one set of widgets per transaction: a row's texts
// are made when it is first painted or read, and its height needs none of them.

// What decides the lines of a row, and so its height.
struct PayRowShape
{
    bool notes = false;
    bool amount = false; // "/ amount" under the paid amount
    bool bar = false;
    int instalments = 0; // the lines listed: 0 below two instalments

    static PayRowShape of(const Transaction &transaction);
};

// What one row shows.
struct PayRow
{
    struct Instalment
    {
        QString date; // "-" when absent
        OptionalText method;
        QString amount; // "3000 FCFA"
    };

    QString date; // "-" when absent
    QString notes; // empty: no line; on one line, cut short when too long (the whole of it in the tooltip)
    QString paid; // "4000 FCFA"
    std::optional<QString> amount; // "/ 10000", only when the paid amount differs from the amount
    QString statusLabel;
    QColor statusColour;
    std::optional<double> fraction; // the bar, only while less than the amount is paid
    QList<Instalment> instalments; // listed only from two instalments on

    static PayRow of(const Transaction &transaction);
    // The row's texts as assistive technologies read them, in the order they are shown.
    QString accessibleText() const;
};

class PayHistoryModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit PayHistoryModel(QObject *parent = nullptr);

    // The transactions of the employee, in the order the server sent them; shown newest first.
    void setTransactions(const QList<Transaction> &transactions);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row shown at `row` (made when first asked for), and its lines.
    const PayRow &rowAt(int row) const;
    const PayRowShape &shapeAt(int row) const { return m_shapes[std::size_t(row)]; }

private:
    QList<Transaction> m_transactions;
    std::vector<qsizetype> m_order; // positions in m_transactions, newest first
    std::vector<PayRowShape> m_shapes; // in the order shown
    mutable std::vector<std::optional<PayRow>> m_rows;
};

// Paints a row as a light grey box: the payments badge, the date and notes, the paid amount over "/ amount" and
// the status pill, the bar, then the instalment lines. A row's height follows from its lines alone.
class PayHistoryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PayHistoryDelegate(QObject *parent = nullptr);
    ~PayHistoryDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of a row with these lines in `font`, the gap above it included unless it is the first.
    int rowHeight(const PayRowShape &shape, bool first, const QFont &font) const;

private:
    struct Metrics; // the fonts and line heights of the rows
    const Metrics &metricsFor(const QFont &font) const;

    mutable std::unique_ptr<Metrics> m_metrics;
    mutable QFont m_metricsFont;
};

// The rows in a list that takes the height of all of them and scrolls with the page around it; it paints only the
// rows the page shows. Moving through the rows from the keyboard scrolls the page to the current one.
class PayHistoryList final : public QListView
{
    Q_OBJECT
public:
    explicit PayHistoryList(QWidget *parent = nullptr);

    PayHistoryModel *payModel() const { return m_model; }
    void setTransactions(const QList<Transaction> &transactions);

    // As high as all its rows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    // The wheel scrolls the page, not the list.
    void wheelEvent(QWheelEvent *event) override;

private:
    QScrollArea *page() const; // the page the list lies in
    PayHistoryModel *m_model;
    PayHistoryDelegate *m_delegate;
};
