#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

// A column of `count` rows of one height inside a scrolling page: a row is built the first time it comes into
// view (or a neighbour of it takes the keyboard focus, so that Tab and Shift+Tab go on through the rows), and
// kept from then on. The column takes the height of all its rows from the start, so the page scrolls as if they
// were all there.
class LazyColumn final : public QWidget
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(int index, QWidget *parent)>;

    // `scroll` is the page the column is shown in (rows are built as its viewport shows them).
    LazyColumn(int count, int rowHeight, int spacing, Factory factory, QAbstractScrollArea *scroll,
               QWidget *parent = nullptr);

    int count() const { return int(m_rows.size()); }
    // The row at `index` once it is built, else nullptr.
    QWidget *row(int index) const;
    int builtCount() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildShown();
    void build(int index);
    void place(int index);

    QList<QPointer<QWidget>> m_rows;
    int m_rowHeight;
    int m_spacing;
    Factory m_factory;
    QPointer<QAbstractScrollArea> m_scroll;
};
