#pragma once

#include "views/widgets/pending_result.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <any>
#include <optional>

class QStackedLayout;

// The page stack of the window: push a page, pop it (with or without a result), or replace the whole stack.
// The stack owns its pages; a page that leaves the stack is deleted later, from the event loop.
//
// A page can be awaited: the caller gets the typed result the page was popped with, or nothing when the page
// left in any other way (its back arrow, a replaced stack, the window closing):
//     std::optional<Customer> chosen = co_await navigator.push<Customer>(new CustomersScreen(...));
class Navigator final : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that holds `widget` (a page, anything on a page, or a dialog opened from one), or nullptr.
    static Navigator *of(const QWidget *widget);

    // Shows `page` above the current one. The navigator takes it.
    void push(QWidget *page);
    // The same, awaiting the result the page is popped with.
    template<typename T>
    QCoro::Task<std::optional<T>> push(QWidget *page)
    {
        PendingResult<std::any> outcome = pushPage(page);
        std::optional<std::any> result = co_await outcome;
        if (result) {
            if (T *value = std::any_cast<T>(&*result))
                co_return std::move(*value);
        }
        co_return std::nullopt;
    }

    // Closes the current page; whoever awaits it gets nothing. The first page is never popped.
    void pop();
    // Closes the current page handing `result` to whoever awaits it.
    template<typename T>
    void pop(T result)
    {
        popPage(std::any(std::move(result)));
    }

    // Shows `page` as the only page: every page below it is removed, so that nothing leads back to them.
    void replaceStack(QWidget *page);

    QWidget *currentPage() const;
    int depth() const { return int(m_entries.size()); }
    QList<QWidget *> pages() const;

Q_SIGNALS:
    void currentPageChanged(QWidget *page);

private:
    struct Entry
    {
        QPointer<QWidget> page;
        PendingResult<std::any> outcome;
    };

    PendingResult<std::any> pushPage(QWidget *page);
    void popPage(std::optional<std::any> result);
    void removeEntry(Entry entry, std::optional<std::any> result);
    void forget(QObject *page);
    void showCurrent();

    QStackedLayout *m_layout;
    QList<Entry> m_entries;
};
